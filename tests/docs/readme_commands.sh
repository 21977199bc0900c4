#!/bin/sh
# Runs every command of the ```console blocks of the given Markdown files, in order, as a
# reader would from the top of the checkout, and compares what each prints with the lines
# that follow it in the block (CRs dropped); a command followed by no lines may print
# anything. Every command must succeed. The reader's home is a scratch directory, and
# build/ is the build directory under test.
#
#   readme_commands.sh SOURCE BUILD WORK FILE...
set -eu
source=$1 build=$2 work=$3
shift 3
rm -rf "$work" && mkdir -p "$work/home" "$work/top"
ln -s "$build" "$work/top/build"
for entry in examples scripts; do ln -s "$source/$entry" "$work/top/$entry"; done

failures=0
for file in "$@"; do
    rm -rf "$work/steps" && mkdir "$work/steps"
    # Each command into steps/N.sh and the lines after it into steps/N.out; a command
    # goes on over lines that end in a backslash.
    awk -v steps="$work/steps" '
        /^```console$/ { inside = 1; next }
        /^```/ { inside = 0; continuing = 0; next }
        !inside { next }
        continuing { print > (steps "/" n ".sh"); continuing = /\\$/; next }
        /^\$ / { n++; sub(/^\$ /, ""); print > (steps "/" n ".sh"); printf "" > (steps "/" n ".out"); continuing = /\\$/; next }
        { print > (steps "/" n ".out") }
    ' "$source/$file"
    count=$(find "$work/steps" -name '*.sh' | wc -l)
    [ "$count" -gt 0 ] || { echo "$file: no \`\`\`console block"; exit 1; }
    step=1
    while [ "$step" -le "$count" ]; do
        command=$(cat "$work/steps/$step.sh")
        if ! (cd "$work/top" && HOME="$work/home" sh -c "$command") >"$work/actual" 2>"$work/errors"; then
            echo "$file: '$command' failed:"; cat "$work/errors"; failures=$((failures + 1))
        elif [ -s "$work/steps/$step.out" ] && ! tr -d '\r' <"$work/actual" | cmp -s - "$work/steps/$step.out"; then
            echo "$file: '$command' printed:"; tr -d '\r' <"$work/actual"
            echo "where the file shows:"; cat "$work/steps/$step.out"
            failures=$((failures + 1))
        fi
        step=$((step + 1))
    done
    echo "$file: $count commands"
done
[ "$failures" -eq 0 ]
