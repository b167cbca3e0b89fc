"""scripts/lint-workflows, the workflow checks of make lint together, on a workflow of the test's
own: a valid workflow that every check passes is reported so, and the schema's refusal and each
check's ends the run with 1 and its message. Needs the modules of tools/lint
(scripts/install-lint-tools) and mcs.
usage: lint_workflows_test.py LINT_WORKFLOWS WORK_FOLDER"""

import unittest

from workflow_check import check, main, settings

READ_ONLY = "on: push\npermissions:\n  contents: read\n"
# A job that reads attestations, a scope that the validator's schema predates.
JOB = ("jobs:\n  build:\n    runs-on: {runner}\n"
       "    permissions:\n      contents: read\n      attestations: read\n"
       "    steps:\n      - {step}\n")
VALID = ("WORKFLOW: valid, every action pinned by SHA, no continue-on-error on Windows, nothing"
         " written without a Windows pass, its PowerShell and C# well formed\n")
EVERY_WORKFLOW = "every workflow: read-only by default, and each job writes one kind of scope only\n"


def workflow(head=READ_ONLY, runner="ubuntu-latest", step="run: make"):
    return head + JOB.format(runner=runner, step=step)


class LintWorkflowsTest(unittest.TestCase):
    def lint(self, workflow_text):
        return check(workflow_text, command=[settings["check"]])

    def test_a_sound_workflow_passes(self):
        self.assertEqual(self.lint(workflow()), (0, VALID + EVERY_WORKFLOW, []))

    def test_each_check_refuses_with_its_message(self):
        cases = [
            ("not a workflow of the schema", workflow(step="run: [make]"), EVERY_WORKFLOW,
             "WORKFLOW: not a valid workflow"),
            ("an action at a tag", workflow(step="uses: actions/checkout@v4"), EVERY_WORKFLOW,
             "WORKFLOW: the job build, its step 1 uses actions/checkout@v4: name it by its full"
             " commit SHA, as OWNER/NAME@SHA # TAG"),
            ("continue-on-error on Windows",
             workflow(runner="windows-latest", step="run: exit 1\n        continue-on-error: true"),
             EVERY_WORKFLOW, 'WORKFLOW: continue-on-error on the job build, its step "step 1": a failure on'
             " Windows must fail the run"),
            ("PowerShell that does not parse", workflow(runner="windows-latest", step="run: '{'"),
             EVERY_WORKFLOW, "WORKFLOW: the job build, its step 1 does not parse at its line 1: {"),
            ("no permissions of the workflow's own", workflow(head="on: push\n"), VALID,
             "WORKFLOW: the workflow gives no permissions of its own: give `permissions:"
             " contents: read`"),
        ]
        for what, workflow_text, output, message in cases:
            with self.subTest(what):
                status, out, errors = self.lint(workflow_text)
                self.assertEqual((status, out), (1, output))
                self.assertIn(message, errors)


if __name__ == "__main__":
    main()
