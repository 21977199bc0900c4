#!/bin/sh
# stack_check.sh WINE_RUN PROBE: stack_probe.exe passes the check with room on its stack
# and fails it with run-time error 202 without.
set -u
wine_run=$1 probe=$2
for where in at-the-top room-left; do
    "$wine_run" "$probe" $where >/dev/null || { echo "FAILED: $where ended with $?"; exit 1; }
done
out=$("$wine_run" "$probe" no-room-left)
code=$?
[ "$code" -eq 202 ] || { echo "FAILED: no-room-left ended with $code"; exit 1; }
echo "$out" | grep -q '^Runtime error 202 at 0000:[0-9A-F]\{4\}\.' || { echo "FAILED: no-room-left wrote: $out"; exit 1; }
echo "stack check: passes at the top and with room left, 202 without"
