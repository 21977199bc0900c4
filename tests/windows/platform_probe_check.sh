#!/bin/sh
# platform_probe_check.sh WINE_RUN PROBE: platform_probe.exe passes the stack check with
# room on its stack and fails it with run-time error 202 without; a division by zero of
# the processor ends it with run-time error 200.
set -u
wine_run=$1 probe=$2
for where in at-the-top room-left; do
    "$wine_run" "$probe" $where >/dev/null || { echo "FAILED: $where ended with $?"; exit 1; }
done
expect_error() {  # expect_error WHAT NUMBER
    out=$("$wine_run" "$probe" "$1")
    code=$?
    [ "$code" -eq "$2" ] || { echo "FAILED: $1 ended with $code"; exit 1; }
    echo "$out" | grep -q "^Runtime error $2 at 0000:[0-9A-F]\{4\}\." || { echo "FAILED: $1 wrote: $out"; exit 1; }
}
expect_error no-room-left 202
expect_error divide 200
echo "stack check: passes at the top and with room left, 202 without; a division by zero: 200"
