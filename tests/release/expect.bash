#!/usr/bin/env bash
# Sourced by the release tests of the release's checks: a scratch folder, removed at the end, and
# expect, which runs a command and compares its status and output with those expected.
set -eu
scratch=$(mktemp -d /tmp/quelp-release-check-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0

# TEXT as a command writes it: nothing for an empty text, else TEXT and a line feed.
as_written() {
    [ -z "$1" ] || printf '%s\n' "$1"
}

# usage: expect WHAT STATUS STDOUT STDERR COMMAND...   (counts a failure, and shows what COMMAND
# did, unless it ends with STATUS and writes exactly STDOUT and STDERR, each given without its
# last line feed)
expect() {
    local what=$1 status=$2 out=$3 err=$4 actual=0
    shift 4
    "$@" >"$scratch/out" 2>"$scratch/err" || actual=$?
    if [ "$actual" -ne "$status" ] || ! cmp -s <(as_written "$out") "$scratch/out" ||
        ! cmp -s <(as_written "$err") "$scratch/err"; then
        echo "FAILED: $what: status $actual, stdout '$(cat "$scratch/out")', stderr '$(cat "$scratch/err")'"
        echo "  expected status $status, stdout '$out', stderr '$err'"
        failures=$((failures + 1))
    fi
}

# usage: finish SUMMARY...   (ends the test: with status 1 after a failure, else with status 0
# and the lines SUMMARY)
finish() {
    [ "$failures" -eq 0 ] || exit 1
    printf '%s\n' "$@"
}
