"""scripts/check-workflow-permissions, the least-privilege rules that make lint applies to the
workflows, on workflows of the test's own, and on the repository's."""

import glob
import textwrap
import unittest

import yaml

from script_module import TOP, load

check_workflow_permissions = load("check-workflow-permissions")

READ_ONLY = "permissions:\n  contents: read\n"
WORKFLOW_WRITES = (
    "the workflow's permissions grant write access: grant it per job, to the job that needs it"
)
ON_TAG = "on:\n  push:\n    tags: ['v*']\n"
ON_PULL_REQUEST = "on:\n  push:\n  pull_request:\n"
# Started with the base repository's secrets and token, for the code of a pull request.
ON_PULL_REQUEST_TARGET = "on: pull_request_target\n"
READS_A_SECRET = "a pull request starts this workflow, and it refers to secrets"


def job(name, permissions="", steps="run: make"):
    """A job NAME with the lines PERMISSIONS (indented as a job's keys) and one step."""
    return f"  {name}:\n    runs-on: ubuntu-latest\n{textwrap.indent(permissions, '    ')}" + (
        f"    steps:\n      - {steps}\n"
    )


def mixed(name, written):
    """The fault of the job NAME that writes the scopes WRITTEN of more than one kind."""
    return (
        f"job {name} writes {written}: a job writes the scopes of one kind only"
        " (publishing: contents; attesting: attestations, id-token)"
    )


class WorkflowPermissionsTest(unittest.TestCase):
    def test_faults(self):
        publish = job("publish", "permissions:\n  contents: write\n")
        attest = job(
            "attest",
            "permissions:\n  contents: read\n  id-token: write\n  attestations: write\n",
        )
        cases = [
            ("read-only, one job publishing and one attesting", ON_TAG + READ_ONLY,
             "jobs:\n" + job("build") + attest + publish, []),
            ("no permissions of the workflow's own", ON_TAG, "jobs:\n" + job("build"),
             ["the workflow gives no permissions of its own: give `permissions: contents: read`"]),
            ("the workflow writes contents", ON_TAG + "permissions:\n  contents: write\n",
             "jobs:\n" + job("build"),
             [WORKFLOW_WRITES]),
            ("the workflow writes everything", ON_TAG + "permissions: write-all\n",
             "jobs:\n" + job("build"),
             [WORKFLOW_WRITES]),
            ("the workflow reads everything", ON_TAG + "permissions: read-all\n",
             "jobs:\n" + job("build"), []),
            ("one job publishes and attests", ON_TAG + READ_ONLY,
             "jobs:\n" + job("release", "permissions:\n  contents: write\n  id-token: write\n"),
             [mixed("release", "contents, id-token")]),
            ("a job writes another scope", ON_TAG + READ_ONLY,
             "jobs:\n" + job("label", "permissions:\n  issues: write\n"),
             [mixed("label", "issues")]),
            ("a job writes everything", ON_TAG + READ_ONLY,
             "jobs:\n" + job("all", "permissions: write-all\n"),
             [mixed("all", "*")]),
            ("a scope misspelt", ON_TAG + READ_ONLY,
             "jobs:\n" + job("attest", "permissions:\n  attestation: write\n"),
             ["job attest grants attestation: write, which is no scope and access of GitHub's",
              mixed("attest", "attestation")]),
            ("an access misspelt", ON_TAG + "permissions:\n  contents: reed\n",
             "jobs:\n" + job("build"),
             ["the workflow grants contents: reed, which is no scope and access of GitHub's"]),
            ("a pull request's workflow, read-only", ON_PULL_REQUEST + READ_ONLY,
             "jobs:\n" + job("build"), []),
            ("a pull request's workflow with a job that writes", ON_PULL_REQUEST + READ_ONLY,
             "jobs:\n" + publish,
             ["job publish grants write access in a workflow that a pull request starts"]),
            ("a pull request's workflow that reads a secret", ON_PULL_REQUEST + READ_ONLY,
             "jobs:\n" + job("build", steps="run: sign ${{ secrets.SIGN_PASSWORD }}"),
             [READS_A_SECRET]),
            ("a pull request's workflow that passes secrets on", ON_PULL_REQUEST + READ_ONLY,
             "jobs:\n  call:\n    uses: ./.github/workflows/other.yml\n    secrets: inherit\n",
             [READS_A_SECRET]),
            ("a pull request target's workflow that reads a secret in its own env",
             ON_PULL_REQUEST_TARGET + READ_ONLY + "env:\n  TOKEN: ${{ secrets.SIGN_PASSWORD }}\n",
             "jobs:\n" + job("build"), [READS_A_SECRET]),
            ("a pull request target's workflow that reads a secret in a step's env",
             ON_PULL_REQUEST_TARGET + READ_ONLY,
             "jobs:\n" + job("build", steps="env:\n          TOKEN: ${{ secrets.SIGN_PASSWORD }}"),
             [READS_A_SECRET]),
            ("a pull request target's workflow with a job that writes",
             ON_PULL_REQUEST_TARGET + READ_ONLY, "jobs:\n" + publish,
             ["job publish grants write access in a workflow that a pull request starts"]),
            ("a tag's workflow that reads a secret in its own env",
             ON_TAG + READ_ONLY + "env:\n  TOKEN: ${{ secrets.SIGN_PASSWORD }}\n",
             "jobs:\n" + job("build"), []),
            ("a tag's workflow that reads a secret", ON_TAG + READ_ONLY,
             "jobs:\n" + job("build", steps="run: sign ${{ secrets.SIGN_PASSWORD }}"), []),
        ]
        for what, head, jobs, expected in cases:
            with self.subTest(what):
                workflow = yaml.safe_load(head + jobs)
                self.assertEqual(check_workflow_permissions.faults(workflow), expected)

    def test_the_repositorys_workflows_have_no_fault(self):
        paths = sorted(glob.glob(str(TOP / ".github" / "workflows" / "*.yml")))
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(path), open(path, encoding="utf-8") as file:
                self.assertEqual(check_workflow_permissions.faults(yaml.safe_load(file)), [])


if __name__ == "__main__":
    unittest.main()
