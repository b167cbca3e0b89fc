"""scripts/check-workflow-jobs against small workflows: continue-on-error is refused on a job that
runs on Windows, or may, on each of its steps and in the composite actions that they use, and
nowhere else; a job that writes contents or attestations, or publishes with a secret token, runs
only after a Windows job's pass; the output tested comes from the Windows job's last step; no
`if:` has text outside its ${{ }}.
usage: check_workflow_jobs_test.py CHECK_WORKFLOW_JOBS WORK_FOLDER"""

import unittest

from workflow_check import WorkflowCheckTest, main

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


def workflow(*jobs, head="on: push\n"):
    return head + "jobs:\n" + "".join(jobs)


def windows_job(job="", download="", tests=""):
    return WINDOWS_JOB.format(job=job, download=download, tests=tests)


def refusal(place):
    return f"WORKFLOW: continue-on-error on {place}: a failure on Windows must fail the run"


def job_on(runs_on, steps="      - run: exit 0\n"):
    """A job `runner` on RUNS_ON with continue-on-error."""
    return f"  runner:\n    runs-on: {runs_on}\n    continue-on-error: true\n    steps:\n{steps}"


def matrix_job(matrix, runs_on="${{ matrix.os }}"):
    """A job on RUNS_ON, with the matrix MATRIX (its lines, as a matrix's keys) and
    continue-on-error."""
    return (f"  tests:\n    runs-on: {runs_on}\n    continue-on-error: true\n"
            f"    strategy:\n      matrix:\n{matrix}    steps:\n      - run: make test\n")


# A Windows job whose last step says that its session ran, with the lines STEPS before it and
# the lines LAST_STEP (indented as a step's keys) added to that step.
def windows_leg(tested="${{ steps.tested.outputs.tested }}", steps="", last_step=""):
    return ("  windows:\n    runs-on: windows-latest\n"
            f"    outputs:\n      tested: {tested}\n"
            f"    steps:\n{steps}      - id: tested\n{last_step}"
            "        run: echo tested=true >>$GITHUB_OUTPUT\n")


WINDOWS_LEG = windows_leg()
PASSED = "needs.windows.result == 'success' && needs.windows.outputs.tested == 'true'"
ATTESTS = "\n      attestations: write"
READS = "\n      contents: read"


def writing_job(name, needs, condition="", writes="\n      contents: write", steps=""):
    condition = f"    if: {condition}\n" if condition else ""
    return (f"  {name}:\n    needs: [{needs}]\n{condition}    runs-on: ubuntu-latest\n"
            f"    permissions:{writes}\n    steps:\n{steps}      - run: publish\n")


def publishing_step(env_or_with, key, value):
    return f"      - uses: octo/publish@main\n        {env_or_with}:\n          {key}: {value}\n"


def call(workflow, secrets=""):
    return f"  windows:\n    uses: ./.github/workflows/{workflow}\n{secrets}"


def ungated(name, what="writes contents or attestations"):
    return (f"WORKFLOW: the job {name} {what} without a Windows job's"
            " pass: it must need the Windows job W with `if: needs.W.result == 'success' &&"
            " needs.W.outputs.tested == 'true'`, or need a job that does")


def always_true(place):
    return (f"WORKFLOW: the if of {place} has text outside its ${{{{ }}}}, which makes it always"
            " true: put the whole condition inside one ${{ }}")


def uses_step(action):
    return f"      - uses: ./.github/actions/{action}\n"


NOT_FROM_THE_LAST_STEP = (
    "WORKFLOW: the job windows sets its output tested otherwise than from its last step: it must"
    " be `${{ steps.S.outputs.tested }}` of its last step S, which has no condition but success()")
NOT_A_WINDOWS_JOBS = ("WORKFLOW: the workflow's output tested is not a Windows job's: it must be"
                      " `${{ jobs.W.outputs.tested }}` of a Windows job W")


def called_head(value):
    return ("on:\n  workflow_call:\n    outputs:\n      tested:\n"
            f"        value: {value}\n")


