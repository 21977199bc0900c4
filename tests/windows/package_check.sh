#!/bin/bash
# package_check.sh BUILD_DIR WINE_RUN PROGRAM...: the zip and the installer that the
# windows preset's package step made in BUILD_DIR. The zip holds the programs, real6.exe,
# the READMEs and the licence; no .exe needs a DLL that Windows does not ship; the
# installer, run silently under Wine, puts the same files in Program Files and an entry
# for each program in a folder of the Start menu, and its uninstaller takes them away.
set -euo pipefail
build=$1 wine_run=$2
shift 2
programs=("$@")
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

zip=$(ls "$build"/console-exercises-*-win64.zip)
installer=$(ls "$build"/console-exercises-*-win64.exe)
expected=(README.md README.ru.md LICENSE.txt real6.exe)
for p in "${programs[@]}"; do expected+=("$p.exe"); done

listing=$(unzip -Z1 "$zip")
for f in "${expected[@]}"; do
    grep -qx "console-exercises-[^/]*-win64/$f" <<<"$listing" || fail "the zip has no $f"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
for exe in "$work"/*/*.exe; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}'); do
        case "${dll,,}" in
            kernel32.dll | msvcrt.dll) ;;
            *) fail "$(basename "$exe") needs $dll" ;;
        esac
    done
done

prefix=$(sed -n "s/^WINEPREFIX='\([^']*\)'.*/\1/p" "$wine_run")
installed="$prefix/drive_c/Program Files/Console exercises"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Console exercises"
"$wine_run" "$installer" /S
for f in "${expected[@]}"; do [ -f "$installed/$f" ] || fail "not installed: $f"; done
for p in "${programs[@]}"; do [ -f "$menu/$p.lnk" ] || fail "no Start menu entry for $p"; done
"$wine_run" "$installed/Uninstall.exe" /S
# The uninstaller copies itself away and goes on from there; it is done when the
# programs and the Start menu folder have gone.
for _ in $(seq 1 300); do [ -e "$installed/addition.exe" ] || [ -e "$menu" ] || break; sleep 0.1; done
[ ! -e "$installed/addition.exe" ] || fail "the uninstaller left the programs"
[ ! -e "$menu" ] || fail "the uninstaller left the Start menu folder"

echo "zip $(stat -c %s "$zip") bytes, installer $(stat -c %s "$installer") bytes"
[ "$failures" -eq 0 ]
