"""scripts/check-workflow-pins against small workflows: every `uses` of a job or a step, however
it is written, names an action or a called workflow by its full commit SHA, or is the
repository's own or an image; and the repository's workflows pass."""

import glob
import unittest

from script_module import TOP, load

check_workflow_pins = load("check-workflow-pins")

SHA = "3d3c42e5aac5ba805825da76410c181273ba90b1"


def steps(*lines):
    """A workflow of one job whose steps are LINES, each a step as written under `steps:`."""
    return "on: push\njobs:\n  build:\n    runs-on: ubuntu-latest\n    steps:\n" + "".join(
        f"      {line}\n" for line in lines
    )


def unpinned(place, uses):
    return f"{place} uses {uses}: name it by its full commit SHA, as OWNER/NAME@SHA # TAG"


STEP_1 = "the job build, its step 1"


class WorkflowPinsTest(unittest.TestCase):
    def test_refusals(self):
        cases = [
            ("an action at its commit SHA, with its tag as a comment",
             steps(f"- uses: actions/checkout@{SHA} # v7.0.1"), []),
            ("an action of a folder of another repository, at a SHA",
             steps(f"- uses: github/codeql-action/init@{SHA}"), []),
            ("the repository's own action, and an image",
             steps("- uses: ./.github/actions/setup", "- uses: docker://alpine:3.20"), []),
            ("an action at a tag", steps("- uses: actions/checkout@v4"),
             [unpinned(STEP_1, "actions/checkout@v4")]),
            ("an action at a short SHA", steps(f"- uses: actions/checkout@{SHA[:7]}"),
             [unpinned(STEP_1, f"actions/checkout@{SHA[:7]}")]),
            ("an action at a SHA in capitals", steps(f"- uses: actions/checkout@{SHA.upper()}"),
             [unpinned(STEP_1, f"actions/checkout@{SHA.upper()}")]),
            ("an action without a version", steps("- uses: actions/checkout"),
             [unpinned(STEP_1, "actions/checkout")]),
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
        ]
        for what, workflow, expected in cases:
            with self.subTest(what):
                self.assertEqual(list(check_workflow_pins.refusals(workflow)), expected)

    def test_the_repositorys_workflows_pass(self):
        paths = sorted(glob.glob(str(TOP / ".github" / "workflows" / "*.yml")))
        self.assertTrue(paths)
        for path in paths:
            with self.subTest(path), open(path, encoding="utf-8") as file:
                self.assertEqual(list(check_workflow_pins.refusals(file.read())), [])


if __name__ == "__main__":
    unittest.main()
