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
