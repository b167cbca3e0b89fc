"""The prompt runs a command line as a user types it at a Windows command prompt, under Wine.
usage: prompt_test.py WINDOWS_BUILD_FOLDER WORK_FOLDER
The Windows build provides echo_arguments.exe, which writes the words of its command line into
a file; the user has it as words.exe, since cmd reads "echo_arguments" as its own echo.
WORK_FOLDER receives the prompt's Wine prefix."""

import shutil
import sys
import unittest
from pathlib import Path

from prompt import PromptError, WinePrompt, batch_line

HELPERS = r"%LOCALAPPDATA%\Programs\helpers"
settings = {}


class BatchLineTest(unittest.TestCase):
    def test_the_batch_line_hands_the_command_to_cmd_as_typed(self):
        cases = [
            ("quelp.exe --version", 'cmd /s /c "quelp.exe --version"'),
            ('copy "%LOCALAPPDATA%\\q\\quelp.exe" D:\\q\\',
             'cmd /s /c "copy "%%LOCALAPPDATA%%\\q\\quelp.exe" D:\\q\\"'),
            ("quelp.exe get-configuration A > a.toml & type a.toml",
             'cmd /s /c "quelp.exe get-configuration A > a.toml & type a.toml"'),
            ('quelp.exe launch A -c "echo a > b & c | d ^ (e)"',
             'cmd /s /c "quelp.exe launch A -c "echo a ^> b ^& c ^| d ^^ ^(e^)""'),
            ('"C:\\my tools\\quelp.exe" help', 'cmd /s /c ""C:\\my tools\\quelp.exe" help"'),
        ]
        for command, line in cases:
            with self.subTest(command=command):
                self.assertEqual(batch_line(command), line)


class WinePromptTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prompt = WinePrompt(settings["work"], Path(__file__).resolve().parents[2] / "scripts",
                                HELPERS)
        cls.addClassCleanup(cls.prompt.stop)
        cls.prompt.start([])
        helpers = cls.prompt.path_on_c(cls.prompt.expanded(HELPERS))
        helpers.mkdir(parents=True)
        shutil.copy2(settings["windows_build"] / "echo_arguments.exe", helpers / "words.exe")

    def shown(self, command):
        return self.prompt.run(command).decode("utf-8").replace("\r\n", "\n").splitlines()

    def words(self, arguments):
        """The words after its own name and its file that words.exe, found on PATH, gets from a
        prompt where ARGUMENTS follow them."""
        self.assertEqual(self.shown(f"words.exe words.bin {arguments}"), [])
        written = self.prompt.path_on_c("words.bin").read_bytes().split(b"\0")[:-1]
        self.assertTrue(all(word.startswith(b"1") for word in written), written)
        return [word[1:].decode("utf-8") for word in written]

    def test_quotes_and_variables_reach_the_program_as_at_a_prompt(self):
        cases = [
            ('a "b c" "%SystemRoot%\\x y" %SystemRoot% %NO_SUCH_VARIABLE%',
             ["a", "b c", "C:\\windows\\x y", "C:\\windows", "%NO_SUCH_VARIABLE%"]),
            ('-c "echo a > b & c | d ^ (e) 100%"', ["-c", "echo a > b & c | d ^ (e) 100%"]),
            ('"C:\\trailing\\" next', ['C:\\trailing" next']),
        ]
        for arguments, words in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.words(arguments), words)

    def test_the_console_shows_what_the_commands_of_the_line_write_in_order(self):
        cases = [
            ("echo one> one.txt& type one.txt& echo two", ["one", "two"]),
            ("echo out& echo err>&2& echo out again", ["out", "err", "out again"]),
            ('"%SystemRoot%\\system32\\cmd.exe" /c echo started with a quote',
             ["started with a quote"]),
            ("cd", [self.prompt.expanded("%USERPROFILE%")]),
        ]
        for command, lines in cases:
            with self.subTest(command=command):
                self.assertEqual(self.shown(command), lines)

    def test_paths_are_read_from_the_prompts_folder_and_kept_on_drive_c(self):
        self.assertEqual(self.prompt.path_on_c("a\\b.tar.gz"),
                         self.prompt.folder / "a" / "b.tar.gz")
        self.assertEqual(self.prompt.path_on_c(self.prompt.expanded("%USERPROFILE%\\Downloads")),
                         self.prompt.folder / "Downloads")
        with self.assertRaisesRegex(PromptError, "not on the Wine prefix's drive C:"):
            self.prompt.path_on_c("Z:\\tmp\\b.tar.gz")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n")[1])
    settings.update(windows_build=Path(sys.argv[1]), work=Path(sys.argv[2]))
    if not (settings["windows_build"] / "echo_arguments.exe").is_file():
        sys.exit(f"{settings['windows_build']} holds no echo_arguments.exe: make build makes it")
    unittest.main(argv=sys.argv[:1])
