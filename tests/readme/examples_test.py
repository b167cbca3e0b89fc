"""How example blocks are read from a README and how a console's output is held against them."""

import unittest

from examples import archive_words, console_lines, output_matches, read_examples

FENCE = "```"


def text(*lines):
    return "\n".join(lines) + "\n"


def commands_of(reading):
    return [[(command.line, command.text, command.expected) for command in example.commands]
            for example in reading.examples]


class ReadExamplesTest(unittest.TestCase):
    def test_each_command_is_followed_by_its_output_up_to_the_next_command(self):
        reading = read_examples(text(
            "Intro", FENCE, "> first a", "out 1", "", "out 2", "", "", "> second", "> third",
            "...", "last", FENCE))
        self.assertEqual(reading.errors, [])
        self.assertEqual(commands_of(reading), [[
            (3, "first a", ["out 1", "", "out 2"]), (9, "second", []),
            (10, "third", ["...", "last"])]])
        self.assertEqual([example.line for example in reading.examples], [2])

    def test_blocks_without_commands_are_not_examples(self):
        reading = read_examples(text(
            FENCE, "make test", "Registering Alpine... 1:05", ">no blank after the sign", FENCE,
            "~~~", "> in a tilde fence", "~~~"))
        self.assertEqual(reading.errors, [])
        self.assertEqual(commands_of(reading), [[(7, "in a tilde fence", [])]])

    def test_a_skip_marker_just_before_the_fence_names_the_reason(self):
        reading = read_examples(text(
            "<!-- example: skip, another drive -->", FENCE, "> mkdir D:\\quelp", FENCE,
            FENCE, "> quelp.exe --version", FENCE,
            "<!--example:skip,needs winget-->", "```cmd", "> winget install", FENCE))
        self.assertEqual(reading.errors, [])
        self.assertEqual([example.skip_reason for example in reading.examples],
                         ["another drive", None, "needs winget"])

    def test_a_fence_in_a_list_item_is_read_without_its_indentation(self):
        reading = read_examples(text(
            "1. Check:", "   <!-- example: skip, PowerShell -->", "   " + FENCE,
            "   > Get-FileHash quelp.exe", "   Hash", "   " + FENCE))
        self.assertEqual(reading.errors, [])
        self.assertEqual(commands_of(reading), [[(4, "Get-FileHash quelp.exe", ["Hash"])]])
        self.assertEqual(reading.examples[0].skip_reason, "PowerShell")

    def test_a_longer_fence_holds_a_shorter_one_and_a_marker_inside_is_text(self):
        reading = read_examples(text(
            "````", "> inner", "<!-- example: skip, inside -->", FENCE, "````", FENCE, "> next",
            FENCE))
        self.assertEqual(reading.errors, [])
        self.assertEqual(commands_of(reading), [
            [(2, "inner", ["<!-- example: skip, inside -->", FENCE])], [(7, "next", [])]])
        self.assertEqual([example.skip_reason for example in reading.examples], [None, None])

    def test_what_leaves_a_block_neither_run_nor_skipped_is_an_error(self):
        cases = [
            (text("<!-- example: skip, reason -->", "", FENCE, "> a", FENCE),
             "README.md:1: the marker is not on the line just before a fenced block"),
            (text("<!-- example: skip, reason -->"),
             "README.md:1: the marker is not on the line just before a fenced block"),
            (text("<!-- example: run -->", FENCE, "> a", FENCE),
             "README.md:1: a marker of an unknown form; the one form is "
             "<!-- example: skip, REASON -->"),
            (text("<!-- example: skip -->", FENCE, "> a", FENCE),
             "README.md:1: a marker of an unknown form; the one form is "
             "<!-- example: skip, REASON -->"),
            (text("<!-- example: skip, reason", "-->", FENCE, "> a", FENCE),
             "README.md:1: a marker of an unknown form; the one form is "
             "<!-- example: skip, REASON -->"),
            (text("<!-- example: skip, reason -->", FENCE, "make test", FENCE),
             'README.md:1: the marker is before a block that holds no command (no line starts '
             'with "> ")'),
            (text(FENCE, "", "C:\\>", "> quelp.exe --version", FENCE),
             "README.md:3: a quoted output before the block's first command; each output "
             'follows the "> " line of its command'),
            (text("Text", "````", "> a", FENCE),
             "README.md:2: this fenced block is never closed"),
        ]
        for readme, error in cases:
            with self.subTest(readme=readme):
                self.assertEqual(read_examples(readme).errors, [error])

    def test_errors_name_the_file_they_are_in(self):
        self.assertEqual(read_examples(text("", "<!-- example: skip, x -->"), "A.md").errors,
                         ["A.md:2: the marker is not on the line just before a fenced block"])


