# What the sections share; sourced by them, not run (scripts/benchmark runs only the
# executable files here).

# old_section HEADING: the section under HEADING as the last report had it, if it had one.
old_section() {
    [ -f "$BENCHMARK_OLD_REPORT" ] || return 0
    awk -v heading="$1" '$0 == heading { on = 1 } on && /^## / && $0 != heading { on = 0 } on' "$BENCHMARK_OLD_REPORT"
}

# real6_times SIDE [ROUND]: the Real6 throughput rows of peers_benchmark's output on
# standard input, one "SIDE, operation, ns, ROUND" line each, tab-separated.
real6_times() {
    awk -v side="$1" -v round="${2:-1}" \
        '$1 ~ /^Real6\/.*\/throughput$/ && $5 == "ns" { split($1, p, "/"); print side "\t" p[2] "\t" $4 "\t" round }'
}

# least TIMES SIDE OPERATION: the least time of that side's rows in the file TIMES.
least() {
    awk -F'\t' -v side="$2" -v op="$3" '$1 == side && $2 == op && (n == "" || $3 < n) { n = $3 } END { print n }' "$1"
}

# function_name OPERATION: the library's name of a benchmark's operation.
function_name() {
    case "$1" in
        to_text) echo real_to_text ;;
        from_text) echo text_to_real ;;
        *) echo "real_$1" ;;
    esac
}

# side_by_side TIMES ROUNDS OPERATIONS SIDE BINARY SIDE BINARY: each operation's Real6
# throughput row of the two benchmarks back to back, a second or so apart, on one
# processor (BENCHMARK_CPU) where taskset is there, the order swapped every round; the
# rows go to the file TIMES as real6_times writes them. The processor's speed drifts too
# much over the minutes of a whole run for sides run one after the other.
side_by_side() {
    times=$1 rounds=$2 operations=$3 first_side=$4 first_binary=$5 second_side=$6 second_binary=$7
    pin=""
    command -v taskset >/dev/null 2>&1 && pin="taskset -c ${BENCHMARK_CPU:-1}"
    : >"$times"
    round=1
    while [ "$round" -le "$rounds" ]; do
        order="$first_side $second_side"
        [ $((round % 2)) -eq 0 ] && order="$second_side $first_side"
        for op in $operations; do
            for side in $order; do
                binary=$first_binary
                [ "$side" = "$second_side" ] && binary=$second_binary
                $pin "$binary" --benchmark_filter="^Real6/$op/throughput\$" --benchmark_repetitions=3 \
                    --benchmark_min_time=0.1 2>/dev/null | real6_times "$side" "$round" >>"$times"
            done
        done
        round=$((round + 1))
    done
}