class CheckWorkflowJobsTest(WorkflowCheckTest, unittest.TestCase):
    files = {
        ".github/workflows/windows.yml": workflow(WINDOWS_LEG),
        ".github/workflows/linux.yml": workflow(LINUX_JOB),
        ".github/actions/flaky/action.yml":
            "runs:\n  using: composite\n  steps:\n    - name: Install\n"
            "      run: exit 1\n      shell: bash\n      continue-on-error: true\n",
        ".github/actions/outer/action.yml":
            "runs:\n  using: composite\n  steps:\n    - uses: ./.github/actions/flaky\n",
        ".github/actions/sound/action.yml":
            "runs:\n  using: composite\n  steps:\n    - run: exit 0\n      shell: bash\n"
            "      if: ${{ env.X }} == 'y'\n",
    }

    def test_continue_on_error_counts_only_where_a_windows_job_has_it(self):
        flaky = '"./.github/actions/flaky", its action ./.github/actions/flaky, its step "Install"'
        self.check_cases([
            ("a Windows job without it, beside a Linux job with it",
             workflow(LINUX_JOB, windows_job()), []),
            ("on the Windows job, from an expression",
             workflow(windows_job(job="    continue-on-error: ${{ matrix.wsl == 2 }}\n")),
             [refusal("the job windows")]),
            ("on a step named by its action, even as false, and on one named by its name",
             workflow(windows_job(download="        continue-on-error: false\n",
                                  tests="        continue-on-error: true\n")),
             [refusal("the job windows, its step "
                      '"actions/download-artifact@3e5f45b2cfb9172054b4087a40e8e0b5a5461e7c"'),
              refusal('the job windows, its step "Unit tests"')]),
            ("on a step without a name or an action, by its number",
             workflow(windows_job(tests="      - run: quelp.exe --help\n"
                                        "        continue-on-error: true\n")),
             [refusal('the job windows, its step "step 3"')]),
            ("in a composite action of the repository's that a Windows job uses",
             workflow(windows_job(tests=uses_step("flaky"))),
             [refusal(f"the job windows, its step {flaky}")]),
            ("in a composite action that such an action uses",
             workflow(windows_job(tests=uses_step("outer"))),
             [refusal('the job windows, its step "./.github/actions/outer", its action'
                      ' ./.github/actions/outer, its step '
                      f'{flaky}')]),
            ("in a composite action that a Linux job uses",
             workflow("  build:\n    runs-on: ubuntu-latest\n    steps:\n" + uses_step("flaky")),
             []),
            ("a workflow without jobs", "on: push\n", []),
        ])

    def test_a_runner_is_windows_unless_its_labels_say_otherwise(self):
        self.check_cases([
            ("a list of labels with Windows in it", workflow(job_on("[self-hosted, Windows, X64]")),
             [refusal("the job runner")]),
            ("a self-hosted runner of no named system", workflow(job_on("[self-hosted, X64]")),
             [refusal("the job runner")]),
            ("a self-hosted Linux runner", workflow(job_on("[self-hosted, linux, X64]")), []),
            ("a self-hosted macOS runner", workflow(job_on("[self-hosted, macOS]")), []),
            ("a group of runners", workflow(job_on("{group: builders}")),
             [refusal("the job runner")]),
            ("a group of Linux runners", workflow(job_on("{group: builders, labels: [linux]}")), []),
            ("a GitHub-hosted Linux runner", workflow(job_on("ubuntu-24.04")), []),
        ])

    def test_an_expression_runs_on_every_value_of_the_matrix_or_on_windows(self):
        linux_only = "        os: [ubuntu-latest, ubuntu-24.04]\n"
        self.check_cases([
            ("a matrix of Linux runners only", workflow(matrix_job(linux_only)), []),
            ("a matrix with Windows in it",
             workflow(matrix_job("        os: [ubuntu-latest, windows-latest]\n")),
             [refusal("the job tests")]),
            ("Windows added by an include",
             workflow(matrix_job(linux_only + "        include:\n          - os: windows-2025\n")),
             [refusal("the job tests")]),
            ("Windows named by two values of the matrix together",
             workflow(matrix_job("        os: [ubuntu, win]\n        kind: [latest, dows-latest]\n",
                                 runs_on="${{ matrix.os }}${{ matrix.kind }}")),
             [refusal("the job tests")]),
            ("a matrix of self-hosted Linux runners, as lists of labels",
             workflow(matrix_job("        os: [[self-hosted, linux], [self-hosted, linux, ARM64]]\n")),
             []),
            ("a matrix with a self-hosted runner of no named system",
             workflow(matrix_job("        os: [[self-hosted, linux], [self-hosted]]\n")),
             [refusal("the job tests")]),
            ("a matrix key that the matrix does not have",
             workflow(matrix_job(linux_only, runs_on="${{ matrix.runner }}")),
             [refusal("the job tests")]),
            ("a matrix given by an expression",
             workflow(matrix_job("        os: ${{ fromJSON(inputs.runners) }}\n")),
             [refusal("the job tests")]),
            ("a runner given by an input",
             workflow(matrix_job(linux_only, runs_on="${{ inputs.runner }}")),
             [refusal("the job tests")]),
        ])

    def test_a_job_that_writes_releases_runs_only_after_a_windows_pass(self):
        attest_then_publish = writing_job("attest", "windows", PASSED, ATTESTS) + \
            writing_job("publish", "attest")
        self.check_cases([
            ("publish after the Windows job's pass",
             workflow(WINDOWS_LEG, writing_job("publish", "windows", PASSED)), []),
            ("publish after the pass and a plain success(), in any letter case, and contains()",
             workflow(WINDOWS_LEG, writing_job(
                 "publish", "windows",
                 f"${{{{ Success() && {PASSED} && contains(github.ref, 'v') }}}}")), []),
            ("publish after a job that runs after the pass",
             workflow(WINDOWS_LEG, attest_then_publish), []),
            ("publish after a called workflow with a Windows job",
             workflow(call("windows.yml"), writing_job("publish", "windows", PASSED)), []),
            ("publish without the Windows job",
             workflow(WINDOWS_LEG, LINUX_JOB, writing_job("publish", "build")),
             [ungated("publish")]),
            ("attest after the Windows job, with no condition",
             workflow(WINDOWS_LEG, writing_job("attest", "windows", writes=ATTESTS)),
             [ungated("attest")]),
            ("publish after its result only, not that its session ran",
             workflow(WINDOWS_LEG, writing_job("publish", "windows",
                                               "needs.windows.result == 'success'")),
             [ungated("publish")]),
            ("publish after that its session ran only, not its result",
             workflow(WINDOWS_LEG, writing_job("publish", "windows",
                                               "needs.windows.outputs.tested == 'true'")),
             [ungated("publish")]),
            ("publish after the pass of a Windows job that it does not need",
             workflow(WINDOWS_LEG, LINUX_JOB, writing_job("publish", "build", PASSED)),
             [ungated("publish")]),
            ("publish after the Windows job, needed as one name rather than a list",
             workflow(WINDOWS_LEG, writing_job("publish", "windows", PASSED).replace(
                 "needs: [windows]", "needs: windows")), []),
            ("publish after the pass or anything",
             workflow(WINDOWS_LEG, writing_job("publish", "windows", PASSED + " || true")),
             [ungated("publish")]),
            ("publish after either term of the pass",
             workflow(WINDOWS_LEG, writing_job("publish", "windows", PASSED.replace("&&", "||"))),
             [ungated("publish")]),
            ("publish after the pass and a tag, or after a push",
             workflow(WINDOWS_LEG, writing_job(
                 "publish", "windows",
                 f"{PASSED} && github.ref_type == 'tag' || github.event_name == 'push'")),
             [ungated("publish")]),
            ("publish always after a job that runs after the pass",
             workflow(WINDOWS_LEG, writing_job("attest", "windows", PASSED, ATTESTS),
                      writing_job("publish", "attest", "${{ always() }}")),
             [ungated("publish")]),
            ("publish after a called workflow that runs only on Linux",
             workflow(call("linux.yml"), writing_job("publish", "windows", PASSED)),
             [ungated("publish")]),
            ("a job that writes everything",
             workflow(LINUX_JOB, writing_job("everything", "build", writes=" write-all")),
             [ungated("everything")]),
        ])

    def test_no_status_function_but_success_lets_a_job_on_the_way_run(self):
        def after(condition):
            return workflow(WINDOWS_LEG, writing_job("publish", "windows", condition))

        def through(condition):
            return workflow(WINDOWS_LEG, writing_job("check", "windows", condition, READS),
                            writing_job("publish", "check"))
        self.check_cases([
            ("publish after the pass and not success()",
             after(f"${{{{ !success() && {PASSED} }}}}"), [ungated("publish")]),
            ("publish after the pass and Always()", after(f"Always() && {PASSED}"),
             [ungated("publish")]),
            ("publish after the pass and failure()", after(f"failure() && {PASSED}"),
             [ungated("publish")]),
            ("publish after the pass and not cancelled()", after(f"${{{{ !cancelled() && {PASSED} }}}}"),
             [ungated("publish")]),
            ("publish after a job that runs after the pass and not cancelled()",
             through(f"${{{{ !cancelled() && {PASSED} }}}}"), [ungated("publish")]),
            ("publish after a job that runs after the pass and CANCELLED() == false",
             through(f"CANCELLED() == false && {PASSED}"), [ungated("publish")]),
            ("publish after a job that runs after the pass and success()",
             through(f"success() && {PASSED}"), []),
        ])

    def test_a_job_that_publishes_with_a_secret_token_runs_only_after_a_windows_pass(self):
        secret = "publishes with a secret token"
        self.check_cases([
            ("GH_TOKEN from a secret, without the Windows job",
             workflow(LINUX_JOB, writing_job("publish", "build", writes=READS, steps=publishing_step(
                 "env", "GH_TOKEN", "${{ secrets.RELEASE_TOKEN }}"))),
             [ungated("publish", secret)]),
            ("an action's token input from a secret in brackets",
             workflow(LINUX_JOB, writing_job("publish", "build", writes=READS, steps=publishing_step(
                 "with", "token", "${{ secrets['RELEASE_TOKEN'] }}"))),
             [ungated("publish", secret)]),
            ("every secret, to a called workflow",
             workflow(call("linux.yml", "    secrets: inherit\n")),
             [ungated("windows", secret)]),
            ("a token in the workflow's env, for every job",
             workflow(LINUX_JOB, head="on: push\nenv:\n  GH_TOKEN: ${{secrets.RELEASE_TOKEN}}\n"),
             [ungated("build", secret)]),
            ("GH_TOKEN from a secret, after the Windows job's pass",
             workflow(WINDOWS_LEG, writing_job("publish", "windows", PASSED, READS,
                                               publishing_step("env", "GH_TOKEN",
                                                               "${{ secrets.RELEASE_TOKEN }}"))),
             []),
            ("a secret that is no token, and the job's own token",
             workflow(LINUX_JOB, writing_job(
                 "sign", "build", writes=READS,
                 steps=publishing_step("env", "SIGN_PASSWORD", "${{ secrets.SIGN_PASSWORD }}")
                 + publishing_step("env", "GH_TOKEN", "${{ github.token }}"))),
             []),
        ])

    def test_the_output_tested_is_set_by_the_windows_jobs_last_step(self):
        self.check_cases([
            ("a constant", workflow(windows_leg(tested="'true'")), [NOT_FROM_THE_LAST_STEP]),
            ("from a step before the last",
             workflow(windows_leg(tested="${{ steps.early.outputs.tested }}",
                                  steps="      - id: early\n        run: echo tested=true\n")),
             [NOT_FROM_THE_LAST_STEP]),
            ("from a last step that runs always",
             workflow(windows_leg(last_step="        if: always()\n")), [NOT_FROM_THE_LAST_STEP]),
            ("from a last step whose condition is text",
             workflow(windows_leg(last_step="        if: ${{ true }} && ${{ true }}\n")),
             [NOT_FROM_THE_LAST_STEP, always_true('the job windows, its step "step 1"')]),
            ("from the last step, after a text that stands when the step said nothing",
             workflow(windows_leg(tested="true${{ steps.tested.outputs.tested }}")),
             [NOT_FROM_THE_LAST_STEP]),
            ("from a last step that runs on success()",
             workflow(windows_leg(last_step="        if: ${{ success() }}\n")), []),
            ("a called workflow's, a constant",
             workflow(WINDOWS_LEG, head=called_head('"true"')), [NOT_A_WINDOWS_JOBS]),
            ("a called workflow's, from a Linux job",
             workflow(WINDOWS_LEG, LINUX_JOB, head=called_head("${{ jobs.build.outputs.tested }}")),
             [NOT_A_WINDOWS_JOBS]),
            ("a called workflow's, from its Windows job",
             workflow(WINDOWS_LEG, head=called_head("${{ jobs.windows.outputs.tested }}")), []),
        ])

    def test_an_if_with_text_outside_its_expression_is_refused_anywhere(self):
        outside = f"${{{{ true }}}} && {PASSED} && ${{{{ true }}}}"
        self.check_cases([
            ("publish after two expressions around the pass",
             workflow(WINDOWS_LEG, writing_job("publish", "windows", outside)),
             [ungated("publish"), always_true("the job publish")]),
            ("a step of a Linux job",
             workflow("  build:\n    runs-on: ubuntu-latest\n    steps:\n"
                      "      - run: make\n        if: ${{ github.ref }} == 'refs/heads/main'\n"),
             [always_true('the job build, its step "step 1"')]),
            ("a step of a Linux job, with text before its one expression",
             workflow("  build:\n    runs-on: ubuntu-latest\n    steps:\n"
                      "      - run: make\n        if: github.ref == ${{ 'refs/heads/main' }}\n"),
             [always_true('the job build, its step "step 1"')]),
            ("a step of a composite action of the repository's",
             workflow("  build:\n    runs-on: ubuntu-latest\n    steps:\n" + uses_step("sound")),
             [always_true('the job build, its step "./.github/actions/sound", its action'
                          ' ./.github/actions/sound, its step "step 1"')]),
            ("a whole expression with }} in a string, and a condition without ${{ }}",
             workflow("  build:\n    runs-on: ubuntu-latest\n"
                      "    if: github.ref == 'refs/heads/main'\n    steps:\n"
                      "      - run: make\n        if: \"${{ contains('}} a', 'a') }}\"\n"), []),
        ])


if __name__ == "__main__":
    main()
