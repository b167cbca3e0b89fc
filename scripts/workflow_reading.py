"""How the workflow checks read a GitHub Actions workflow as the runner does: its expressions
${{ ... }}, the runners that a job can run on, the references to secrets, and the steps of the
repository's own composite actions (uses: ./PATH), which run as part of the step that uses them.
"""

import itertools
import re
from pathlib import Path

import yaml

# A context that GitHub's expressions name without regard to case, never as a property of
# another value (needs.x.outputs.secrets is an output).
SECRETS = re.compile(r"(?<![\w.-])secrets\b", re.I)
MATRIX_VALUE = re.compile(r"\s*matrix\.([A-Za-z0-9_-]+)\s*")
# The operating-system labels that say what a self-hosted runner or a runner group is.
OTHER_SYSTEMS = ("linux", "macos")


def expression_spans(text):
    """(start, end, inner text) of each ${{ ... }} of TEXT. An expression ends at the first }}
    outside its quoted strings ('...', '' a quote inside one)."""
    spans = []
    start = text.find("${{")
    while start != -1:
        index, quoted = start + 3, False
        while index < len(text) and (quoted or not text.startswith("}}", index)):
            quoted ^= text[index] == "'"
            index += 1
        end = min(index + 2, len(text))
        spans.append((start, end, text[start + 3:index]))
        start = text.find("${{", end)
    return spans


def expressions(text):
    return [inner for _, _, inner in expression_spans(text)]


def condition(value):
    """The expression of an `if` VALUE, which GitHub reads as one even without ${{ }}; None
    where text stands outside its ${{ }}: GitHub then reads a text, which is always true."""
    text = str(value).strip()
    spans = expression_spans(text)
    if not spans:
        return text
    if len(spans) == 1 and spans[0][:2] == (0, len(text)) and text.endswith("}}"):
        return spans[0][2].strip()
    return None


def refers_to_secrets(node, key=None):
    """Whether NODE, a part of a workflow under the key KEY, names the secrets context in an
    expression, in any form (secrets.X, secrets['X'], toJSON(secrets)), or passes secrets on."""
    if isinstance(node, dict):
        return any(k == "secrets" or refers_to_secrets(v, k) for k, v in node.items())
    if isinstance(node, list):
        return any(refers_to_secrets(item) for item in node)
    if not isinstance(node, str):
        return False
    texts = [node] if key == "if" else expressions(node)
    return any(SECRETS.search(text) for text in texts)


def jobs_of(workflow):
    jobs = workflow.get("jobs") if isinstance(workflow, dict) else None
    return {name: job for name, job in jobs.items() if isinstance(job, dict)} \
        if isinstance(jobs, dict) else {}


def steps_of(node):
    """The steps of a job, or of a composite action's `runs`, that are mappings."""
    steps = node.get("steps") if isinstance(node, dict) else None
    return [step for step in steps if isinstance(step, dict)] if isinstance(steps, list) else []


def step_label(number, step):
    return step.get("name") or step.get("uses") or f"step {number}"


def local_action(root, uses):
    """The action.yml (or action.yaml) of the repository's own action ./PATH under ROOT, as YAML
    reads it; None where there is none to read."""
    for name in ("action.yml", "action.yaml"):
        try:
            action = yaml.safe_load((Path(root) / uses / name).read_text(encoding="utf-8"))
        except (OSError, yaml.YAMLError):
            continue
        return action if isinstance(action, dict) else None
    return None


def action_steps(root, step, seen=()):
    """Each step that runs as part of STEP through the repository's own composite actions, with
    its place below STEP, nested actions included. A local action that cannot be read gives the
    step None, with its place."""
    uses = step.get("uses")
    if not (isinstance(uses, str) and uses.startswith("./")) or uses in seen:
        return
    action = local_action(root, uses)
    if action is None:
        yield f"its action {uses}, which has no action.yml here to read", None
        return
    for number, inner in enumerate(steps_of(action.get("runs")), start=1):
        place = f'its action {uses}, its step "{step_label(number, inner)}"'
        yield place, inner
        for below, nested in action_steps(root, inner, seen + (uses,)):
            yield f"{place}, {below}", nested


def matrix_values(job, key):
    """Every value that the job's matrix can give matrix.KEY; None where that cannot be told."""
    matrix = (job.get("strategy") or {}).get("matrix")
    if not isinstance(matrix, dict):
        return None
    values = matrix.get(key, [])
    includes = matrix.get("include", [])
    if not isinstance(values, list) or not isinstance(includes, list):
        return None
    values = values + [i[key] for i in includes if isinstance(i, dict) and key in i]
    if any(not isinstance(i, dict) for i in includes) or not values:
        return None
    return values


def texts_of(node):
    if isinstance(node, dict):
        return [text for value in node.values() for text in texts_of(value)]
    if isinstance(node, list):
        return [text for value in node for text in texts_of(value)]
    return [str(node)]


def filled(node, values):
    """NODE with each matrix.KEY expression replaced by VALUES[KEY]: a text that is one such
    expression becomes the value itself, which may be a list of labels."""
    if isinstance(node, dict):
        return {key: filled(value, values) for key, value in node.items()}
    if isinstance(node, list):
        return [filled(value, values) for value in node]
    text = str(node)
    spans = expression_spans(text)
    if len(spans) == 1 and spans[0][:2] == (0, len(text)):
        return values[MATRIX_VALUE.fullmatch(spans[0][2])[1]]
    for start, end, inner in reversed(spans):
        text = text[:start] + str(values[MATRIX_VALUE.fullmatch(inner)[1]]) + text[end:]
    return text


def runners(job):
    """Each runs-on that JOB can have, with each value of its matrix put in for an expression;
    None where an expression there cannot be told."""
    runs_on = job.get("runs-on", "")
    keys = []
    for text in texts_of(runs_on):
        for inner in expressions(text):
            key = MATRIX_VALUE.fullmatch(inner)
            if not key:
                return None
            keys.append(key[1])
    keys = list(dict.fromkeys(keys))
    choices = [matrix_values(job, key) for key in keys]
    if None in choices:
        return None
    return [filled(runs_on, dict(zip(keys, values))) for values in itertools.product(*choices)]


def is_windows_runner(runs_on):
    """Whether a runs-on (labels, or a group with labels) names Windows, or is a self-hosted
    runner or a group whose labels name no other system."""
    labels = [label.lower() for label in texts_of(runs_on)]
    if any("windows" in label for label in labels):
        return True
    self_hosted = "self-hosted" in labels or (isinstance(runs_on, dict) and "group" in runs_on)
    return self_hosted and not any(label in OTHER_SYSTEMS for label in labels)


def runs_on_windows(job):
    """Whether JOB runs on Windows, or may: where its runner cannot be told, it is taken as
    Windows."""
    choices = runners(job)
    return choices is None or any(is_windows_runner(runs_on) for runs_on in choices)


def root_of(workflow_path):
    """The repository's top folder: a workflow lies in its .github/workflows/."""
    return Path(workflow_path).resolve().parent.parent.parent
