# Counts what one traced process did with the archive, from a trace written by
# `strace -k -y -s 4096` (one process per file): every system call that names the archive, by
# path or through a descriptor, is put to the substitute WSL when a frame of its call stack is in
# libwslapi.so, and to quelp otherwise.
# usage: awk -v archive=PATH -f archive_access.awk TRACE
# Prints one line: EXECUTABLE then, for quelp and then for the substitute, the number of opens,
# of reads, of bytes read or mapped, and of other calls that name the archive (look-ups such as
# stat; a program's own execve, whose arguments name it, is not one); then the names of quelp's
# look-up calls.

function result(line) {
    sub(/.* = /, "", line)
    return line + 0
}

# The path that strace -y shows beside the first argument, a descriptor.
function first_descriptor_path(line) {
    sub(/^[a-z0-9_]+\([0-9]+/, "", line)
    sub(/,.*/, "", line)
    return line
}

function second_argument(line) {
    sub(/^[a-z0-9_]+\([^,]*, */, "", line)
    sub(/,.*/, "", line)
    return line + 0
}

function count(line, side, name) {
    name = line
    sub(/\(.*/, "", name)
    if (name ~ /^(read|pread64|readv|preadv|preadv2)$/ && first_descriptor_path(line) == "<" archive ">") {
        reads[side]++
        if (result(line) > 0) {
            bytes[side] += result(line)
        }
    } else if (name == "mmap" && index(line, "<" archive ">")) {
        reads[side]++
        bytes[side] += second_argument(line)
    } else if (name != "execve" && index(line, "\"" archive "\"")) {
        if (name ~ /^open/ && result(line) >= 0) {
            opens[side]++
        } else {
            lookups[side]++
            if (side == "quelp" && !index(" " lookup_names " ", " " name " ")) {
                lookup_names = lookup_names == "" ? name : lookup_names " " name
            }
        }
    }
}

# A call's stack follows its line, so each call is counted when the next one begins.
function finish() {
    if (pending != "") {
        count(pending, in_substitute ? "substitute" : "quelp")
    }
    pending = ""
    in_substitute = 0
}

BEGIN {
    executable = "?"
}

/^ > / {
    if ($0 ~ /\/libwslapi\.so[( ]/) {
        in_substitute = 1
    }
    next
}

{
    finish()
    if ($0 ~ /^execve\("/ && result($0) == 0) {
        executable = $0
        sub(/^execve\("/, "", executable)
        sub(/".*/, "", executable)
    }
    pending = $0
}

END {
    finish()
    printf "%s", executable
    for (i = 1; i <= 2; i++) {
        side = i == 1 ? "quelp" : "substitute"
        printf " %d %d %d %d", opens[side], reads[side], bytes[side], lookups[side]
    }
    printf " %s\n", lookup_names
}
