#!/usr/bin/env python3
"""Checks the page checkers on small pages whose verdict is known.

    selfcheck.py --work DIR

check-pages.mjs must pass a valid HTML5 page, fail an invalid one with Nu's messages and line
numbers, and fail on axe violations only when asked. parity.mjs must pass a folder against
itself, pass a copy that differs only inside masked boxes, and fail (with its pictures named)
a copy that differs elsewhere or lacks a page. The project copy made for Classic HTML and the
masks read from a project are checked too.
"""

import argparse
import json
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures"
sys.path.insert(0, str(HERE))
import web_checks  # noqa: E402

results = []


def check(name, condition, detail=""):
    results.append((name, bool(condition)))
    print(f"{'PASS' if condition else 'FAIL'}: {name}" + ("" if condition else f"\n    {detail}"),
          flush=True)


def marked(output, mark, page):
    """Whether check-pages gave `page` (the end of its path) the verdict `mark`."""
    return any(line.startswith(mark + " ") and line.endswith(page)
               for line in output.splitlines())


def node(script, *args):
    started = time.monotonic()
    run = subprocess.run(["node", str(HERE / script), *map(str, args)],
                         capture_output=True, text=True, timeout=300)
    print(f"--- node {script} {' '.join(map(str, args))} (exit {run.returncode}, "
          f"{time.monotonic() - started:.1f} s)")
    print(run.stdout.rstrip())
    if run.stderr.strip():
        print(run.stderr.rstrip())
    return run


def check_pages(work):
    valid = FIXTURES / "valid/index.html"
    invalid = FIXTURES / "invalid/index.html"
    axe_only = FIXTURES / "axe-only/index.html"

    run = node("check-pages.mjs", valid, axe_only)
    check("valid pages pass, axe violations alone do not fail", run.returncode == 0,
          f"exit {run.returncode}")
    check("a page with only axe violations is marked note, a valid one ok",
          marked(run.stdout, "note", "axe-only/index.html")
          and marked(run.stdout, "ok  ", "valid/index.html"), run.stdout)
    check("axe violations are reported with rule, impact and target",
          "color-contrast (serious)" in run.stdout and "at p" in run.stdout, run.stdout)
    check("requests to other hosts are stopped and counted",
          "requests to other hosts stopped: 1 (http://quill.invalid/pic.png)" in run.stdout,
          run.stdout)

    report = work / "check-pages.json"
    run = node("check-pages.mjs", "--fail-on-axe", "--warnings", "--json", report, invalid,
               axe_only)
    check("an invalid page fails, and with --fail-on-axe axe violations fail too",
          run.returncode == 1 and "RESULT: FAIL (4 Nu errors; 3 axe violations (--fail-on-axe))"
          in run.stdout, run.stdout)
    check("with --fail-on-axe a page with axe violations is marked FAIL",
          marked(run.stdout, "FAIL", "axe-only/index.html"), run.stdout)
    check("warnings, when asked for, are counted apart and do not fail",
          "Nu warnings: " in run.stdout and "(not counted as failures)" in run.stdout, run.stdout)
    check("Nu's errors are shown with their line numbers",
          "line 8:1: The “center” element is obsolete" in run.stdout
          and "line 9:1: An “img” element must have an “alt” attribute" in run.stdout,
          run.stdout)
    data = json.loads(report.read_text(encoding="utf-8")) if report.is_file() else {}
    pages = {Path(p["file"]).parent.name: p for p in data.get("pages", [])}
    errors = pages["invalid"]["nu"]["errors"] if "invalid" in pages else []
    check("the JSON report lists each error with its line",
          data.get("summary", {}).get("nuErrors") == len(errors) == 4
          and all(isinstance(e.get("line"), int) for e in errors), json.dumps(data)[:2000])
    check("the JSON report holds the axe violations of each page",
          [v["id"] for v in pages.get("axe-only", {}).get("axe", {}).get("violations", [])]
          == ["color-contrast"] and "image-alt" in
          [v["id"] for v in pages.get("invalid", {}).get("axe", {}).get("violations", [])],
          json.dumps(data)[:2000])

    run = node("check-pages.mjs", FIXTURES / "no-such-folder")
    check("a name that is not there is a usage error", run.returncode == 2
          and "no such file or folder" in run.stderr, run.stderr)


