#!/bin/bash
# package_check.sh BUILD_DIR WINE_RUN VERSION PROGRAM...: the zip and the installer that
# the windows preset's package step made in BUILD_DIR. The zip holds the programs,
# real6.exe, the READMEs and the licence, the text files with CR LF line ends; every .exe
# carries the icon and a version resource, and needs no DLL that Windows does not ship;
# the installer and its uninstaller carry a version resource too; the installer, run
# silently under Wine, puts the same files in Program Files, an entry
# for each program in a folder of the Start menu and an Add/Remove Programs entry with
# the values Windows reads, and its uninstaller takes all of it away, registry keys too.
set -euo pipefail
build=$1 wine_run=$2 version=$3
shift 3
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
copyright=$(grep -m1 '^Copyright ' "$work"/*/LICENSE.txt | tr -d '\r')

# expect_version_resource EXE [NAME=VALUE]...: EXE carries a version resource with the
# project's version, name and copyright, a description, and the values given.
expect_version_resource() {
    local exe=$1 pair strings_of
    shift
    # The strings of the version resource, as name and value on lines of their own.
    strings_of=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' '\n' | grep -v '^$' || true)
    for pair in "FileVersion=$version" "ProductVersion=$version" "ProductName=Console exercises" \
        "LegalCopyright=$copyright" "$@"; do
        grep -A1 -x "${pair%%=*}" <<<"$strings_of" | grep -qxF "${pair#*=}" ||
            fail "$(basename "$exe"): no ${pair%%=*} ${pair#*=} in its version resource"
    done
    [ -n "$(grep -A1 -x FileDescription <<<"$strings_of" | sed -n 2p)" ] || fail "$(basename "$exe") has no description"
}
for f in README.md README.ru.md LICENSE.txt; do
    # Every line end is CR LF: no LF without its CR before it.
    lf=$(grep -c '' "$work"/*/"$f")
    crlf=$(grep -c $'\r$' "$work"/*/"$f" || true)
    [ "$lf" -eq "$crlf" ] || fail "$f has $((lf - crlf)) of $lf lines without CR LF"
done
for exe in "$work"/*/*.exe; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}'); do
        case "${dll,,}" in
            kernel32.dll | msvcrt.dll) ;;
            *) fail "$(basename "$exe") needs $dll" ;;
        esac
    done
    name=$(basename "$exe" .exe)
    expect_version_resource "$exe" "OriginalFilename=$name.exe"
    wrestool -l --type=14 "$exe" | grep -q group_icon || fail "$name.exe has no icon"
done
expect_version_resource "$installer"

prefix=$(sed -n "s/^WINEPREFIX='\([^']*\)'.*/\1/p" "$wine_run")
installed="$prefix/drive_c/Program Files/Console exercises"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Console exercises"
"$wine_run" "$installer" /S
for f in "${expected[@]}"; do [ -f "$installed/$f" ] || fail "not installed: $f"; done
for p in "${programs[@]}"; do [ -f "$menu/$p.lnk" ] || fail "no Start menu entry for $p"; done

# The Add/Remove Programs entry: each value with its type, as reg prints them.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Console exercises'
vendor_key='HKLM\Software\The console exercises authors'
entry=$("$wine_run" reg query "$uninstall_key" | tr -d '\r')
for value in 'DisplayName REG_SZ Console exercises' "DisplayVersion REG_SZ $version" \
    'DisplayIcon REG_SZ C:\Program Files\Console exercises\Uninstall.exe' \
    'UninstallString REG_SZ "C:\Program Files\Console exercises\Uninstall.exe"' \
    'QuietUninstallString REG_SZ "C:\Program Files\Console exercises\Uninstall.exe" /S' \
    'NoModify REG_DWORD 0x1' 'NoRepair REG_DWORD 0x1'; do
    awk '{$1 = $1; print}' <<<"$entry" | grep -qxF "$value" || fail "the uninstall entry lacks: $value"
done
size=$(awk '$1 == "EstimatedSize" && $2 == "REG_DWORD" {print $3}' <<<"$entry")
installed_kib=$(du -sk --apparent-size "$installed" | cut -f1)
# What the folder holds, the uninstaller included, within a tenth.
[ -n "$size" ] && [ $((size * 10)) -ge $((installed_kib * 9)) ] && [ $((size * 10)) -le $((installed_kib * 11)) ] ||
    fail "EstimatedSize '$size' KiB is not the installed ${installed_kib} KiB"
"$wine_run" reg query "$vendor_key" >/dev/null 2>&1 || fail "the installer wrote no key of its vendor"
expect_version_resource "$installed/Uninstall.exe"

"$wine_run" "$installed/Uninstall.exe" /S
# The uninstaller copies itself away and goes on from there; it is done when the
# programs and the Start menu folder have gone.
for _ in $(seq 1 300); do [ -e "$installed/addition.exe" ] || [ -e "$menu" ] || break; sleep 0.1; done
[ ! -e "$installed/addition.exe" ] || fail "the uninstaller left the programs"
[ ! -e "$menu" ] || fail "the uninstaller left the Start menu folder"
# Its registry keys go with it, the vendor's key too.
for _ in $(seq 1 300); do "$wine_run" reg query "$vendor_key" >/dev/null 2>&1 || break; sleep 0.1; done
! "$wine_run" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller left its Add/Remove Programs entry"
! "$wine_run" reg query "$vendor_key" >/dev/null 2>&1 || fail "the uninstaller left the vendor's registry key"

echo "zip $(stat -c %s "$zip") bytes, installer $(stat -c %s "$installer") bytes"
[ "$failures" -eq 0 ]
