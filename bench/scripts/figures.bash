# shellcheck shell=bash
# The figures of the benchmarks as the README shows them. Sourced by run, write-figures and
# check-readme-size beside it.

size_budget=$((128 * 1024))

# 1234567 -> 1,234,567
grouped() {
    local number=$1 out=""
    while [ ${#number} -gt 3 ]; do
        out=,${number: -3}$out
        number=${number:0:${#number}-3}
    done
    printf '%s%s' "$number" "$out"
}

# 152064 -> 148.5
kibibytes() {
    awk -v n="$1" 'BEGIN { printf "%.1f", n / 1024 }'
}

# 152064 -> 0.74, its share of the budget
budget_share() {
    awk -v a="$1" -v b="$size_budget" 'BEGIN { printf "%.2f", a / b }'
}

# The size in bytes of a stripped copy of the Windows program PROGRAM, made at COPY.
# usage: stripped_size PROGRAM COPY
stripped_size() {
    cp -f "$1" "$2" && x86_64-w64-mingw32-strip "$2" && stat -c %s "$2"
}

# The README's row of quelp.exe's size: the same on every build of a commit.
# usage: size_row QUELP_BYTES FLOOR_BYTES
size_row() {
    # shellcheck disable=SC2016 # the backticks are the README's
    printf '| `quelp.exe`, stripped | %s KiB (%s bytes) | empty static mingw program, %s KiB | %s of the budget | %s KiB |\n' \
        "$(kibibytes "$1")" "$(grouped "$1")" "$(kibibytes "$2")" "$(budget_share "$1")" \
        $((size_budget / 1024))
}
