#!/bin/bash
# real6_cross_check.sh LINES NATIVE_REAL6 WINE_RUN REAL6_EXE COUNT: the Windows real6
# tool under Wine against the native one on COUNT random lines of each operation. The
# Windows tool ends its lines with CR LF, as text does there; the answers must be the
# same bytes otherwise. Prints the count of lines compared and of differences.
set -euo pipefail
lines=$1 native=$2 wine_run=$3 windows=$4 count=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
operations="add sub mul div sqr int frac sqrt sin cos cmp trunc round from_int to_text from_text"
differences=0
seed=1
for operation in $operations; do
    "$lines" "$count" "$seed" "$operation" >"$work/input"
    seed=$((seed + 1))
    "$native" <"$work/input" >"$work/native"
    "$wine_run" "$windows" <"$work/input" >"$work/windows"
    tr -d '\r' <"$work/windows" >"$work/windows.lf"
    if ! cmp -s "$work/native" "$work/windows.lf"; then
        n=$(diff "$work/native" "$work/windows.lf" | grep -c '^<' || true)
        echo "$operation: $n of $count answers differ, the first:"
        diff "$work/native" "$work/windows.lf" | head -4
        differences=$((differences + n))
    fi
    answered=$(wc -l <"$work/native")
    echo "$operation: $answered lines answered by both"
    [ "$answered" -eq "$count" ] || { echo "$operation: expected $count answers"; differences=$((differences + 1)); }
done
echo "$differences differences"
[ "$differences" -eq 0 ]
