# Instructions per call of each function from `callgrind_annotate --inclusive=yes --tree=caller`:
# the inclusive cost and the calls of every caller line ("<") of a function's block, summed.
# The object in brackets after the count is there only when it is not the function's own.
/^[[:space:]]*$/ { sum = 0; calls = 0; next }
/ < / {
    cost = $1; gsub(",", "", cost)
    count = $0; sub(/x\)( \[[^]]*\])?[[:space:]]*$/, "", count); sub(/.*\(/, "", count); gsub(",", "", count)
    if (count ~ /^[0-9]+$/) { sum += cost; calls += count }
    next
}
/ \* / {
    name = $0; sub(/.*\* +[^:]*:/, "", name); sub(/ \[[^]]*\][[:space:]]*$/, "", name)
    if (calls > 0) printf "%s\t%.0f\t%d\n", name, sum / calls, calls
}
