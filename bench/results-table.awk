# The RESULT fields of the runs ("run=1 name=value ..." per line) as a table: one column per
# field, in the order the bench prints them, each as wide as it needs.
function widen(i, text) { if (length(text) > width[i]) width[i] = length(text) }
{
    for (i = 1; i <= NF; ++i) {
        split($i, kv, "=")
        name[i] = kv[1]
        value[NR, i] = kv[2]
        widen(i, kv[1])
        widen(i, kv[2])
    }
    fields = NF
}
END {
    for (i = 1; i <= fields; ++i) printf "%-*s ", width[i], name[i]
    print ""
    for (r = 1; r <= NR; ++r) {
        for (i = 1; i <= fields; ++i) printf "%-*s ", width[i], value[r, i]
        print ""
    }
}
