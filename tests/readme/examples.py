"""The example blocks of a Markdown text, and whether what a console showed is what one quotes.

An example block is a fenced block with lines that start with "> ": each such line is a command,
and the lines after it, up to the next command or the end of the block, are what the console
shows (standard output and standard error together). A line "..." in a quoted output stands for
any number of lines; empty lines at the end of a quoted output only set it apart from what
follows, so they are not part of it. A fenced block without commands is not an example.

A block that cannot run is marked on the line just before its opening fence:

    <!-- example: skip, REASON -->

Whatever would leave a block of commands neither run nor skipped is an error of the text: a
marker of another form, one that is not just before a fenced block, one before a block without
commands, a quoted output before a block's first command, a fence that is never closed."""

import re
from dataclasses import dataclass, field
from functools import lru_cache

COMMAND_START = "> "
ELISION = "..."
MARKER_SYNTAX = "<!-- example: skip, REASON -->"

FENCE = re.compile(r"^( *)(`{3,}|~{3,})")
MARKER_LIKE = re.compile(r"^\s*<!--\s*example\b")
SKIP_MARKER = re.compile(r"^\s*<!--\s*example\s*:\s*skip\s*,\s*(\S.*?)\s*-->\s*$")


@dataclass
class Command:
    line: int
    text: str
    expected: list[str] = field(default_factory=list)


@dataclass
class Example:
    line: int
    commands: list[Command]
    skip_reason: str | None = None


@dataclass
class Reading:
    examples: list[Example]
    errors: list[str]


def read_examples(text, name="README.md"):
    """The example blocks of TEXT in their order, and the errors in it ("NAME:LINE: what")."""
    lines = text.splitlines()
    reading = Reading([], [])
    marker = None
    index = 0
    while index < len(lines):
        number = index + 1
        opening = FENCE.match(lines[index])
        if opening:
            closing = _closing_index(lines, index, opening)
            if closing is None:
                reading.errors.append(f"{name}:{number}: this fenced block is never closed")
                return reading
            content = [_unindented(line, len(opening[1])) for line in lines[index + 1:closing]]
            _read_block(number, content, marker, reading, name)
            marker = None
            index = closing + 1
            continue
        if marker is not None:
            reading.errors.append(_stray_marker(name, marker[0]))
            marker = None
        if MARKER_LIKE.match(lines[index]):
            skip = SKIP_MARKER.match(lines[index])
            if skip:
                marker = (number, skip[1])
            else:
                reading.errors.append(f"{name}:{number}: a marker of an unknown form; the one "
                                      f"form is {MARKER_SYNTAX}")
        index += 1
    if marker is not None:
        reading.errors.append(_stray_marker(name, marker[0]))
    return reading


def _stray_marker(name, number):
    return f"{name}:{number}: the marker is not on the line just before a fenced block"


def _closing_index(lines, index, opening):
    fence = opening[2]
    closing = re.compile(rf"^ *{re.escape(fence[0])}{{{len(fence)},}}\s*$")
    for later in range(index + 1, len(lines)):
        if closing.match(lines[later]):
            return later
    return None


def _unindented(line, indent):
    """A line of a fenced block without the fence's own indentation, as Markdown shows it."""
    blanks = len(line) - len(line.lstrip(" "))
    return line[min(blanks, indent):]


def _read_block(number, content, marker, reading, name):
    if not any(line.startswith(COMMAND_START) for line in content):
        if marker is not None:
            reading.errors.append(f"{name}:{marker[0]}: the marker is before a block that holds "
                                  f'no command (no line starts with "{COMMAND_START}")')
        return
    commands = []
    for line_number, line in enumerate(content, start=number + 1):
        if line.startswith(COMMAND_START):
            commands.append(Command(line_number, line[len(COMMAND_START):]))
        elif commands:
            commands[-1].expected.append(line)
        elif line.strip():
            reading.errors.append(
                f"{name}:{line_number}: a quoted output before the block's first command; "
                f'each output follows the "{COMMAND_START}" line of its command')
            return
    for command in commands:
        command.expected = _without_trailing_empty_lines(command.expected)
    reading.examples.append(Example(number, commands, marker[1] if marker else None))


def _without_trailing_empty_lines(lines):
    end = len(lines)
    while end > 0 and lines[end - 1] == "":
        end -= 1
    return lines[:end]


def console_lines(output):
    """The lines that a console shows for OUTPUT, the bytes a command wrote: line ends read as
    line feeds (Wine's text mode writes cmd's own lines with a carriage return before the line
    feed), without the empty lines at the end."""
    text = output.decode("utf-8", errors="replace").replace("\r\n", "\n")
    return _without_trailing_empty_lines(text.split("\n"))


def output_matches(expected, actual):
    """Whether the lines ACTUAL are the quoted lines EXPECTED, each "..." standing for any number
    of lines (none included)."""

    @lru_cache(maxsize=None)
    def matches_from(quoted, shown):
        if quoted == len(expected):
            return shown == len(actual)
        if expected[quoted] == ELISION:
            return any(matches_from(quoted + 1, rest) for rest in range(shown, len(actual) + 1))
        return (shown < len(actual) and expected[quoted] == actual[shown]
                and matches_from(quoted + 1, shown + 1))

    return matches_from(0, 0)


def command_words(command):
    """The words of a command line as cmd and quelp split it: at blanks outside double quotes,
    the quotes removed."""
    words, word, quoted, in_word = [], "", False, False
    for character in command:
        if character == '"':
            quoted, in_word = not quoted, True
        elif character in " \t" and not quoted:
            if in_word:
                words.append(word)
            word, in_word = "", False
        else:
            word, in_word = word + character, True
    if in_word:
        words.append(word)
    return words


def archive_words(command):
    """The words of a command that name a root-file-system archive: a path ending in .tar.gz,
    alone or as the value of an "--option=VALUE" word."""
    values = [word.split("=", 1)[1] if word.startswith("-") and "=" in word else word
              for word in command_words(command)]
    return [value for value in values if value.lower().endswith(".tar.gz")]
