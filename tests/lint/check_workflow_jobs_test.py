"""scripts/check-workflow-jobs against small workflows: continue-on-error is refused on a job that
runs on Windows, or may, and on each of its steps, and nowhere else; a job that writes contents or
attestations runs only after a Windows job's pass.
usage: check_workflow_jobs_test.py CHECK_WORKFLOW_JOBS PROJECT_WORKFLOWS WORK_FOLDER"""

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


def matrix_job(matrix, runs_on="${{ matrix.os }}"):
    """A job on RUNS_ON, with the matrix MATRIX (its lines, as a matrix's keys) and
    continue-on-error."""
    return (f"  tests:\n    runs-on: {runs_on}\n    continue-on-error: true\n"
            f"    strategy:\n      matrix:\n{matrix}    steps:\n      - run: make test\n")


# A Windows job that says whether its session ran, and a job that writes the scopes WRITES after
# NEEDS under the condition CONDITION.
WINDOWS_LEG = ("  windows:\n    runs-on: windows-latest\n"
               "    outputs:\n      tested: ${{ steps.tested.outputs.tested }}\n"
               "    steps:\n      - id: tested\n        run: echo tested=true\n")
PASSED = "needs.windows.result == 'success' && needs.windows.outputs.tested == 'true'"


ATTESTS = "\n      attestations: write"


def writing_job(name, needs, condition="", writes="\n      contents: write"):
    condition = f"    if: {condition}\n" if condition else ""
    return (f"  {name}:\n    needs: [{needs}]\n{condition}    runs-on: ubuntu-latest\n"
            f"    permissions:{writes}\n    steps:\n      - run: publish\n")


def call(workflow):
    return f"  windows:\n    uses: ./.github/workflows/{workflow}\n"


def ungated(name):
    return (f"WORKFLOW: the job {name} writes contents or attestations without a Windows job's"
            " pass: it must need the Windows job W with `if: needs.W.result == 'success' &&"
            " needs.W.outputs.tested == 'true'`, or need a job that does")


class CheckWorkflowJobsTest(unittest.TestCase):
    def check(self, workflow_text):
        workflow = Path(settings["work"]) / ".github" / "workflows" / "workflow.yml"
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
        self.check_cases(cases)

    def test_an_expression_runs_on_every_value_of_the_matrix_or_on_windows(self):
        linux_only = "        os: [ubuntu-latest, ubuntu-24.04]\n"
        cases = [
            ("a matrix of Linux runners only", workflow(matrix_job(linux_only)), 0, []),
            ("a matrix with Windows in it",
             workflow(matrix_job("        os: [ubuntu-latest, windows-latest]\n")),
             1, [refusal("the job tests")]),
            ("Windows added by an include",
             workflow(matrix_job(linux_only + "        include:\n          - os: windows-2025\n")),
             1, [refusal("the job tests")]),
            ("Windows named by two values of the matrix together",
             workflow(matrix_job("        os: [ubuntu, win]\n        kind: [latest, dows-latest]\n",
                                 runs_on="${{ matrix.os }}${{ matrix.kind }}")),
             1, [refusal("the job tests")]),
            ("a matrix key that the matrix does not have",
             workflow(matrix_job(linux_only, runs_on="${{ matrix.runner }}")),
             1, [refusal("the job tests")]),
            ("a matrix given by an expression",
             workflow(matrix_job("        os: ${{ fromJSON(inputs.runners) }}\n")),
             1, [refusal("the job tests")]),
            ("a runner given by an input",
             workflow(matrix_job(linux_only, runs_on="${{ inputs.runner }}")),
             1, [refusal("the job tests")]),
        ]
        self.check_cases(cases)

    def test_a_job_that_writes_releases_runs_only_after_a_windows_pass(self):
        attest_then_publish = writing_job("attest", "windows", PASSED, ATTESTS) + \
            writing_job("publish", "attest")
        cases = [
            ("publish after the Windows job's pass", workflow(WINDOWS_LEG, writing_job(
                "publish", "windows", PASSED)), 0, []),
            ("publish after a job that runs after the pass",
             workflow(WINDOWS_LEG, attest_then_publish), 0, []),
            ("publish after a called workflow with a Windows job",
             workflow(call("windows.yml"), writing_job("publish", "windows", PASSED)), 0, []),
            ("publish without the Windows job",
             workflow(WINDOWS_LEG, LINUX_JOB, writing_job("publish", "build")),
             1, [ungated("publish")]),
            ("attest after the Windows job, with no condition",
             workflow(WINDOWS_LEG, writing_job("attest", "windows", writes=ATTESTS)),
             1, [ungated("attest")]),
            ("publish after its result only, not that its session ran",
             workflow(WINDOWS_LEG, writing_job("publish", "windows",
                                               "needs.windows.result == 'success'")),
             1, [ungated("publish")]),
            ("publish after the pass or anything",
             workflow(WINDOWS_LEG, writing_job("publish", "windows", PASSED + " || true")),
             1, [ungated("publish")]),
            ("publish always after a job that runs after the pass",
             workflow(WINDOWS_LEG, writing_job("attest", "windows", PASSED, ATTESTS),
                      writing_job("publish", "attest", "${{ always() }}")),
             1, [ungated("publish")]),
            ("publish after a called workflow that runs only on Linux",
             workflow(call("linux.yml"), writing_job("publish", "windows", PASSED)),
             1, [ungated("publish")]),
            ("a job that writes everything",
             workflow(LINUX_JOB, writing_job("everything", "build", writes=" write-all")),
             1, [ungated("everything")]),
        ]
        self.check_cases(cases)

    def check_cases(self, cases):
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
    called = Path(settings["work"]) / ".github" / "workflows"
    called.mkdir(parents=True, exist_ok=True)
    (called / "windows.yml").write_text(workflow(WINDOWS_LEG), encoding="utf-8")
    (called / "linux.yml").write_text(workflow(LINUX_JOB), encoding="utf-8")
    unittest.main(argv=sys.argv[:1])
