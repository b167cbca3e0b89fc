#!/usr/bin/env python3
"""Checks that GitHub Actions workflows give each job the least it needs.

- Every scope is one of GitHub's, with the access read, write or none.
- The workflow's own permissions, which every job without permissions of its own gets, are
  given and grant nothing but read access.
- A job that writes is a publishing job, which writes contents and nothing else, or an
  attesting job, which writes id-token or attestations and nothing else: the token that can
  publish never also signs attestations, and no job writes anything else.
- A workflow that a pull request starts runs code from that pull request: it refers to no
  secret and grants no write.

usage: workflow_permissions.py WORKFLOW...   (prints each fault as FILE: FAULT and ends with
status 1 where there is one)
"""

import sys

import yaml

# The scopes that one job may write together, by the kind of job.
WRITING_JOBS = {
    "publishing": {"contents"},
    "attesting": {"id-token", "attestations"},
}
PULL_REQUEST_EVENTS = {"pull_request", "pull_request_target"}
# The scopes of GITHUB_TOKEN's permissions.
SCOPES = {
    "actions", "attestations", "checks", "contents", "deployments", "discussions", "id-token",
    "issues", "models", "packages", "pages", "pull-requests", "repository-projects",
    "security-events", "statuses",
}
ACCESS = {"read", "write", "none"}


def unknown_grants(permissions):
    """The grants of PERMISSIONS that name no scope of GitHub's or no access, as texts."""
    if isinstance(permissions, str):
        return [] if permissions in ("read-all", "write-all") else [permissions]
    if not isinstance(permissions, dict):
        return []
    return [
        f"{scope}: {access}"
        for scope, access in permissions.items()
        if scope not in SCOPES or access not in ACCESS
    ]


def written_scopes(permissions):
    """The scopes that PERMISSIONS (a workflow's or a job's) grants write access to; "*" for
    write-all."""
    if permissions == "write-all":
        return {"*"}
    if permissions in ("read-all", None) or not isinstance(permissions, dict):
        return set()
    return {scope for scope, access in permissions.items() if access == "write"}


def triggers(workflow):
    """The names of the events that start WORKFLOW. YAML 1.1 reads the key `on` as true."""
    events = workflow.get("on", workflow.get(True, {}))
    if isinstance(events, str):
        return {events}
    return set(events)


def refers_to_secrets(node):
    """Whether NODE, a part of a workflow, names the secrets context or passes secrets on."""
    if isinstance(node, dict):
        return any(
            key == "secrets" or refers_to_secrets(value) for key, value in node.items()
        )
    if isinstance(node, list):
        return any(refers_to_secrets(item) for item in node)
    return isinstance(node, str) and "secrets." in node


def faults(workflow):
    """The faults of WORKFLOW, a workflow file as YAML reads it, one text each."""
    found = []
    jobs = workflow.get("jobs", {})
    for where, permissions in [("the workflow", workflow.get("permissions"))] + [
        (f"job {name}", job.get("permissions")) for name, job in jobs.items()
    ]:
        for grant in unknown_grants(permissions):
            found.append(f"{where} grants {grant}, which is no scope and access of GitHub's")
    if "permissions" not in workflow:
        found.append("the workflow gives no permissions of its own: give `permissions: contents: read`")
    elif written_scopes(workflow["permissions"]):
        found.append("the workflow's permissions grant write access: grant it per job, to the job that needs it")
    from_pull_requests = bool(triggers(workflow) & PULL_REQUEST_EVENTS)
    if from_pull_requests and refers_to_secrets(jobs):
        found.append("a pull request starts this workflow, and it refers to secrets")
    for name, job in jobs.items():
        written = written_scopes(job.get("permissions"))
        if not written:
            continue
        if from_pull_requests:
            found.append(f"job {name} grants write access in a workflow that a pull request starts")
        elif not any(written <= allowed for allowed in WRITING_JOBS.values()):
            kinds = "; ".join(
                f"{kind}: {', '.join(sorted(scopes))}" for kind, scopes in WRITING_JOBS.items()
            )
            found.append(
                f"job {name} writes {', '.join(sorted(written))}: a job writes the scopes of one"
                f" kind only ({kinds})"
            )
    return found


def main(paths):
    status = 0
    for path in paths:
        with open(path, encoding="utf-8") as file:
            workflow = yaml.safe_load(file)
        for fault in faults(workflow):
            print(f"{path}: {fault}", file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
