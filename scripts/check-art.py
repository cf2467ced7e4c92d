#!/usr/bin/env python3
"""Checks the pictures against what names them.

Usage: scripts/check-art.py [REPO_ROOT] [--rsvg PATH]

Fails when a template or window layout (assets/templates/**/*.json), or a picture name written in the
code (src/**: `sprite = "Name"`), names a picture that has no assets/art/<group>/<Name>.svg, with the
file and the JSON path; when two SVGs share a name; when an SVG has no whole width/height in pixels or
rsvg-convert cannot render it; when sprites.json names a missing picture or a border that does not
fit. SVGs nobody names are listed as a warning.
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Template fields that hold picture names (a string or a list of strings). Other fields that end in
# "Icon" or "Image" are paths to child nodes, not pictures.
PICTURE_FIELDS = {
    "sprite", "overrideSprite", "highlightedSprite", "pressedSprite", "disabledSprite", "selectedSprite",
    "skillIcon", "skillImage", "skinImage", "towerImgs", "towerLayerImgs", "subTowerImgs",
    "backgrounds", "rankTitles", "moneySprites", "moneyIcons", "magicTypes", "unitImage", "background",
}
# Types on which one of those fields is a path to a child node instead (the row's picture widget).
NODE_PATH_FIELDS = {"UIActiveSkillListItem": {"skillImage"}}
CODE_PICTURE = re.compile(r'\b(?:sprite|overrideSprite)\s*=\s*"([^"]+)"')


def template_names(root):
    """[(name, file, json path)] of every picture a template or layout names."""
    found = []

    # `skip`: field names that are node paths in the "fields" object being walked.
    def walk(v, path, key, fn, skip=frozenset()):
        if isinstance(v, dict):
            node_paths = NODE_PATH_FIELDS.get(v.get("type"), frozenset()) if isinstance(v.get("type"), str) else frozenset()
            for k, x in v.items():
                if k in skip:
                    continue
                walk(x, path + "/" + k, k, fn, node_paths if k == "fields" else frozenset())
        elif isinstance(v, list):
            for i, x in enumerate(v):
                walk(x, "%s/%d" % (path, i), key, fn)
        elif isinstance(v, str) and key in PICTURE_FIELDS and v:
            found.append((v, fn, path))

    errors = []
    for fn in sorted(glob.glob(os.path.join(root, "assets", "templates", "**", "*.json"), recursive=True)):
        rel = os.path.relpath(fn, root)
        try:
            with open(fn, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            errors.append("%s: cannot read: %s" % (rel, e))
            continue
        walk(data, "", None, rel)
    return found, errors


def code_names(root):
    found = []
    for fn in sorted(glob.glob(os.path.join(root, "src", "**", "*.*"), recursive=True)):
        if not fn.endswith((".cpp", ".h")):
            continue
        with open(fn, encoding="utf-8", errors="replace") as f:
            for no, line in enumerate(f, 1):
                for m in CODE_PICTURE.finditer(line):
                    found.append((m.group(1), os.path.relpath(fn, root), "line %d" % no))
    return found


def svg_files(art):
    files, errors = {}, []
    for fn in sorted(glob.glob(os.path.join(art, "*", "*.svg"))):
        name = os.path.basename(fn)[:-4]
        if name in files:
            errors.append("%s: picture name %s is also %s" % (fn, name, files[name]))
        files[name] = fn
    for fn in sorted(glob.glob(os.path.join(art, "*.svg")) + glob.glob(os.path.join(art, "*", "*", "**", "*.svg"), recursive=True)):
        errors.append("%s: pictures belong in assets/art/<group>/<Name>.svg" % fn)
    return files, errors


SIZE = re.compile(r'\s(width|height)\s*=\s*"([0-9.]+)(px)?"')


def check_svg(fn, rsvg, tmp):
    """An error text, or None."""
    try:
        with open(fn, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        return "cannot read: %s" % e
    m = re.search(r"<svg\b[^>]*>", text, re.S)
    if not m:
        return "no <svg> element"
    dims = {k: v for k, v, _ in SIZE.findall(m.group(0))}
    for k in ("width", "height"):
        if k not in dims:
            return "the <svg> element has no %s in pixels" % k
        v = float(dims[k])
        if v <= 0 or v != int(v) or v > 2048:
            return "%s %s is not a whole number of pixels from 1 to 2048" % (k, dims[k])
    out = os.path.join(tmp, "check.png")
    r = subprocess.run([rsvg, "-f", "png", "-o", out, fn], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        return "rsvg-convert cannot render it: %s" % (r.stderr.strip() or "exit %d" % r.returncode)
    return None


def main():
    args = [a for a in sys.argv[1:]]
    rsvg = shutil.which("rsvg-convert")
    if "--rsvg" in args:
        i = args.index("--rsvg")
        rsvg = args[i + 1]
        del args[i:i + 2]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    art = os.path.join(root, "assets", "art")
    errors = []
    files, e = svg_files(art)
    errors += e
    names, e = template_names(root)
    errors += e
    names += code_names(root)
    for name, fn, path in names:
        if name not in files:
            errors.append("%s: %s names picture \"%s\", which has no assets/art/<group>/%s.svg" % (fn, path, name, name))

    sprites_json = os.path.join(art, "sprites.json")
    if os.path.exists(sprites_json):
        try:
            with open(sprites_json, encoding="utf-8") as f:
                borders = json.load(f)
            for name, entry in borders.items():
                if name not in files:
                    errors.append("assets/art/sprites.json: /%s names a picture that has no SVG" % name)
                b = entry.get("border") if isinstance(entry, dict) else None
                if not (isinstance(b, list) and len(b) == 4 and all(isinstance(v, int) and v >= 0 for v in b)):
                    errors.append("assets/art/sprites.json: /%s/border must be [left, bottom, right, top], whole numbers" % name)
        except (OSError, ValueError, AttributeError) as e:
            errors.append("assets/art/sprites.json: %s" % e)

    if not rsvg:
        errors.append("rsvg-convert not found (Debian package librsvg2-bin)")
    else:
        with tempfile.TemporaryDirectory(prefix="runehold-check-art-") as tmp:
            for name, fn in sorted(files.items()):
                err = check_svg(fn, rsvg, tmp)
                if err:
                    errors.append("%s: %s" % (os.path.relpath(fn, root), err))

    used = {n for n, _, _ in names}
    unused = sorted(n for n in files if n not in used)
    if unused:
        print("check-art: warning: %d picture(s) no template or code names yet: %s" % (len(unused), ", ".join(unused)))
    for e in errors:
        print("check-art: " + e, file=sys.stderr)
    if errors:
        print("check-art: %d problem(s)" % len(errors), file=sys.stderr)
        return 1
    print("check-art: %d pictures, %d names, all drawn" % (len(files), len(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
