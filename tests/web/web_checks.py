#!/usr/bin/env python3
"""Writes the shipped sites with quillmark-cli and judges the pages with the page checkers.

    web_checks.py valid  --cli CLI --source SRC --work DIR
        Exports the demo, every shipped template and the element-family fixture in the
        standards output, then runs check-pages.mjs over all of them: no Nu error is allowed.

    web_checks.py parity --cli CLI --source SRC --work DIR
        Exports the demo and every shipped template twice, as Classic HTML (a copy of the
        project with output="classic") and in the standards output, then runs parity.mjs over
        the two trees, with the boxes of scripts, HTML code, Flash, media, marquees, slide
        shows and frames masked.

Everything is written under DIR, which is emptied first. The program runs with a private
home folder there. Exit status: 0 when the checker passed, 1 when it failed, 2 when the run
could not be prepared.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Element kinds (the `type` attribute of a Component) whose box shows something that moves,
# plays or comes from elsewhere: script 8, HTML code 12, Flash 6, media 17, marquee 7, slide
# show 21, frame 18.
MASKED_KINDS = {6, 7, 8, 12, 17, 18, 21}


class Failure(Exception):
    """The run cannot go on; the message says why."""


def say(text=""):
    print(text, flush=True)


def parse_kind(text):
    """The element kind as the program reads it: an integer with optional blanks, else 0."""
    text = (text or "").strip()
    return int(text) if re.fullmatch(r"[+-]?\d{1,9}", text) else 0


def slug(text):
    return re.sub(r"[^A-Za-z0-9]+", "-", text).strip("-").lower() or "site"


def shipped_sites(source):
    """(name, .wss) of the demo and of every shipped template, in a fixed order."""
    sites = [("demo", source / "examples/demo/demo.wss")]
    templates = sorted((source / "data/Templates").rglob("*.wss"))
    if not templates:
        raise Failure(f"no template under {source / 'data/Templates'}")
    for wss in templates:
        sites.append(("template-" + slug(wss.stem), wss))
    for _, wss in sites:
        if not wss.is_file():
            raise Failure(f"missing project: {wss}")
    return sites


def kinds_fixture(source, work):
    """The element-family fixture made loadable: its @DATA@ placeholder names its folder."""
    folder = source / "tests/html/data/kinds"
    text = (folder / "site.wss").read_text(encoding="utf-8")
    escaped = str(folder).replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")
    target = work / "projects" / "kinds.wss"
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text.replace("@DATA@", escaped), encoding="utf-8")
    # The fixture's colour script is made-up CSS that only tests the colour placeholders; the
    # page carries the shipped catalogue's colour script instead, which visitors really get.
    tree = ET.parse(target)
    catalogue = ET.parse(source / "data/Component/JavaScripts/js.dat").getroot()
    shipped = next(s for s in catalogue.iter("script") if s.get("jspaser") == "3")
    for element in tree.getroot().iter("Component"):
        if element.get("id") == "js3":
            element.set("script", shipped.get("script"))
    tree.write(target, encoding="utf-8", xml_declaration=True)
    return ("kinds", target)


def classic_copy(name, wss, work):
    """A copy of the project's folder whose site root says output="classic".

    The whole folder is copied so that the project's own files (NAME.files) are found beside
    it; the root element is changed through the XML tree, nothing else is touched.
    """
    folder = work / "projects" / name
    if folder.exists():
        shutil.rmtree(folder)
    shutil.copytree(wss.parent, folder)
    target = folder / wss.name
    parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True, insert_pis=True))
    try:
        tree = ET.parse(target, parser=parser)
    except ET.ParseError as error:
        raise Failure(f"{wss}: not readable as XML: {error}")
    root = tree.getroot()
    if root.tag != "site":
        raise Failure(f"{wss}: the root element is <{root.tag}>, not <site>")
    root.set("output", "classic")
    tree.write(target, encoding="utf-8")
    return target


def program_env(work):
    env = dict(os.environ)
    env["QUILLMARK_HOME"] = str(work / "home")
    # The program's work folders go under the cache folder: keep them here too.
    env["XDG_CACHE_HOME"] = str(work / "cache")
    env.pop("QUILLMARK_CACHE", None)
    env.pop("QUILLMARK_RENDER_CACHE_MB", None)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    return env


def export(cli, wss, out, env, problems, kind):
    """Writes one site into `out` (emptied first). A site that wrote no page is a problem;
    files the program reports missing are only shown."""
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    started = time.monotonic()
    try:
        run = subprocess.run([str(cli), "export", str(wss), str(out)], env=env,
                             capture_output=True, text=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as error:
        problems.append(f"{wss}: export did not run: {error}")
        return []
    pages = sorted(p for p in out.rglob("*") if p.suffix.lower() in (".html", ".htm"))
    seconds = time.monotonic() - started
    if run.returncode != 0:
        said = (run.stderr.strip() or run.stdout.strip()).splitlines()
        say(f"  export of {wss.name} exited {run.returncode}: " + "; ".join(said[:6]))
    if not pages:
        problems.append(f"{wss}: export wrote no page (exit {run.returncode})")
    say(f"  {out.name} ({kind}): {len(pages)} page{'s' if len(pages) != 1 else ''} "
        f"in {seconds:.1f} s")
    return pages


def page_file_name(page, written):
    """The file the page was written to in `written` (a folder), or None."""
    name = page.get("name") or ""
    ext = page.get("ext") or ""
    if ext:
        candidate = written / (name + ext)
        return candidate.name if candidate.is_file() else None
    for candidate in sorted(written.iterdir()):
        if candidate.is_file() and candidate.stem.lower() == name.lower() \
                and candidate.suffix.lower() in (".html", ".htm"):
            return candidate.name
    return None


def masks_for(wss, written, prefix):
    """Page file (under `prefix`/) -> ids of its masked elements, read from the project."""
    masks = {}
    unplaced = []
    root = ET.parse(wss).getroot()
    for page in root.iter("page"):
        ids = [c.get("id") for c in page.iter("Component")
               if parse_kind(c.get("type")) in MASKED_KINDS and c.get("id")]
        if not ids:
            continue
        file_name = page_file_name(page, written)
        if file_name is None:
            unplaced.append(page.get("name") or "?")
            continue
        masks[f"{prefix}/{file_name}"] = ids
    return masks, unplaced


def node_script(name):
    script = HERE / name
    modules = HERE / "node_modules"
    if not modules.is_dir():
        raise Failure(f"{modules} is missing: run scripts/install-deps")
    node = shutil.which("node")
    if not node:
        raise Failure("node is missing: run scripts/install-deps")
    return [node, str(script)]


def run_checker(command):
    say("$ " + " ".join(command))
    started = time.monotonic()
    result = subprocess.run(command)
    say(f"(checker took {time.monotonic() - started:.1f} s, exit {result.returncode})")
    return result.returncode


WORK_MARK = ".web-checks-work"


def fresh_work(work):
    """Empties the work folder: only one these scripts made, or an empty one."""
    if work.exists():
        if any(work.iterdir()) and not (work / WORK_MARK).is_file():
            raise Failure(f"{work} is not empty and was not made by the web checks: not emptied")
        shutil.rmtree(work)
    work.mkdir(parents=True)
    (work / WORK_MARK).write_text("written by the web checks (tests/web); emptied on each run\n")


def prepare(work, cli):
    if not cli.is_file():
        raise Failure(f"quillmark-cli not found at {cli}")
    fresh_work(work)
    (work / "home").mkdir()


def run_valid(args):
    work, cli, source = args.work, args.cli, args.source
    prepare(work, cli)
    env = program_env(work)
    problems = []
    sites = shipped_sites(source) + [kinds_fixture(source, work)]
    say(f"Writing {len(sites)} sites in the standards output")
    for name, wss in sites:
        export(cli, wss, work / "standards" / name, env, problems, "standards")
    for problem in problems:
        say(f"FAIL {problem}")
    say()
    status = run_checker(node_script("check-pages.mjs") + [
        "--json", str(work / "check-pages.json"), str(work / "standards")])
    return 1 if problems or status == 1 else status


def run_parity(args):
    work, cli, source = args.work, args.cli, args.source
    prepare(work, cli)
    env = program_env(work)
    problems = []
    sites = shipped_sites(source)
    masks = {}
    say(f"Writing {len(sites)} sites as Classic HTML and in the standards output")
    for name, wss in sites:
        classic_wss = classic_copy(name, wss, work)
        classic_out = work / "classic" / name
        export(cli, classic_wss, classic_out, env, problems, "Classic HTML")
        export(cli, wss, work / "standards" / name, env, problems, "standards")
        site_masks, unplaced = masks_for(classic_wss, classic_out, name)
        masks.update(site_masks)
        for page in unplaced:
            say(f"  note: {name}: page {page} has masked elements but no written file")
    masks_file = work / "masks.json"
    masks_file.write_text(json.dumps(masks, indent=2, sort_keys=True) + "\n", encoding="utf-8")
    boxes = sum(len(ids) for ids in masks.values())
    say(f"  masked boxes: {boxes} on {len(masks)} pages ({masks_file})")
    for problem in problems:
        say(f"FAIL {problem}")
    say()
    status = run_checker(node_script("parity.mjs") + [
        "--masks", str(masks_file), "--out", str(work / "report"),
        str(work / "classic"), str(work / "standards")])
    return 1 if problems or status == 1 else status


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("check", choices=["valid", "parity"])
    parser.add_argument("--cli", type=Path, required=True, help="the quillmark-cli program")
    parser.add_argument("--source", type=Path, default=HERE.parent.parent,
                        help="the source tree (default: this script's)")
    parser.add_argument("--work", type=Path, required=True,
                        help="folder for the written sites and the reports (emptied first)")
    args = parser.parse_args()
    args.cli = args.cli.resolve()
    args.source = args.source.resolve()
    args.work = args.work.resolve()
    started = time.monotonic()
    try:
        status = run_valid(args) if args.check == "valid" else run_parity(args)
    except Failure as failure:
        say(f"web_checks: {failure}")
        return 2
    say(f"web_checks {args.check}: {'PASS' if status == 0 else 'FAIL'} in "
        f"{time.monotonic() - started:.1f} s; everything written is under {args.work}")
    return status


if __name__ == "__main__":
    sys.exit(main())