class OutputMatchesTest(unittest.TestCase):
    def test_quoted_lines_match_the_lines_shown_exactly_an_elision_any_number_of_them(self):
        cases = [
            ([], [], True),
            ([], ["a"], False),
            (["a"], [], False),
            (["a", "b"], ["a", "b"], True),
            (["a", "b"], ["a", "c"], False),
            (["a", "b"], ["a", "b "], False),
            (["a", "b"], ["a", "b", "c"], False),
            (["a", "b"], ["A", "b"], False),
            (["..."], [], True),
            (["..."], ["x", "y"], True),
            (["a", "...", "z"], ["a", "z"], True),
            (["a", "...", "z"], ["a", "b", "c", "z"], True),
            (["a", "...", "z"], ["a", "b", "c"], False),
            (["...", "z"], ["z", "z"], True),
            (["...", "b", "...", "d", "..."], ["a", "b", "c", "d"], True),
            (["...", "d", "...", "b"], ["a", "b", "c", "d"], False),
            (["a", " ...", "z"], ["a", "b", "z"], False),
            (["The demo ran. ..."], ["The demo ran. It did."], False),
        ]
        for expected, actual, matches in cases:
            with self.subTest(expected=expected, actual=actual):
                self.assertEqual(output_matches(expected, actual), matches)

    def test_the_console_lines_end_in_line_feeds_and_leave_out_empty_lines_at_the_end(self):
        cases = [
            (b"", []),
            (b"\r\n\n", []),
            (b"one\n", ["one"]),
            (b"one\r\ntwo\n\nthree\r\n\r\n", ["one", "two", "", "three"]),
            (b"no line end", ["no line end"]),
            (b"bare\rreturn\n", ["bare\rreturn"]),
            ("caf\u00e9\n".encode("utf-8"), ["caf\u00e9"]),
        ]
        for output, lines in cases:
            with self.subTest(output=output):
                self.assertEqual(console_lines(output), lines)


class ArchiveWordsTest(unittest.TestCase):
    def test_the_words_that_end_in_tar_gz_are_the_archives_a_command_names(self):
        cases = [
            ("quelp.exe register Alpine --src C:\\Downloads\\alpine-rootfs.tar.gz --dest C:\\D",
             ["C:\\Downloads\\alpine-rootfs.tar.gz"]),
            ('quelp.exe register A -s "%USERPROFILE%\\Downloads\\alpine mini.tar.gz" -d "C:\\a b"',
             ["%USERPROFILE%\\Downloads\\alpine mini.tar.gz"]),
            ("quelp.exe register A --src=rootfs.TAR.GZ -d x", ["rootfs.TAR.GZ"]),
            ("quelp.exe register A -s a.tar.gz -d b.tar.gz", ["a.tar.gz", "b.tar.gz"]),
            ("quelp.exe register A -s C:\\rootfs.tar -d C:\\tar.gz\\x", []),
        ]
        for command, words in cases:
            with self.subTest(command=command):
                self.assertEqual(archive_words(command), words)


if __name__ == "__main__":
    unittest.main()
