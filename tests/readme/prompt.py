"""A Windows user's command prompt under Wine, in a world of its own: a fresh Wine prefix with
the substitute WSL in its system32, the substitute's own state folder, a folder of the user's on
PATH. Each command line runs as typed at the prompt: through "cmd /c", which expands variables
such as %LOCALAPPDATA% and handles quotes, redirections and "&" as a prompt does, starting in the
user's profile folder.

Wine builds a program's command line from the words it is given, and escapes the double quotes
in them as no prompt would; so the exact line goes through a batch file, whose last line hands
it to "cmd /s /c" unchanged."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

# Characters that the batch file's own reading would act on outside double quotes.
BATCH_SPECIAL = "^&|<>()"


class PromptError(Exception):
    """The world of the prompt could not be made or used: a failure of the test, not of what it
    checks."""


def windows_path_of(path):
    """The Windows path of a Linux path under Wine: drive Z: is the Linux root."""
    return "Z:" + str(path).replace("/", "\\")


def batch_line(command):
    """The line of a batch file that runs COMMAND as typed at a prompt. "cmd /s /c" runs the
    text between the first and the last double quote of its line. Before that, the batch file's
    own reading turns each "%%" into "%", which leaves the variables for that cmd to expand as a
    prompt does; and it acts on the characters of BATCH_SPECIAL that it sees outside double
    quotes, which, within the pair around COMMAND, are those inside COMMAND's own quotes: a "^"
    before each one makes it hand them on as they are."""
    line = 'cmd /s /c "'
    outside_quotes_of_command = True
    for character in command:
        if character == "%":
            line += "%%"
            continue
        if character == '"':
            outside_quotes_of_command = not outside_quotes_of_command
        elif character in BATCH_SPECIAL and not outside_quotes_of_command:
            line += "^"
        line += character
    return line + '"'


class WinePrompt:
    def __init__(self, work, scripts_folder, user_path):
        """WORK is the folder that holds the prompt's world, made afresh by start; SCRIPTS_FOLDER
        holds make-wine-prefix and stop-wine-prefixes; USER_PATH is the folder the user put on
        PATH, as a prompt would expand it."""
        self.work = Path(work)
        self.scripts_folder = Path(scripts_folder)
        self.user_path = user_path
        self.prefix = self.work / "wine-prefix"
        self.scratch = self.work / "scratch"
        self.folder = self.prefix / "drive_c"
        state = self.work / "state"
        home = self.work / "home"
        self.environment = {name: value for name, value in os.environ.items()
                            if not name.startswith("WSLSIM_")}
        # Wine writes into HOME (menu entries) and links the user's folders to it: a HOME of the
        # world's own keeps the machine user's home out of it.
        self.environment.update(WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                                WSLSIM_HOME=windows_path_of(state), HOME=str(home))
        self.made = [self.prefix, self.scratch, state, home]

    def start(self, system_dlls):
        """Makes the world afresh and opens the prompt in the user's profile folder."""
        self.stop()
        for folder in self.made:
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir(parents=True)
        self._call([self.scripts_folder / "make-wine-prefix", self.prefix, *system_dlls])
        self._unlink_user_folders()
        self.folder = self.path_on_c(self.expanded("%USERPROFILE%"))

    def _unlink_user_folders(self):
        """Makes the user's folders that Wine links to HOME (Documents, Downloads and the like)
        folders of their own, as on Windows, each one empty."""
        for folder, subfolders, files in os.walk(self.prefix / "drive_c" / "users"):
            for name in subfolders + files:
                path = Path(folder) / name
                if path.is_symlink():
                    path.unlink()
                    path.mkdir()

    def stop(self):
        """Stops the prefix's Wine server and with it the services it started."""
        self._call([self.scripts_folder / "stop-wine-prefixes", self.prefix])

    def run(self, command):
        """What the console shows for COMMAND, typed at the prompt: the bytes of its standard
        output and standard error together, in the order written."""
        batch = self.scratch / "command.bat"
        started = self.scratch / "started"
        batch.write_bytes("\r\n".join([
            "@echo off",
            f'type nul > "{windows_path_of(started)}"',
            f'set "PATH={self.user_path};%PATH%"',
            batch_line(command),
            ""]).encode("utf-8"))
        for _ in range(2):
            started.unlink(missing_ok=True)
            output = self._wine_output(
                [self.scripts_folder / "wine-fixed-layout", "cmd", "/c", windows_path_of(batch)])
            if started.exists():
                return output
            # Where the system refuses a fixed layout (see scripts/wine-fixed-layout), Wine now
            # and then ends a program at its start. That run did nothing yet, so it may run once
            # more.
            print(f"Wine ended cmd before it read {batch}; it runs once more", file=sys.stderr)
        raise PromptError(f"Wine ended cmd twice before it ran: {command}")

    def expanded(self, text):
        """TEXT with the variables in it expanded as the prompt expands them."""
        shown = self.run(f'echo "{text}"').decode("utf-8", errors="replace")
        lines = shown.replace("\r\n", "\n").split("\n")
        if len(lines) < 2 or lines[1] or not lines[0].startswith('"') or not lines[0].endswith('"'):
            raise PromptError(f"echo of {text} at the prompt printed {lines}")
        return lines[0][1:-1]

    def path_on_c(self, windows_path):
        """The Linux path of WINDOWS_PATH, relative to the prompt's folder as the prompt reads it,
        which must lie on the prefix's drive C: the test writes only into a world of its own."""
        lines = self._wine_output(["winepath", "-u", windows_path]).decode("utf-8").splitlines()
        if len(lines) != 1:
            raise PromptError(f"winepath -u {windows_path} printed {lines}")
        path = Path(os.path.realpath(lines[0]))
        if not path.is_relative_to(os.path.realpath(self.prefix / "drive_c")):
            raise PromptError(f"{windows_path} is {path}, not on the Wine prefix's drive C:")
        return path

    def _wine_output(self, words):
        # Output goes through a file: Wine's services may hold a pipe open after the program ended.
        output = self.scratch / "output.txt"
        with open(output, "wb") as file:
            subprocess.run(words, stdin=subprocess.DEVNULL, stdout=file, stderr=subprocess.STDOUT,
                           cwd=self.folder, env=self.environment, check=False)
        return output.read_bytes()

    def _call(self, words):
        result = subprocess.run(words, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=self.environment, check=False)
        if result.returncode != 0:
            raise PromptError(f"{' '.join(map(str, words))} ended with status {result.returncode}")
