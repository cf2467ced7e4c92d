#!/usr/bin/env python3
"""Rasterises assets/art/<group>/<Name>.svg with rsvg-convert and packs the pictures into atlas pages.

Usage: scripts/build-art.py [--src ASSETS_ART_DIR] --out DIR [--rsvg PATH]

Writes DIR/atlas-0.png, DIR/atlas-1.png ... (at most 2048x2048 each) and DIR/atlas.json:
  {"pages": ["atlas-0.png"], "sprites": {"Name": {"page": 0, "x": 0, "y": 0, "w": 64, "h": 64,
                                                  "border": [0, 0, 0, 0]}}}
x, y is the top-left corner in page pixels; 2 px of clear padding between pictures. Nine-slice borders
[left, bottom, right, top] come from the optional assets/art/sprites.json.
The output depends only on the SVG files and sprites.json (no dates, sorted names), so two builds of
the same sources give the same bytes.
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PAGE = 2048
PAD = 2


def fail(msg):
    print("build-art: " + msg, file=sys.stderr)
    sys.exit(1)


# ---------------------------------------------------------------- PNG (8-bit RGBA, what rsvg writes)

def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    try:  # Pillow, when the interpreter has it, decodes much faster than the loops below
        from PIL import Image
        with Image.open(path) as im:
            im = im.convert("RGBA")
            w, h = im.size
            data = im.tobytes()
        return w, h, [bytearray(data[y * w * 4:(y + 1) * w * 4]) for y in range(h)]
    except ImportError:
        return read_png_plain(path)


def read_png_plain(path):
    """Returns (width, height, rows) with rows a list of bytearrays of RGBA pixels."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, w = 8, [], None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB/RGBA non-interlaced PNGs (depth %d type %d)"
                                 % (path, depth, ctype))
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if w is None:
        raise ValueError(path + ": no IHDR")
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ft == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ft == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                if i >= bpp:
                    line[i] = (line[i] + _paeth(line[i - bpp], prev[i], prev[i - bpp])) & 255
                else:
                    line[i] = (line[i] + prev[i]) & 255
        elif ft != 0:
            raise ValueError("%s: bad filter %d" % (path, ft))
        rows.append(line)
        prev = line
    if bpp == 3:
        rows = [bytearray(b"".join(bytes(r[i:i + 3]) + b"\xff" for i in range(0, stride, 3))) for r in rows]
    return w, h, rows


def write_png(path, w, h, pixels):
    """pixels: bytearray of w*h RGBA, rows top-down; no row filter (flat art compresses well as is)."""
    stride = w * 4
    out = bytearray()
    for y in range(h):
        out.append(0)
        out += pixels[y * stride:(y + 1) * stride]
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b""))
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


# ---------------------------------------------------------------- sources

SIZE_RE = re.compile(r'<svg\b[^>]*>', re.S)


