"""Checks the release workflow: it parses as YAML; it runs on version tags;
its release job runs in a Debian 12 container, installs the lists that
scripts/release installs and runs scripts/release; the page job publishes
after it; and every line of every run step calls one of the project's own
scripts. Usage: check_workflow.py WORKFLOW.yml (from the project's root)."""
import os
import re
import shlex
import sys

import yaml


def fail(message):
    print(f"check_workflow: {message}", file=sys.stderr)
    sys.exit(1)


def main(path):
    with open(path, encoding="utf-8") as f:
        try:
            workflow = yaml.safe_load(f)
        except yaml.YAMLError as e:
            fail(f"{path} is not YAML: {e}")
    # YAML 1.1 reads the key "on" as the boolean true.
    trigger = workflow.get("on", workflow.get(True))
    tags = (trigger or {}).get("push", {}).get("tags", [])
    if not tags or not all(t.startswith("v") for t in tags):
        fail(f"not started by version tags: on = {trigger!r}")
    jobs = workflow.get("jobs", {})
    if set(jobs) != {"release", "page"}:
        fail(f"jobs {sorted(jobs)}, expected release and page")

    release = jobs["release"]
    container = release.get("container")
    image = container.get("image") if isinstance(container, dict) else container
    if image != "debian:12":
        fail(f"the release job runs in {image!r}, not debian:12")
    if release.get("permissions", {}).get("contents") != "write":
        fail("the release job cannot write the release (permissions: contents: write)")
    page = jobs["page"]
    if page.get("needs") not in ("release", ["release"]):
        fail("the page job does not wait for the release job")
    if not any(s.get("uses", "").startswith("actions/deploy-pages@") for s in page.get("steps", [])):
        fail("the page job does not publish the page (actions/deploy-pages)")

    runs = []
    for name, job in jobs.items():
        for step in job.get("steps", []):
            if "run" not in step and "uses" not in step:
                fail(f"{name}: a step that neither runs nor uses: {step!r}")
            if "shell" in step:
                fail(f"{name}: a step with a shell of its own: {step!r}")
            for line in str(step.get("run", "")).splitlines():
                line = line.strip()
                if line and not line.startswith("#"):
                    runs.append((name, line))
    for name, line in runs:
        words = shlex.split(line)
        program = words[0]
        if not re.fullmatch(r"scripts/[A-Za-z0-9_.-]+", program) or not os.access(program, os.X_OK):
            fail(f"{name}: '{line}' does not call a script of the project")
        if any(c in line for c in ";&|`<>") or "$(" in line:
            fail(f"{name}: '{line}' is more than one call of a script")
    commands = [line for _, line in runs]
    if not any(shlex.split(c)[0] == "scripts/release" for c in commands):
        fail("no step runs scripts/release")

    # The lists it installs are those scripts/release installs.
    with open("scripts/release", encoding="utf-8") as f:
        wanted = re.search(r"^scripts/install-deps (.+)$", f.read(), re.M)
    installs = [shlex.split(c)[1:] for c in commands if shlex.split(c)[0] == "scripts/install-deps"]
    if wanted and installs and installs[0] != wanted.group(1).split():
        fail(f"the workflow installs {installs[0]}, scripts/release {wanted.group(1).split()}")

    uses = sorted({s["uses"] for job in jobs.values() for s in job.get("steps", []) if "uses" in s})
    print(f"-- {path}: parses; tags {tags}; {len(runs)} run lines, all project scripts; uses {', '.join(uses)}")


main(sys.argv[1])
