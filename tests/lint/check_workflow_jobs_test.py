"""scripts/check-workflow-jobs against small workflows: continue-on-error is refused on a job that
runs on Windows and on each of its steps, and nowhere else.
usage: check_workflow_jobs_test.py CHECK_WORKFLOW_JOBS WORK_FOLDER"""

import subprocess
import sys
import unittest
from pathlib import Path

settings = {}

LINUX_JOB = """\
  build:
    runs-on: ubuntu-latest
    continue-on-error: true
    steps:
      - run: make
        continue-on-error: true
"""
WINDOWS_JOB = """\
  windows:
    runs-on: windows-latest
{job}    steps:
      - uses: actions/download-artifact@3e5f45b2cfb9172054b4087a40e8e0b5a5461e7c
{download}      - name: Unit tests
        run: unit_tests.exe
{tests}"""


def workflow(*jobs):
    return "on: push\njobs:\n" + "".join(jobs)


def windows_job(job="", download="", tests=""):
    return WINDOWS_JOB.format(job=job, download=download, tests=tests)


def refusal(place):
    return f"WORKFLOW: continue-on-error on {place}: a failure on Windows must fail the run"


class CheckWorkflowJobsTest(unittest.TestCase):
    def check(self, workflow_text):
        workflow = Path(settings["work"]) / "workflow.yml"
        workflow.write_text(workflow_text, encoding="utf-8")
        run = subprocess.run([settings["check"], str(workflow)], capture_output=True, text=True)
        lines = run.stderr.replace(str(workflow), "WORKFLOW").splitlines()
        return run.returncode, run.stdout, lines

    def test_continue_on_error_counts_only_where_a_windows_job_has_it(self):
        cases = [
            ("a Windows job without it, beside a Linux job with it",
             workflow(LINUX_JOB, windows_job()), 0, []),
            ("on the Windows job, from an expression",
             workflow(windows_job(job="    continue-on-error: ${{ matrix.wsl == 2 }}\n")),
             1, [refusal("the job windows")]),
            ("on a step named by its action, even as false, and on one named by its name",
             workflow(windows_job(download="        continue-on-error: false\n",
                                  tests="        continue-on-error: true\n")),
             1, [refusal("the job windows, its step "
                         '"actions/download-artifact@3e5f45b2cfb9172054b4087a40e8e0b5a5461e7c"'),
                 refusal('the job windows, its step "Unit tests"')]),
            ("on a step without a name or an action, by its number",
             workflow(windows_job(tests="      - run: quelp.exe --help\n"
                                        "        continue-on-error: true\n")),
             1, [refusal('the job windows, its step "step 3"')]),
            ("on a job that runs on a list of labels with Windows in it",
             workflow("  self-hosted:\n    runs-on: [self-hosted, Windows, X64]\n"
                      "    continue-on-error: true\n    steps:\n      - run: exit 0\n"),
             1, [refusal("the job self-hosted")]),
            ("a workflow without jobs", "on: push\n", 0, []),
        ]
        for description, workflow_text, status, refusals in cases:
            with self.subTest(description):
                self.assertEqual(self.check(workflow_text), (status, "", refusals))

    def test_the_project_workflows_pass(self):
        for workflow in sorted(Path(settings["workflows"]).glob("*.yml")):
            with self.subTest(workflow.name):
                run = subprocess.run([settings["check"], str(workflow)], capture_output=True,
                                     text=True)
                self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "", ""))


if __name__ == "__main__":
    settings["check"], settings["workflows"], settings["work"] = sys.argv[1:4]
    Path(settings["work"]).mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1])
