"""scripts/check-workflow-powershell against small workflows: the PowerShell of every step that a
Windows runner gives to pwsh or powershell parses, with the scripts that it writes; the C# of
every Add-Type compiles as Add-Type compiles it, or is refused where it cannot be read; a parser
that fails is a fault. Needs the modules of tools/lint (scripts/install-lint-tools) and mcs.
usage: check_workflow_powershell_test.py CHECK_WORKFLOW_POWERSHELL WORK_FOLDER"""

import os
import tempfile
import textwrap
import unittest
from pathlib import Path

from workflow_check import WorkflowCheckTest, check, main

UNCLOSED = "if ($x -eq 1 {\n  exit 1\n}"
# A class whose method has a variable that it never uses: mcs and Add-Type warn.
WARNS = "public class Warns { public static void Run() { int unused = 1; } }"
BROKEN = "public class Broken { public static void Run() { return 1; } }"
TWICE_BROKEN = "public class Twice { void A() { return 1; } int B() { return; } }"
SOUND = "public class Sound { public static int Run() { return 1; } }"


def on(runs_on, run, step="", job="", head="on: push\n"):
    """A workflow of one job on RUNS_ON with the job's lines JOB and one step that runs RUN,
    with the step's lines STEP."""
    return (f"{head}jobs:\n  check:\n    runs-on: {runs_on}\n{job}    steps:\n"
            f"      - {step}run: |\n{textwrap.indent(run, ' ' * 10)}\n")


def windows(run, **lines):
    return on("windows-latest", run, **lines)


def add_type(source, before="Add-Type -TypeDefinition @\"", after="\"@"):
    return f"{before}\n{source}\n{after}"


def fault(text, step="the job check, its step 1"):
    return f"WORKFLOW: {step}{text}"


def unparsed(line, text, step="the job check, its step 1"):
    return fault(f" does not parse at its line {line}: {text}", step)


def uncompiled(line, message):
    return fault(f", the C# of its Add-Type at its line {line} does not compile: line {message}")


def unread(line):
    return fault(f", the C# of its Add-Type at its line {line} cannot be read: give it as a"
                 " here-string to -TypeDefinition")


