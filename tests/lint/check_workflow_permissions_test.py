"""scripts/check-workflow-permissions, the least-privilege rules that make lint applies to the
workflows, on workflows of the test's own, and on the repository's.
usage: check_workflow_permissions_test.py CHECK_WORKFLOW_PERMISSIONS WORK_FOLDER"""

import textwrap
import unittest

from workflow_check import WorkflowCheckTest, main

READ_ONLY = "permissions:\n  contents: read\n"
WORKFLOW_WRITES = (
    "WORKFLOW: the workflow's permissions grant write access: grant it per job, to the job that"
    " needs it"
)
ON_TAG = "on:\n  push:\n    tags: ['v*']\n"
ON_PULL_REQUEST = "on:\n  push:\n  pull_request:\n"
# Started with the base repository's secrets and token, for the code of a pull request.
ON_PULL_REQUEST_TARGET = "on: pull_request_target\n"
READS_A_SECRET = "WORKFLOW: a pull request starts this workflow, and it refers to secrets"
PULL_REQUEST_WRITES = (
    "WORKFLOW: job publish grants write access in a workflow that a pull request starts")


def job(name, permissions="", steps="run: make"):
    """A job NAME with the lines PERMISSIONS (indented as a job's keys) and one step."""
    return f"  {name}:\n    runs-on: ubuntu-latest\n{textwrap.indent(permissions, '    ')}" + (
        f"    steps:\n      - {steps}\n"
    )


def mixed(name, written):
    """The fault of the job NAME that writes the scopes WRITTEN of more than one kind."""
    return (
        f"WORKFLOW: job {name} writes {written}: a job writes the scopes of one kind only"
        " (publishing: contents; attesting: attestations, id-token)"
    )


def unknown(where, grant):
    return f"WORKFLOW: {where} grants {grant}, which is no scope and access of GitHub's"


def reading(steps, on=ON_PULL_REQUEST_TARGET):
    """A read-only workflow started by ON, with a job of the step STEPS."""
    return on + READ_ONLY + "jobs:\n" + job("build", steps=steps)


class WorkflowPermissionsTest(WorkflowCheckTest, unittest.TestCase):
    def test_faults(self):
        publish = job("publish", "permissions:\n  contents: write\n")
        attest = job(
            "attest",
            "permissions:\n  contents: read\n  id-token: write\n  attestations: write\n",
        )
        self.check_cases([
            ("read-only, one job publishing and one attesting",
             ON_TAG + READ_ONLY + "jobs:\n" + job("build") + attest + publish, []),
            ("no permissions of the workflow's own", ON_TAG + "jobs:\n" + job("build"),
             ["WORKFLOW: the workflow gives no permissions of its own: give `permissions:"
              " contents: read`"]),
            ("the workflow writes contents",
             ON_TAG + "permissions:\n  contents: write\n" + "jobs:\n" + job("build"),
             [WORKFLOW_WRITES]),
            ("the workflow writes everything",
             ON_TAG + "permissions: write-all\n" + "jobs:\n" + job("build"), [WORKFLOW_WRITES]),
            ("the workflow reads everything",
             ON_TAG + "permissions: read-all\n" + "jobs:\n" + job("build"), []),
            ("one job publishes and attests", ON_TAG + READ_ONLY + "jobs:\n" + job(
                "release", "permissions:\n  contents: write\n  id-token: write\n"),
             [mixed("release", "contents, id-token")]),
            ("a job writes another scope",
             ON_TAG + READ_ONLY + "jobs:\n" + job("label", "permissions:\n  issues: write\n"),
             [mixed("label", "issues")]),
            ("a job writes everything",
             ON_TAG + READ_ONLY + "jobs:\n" + job("all", "permissions: write-all\n"),
             [mixed("all", "*")]),
            ("a scope misspelt",
             ON_TAG + READ_ONLY + "jobs:\n" + job("attest", "permissions:\n  attestation: write\n"),
             [unknown("job attest", "attestation: write"), mixed("attest", "attestation")]),
            ("an access misspelt",
             ON_TAG + "permissions:\n  contents: reed\n" + "jobs:\n" + job("build"),
             [unknown("the workflow", "contents: reed")]),
            ("a pull request's workflow, read-only",
             ON_PULL_REQUEST + READ_ONLY + "jobs:\n" + job("build"), []),
            ("a pull request's workflow with a job that writes",
             ON_PULL_REQUEST + READ_ONLY + "jobs:\n" + publish, [PULL_REQUEST_WRITES]),
            ("a pull request target's workflow with a job that writes",
             ON_PULL_REQUEST_TARGET + READ_ONLY + "jobs:\n" + publish, [PULL_REQUEST_WRITES]),
        ])

    def test_a_pull_requests_workflow_refers_to_no_secret_in_any_form(self):
        self.check_cases([
            ("a secret in a step's run",
             reading("run: sign ${{ secrets.SIGN_PASSWORD }}", ON_PULL_REQUEST), [READS_A_SECRET]),
            ("secrets passed on to a called workflow",
             ON_PULL_REQUEST + READ_ONLY +
             "jobs:\n  call:\n    uses: ./.github/workflows/other.yml\n    secrets: inherit\n",
             [READS_A_SECRET]),
            ("a secret in the workflow's own env",
             ON_PULL_REQUEST_TARGET + READ_ONLY + "env:\n  TOKEN: ${{ secrets.SIGN_PASSWORD }}\n"
             + "jobs:\n" + job("build"), [READS_A_SECRET]),
            ("a secret in a step's env",
             reading("env:\n          TOKEN: ${{ secrets.SIGN_PASSWORD }}"), [READS_A_SECRET]),
            ("a secret without blanks", reading("run: sign ${{secrets.SIGN_PASSWORD}}"),
             [READS_A_SECRET]),
            ("a secret by its name in brackets", reading("run: sign ${{ secrets['SIGN'] }}"),
             [READS_A_SECRET]),
            ("every secret as JSON", reading("run: echo '${{ toJSON(secrets) }}'"),
             [READS_A_SECRET]),
            ("the context in capitals", reading("run: sign ${{ SECRETS.SIGN }}"),
             [READS_A_SECRET]),
            ("a secret in a condition, which needs no ${{ }}",
             reading("if: secrets.SIGN != ''\n        run: sign"), [READS_A_SECRET]),
            ("the word outside an expression, and an output named so",
             reading("run: echo see secrets.md ${{ needs.a.outputs.secrets }}"), []),
            ("a tag's workflow that reads a secret in its own env",
             ON_TAG + READ_ONLY + "env:\n  TOKEN: ${{ secrets.SIGN_PASSWORD }}\n" + "jobs:\n"
             + job("build"), []),
            ("a tag's workflow that reads a secret",
             reading("run: sign ${{ secrets.SIGN_PASSWORD }}", ON_TAG), []),
        ])


if __name__ == "__main__":
    main()
