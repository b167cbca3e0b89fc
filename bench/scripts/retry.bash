# shellcheck shell=bash
# One more attempt for a run that fails once: on a loaded machine Wine has been seen to end a
# command with a non-zero status that succeeds every other time. Sourced by run and by retry_test
# beside it; the runs and their logs are in the folder $bench.

# Runs COMMAND...; when it ends with a non-zero status, runs it once more. A second attempt that
# succeeds is reported on standard output, with what DESCRIBE STATUS COMMAND... says of the
# first; the status of a second failure is returned.
# usage: retried_once DESCRIBE COMMAND...
retried_once() {
    local describe=$1 status failure
    shift
    "$@"
    status=$?
    [ $status -eq 0 ] && return 0
    failure=$("$describe" $status "$@")
    "$@" || return
    printf 'bench: retried once, then succeeded: %s\n' "$failure"
}

# Runs COMMAND... in $bench with its output and its errors in FILE there.
# usage: logged_run FILE COMMAND...
logged_run() {
    local file=$1
    shift
    (cd "${bench:?}" && "$@" >"$file" 2>&1 </dev/null)
}

# The first attempt of a logged_run, for retried_once.
# usage: logged_failure STATUS logged_run FILE COMMAND...
logged_failure() {
    local status=$1
    shift 3
    printf "'%s' ended with status %d" "$*" "$status"
}

# Runs hyperfine with ARGUMENTS in $bench; its output goes to NAME-ROUND.log, which each attempt
# writes anew, and is added to NAME.log, which keeps every attempt.
# usage: hyperfine_round NAME ROUND ARGUMENT...
hyperfine_round() {
    local name=$1 round=$2 status
    shift 2
    (cd "${bench:?}" && hyperfine "$@" >"$name-$round.log" 2>&1 </dev/null)
    status=$?
    cat "$bench/$name-$round.log" >>"$bench/$name.log"
    return $status
}

# The first attempt of a hyperfine_round, for retried_once: the command that hyperfine was running
# when one of its runs ended with a non-zero status, and that status; for any other failure,
# hyperfine's own status and its error line.
# usage: hyperfine_failure STATUS hyperfine_round NAME ROUND ARGUMENT...
hyperfine_failure() {
    awk -v status="$1" -v name="$3" -v round="$4" -v log_file="$bench/$3.log" '
        /^Benchmark [0-9]+: / { command = $0; sub(/^Benchmark [0-9]+: /, "", command) }
        /^Error: / { error = $0 }
        END {
            where = "in round " round " of " name " (" log_file ")"
            if (match(error, /non-zero exit code: -?[0-9]+/)) {
                code = substr(error, RSTART, RLENGTH)
                sub(/.*: /, "", code)
                printf "'\''%s'\'' ended with status %s %s", command, code, where
            } else {
                printf "hyperfine ended with status %s %s: %s", status, where, error
            }
        }' "$bench/$3-$4.log"
}
