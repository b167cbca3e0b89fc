"""Runs a workflow check, a script of scripts/, as make lint runs it: on a workflow of a test's
own, in a scratch repository with the other files that the test gives (called workflows, the
repository's own actions), or on the project's own workflows. A test file takes the check and
a work folder for its scratch repositories on its command line.
usage: TEST.py CHECK WORK_FOLDER"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
settings = {}


def run(command, workflow, env=None):
    """COMMAND WORKFLOW's status, output and lines of errors, WORKFLOW written as WORKFLOW."""
    done = subprocess.run([*command, str(workflow)], capture_output=True, text=True, env=env)
    return (done.returncode, done.stdout.replace(str(workflow), "WORKFLOW"),
            done.stderr.replace(str(workflow), "WORKFLOW").splitlines())


def check(workflow_text, files=None, command=None, env=None):
    """The check's status, output and lines of errors on WORKFLOW_TEXT, written as
    .github/workflows/workflow.yml of a scratch repository that holds FILES (path: text)."""
    with tempfile.TemporaryDirectory(dir=settings["work"]) as repository:
        repository = Path(repository)
        workflow = repository / ".github" / "workflows" / "workflow.yml"
        for path, text in {**(files or {}), workflow: workflow_text}.items():
            (repository / path).parent.mkdir(parents=True, exist_ok=True)
            (repository / path).write_text(text, encoding="utf-8")
        return run(command or [settings["check"]], workflow, env)


class WorkflowCheckTest:
    """What each check's test, a unittest.TestCase too, has: table tests, where each case is
    (what, workflow, its refusals, one line each) and the check ends with 1 where there is one,
    else 0, printing nothing on its output; and the project's own workflows passing."""

    files = {}
    maxDiff = None

    def check_cases(self, cases):
        for what, workflow_text, refusals in cases:
            with self.subTest(what):
                self.assertEqual(check(workflow_text, self.files),
                                 (1 if refusals else 0, "", refusals))

    def test_the_project_workflows_pass(self):
        workflows = sorted((TOP / ".github" / "workflows").glob("*.y*ml"))
        self.assertTrue(workflows)
        for workflow in workflows:
            with self.subTest(workflow.name):
                self.assertEqual(run([settings["check"]], workflow), (0, "", []))


def main():
    settings["check"], settings["work"] = sys.argv[1:3]
    Path(settings["work"]).mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
