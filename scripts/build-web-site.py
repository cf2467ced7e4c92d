#!/usr/bin/env python3
"""Puts the browser build's page together in one folder a static server can serve.

  build-web-site.py --program DIR --out DIR [--assets DIR]

From the program folder: runehold.html (the page), runehold.js, runehold.wasm, runehold.data (the
packaged assets). Adds the manifest, the icons (assets/art/app/AppIcon.svg rasterised, or a
placeholder until it exists), the CJK font subsets fetched only by the languages that need them, and
the service worker named after a hash of every file it caches, so a new build replaces the old cache.
Writes size.txt: each file's bytes and gzip-compressed bytes.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
CJK_TTC = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
# The face of the collection that draws each language as its readers expect.
CJK_FACES = {"ja": 0, "ko": 1, "zh-CHS": 2, "zh-CHT": 3}


def fail(message):
    print("build-web-site: " + message, file=sys.stderr)
    sys.exit(1)


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        fail("%s failed: %s" % (cmd[0], (r.stderr or r.stdout).strip()))


def i18n(assets):
    folder = os.path.join(assets, "i18n")
    codes = json.load(open(os.path.join(folder, "languages.json"), encoding="utf-8"))["languages"]
    out = {}
    for code in codes:
        data = json.load(open(os.path.join(folder, code + ".json"), encoding="utf-8"))
        flat = {}

        def walk(v):
            if isinstance(v, dict):
                for k, x in v.items():
                    if isinstance(x, str):
                        flat[k] = x
                    else:
                        walk(x)
            elif isinstance(v, list):
                for x in v:
                    walk(x)

        walk(data)
        out[code] = flat
    return out


def page_texts(shell_html, texts):
    keys = sorted(set(re.findall(r'data-text="([A-Za-z0-9_]+)"', shell_html)))
    return {code: {k: t[k] for k in keys if k in t} for code, t in texts.items()}


def icons(out, assets):
    src = os.path.join(assets, "art", "app", "AppIcon.svg")
    if not os.path.isfile(src):
        src = os.path.join(ROOT, "web", "icon-placeholder.svg")
    folder = os.path.join(out, "icons")
    os.makedirs(folder, exist_ok=True)
    for size in (180, 192, 512):
        run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
             os.path.join(folder, "icon-%d.png" % size), src])
    # Maskable: the picture inside the middle 80 %, on the page's colour, so a round mask keeps it whole.
    inner = os.path.join(folder, "inner.png")
    run(["rsvg-convert", "-w", "410", "-h", "410", "-o", inner, src])
    svg = os.path.join(folder, "maskable.svg")
    with open(svg, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="512" height="512"><rect width="512" height="512" fill="#1b1530"/>'
                '<image x="51" y="51" width="410" height="410" xlink:href="inner.png"/></svg>')
    run(["rsvg-convert", "-o", os.path.join(folder, "icon-512-maskable.png"), svg])
    os.remove(svg)
    os.remove(inner)


def cjk_fonts(out, texts, cache):
    """A subset of the Noto Sans CJK collection with the same faces in the same order (the front end
    picks the face by language): the characters of the four CJK languages' texts and of every
    language's name (the language window shows each in its own script), plus printable ASCII.
    Fetched by the page only when one of those languages is chosen."""
    if not os.path.isfile(CJK_TTC):
        fail("missing %s (package fonts-noto-cjk)" % CJK_TTC)
    pyftsubset = shutil.which("pyftsubset")
    if not pyftsubset:
        fail("pyftsubset not found (package fonttools)")
    # The Python that has fontTools: the one pyftsubset runs with.
    with open(pyftsubset) as f:
        first = f.readline()
    python = first[2:].strip().split()[0] if first.startswith("#!") else sys.executable
    folder = os.path.join(out, "fonts")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(cache, exist_ok=True)
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set("…·、。「」『』！？：；（），．～ー々〜　“”‘’")
    for code in CJK_FACES:
        for t in texts.get(code, {}).values():
            chars.update(t)
    chars.update("简体中文繁體中文한국어日本語")
    text = "".join(sorted(c for c in chars if c.isprintable()))
    key = hashlib.sha256((CJK_TTC + str(os.path.getsize(CJK_TTC)) + text).encode()).hexdigest()[:16]
    cached = os.path.join(cache, "NotoSansCJK-Regular-%s.ttc" % key)
    if not os.path.isfile(cached):
        textfile = cached + ".txt"
        with open(textfile, "w", encoding="utf-8") as f:
            f.write(text)
        faces = []
        for code, face in sorted(CJK_FACES.items(), key=lambda kv: kv[1]):
            part = "%s.%d.otf" % (cached, face)
            run([pyftsubset, CJK_TTC, "--font-number=%d" % face, "--text-file=" + textfile,
                 "--layout-features=*", "--no-hinting", "--output-file=" + part])
            faces.append(part)
        run([python, "-c", "import sys\nfrom fontTools.ttLib import TTFont\n"
             "from fontTools.ttLib.ttCollection import TTCollection\n"
             "c = TTCollection()\nc.fonts = [TTFont(p) for p in sys.argv[2:]]\nc.save(sys.argv[1])",
             cached + ".part"] + faces)
        os.replace(cached + ".part", cached)
        for part in faces:
            os.remove(part)
        os.remove(textfile)
    shutil.copyfile(cached, os.path.join(folder, "NotoSansCJK-Regular.ttc"))


def gz_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", required=True, help="folder with runehold.html/.js/.wasm/.data")
    ap.add_argument("--out", required=True)
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    a = ap.parse_args()

    prog = os.path.abspath(a.program)
    out = os.path.abspath(a.out)
    for f in ("runehold.html", "runehold.js", "runehold.wasm"):
        if not os.path.isfile(os.path.join(prog, f)):
            fail("missing %s in %s (build the web preset's runehold target)" % (f, prog))
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)

    texts = i18n(a.assets)
    html = open(os.path.join(prog, "runehold.html"), encoding="utf-8").read()
    if "/*PAGE_TEXTS*/{}" not in html:
        fail("runehold.html was not made from web/shell.html")
    html = html.replace("/*PAGE_TEXTS*/{}", json.dumps(page_texts(html, texts), ensure_ascii=False))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(html)
    for f in ("runehold.js", "runehold.wasm", "runehold.data"):
        if os.path.isfile(os.path.join(prog, f)):
            shutil.copyfile(os.path.join(prog, f), os.path.join(out, f))
    shutil.copyfile(os.path.join(ROOT, "web", "manifest.webmanifest"), os.path.join(out, "manifest.webmanifest"))
    icons(out, a.assets)
    cjk_fonts(out, texts, os.path.join(os.path.dirname(out), "font-cache"))

    # Everything but the fonts of one language is fetched at the first visit and kept for offline play.
    files = []
    for dirpath, _, names in os.walk(out):
        for n in names:
            rel = os.path.relpath(os.path.join(dirpath, n), out)
            if not rel.startswith("fonts" + os.sep):
                files.append(rel)
    files.sort()
    h = hashlib.sha256()
    for rel in files:
        h.update(rel.encode() + b"\0")
        with open(os.path.join(out, rel), "rb") as f:
            h.update(f.read())
    build = h.hexdigest()[:16]
    sw = open(os.path.join(ROOT, "web", "sw.js"), encoding="utf-8").read()
    sw = sw.replace("@BUILD@", build).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(sw)

    lines, main_raw, main_gz = [], 0, 0
    for dirpath, _, names in os.walk(out):
        for n in sorted(names):
            p = os.path.join(dirpath, n)
            rel = os.path.relpath(p, out)
            raw, gz = os.path.getsize(p), gz_size(p)
            if not rel.startswith("fonts" + os.sep):
                main_raw += raw
                main_gz += gz
            lines.append("%-32s %10d %10d" % (rel, raw, gz))
    lines.sort()
    lines.append("%-32s %10d %10d" % ("first visit (without fonts/)", main_raw, main_gz))
    with open(os.path.join(out, "..", "size.txt"), "w") as f:
        f.write("%-32s %10s %10s\n" % ("file", "bytes", "gzip -9") + "\n".join(lines) + "\n")
    print("build-web-site: %s (build %s), first visit %.2f MB, %.2f MB compressed"
          % (out, build, main_raw / 1e6, main_gz / 1e6))


if __name__ == "__main__":
    main()