def parity(work):
    site = FIXTURES / "site"
    masks = FIXTURES / "masks.json"

    out = work / "same"
    run = node("parity.mjs", "--masks", masks, "--out", out, site, site)
    check("a folder matches itself (animations held, script box masked)", run.returncode == 0,
          f"exit {run.returncode}")
    check("a masked id missing from the page is noted",
          "masked ids not on the classic page: not-on-the-page" in run.stdout, run.stdout)
    report = json.loads((out / "parity.json").read_text(encoding="utf-8"))
    check("the report names the masked boxes",
          report["pages"][0]["masked"] == ["media", "clock", "feed"],
          json.dumps(report["pages"][0]))

    out = work / "masked"
    run = node("parity.mjs", "--masks", masks, "--out", out, site, FIXTURES / "site-masked-change")
    check("changes inside masked boxes (found by id and by frame name) pass",
          run.returncode == 0, f"exit {run.returncode}")

    out = work / "unmasked"
    run = node("parity.mjs", "--out", out, site, FIXTURES / "site-masked-change")
    check("the same change fails without masks", run.returncode == 1, f"exit {run.returncode}")

    out = work / "changed"
    run = node("parity.mjs", "--masks", masks, "--out", out, site, FIXTURES / "site-changed")
    check("a moved box and a taller page fail", run.returncode == 1
          and "FAIL index.html" in run.stdout
          and "sizes differ: classic 1280x1140, standards 1280x1500" in run.stdout, run.stdout)
    pictures = [out / f"index.{kind}.png" for kind in ("classic", "standards", "diff")]
    check("a failed page leaves its three pictures, named in the report",
          all(p.is_file() and str(p) in run.stdout for p in pictures), run.stdout)
    check("a page only one folder has fails",
          "FAIL second.html  missing: only in the classic folder" in run.stdout, run.stdout)


def project_copies(work):
    bakery = next((HERE.parent.parent / "data/Templates").rglob("Bakery.wss"))
    copy = web_checks.classic_copy("bakery", bakery, work)
    original = ET.parse(bakery).getroot()
    changed = ET.parse(copy).getroot()
    check("the Classic HTML copy says output=\"classic\" on its site root",
          changed.get("output") == "classic" and original.get("output") is None)
    del changed.attrib["output"]
    check("the copy holds every other value as it was (line breaks in values too)",
          ET.tostring(original) == ET.tostring(changed)
          and "\r\n" in original.get("templatepreview", ""))
    check("the copy keeps the project's own files beside it",
          (copy.parent / "Bakery.files").is_dir())

    kinds = HERE.parent / "html/data/kinds/site.wss"
    written = work / "kinds-written"
    written.mkdir()
    for name in ("media", "scripts", "slideshow", "frames", "texts", "kinds", "links"):
        (written / f"{name}.html").write_text("<!DOCTYPE html>", encoding="utf-8")
    masks, unplaced = web_checks.masks_for(kinds, written, "kinds")
    root = ET.parse(kinds).getroot()
    expected = {}
    for page in root.iter("page"):
        ids = [c.get("id") for c in page.iter("Component")
               if c.get("type") in {"6", "7", "8", "12", "17", "18", "21"}]
        if ids and (written / f"{page.get('name')}.html").is_file():
            expected[f"kinds/{page.get('name')}.html"] = ids
    check("masks list the script, HTML code, Flash, media, marquee, slide show and frame "
          "elements of each page",
          masks == expected and "kinds/texts.html" in masks and "kinds/links.html" not in masks,
          json.dumps(masks))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--work", type=Path, required=True)
    args = parser.parse_args()
    work = args.work.resolve()
    try:
        web_checks.fresh_work(work)
    except web_checks.Failure as failure:
        print(f"selfcheck: {failure}")
        return 2
    if not (HERE / "node_modules").is_dir():
        print(f"{HERE / 'node_modules'} is missing: run scripts/install-deps")
        return 2
    started = time.monotonic()
    project_copies(work)
    check_pages(work)
    parity(work)
    failed = sum(1 for _, ok in results if not ok)
    print(f"\nweb harness self-check in {time.monotonic() - started:.1f} s")
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