def svg_size(path):
    """The root element's width and height in pixels, or an error text."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = SIZE_RE.search(text)
    if not m:
        return None, "no <svg> element"
    tag = m.group(0)
    dims = []
    for attr in ("width", "height"):
        a = re.search(r'\s%s\s*=\s*"([0-9.]+)(px)?"' % attr, tag)
        if not a:
            return None, "the <svg> element has no %s in pixels" % attr
        v = float(a.group(1))
        if v <= 0 or v != int(v):
            return None, "%s %s is not a whole positive number of pixels" % (attr, a.group(1))
        dims.append(int(v))
    if dims[0] > PAGE or dims[1] > PAGE:
        return None, "%dx%d is larger than an atlas page (%d)" % (dims[0], dims[1], PAGE)
    return tuple(dims), None


def find_sources(src):
    """{name: path} of every SVG under src/<group>/; duplicate names are an error."""
    found = {}
    for group in sorted(os.listdir(src)):
        gdir = os.path.join(src, group)
        if not os.path.isdir(gdir):
            continue
        for fn in sorted(os.listdir(gdir)):
            if not fn.endswith(".svg"):
                continue
            name = fn[:-4]
            path = os.path.join(gdir, fn)
            if name in found:
                fail("picture name %s is used twice: %s and %s" % (name, found[name], path))
            found[name] = path
    return found


def load_borders(src):
    path = os.path.join(src, "sprites.json")
    if not os.path.exists(path):
        return {}
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        fail("%s: %s" % (path, e))
    if not isinstance(data, dict):
        fail(path + ": expected an object of picture names")
    borders = {}
    for name, entry in data.items():
        b = entry.get("border") if isinstance(entry, dict) else None
        if not (isinstance(b, list) and len(b) == 4 and all(isinstance(v, int) and v >= 0 for v in b)):
            fail("%s: /%s/border must be four whole numbers >= 0 [left, bottom, right, top]" % (path, name))
        borders[name] = b
    return borders


def rasterise(rsvg, svg, png, size):
    r = subprocess.run([rsvg, "-w", str(size[0]), "-h", str(size[1]), "-f", "png", "-o", png, svg],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0 or not os.path.exists(png):
        fail("%s: rsvg-convert failed: %s" % (svg, r.stderr.strip() or "exit %d" % r.returncode))


# ---------------------------------------------------------------- packing

def pack(sizes):
    """Guillotine packing, biggest first (then by name), each picture into the free rectangle it
    fills best: {name: (page, x, y)} and the used height of each page."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    free = []  # per page: list of [x, y, w, h]; PAD is kept to the right of and below each picture
    places, heights = {}, []
    for n in order:
        w, h = sizes[n][0] + PAD, sizes[n][1] + PAD
        best = None
        for p, rects in enumerate(free):
            for i, (fx, fy, fw, fh) in enumerate(rects):
                if w <= fw and h <= fh:
                    key = (fw * fh - w * h, p, fy, fx)
                    if best is None or key < best[0]:
                        best = (key, p, i)
        if best is None:
            free.append([[0, 0, PAGE + PAD, PAGE + PAD]])
            heights.append(0)
            best = (None, len(free) - 1, 0)
        _, p, i = best
        fx, fy, fw, fh = free[p].pop(i)
        places[n] = (p, fx, fy)
        heights[p] = max(heights[p], fy + sizes[n][1])
        # Split the rest along the shorter leftover, keeping the larger piece whole.
        if fw - w < fh - h:
            parts = [[fx + w, fy, fw - w, h], [fx, fy + h, fw, fh - h]]
        else:
            parts = [[fx + w, fy, fw - w, fh], [fx, fy + h, w, fh - h]]
        free[p].extend(r for r in parts if r[2] > PAD and r[3] > PAD)
    return places, heights


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", default=os.path.join(here, "..", "assets", "art"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default=shutil.which("rsvg-convert") or "rsvg-convert")
    args = ap.parse_args()
    if not os.path.isdir(args.src):
        fail("no art folder " + args.src)
    if not shutil.which(args.rsvg) and not os.path.exists(args.rsvg):
        fail("rsvg-convert not found (Debian package librsvg2-bin; scripts/install-deps.sh installs it)")

    sources = find_sources(args.src)
    if not sources:
        fail("no SVG files under " + args.src)
    borders = load_borders(args.src)
    for name in borders:
        if name not in sources:
            fail("sprites.json names %s, which has no SVG" % name)

    sizes = {}
    for name, path in sources.items():
        size, err = svg_size(path)
        if err:
            fail("%s: %s" % (path, err))
        sizes[name] = size
    for name, b in borders.items():
        w, h = sizes[name]
        if b[0] + b[2] > w or b[1] + b[3] > h:
            fail("sprites.json: border %s of %s does not fit its %dx%d picture" % (b, name, w, h))

    places, heights = pack(sizes)
    pages = [bytearray(PAGE * ((hh + 3) // 4 * 4) * 4) for hh in heights]
    page_h = [(hh + 3) // 4 * 4 for hh in heights]
    with tempfile.TemporaryDirectory(prefix="runehold-art-") as tmp:
        for name in sorted(sources):
            png = os.path.join(tmp, name + ".png")
            rasterise(args.rsvg, sources[name], png, sizes[name])
            w, h, rows = read_png(png)
            if (w, h) != sizes[name]:
                fail("%s: rendered %dx%d, expected %dx%d" % (sources[name], w, h, *sizes[name]))
            p, x, y = places[name]
            buf = pages[p]
            for r, row in enumerate(rows):
                off = ((y + r) * PAGE + x) * 4
                buf[off:off + w * 4] = row

    os.makedirs(args.out, exist_ok=True)
    names = []
    for i, buf in enumerate(pages):
        fn = "atlas-%d.png" % i
        write_png(os.path.join(args.out, fn), PAGE, page_h[i], buf)
        names.append(fn)
    # Pages left over from a bigger earlier build would be loaded by nobody but confuse a reader.
    i = len(pages)
    while os.path.exists(os.path.join(args.out, "atlas-%d.png" % i)):
        os.remove(os.path.join(args.out, "atlas-%d.png" % i))
        i += 1
    atlas = {"pages": names, "sprites": {}}
    for name in sorted(sources):
        p, x, y = places[name]
        w, h = sizes[name]
        atlas["sprites"][name] = {"page": p, "x": x, "y": y, "w": w, "h": h,
                                  "border": borders.get(name, [0, 0, 0, 0])}
    tmpj = os.path.join(args.out, "atlas.json.tmp")
    with open(tmpj, "w", encoding="utf-8") as f:
        json.dump(atlas, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(tmpj, os.path.join(args.out, "atlas.json"))
    print("build-art: %d pictures on %d page(s) in %s" % (len(sources), len(pages), args.out))


if __name__ == "__main__":
    main()
