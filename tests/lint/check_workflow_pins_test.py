"""scripts/check-workflow-pins against small workflows: every `uses` of a job or a step, however
it is written, and of the steps of the repository's own composite actions, names an action or a
called workflow by its full commit SHA, or is the repository's own or an image; and the
repository's workflows pass.
usage: check_workflow_pins_test.py CHECK_WORKFLOW_PINS WORK_FOLDER"""

import unittest

from workflow_check import WorkflowCheckTest, main

SHA = "3d3c42e5aac5ba805825da76410c181273ba90b1"


def steps(*lines):
    """A workflow of one job whose steps are LINES, each a step as written under `steps:`."""
    return "on: push\njobs:\n  build:\n    runs-on: ubuntu-latest\n    steps:\n" + "".join(
        f"      {line}\n" for line in lines
    )


def unpinned(place, uses):
    return f"WORKFLOW: {place} uses {uses}: name it by its full commit SHA, as OWNER/NAME@SHA # TAG"


def composite(*uses):
    return "runs:\n  using: composite\n  steps:\n" + "".join(f"    - uses: {u}\n" for u in uses)


STEP_1 = "the job build, its step 1"


class WorkflowPinsTest(WorkflowCheckTest, unittest.TestCase):
    files = {
        ".github/actions/setup/action.yml": composite(f"actions/checkout@{SHA}"),
        ".github/actions/unpinned/action.yaml": composite(f"actions/checkout@{SHA}",
                                                          "actions/cache@v4"),
        ".github/actions/outer/action.yml": composite("./.github/actions/unpinned"),
        ".github/actions/node/action.yml": "runs:\n  using: node24\n  main: index.js\n",
    }

    def test_refusals(self):
        self.check_cases([
            ("an action at its commit SHA, with its tag as a comment",
             steps(f"- uses: actions/checkout@{SHA} # v7.0.1"), []),
            ("an action of a folder of another repository, at a SHA",
             steps(f"- uses: github/codeql-action/init@{SHA}"), []),
            ("the repository's own actions, and an image",
             steps("- uses: ./.github/actions/setup", "- uses: ./.github/actions/node",
                   "- uses: docker://alpine:3.20"), []),
            ("an action at a tag", steps("- uses: actions/checkout@v4"),
             [unpinned(STEP_1, "actions/checkout@v4")]),
            ("an action at a short SHA", steps(f"- uses: actions/checkout@{SHA[:7]}"),
             [unpinned(STEP_1, f"actions/checkout@{SHA[:7]}")]),
            ("an action at a SHA in capitals", steps(f"- uses: actions/checkout@{SHA.upper()}"),
             [unpinned(STEP_1, f"actions/checkout@{SHA.upper()}")]),
            ("an action at a branch that starts with a SHA",
             steps(f"- uses: actions/checkout@{SHA}-moved-branch"),
             [unpinned(STEP_1, f"actions/checkout@{SHA}-moved-branch")]),
            ("an action at 40 letters that are not hexadecimal",
             steps(f"- uses: actions/checkout@{'z' * 40}"),
             [unpinned(STEP_1, f"actions/checkout@{'z' * 40}")]),
            ("an action without a version", steps("- uses: actions/checkout"),
             [unpinned(STEP_1, "actions/checkout")]),
            ("a uses that is no text", steps("- uses: {action: actions/checkout}"),
             [unpinned(STEP_1, "{'action': 'actions/checkout'}")]),
            ("a step in a flow mapping", steps("- {name: Check out, uses: actions/checkout@v4}"),
             [unpinned(STEP_1, "actions/checkout@v4")]),
            ("under a quoted key, after a pinned step",
             steps(f"- uses: actions/checkout@{SHA}", '- "uses": actions/cache@main'),
             [unpinned("the job build, its step 2", "actions/cache@main")]),
            ("a called workflow of another repository at a branch",
             "on: push\njobs:\n  call:\n    uses: octo/ci/.github/workflows/build.yml@main\n",
             [unpinned("the job call", "octo/ci/.github/workflows/build.yml@main")]),
            ("a called workflow of the repository's own",
             "on: push\njobs:\n  call:\n    uses: ./.github/workflows/windows.yml\n", []),
            ("a composite action of the repository's with an action at a tag",
             steps("- uses: ./.github/actions/unpinned"),
             [unpinned(f"{STEP_1}, its action ./.github/actions/unpinned, its step"
                       ' "actions/cache@v4"', "actions/cache@v4")]),
            ("a composite action that uses such an action",
             steps("- uses: ./.github/actions/outer"),
             [unpinned(f"{STEP_1}, its action ./.github/actions/outer, its step"
                       ' "./.github/actions/unpinned", its action ./.github/actions/unpinned,'
                       ' its step "actions/cache@v4"', "actions/cache@v4")]),
            ("an action of the repository's that has no action.yml",
             steps("- uses: ./.github/actions/missing"),
             [f"WORKFLOW: {STEP_1}, its action ./.github/actions/missing, which has no"
              " action.yml here to read: its steps cannot be checked"]),
        ])


if __name__ == "__main__":
    main()