class WorkflowPowershellTest(WorkflowCheckTest, unittest.TestCase):
    files = {
        ".github/actions/pwsh/action.yml":
            "runs:\n  using: composite\n  steps:\n    - shell: pwsh\n      run: |\n"
            + textwrap.indent(UNCLOSED, " " * 8) + "\n",
    }

    def test_every_step_that_runs_powershell_parses(self):
        self.check_cases([
            ("a Windows job's step without a shell", windows(UNCLOSED),
             [unparsed(1, "if ($x -eq 1 {")]),
            ("the same on Linux, in bash", on("ubuntu-latest", UNCLOSED), []),
            ("a Windows job whose default shell is bash",
             windows(UNCLOSED, job="    defaults:\n      run:\n        shell: bash\n"), []),
            ("a step whose shell is powershell, on Linux",
             on("ubuntu-latest", UNCLOSED, step="shell: powershell\n        "),
             [unparsed(1, "if ($x -eq 1 {")]),
            ("a step whose shell is pwsh with its own command line",
             on("ubuntu-latest", UNCLOSED, step="shell: pwsh -NoProfile -Command \"& '{0}'\"\n"
                "        "),
             [unparsed(1, "if ($x -eq 1 {")]),
            ("the workflow's default shell",
             on("ubuntu-latest", UNCLOSED,
                head="on: push\ndefaults:\n  run:\n    shell: pwsh\n"),
             [unparsed(1, "if ($x -eq 1 {")]),
            ("a block left open, which the parser closes itself", windows("if ($x) { exit 1"),
             [unparsed(1, "if ($x) { exit 1")]),
            ("a script that a step writes",
             windows("Set-Content -LiteralPath s.ps1 -Value @'\n" + UNCLOSED + "\n'@"),
             [unparsed(1, "if ($x -eq 1 {", "the job check, its step 1, the script that it"
                       " writes")]),
            ("an expression in the script", windows("if (${{ matrix.wsl }} -eq 1) { exit 1 }"), []),
            ("a composite action of the repository's",
             windows("exit 0", step="uses: ./.github/actions/pwsh\n      - "),
             [unparsed(1, "if ($x -eq 1 {", 'the job check, its step 1, its action'
                       ' ./.github/actions/pwsh, its step "step 1"')]),
        ])

    def test_the_csharp_of_every_add_type_compiles_as_add_type_compiles_it(self):
        warning = "(1,53): error CS0219: Warning as Error: The variable `unused' is assigned" \
                  " but its value is never used"
        self.check_cases([
            ("sound C#", windows(add_type(SOUND)), []),
            ("C# that does not compile", windows("$x = 1\n" + add_type(BROKEN)),
             [uncompiled(2, "(1,50): error CS0127: `Broken.Run()': A return keyword must not be"
                            " followed by any expression when method returns void")]),
            ("C# with two errors, the first shown", windows(add_type(TWICE_BROKEN)),
             [uncompiled(1, "(1,33): error CS0127: `Twice.A()': A return keyword must not be"
                            " followed by any expression when method returns void")]),
            ("a second Add-Type", windows(add_type(SOUND) + "\n" + add_type(BROKEN)),
             [uncompiled(4, "(1,50): error CS0127: `Broken.Run()': A return keyword must not be"
                            " followed by any expression when method returns void")]),
            ("a warning", windows(add_type(WARNS)), [uncompiled(1, warning)]),
            ("Add-Type named with its module",
             windows(f"Microsoft.PowerShell.Utility\\Add-Type -TypeDefinition '{WARNS}'"),
             [uncompiled(1, warning)]),
            ("a warning, with -IgnoreWarnings",
             windows(add_type(WARNS, "Add-Type -IgnoreWarnings -TypeDefinition @\"")), []),
            ("the language named, in a single-quoted here-string",
             windows(add_type(WARNS, "Add-Type -Language CSharp -TypeDefinition @'", "'@")),
             [uncompiled(1, warning)]),
            ("an abbreviated parameter and a string",
             windows(f"Add-Type -TypeDef '{WARNS}'"), [uncompiled(1, warning)]),
            ("a positional argument, in a script that a step writes",
             windows("Set-Content -LiteralPath s.ps1 -Value @'\n"
                     + add_type(WARNS, "Add-Type @\"") + "\n'@"),
             [fault(", the script that it writes, the C# of its Add-Type at its line 1 does not"
                    f" compile: line {warning}")]),
            ("members of a named class",
             windows("Add-Type -Name Members -MemberDefinition @'\n"
                     "public static void Run() { int unused = 1; }\n'@"),
             [uncompiled(1, "(7,32): error CS0219: Warning as Error: The variable `unused' is"
                            " assigned but its value is never used")]),
            ("an assembly only", windows("Add-Type -AssemblyName System.Web"), []),
            ("a variable", windows("$source = 'class A {}'\nAdd-Type -TypeDefinition $source"),
             [unread(2)]),
            ("a here-string with a variable in it", windows(add_type("class $name {}")),
             [unread(1)]),
            ("a file", windows("Add-Type -Path quelp.cs"), [unread(1)]),
            ("a file and a definition", windows(f"Add-Type -Path quelp.cs -TypeDefinition '{SOUND}'"),
             [unread(1)]),
            ("two definitions", windows(f"Add-Type -TypeDefinition '{SOUND}', 'class B {{'"),
             [unread(1)]),
            ("a prefix of two parameters",
             windows("Add-Type -Na Members -MemberDefinition 'public static void Run() {}'"),
             [unread(1)]),
            ("another language",
             windows("Add-Type -Language VisualBasic -TypeDefinition 'Class A\nEnd Class'"),
             [unread(1)]),
            ("splatted parameters", windows("Add-Type @parameters"), [unread(1)]),
            ("a parameter that Add-Type does not have",
             windows(add_type(SOUND, "Add-Type -Nonsense -TypeDefinition @\"")), [unread(1)]),
        ])

    def test_a_parser_that_fails_is_a_fault(self):
        for what, stub, message in [
            ("fails without a word", "exit 3", "with status 3: no message"),
            ("says why", "echo 'out of memory' >&2; exit 1", "with status 1: out of memory"),
            ("ends well with nothing said", "exit 0", "with status 0: no message"),
            ("says all is well but ends with 1",
             "printf '{\"%s\": {\"faults\": [], \"addTypes\": []}}' \"$2\"; exit 1",
             "with status 1: no message"),
        ]:
            with self.subTest(what), tempfile.TemporaryDirectory() as programs:
                node = Path(programs) / "node"
                node.write_text(f"#!/bin/sh\n{stub}\n", encoding="utf-8")
                node.chmod(0o755)
                env = {**os.environ, "PATH": f"{programs}:{os.environ['PATH']}"}
                self.assertEqual(
                    check(windows("exit 0"), env=env),
                    (1, "", [f"WORKFLOW: the PowerShell parser failed {message}"]))


if __name__ == "__main__":
    main()
