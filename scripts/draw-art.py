#!/usr/bin/env python3
"""Draws the game's pictures as SVG into assets/art/<group>/<Name>.svg.

Usage: scripts/draw-art.py [--out assets/art]

Every picture is drawn here from shapes (no outside art), in one style: a bold dark outline, flat
fills and one shade. The SVG files are committed; run this again after changing a drawing.
Colours of the elements follow a palette that stays apart for colour-blind players, and each element
also has its own shape.
"""
import argparse
import math
import os
import shutil
import subprocess

INK = "#231a2e"  # the outline of everything

# Elements: colour-blind-safe hues, each with its own outline shape.
ELEM = {
    "Fire": ("#e8601c", "#b23c0c"),     # vermillion, a flame
    "Ice": ("#56b4e9", "#2b7fb8"),      # sky blue, a six-pointed crystal
    "Nature": ("#0f9e73", "#0a6b4e"),   # bluish green, a round leaf
    "Physics": ("#f0c419", "#b88f00"),  # yellow, a square shield
    "None": ("#9a9aa6", "#6b6b78"),
}

PICTURES = {}  # name -> (group, svg text)


def svg(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (w, h, w, h, body))


FACING_GROUPS = ("monsters", "bosses", "units")


def put(group, name, w, h, body):
    assert name not in PICTURES, name
    if group in FACING_GROUPS and name != "portal":
        # Drawn facing right, shown facing left: a map object not turned faces left (towards the tower).
        body = '<g transform="translate(%d 0) scale(-1 1)">%s</g>' % (w, body)
    PICTURES[name] = (group, svg(w, h, body))


def shade(hexcol, f):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    if f < 1:
        r, g, b = (int(c * f) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (f - 1)) for c in (r, g, b))
    return "#%02x%02x%02x" % (min(r, 255), min(g, 255), min(b, 255))


def ol(sw=5):
    return 'stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (INK, sw)


def poly(pts, fill, sw=5, extra=""):
    return '<polygon points="%s" fill="%s" %s %s/>' % (" ".join("%g,%g" % p for p in pts), fill, ol(sw), extra)


def star_pts(cx, cy, r1, r2, n, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)))
    return pts


def eyes(cx, cy, gap, r, angry=False, color="#ffffff"):
    s = ""
    for dx in (-gap, gap):
        s += '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx + dx, cy, r, color, ol(3))
        s += '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx + dx + r * 0.25, cy + r * 0.15, r * 0.45, INK)
        if angry:
            s += '<path d="M%g %g L%g %g" %s/>' % (cx + dx - r, cy - r * 1.3 - (r * 0.5 if dx < 0 else -r * 0.5) * 0,
                                                  cx + dx + r, cy - r * (0.9 if dx < 0 else 1.7), ol(4))
    return s


# ---------------------------------------------------------------- element symbols

def elem_shape(e, cx, cy, r, sw=5):
    c, d = ELEM[e]
    if e == "Fire":
        p = ("M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z"
             .format(cx, cy - r, cx + r * 0.95, cy - r * 0.1, cx + r * 0.8, cy + r * 0.9, cy + r,
                     cx - r * 0.8, cx - r * 0.95))
        inner = ("M{0} {1} C{2} {3} {2} {4} {0} {5} C{6} {4} {6} {3} {0} {1} Z"
                 .format(cx, cy - r * 0.2, cx + r * 0.45, cy + r * 0.3, cy + r * 0.7, cy + r * 0.75,
                         cx - r * 0.45))
        return '<path d="%s" fill="%s" %s/><path d="%s" fill="#ffd35a"/>' % (p, c, ol(sw), inner)
    if e == "Ice":
        s = poly(star_pts(cx, cy, r, r * 0.45, 6), c, sw)
        return s + poly(star_pts(cx, cy, r * 0.4, r * 0.2, 6), "#e8f6ff", 0)
    if e == "Nature":
        p = "M{0} {1} C{2} {3} {2} {4} {0} {5} C{6} {4} {6} {3} {0} {1} Z".format(
            cx, cy - r, cx + r * 1.05, cy - r * 0.6, cy + r * 0.7, cy + r, cx - r * 1.05)
        return ('<path d="%s" fill="%s" %s/><path d="M%g %g L%g %g" stroke="#c9f2dc" stroke-width="%g" '
                'stroke-linecap="round"/>' % (p, c, ol(sw), cx, cy - r * 0.55, cx, cy + r * 0.8, sw * 0.8))
    if e == "Physics":
        p = "M{0} {1} L{2} {1} L{2} {3} C{2} {4} {5} {6} {5} {6} C{5} {6} {7} {4} {7} {3} Z".format(
            cx - r * 0.85, cy - r * 0.85, cx + r * 0.85, cy + r * 0.05, cy + r * 0.6, cx, cy + r, cx - r * 0.85)
        p = "M%g %g L%g %g L%g %g Q%g %g %g %g Q%g %g %g %g Z" % (
            cx - r * 0.85, cy - r * 0.85, cx + r * 0.85, cy - r * 0.85, cx + r * 0.85, cy + r * 0.1,
            cx + r * 0.8, cy + r * 0.7, cx, cy + r, cx - r * 0.8, cy + r * 0.7, cx - r * 0.85, cy + r * 0.1)
        return ('<path d="%s" fill="%s" %s/><rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                % (p, c, ol(sw), cx - r * 0.5, cy - r * 0.5, r * 0.35, r * 0.35, "#fff3b0"))
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r * 0.8, c, ol(sw))


# ---------------------------------------------------------------- creatures

def ground_shadow(w, h, rx):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#000000" opacity="0.25"/>' % (w / 2, h - 8, rx, 7)


def blob(w, h, col, scale=1.0):
    # A slime: a dome with a bright highlight.
    cx, by = w / 2, h - 10
    rw, rh = w * 0.42 * scale, h * 0.55 * scale
    d = "M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        cx - rw, by, cx - rw, by - rh * 1.3, cx + rw, by - rh * 1.3, cx + rw, by,
        cx + rw * 0.5, by + 4, cx - rw * 0.5, by + 4, cx - rw, by)
    return ('<path d="%s" fill="%s" %s/>' % (d, col, ol(6)) +
            '<path d="M%g %g C%g %g %g %g %g %g Z" fill="%s"/>' % (
                cx + rw * 0.1, by - 2, cx + rw * 0.9, by - 4, cx + rw * 0.8, by - rh * 0.8, cx + rw * 0.55,
                by - rh * 0.7, shade(col, 0.75)) +
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#ffffff" opacity="0.6"/>' % (
                cx - rw * 0.45, by - rh * 0.65, rw * 0.16, rh * 0.12))


def humanoid(w, h, body, skin, head="round", weapon=None, hat=None, cape=None, big=1.0, eyecol="#ffffff",
             horns=False, angry=True, belly=None, crowned=None):
    """A chunky figure facing right: legs, a trapezoid body, a big head; extras drawn on top."""
    s = ground_shadow(w, h, w * 0.3)
    cx = w * 0.5
    foot = h - 10
    bh = h * 0.34 * big
    bw = w * 0.3 * big
    top = foot - h * 0.14 - bh
    if cape:
        s += poly([(cx - bw * 0.9, top + 6), (cx - bw * 1.5, foot - 6), (cx + bw * 0.3, foot - 10), (cx, top)], cape, 5)
    # legs
    for dx in (-bw * 0.45, bw * 0.45):
        s += '<rect x="%g" y="%g" width="%g" height="%g" rx="4" fill="%s" %s/>' % (
            cx + dx - bw * 0.22, foot - h * 0.17, bw * 0.44, h * 0.17, shade(body, 0.6), ol(4))
    # body
    s += poly([(cx - bw * 0.8, top), (cx + bw * 0.8, top), (cx + bw, foot - h * 0.12), (cx - bw, foot - h * 0.12)], body, 5)
    s += poly([(cx + bw * 0.1, top + 3), (cx + bw * 0.78, top + 3), (cx + bw * 0.97, foot - h * 0.125),
               (cx + bw * 0.1, foot - h * 0.125)], shade(body, 0.78), 0)
    if belly:
        s += '<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>' % (
            cx - bw * 0.9, top + bh * 0.55, bw * 1.8, bh * 0.16, belly, ol(3))
    # head
    hr = w * 0.2 * big
    hy = top - hr * 0.75
    if head == "round":
        s += '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, hy, hr, skin, ol(5))
    elif head == "skull":
        s += '<path d="M%g %g a%g %g 0 1 1 %g 0 l-%g %g h-%g z" fill="%s" %s/>' % (
            cx - hr, hy + hr * 0.2, hr, hr, hr * 2, hr * 0.35, hr * 0.8, hr * 1.3, skin, ol(5))
    elif head == "box":
        s += '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (
            cx - hr, hy - hr, hr * 2, hr * 2, hr * 0.3, skin, ol(5))
    if horns:
        for sgn in (-1, 1):
            s += poly([(cx + sgn * hr * 0.5, hy - hr * 0.7), (cx + sgn * hr * 1.2, hy - hr * 1.9),
                       (cx + sgn * hr * 0.95, hy - hr * 0.5)], "#f2e6c8", 4)
    if hat == "wizard":
        s += poly([(cx - hr * 1.45, hy - hr * 0.45), (cx + hr * 1.45, hy - hr * 0.45), (cx + hr * 0.25, hy - hr * 2.9)],
                  body, 5)
        s += '<rect x="%g" y="%g" width="%g" height="%g" rx="4" fill="%s" %s/>' % (
            cx - hr * 1.5, hy - hr * 0.7, hr * 3, hr * 0.42, shade(body, 0.65), ol(4))
    elif hat == "helmet":
        s += '<path d="M%g %g a%g %g 0 0 1 %g 0 z" fill="#aab3c2" %s/>' % (cx - hr * 1.1, hy - hr * 0.05, hr * 1.1,
                                                                          hr * 1.1, hr * 2.2, ol(5))
        s += '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (cx - hr * 0.1, hy - hr * 1.05, hr * 0.2,
                                                                        hr * 0.9, "#6f7889")
    elif hat == "hood":
        s += '<path d="M%g %g Q%g %g %g %g Q%g %g %g %g z" fill="%s" %s/>' % (
            cx - hr * 1.2, hy + hr * 0.6, cx - hr * 1.1, hy - hr * 1.8, cx + hr * 0.3, hy - hr * 1.5,
            cx + hr * 1.3, hy - hr * 0.9, cx + hr * 1.0, hy + hr * 0.6, shade(body, 0.8), ol(5))
    elif hat == "ears":
        for sgn in (-1, 1):
            s += poly([(cx + sgn * hr * 0.7, hy - hr * 0.2), (cx + sgn * hr * 1.9, hy - hr * 0.6),
                       (cx + sgn * hr * 0.8, hy + hr * 0.4)], skin, 4)
    s += eyes(cx + hr * 0.25, hy, hr * 0.38, hr * 0.26, angry, eyecol)
    if crowned:
        s += crown(cx, hy - hr * (1.45 if hat == "hood" else 0.8), hr * 1.3, crowned)
    if weapon:
        s += weapon(cx + bw * 1.05, top + bh * 0.45, h)
    # Shrunk towards the feet so that hats and crowns stay inside the picture.
    k = 0.8 if crowned or hat in ("wizard", "hood") or big > 1.1 else 0.9
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (w * (1 - k) / 2, h * (1 - k), k, s)


def staff(gem):
    def draw(x, y, h):
        return ('<rect x="%g" y="%g" width="8" height="%g" rx="3" fill="#8a5a2b" %s/>' % (x - 4, y - h * 0.32, h * 0.55, ol(4)) +
                '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (x, y - h * 0.34, h * 0.07, gem, ol(4)))
    return draw


def sword(col="#dfe6ef"):
    def draw(x, y, h):
        return (poly([(x - 5, y), (x + 5, y), (x + 5, y - h * 0.38), (x, y - h * 0.45), (x - 5, y - h * 0.38)], col, 4) +
                '<rect x="%g" y="%g" width="24" height="7" rx="3" fill="#8a5a2b" %s/>' % (x - 12, y - 4, ol(3)))
    return draw


def bow(x, y, h):
    return ('<path d="M%g %g Q%g %g %g %g" fill="none" %s/>' % (x, y - h * 0.25, x + h * 0.2, y, x, y + h * 0.25, ol(6)) +
            '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="#c8a36a" stroke-width="3"/>' % (
                x, y - h * 0.25, x + h * 0.2, y, x, y + h * 0.25) +
            '<path d="M%g %g L%g %g" stroke="#e8e0d0" stroke-width="2"/>' % (x, y - h * 0.25, x, y + h * 0.25))


def club(x, y, h):
    return '<path d="M%g %g L%g %g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        x, y, x + h * 0.12, y - h * 0.35, INK, h * 0.13) + \
        '<path d="M%g %g L%g %g" stroke="#9b6a3a" stroke-width="%g" stroke-linecap="round"/>' % (
        x, y, x + h * 0.12, y - h * 0.35, h * 0.09)


def quad(w, h, col, eye="#ffd400", big=1.0, tail=True, mane=None):
    """A four-legged beast facing right."""
    s = ground_shadow(w, h, w * 0.38)
    by = h - 10
    bx0, bx1 = w * 0.15, w * 0.78
    top = by - h * 0.55 * big
    for x in (bx0 + 8, bx0 + 26, bx1 - 30, bx1 - 12):
        s += '<rect x="%g" y="%g" width="12" height="%g" rx="4" fill="%s" %s/>' % (x, by - h * 0.22, h * 0.22, shade(col, 0.7), ol(4))
    if tail:
        s += '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (
            bx0 + 4, top + 18, bx0 - 14, top - 10, bx0 - 4, top - 22, INK)
        s += '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % (
            bx0 + 4, top + 18, bx0 - 14, top - 10, bx0 - 4, top - 22, col)
    s += '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % ((bx0 + bx1) / 2, top + h * 0.2, (bx1 - bx0) / 2, h * 0.19, col, ol(5))
    if mane:
        s += '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (bx1 - 6, top + h * 0.1, h * 0.18, h * 0.2, mane, ol(5))
    hx, hy = bx1 + 4, top + h * 0.02
    s += poly([(hx - 22, hy - 16), (hx + 10, hy - 20), (hx + 30, hy + 4), (hx + 8, hy + 20), (hx - 20, hy + 14)], col, 5)
    s += poly([(hx - 16, hy - 16), (hx - 10, hy - 36), (hx - 2, hy - 18)], shade(col, 0.7), 4)
    s += '<circle cx="%g" cy="%g" r="5" fill="%s" %s/>' % (hx + 6, hy - 4, eye, ol(2))
    return s


def flyer(w, h, col, eye="#ffd400"):
    cx, cy = w / 2, h * 0.45
    s = '<ellipse cx="%g" cy="%g" rx="%g" ry="6" fill="#000" opacity="0.2"/>' % (cx, h - 8, w * 0.2)
    for sgn in (-1, 1):
        s += poly([(cx, cy), (cx + sgn * w * 0.46, cy - h * 0.28), (cx + sgn * w * 0.38, cy + h * 0.05),
                   (cx + sgn * w * 0.26, cy - h * 0.02), (cx + sgn * w * 0.18, cy + h * 0.16)], shade(col, 0.75), 5)
    s += '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (cx, cy, w * 0.17, h * 0.2, col, ol(5))
    for sgn in (-1, 1):
        s += poly([(cx + sgn * w * 0.05, cy - h * 0.14), (cx + sgn * w * 0.12, cy - h * 0.3), (cx + sgn * w * 0.14, cy - h * 0.1)], col, 4)
    s += eyes(cx, cy - h * 0.04, w * 0.06, w * 0.045, True, eye)
    return s


def golem(w, h, col, crystal):
    s = ground_shadow(w, h, w * 0.38)
    cx, by = w / 2, h - 10
    s += '<rect x="%g" y="%g" width="%g" height="%g" rx="8" fill="%s" %s/>' % (cx - w * 0.28, by - h * 0.22, w * 0.2, h * 0.22, shade(col, 0.7), ol(5))
    s += '<rect x="%g" y="%g" width="%g" height="%g" rx="8" fill="%s" %s/>' % (cx + w * 0.08, by - h * 0.22, w * 0.2, h * 0.22, shade(col, 0.7), ol(5))
    s += poly([(cx - w * 0.36, by - h * 0.2), (cx - w * 0.3, by - h * 0.7), (cx + w * 0.3, by - h * 0.72), (cx + w * 0.38, by - h * 0.2)], col, 6)
    s += poly([(cx + w * 0.05, by - h * 0.21), (cx + w * 0.3, by - h * 0.7), (cx + w * 0.37, by - h * 0.21)], shade(col, 0.78), 0)
    s += '<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="%s" %s/>' % (cx - w * 0.16, by - h * 0.9, w * 0.32, h * 0.22, col, ol(5))
    s += '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (cx - w * 0.08, by - h * 0.82, w * 0.2, h * 0.05, crystal)
    for sgn in (-1, 1):
        s += '<rect x="%g" y="%g" width="%g" height="%g" rx="8" fill="%s" %s/>' % (
            cx + sgn * w * 0.36 - w * 0.08, by - h * 0.68, w * 0.16, h * 0.4, shade(col, 0.85), ol(5))
    s += poly(star_pts(cx, by - h * 0.47, w * 0.09, w * 0.04, 4), crystal, 4)
    return s


def serpent_dragon(w, h, col, wing, eye="#ff3b3b", bony=False):
    s = ground_shadow(w, h, w * 0.4)
    cx, by = w / 2, h - 10
    s += poly([(cx - w * 0.05, by - h * 0.5), (cx - w * 0.46, by - h * 0.95), (cx - w * 0.3, by - h * 0.55), (cx - w * 0.42, by - h * 0.42)], wing, 6)
    s += '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        cx - w * 0.3, by - h * 0.2, cx - w * 0.5, by - h * 0.1, cx - w * 0.46, by - h * 0.4, INK, w * 0.09)
    s += '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        cx - w * 0.3, by - h * 0.2, cx - w * 0.5, by - h * 0.1, cx - w * 0.46, by - h * 0.4, col, w * 0.055)
    s += '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (cx - w * 0.05, by - h * 0.3, w * 0.3, h * 0.2, col, ol(6))
    if bony:
        for i in range(4):
            s += '<path d="M%g %g L%g %g" %s/>' % (cx - w * 0.22 + i * w * 0.1, by - h * 0.42, cx - w * 0.2 + i * w * 0.1, by - h * 0.2, ol(4))
    for x in (cx - w * 0.2, cx + w * 0.1):
        s += '<rect x="%g" y="%g" width="%g" height="%g" rx="6" fill="%s" %s/>' % (x, by - h * 0.18, w * 0.09, h * 0.18, shade(col, 0.7), ol(5))
    s += '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        cx + w * 0.12, by - h * 0.4, cx + w * 0.2, by - h * 0.75, cx + w * 0.3, by - h * 0.7, INK, w * 0.12)
    s += '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
        cx + w * 0.12, by - h * 0.4, cx + w * 0.2, by - h * 0.75, cx + w * 0.3, by - h * 0.7, col, w * 0.08)
    hx, hy = cx + w * 0.33, by - h * 0.72
    s += poly([(hx - w * 0.1, hy - h * 0.08), (hx + w * 0.06, hy - h * 0.09), (hx + w * 0.17, hy + h * 0.01), (hx + w * 0.04, hy + h * 0.08), (hx - w * 0.1, hy + h * 0.06)], col, 5)
    s += poly([(hx - w * 0.08, hy - h * 0.07), (hx - w * 0.14, hy - h * 0.19), (hx - w * 0.01, hy - h * 0.08)], "#f2e6c8", 4)
    s += '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (hx + w * 0.02, hy - h * 0.02, w * 0.025, eye, ol(3))
    s += poly([(cx + w * 0.02, by - h * 0.52), (cx + w * 0.25, by - h * 1.0 + 14), (cx + w * 0.16, by - h * 0.55)], wing, 6)
    return s


def treant(w, h, col, leaf):
    s = ground_shadow(w, h, w * 0.4)
    cx, by = w / 2, h - 10
    s += '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx - w * 0.16, by - h * 0.72, w * 0.24, leaf, ol(6))
    s += '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx + w * 0.16, by - h * 0.74, w * 0.22, shade(leaf, 0.8), ol(6))
    s += '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, by - h * 0.76, w * 0.2, leaf, ol(6))
    s += poly([(cx - w * 0.3, by), (cx - w * 0.17, by - h * 0.62), (cx + w * 0.17, by - h * 0.62), (cx + w * 0.3, by), (cx + w * 0.08, by - h * 0.12), (cx - w * 0.08, by - h * 0.12)], col, 6)
    s += eyes(cx + w * 0.02, by - h * 0.45, w * 0.07, w * 0.04, True, "#c8ff4a")
    s += '<path d="M%g %g Q%g %g %g %g" fill="%s" %s/>' % (cx - w * 0.07, by - h * 0.32, cx, by - h * 0.26, cx + w * 0.09, by - h * 0.32, INK, ol(3))
    return s


def crown(cx, y, wd, col="#f5c518"):
    return poly([(cx - wd / 2, y), (cx - wd / 2, y - wd * 0.45), (cx - wd / 4, y - wd * 0.2), (cx, y - wd * 0.55),
                 (cx + wd / 4, y - wd * 0.2), (cx + wd / 2, y - wd * 0.45), (cx + wd / 2, y)], col, 4)


def draw_monsters():
    put("monsters", "monster_slime", 128, 128, ground_shadow(128, 128, 44) + blob(128, 128, "#6cc94a") + eyes(70, 78, 12, 9))
    put("monsters", "monster_goblin", 128, 144, humanoid(128, 144, "#7b5a36", "#8fc93a", hat="ears", weapon=club))
    put("monsters", "monster_bat", 128, 112, flyer(128, 112, "#6b4a8f", "#ffe14d"))
    put("monsters", "monster_skeleton_archer", 128, 160, humanoid(128, 160, "#d9d4c7", "#efeadc", head="skull", weapon=bow, eyecol="#ff5a36"))
    put("monsters", "monster_orc", 144, 160, humanoid(144, 160, "#6d4c3d", "#4f8f3a", weapon=club, big=1.15, belly="#3a2a20"))
    put("monsters", "monster_wolf", 144, 112, quad(144, 112, "#8c8f99", mane="#6b6e78"))
    put("monsters", "monster_dark_mage", 128, 160, humanoid(128, 160, "#3b2a5a", "#b59ad6", hat="hood", weapon=staff("#c23bff"), eyecol="#ff3bd4"))
    put("monsters", "monster_golem", 144, 160, golem(144, 160, "#8d7f6e", "#ffb000"))
    put("monsters", "monster_imp", 112, 128, humanoid(112, 128, "#c0392b", "#e35d4a", horns=True, weapon=staff("#ffb000")))
    put("monsters", "monster_knight", 128, 160, humanoid(128, 160, "#4a5466", "#aab3c2", hat="helmet", weapon=sword(), cape="#8f1d2c", eyecol="#ff4040"))


def draw_bosses():
    # Bosses: bigger, crowned or armoured versions of the families, each with its own colour.
    B = 256
    put("bosses", "boss_ogre_chief", B, B, humanoid(B, B, "#7a4a2a", "#b7a24a", weapon=club, big=1.2, belly="#4a2a18", crowned="#f5c518"))
    put("bosses", "boss_bone_dragon", B, B, serpent_dragon(B, B, "#e6e0cf", "#9c9480", bony=True))
    put("bosses", "boss_troll_king", B, B, humanoid(B, B, "#5e7a3a", "#7fa0a8", weapon=club, big=1.25, hat="ears", crowned="#f5c518"))
    put("bosses", "boss_lich", B, B, humanoid(B, B, "#1f4a4a", "#dcd6c4", head="skull", hat="hood", weapon=staff("#3bffb0"), cape="#123030", eyecol="#3bffb0", crowned="#49d6a4"))
    put("bosses", "boss_minotaur", B, B, humanoid(B, B, "#8b3a1e", "#a0623a", horns=True, weapon=sword("#c9ced6"), big=1.2, belly="#5a2410"))
    put("bosses", "boss_stone_titan", B, B, golem(B, B, "#6f7682", "#56b4e9"))
    put("bosses", "boss_wyvern", B, B, serpent_dragon(B, B, "#2f8f5b", "#1d5e3b", eye="#ffd400"))
    put("bosses", "boss_demon_lord", B, B, humanoid(B, B, "#5a0f1e", "#c0392b", horns=True, weapon=sword("#ff7a3b"), cape="#220810", big=1.2, eyecol="#ffd400", crowned="#ff7a3b"))
    F = 320
    put("bosses", "finalboss_abyss_king", F, F, humanoid(F, F, "#2a1640", "#6a3fa0", horns=True, weapon=staff("#ff3bd4"), cape="#120820", big=1.25, eyecol="#ff3bd4", crowned="#ff3bd4"))
    put("bosses", "finalboss_frost_empress", F, F, humanoid(F, F, "#2b7fb8", "#dff3ff", hat="hood", weapon=staff("#ffffff"), cape="#56b4e9", big=1.2, eyecol="#56b4e9", crowned="#e8f6ff"))
    put("bosses", "finalboss_ancient_treant", F, F, treant(F, F, "#6b4a2b", "#0f9e73"))
    put("bosses", "finalboss_void_warden", F, F, golem(F, F, "#2e2e48", "#c23bff") + crown(F * 0.5, F * 0.1, 70, "#c23bff"))


def draw_units():
    wiz = [("#3b5bdb", "#ffd400"), ("#c0392b", "#ffb000"), ("#0f9e73", "#c8ff4a"), ("#6a3fa0", "#ff3bd4"),
           ("#1d1d2a", "#56b4e9"), ("#f0f0f0", "#f5c518"), ("#e8601c", "#ffe14d")]
    for i, (robe, gem) in enumerate(wiz):
        put("units", "wizard_%d" % i, 128, 160, humanoid(128, 160, robe, "#f2c9a0", hat="wizard", weapon=staff(gem), angry=False,
                                                         cape=shade(robe, 0.6) if i >= 4 else None))
    appr = {"knight": ("#5b6b82", "helmet", sword(), None), "alchemist": ("#a0522d", None, staff("#0f9e73"), "#e8d8a0"),
            "summoner": ("#6a3fa0", "hood", staff("#c8ff4a"), None), "mage": ("#e8601c", "wizard", staff("#56b4e9"), None)}
    for n, (col, hat, wpn, belly) in appr.items():
        put("units", "apprentice_%s" % n, 112, 144, humanoid(112, 144, col, "#f2c9a0", hat=hat, weapon=wpn, angry=False, belly=belly))
        put("units", "apprentice_%s_lev" % n, 112, 144, humanoid(112, 144, shade(col, 1.25), "#f2c9a0", hat=hat, weapon=wpn, angry=False,
                                                                 belly=belly, cape="#f5c518", crowned="#f5c518"))
        # Portraits for the menus (normal and "lev" skin).
        cap = n.capitalize()
        put("portraits", "%s_normal" % cap, 160, 160, portrait(col, hat, "#cfe0ff"))
        put("portraits", "%s_lev" % cap, 160, 160, portrait(shade(col, 1.25), hat, "#ffe9a8", crowned=True))
    put("units", "creature_golem", 112, 128, golem(112, 128, "#9a8a6a", "#0f9e73"))
    put("units", "unit_test_knight", 112, 144, humanoid(112, 144, "#5b6b82", "#f2c9a0", hat="helmet", weapon=sword(), angry=False))
    put("units", "unit_test_archer", 112, 144, humanoid(112, 144, "#3f7f3f", "#f2c9a0", hat="hood", weapon=bow, angry=False))
    put("units", "unit_test_goblin", 112, 128, humanoid(112, 128, "#7b5a36", "#8fc93a", hat="ears", weapon=club))
    put("units", "unit_test_goblin_shaman", 112, 128, humanoid(112, 128, "#7b3636", "#8fc93a", hat="ears", weapon=staff("#e8601c")))
    put("units", "unit_test_orc", 128, 144, humanoid(128, 144, "#6d4c3d", "#4f8f3a", weapon=club, big=1.1))
    # The portal monsters come out of.
    s = '<ellipse cx="96" cy="246" rx="80" ry="8" fill="#000" opacity="0.3"/>'
    s += '<path d="M20 248 L20 90 A76 76 0 0 1 172 90 L172 248 Z" fill="#5a5466" %s/>' % ol(6)
    s += '<path d="M40 248 L40 96 A56 56 0 0 1 152 96 L152 248 Z" fill="#2a0f40" %s/>' % ol(5)
    s += '<path d="M56 248 L56 102 A40 40 0 0 1 136 102 L136 248 Z" fill="#7b2fbf"/>'
    s += '<path d="M74 248 L74 110 A22 22 0 0 1 118 110 L118 248 Z" fill="#c23bff"/>'
    s += '<ellipse cx="96" cy="150" rx="14" ry="30" fill="#f2c9ff"/>'
    for x, y in ((30, 60), (96, 20), (162, 60), (24, 160), (168, 160)):
        s += '<rect x="%d" y="%d" width="18" height="18" fill="#8a8496" transform="rotate(45 %d %d)" %s/>' % (x - 9, y - 9, x, y, ol(4))
    put("units", "portal", 192, 256, s)


def portrait(col, hat, bg, crowned=False):
    s = '<rect x="4" y="4" width="152" height="152" rx="22" fill="%s" %s/>' % (bg, ol(6))
    s += humanoid(160, 200, col, "#f2c9a0", hat=hat, angry=False).replace('<svg', '')
    s = '<rect x="4" y="4" width="152" height="152" rx="22" fill="%s" %s/>' % (bg, ol(6)) + \
        '<g transform="translate(0 24)">%s</g>' % humanoid(160, 160, col, "#f2c9a0", hat=hat, angry=False, big=1.1)
    if crowned:
        s += crown(80, 40, 44)
    return s


# ---------------------------------------------------------------- tower

TOWER_W, TOWER_H = 320, 640
TOWER_GROUND = 630        # the tower's foot (the picture's pivot)
TOWER_TOP = 630 - 420     # the platform the wizard stands on: the tower is 420 map units high
ROOFS = ["#8f3b2b", "#8f3b2b", "#3b5bdb", "#3b5bdb", "#6a3fa0", "#6a3fa0", "#0f9e73", "#0f9e73", "#c0392b", "#e8601c",
         "#f5c518", "#56b4e9", "#56b4e9"]
STONES = ["#a89f91", "#b0a796", "#9fa6b2", "#a7adb8", "#b5aec2", "#bbb3c8", "#a9b8ae", "#b2c2b8", "#c2b3a5", "#cdbfae",
          "#ddd3c0", "#e4e8f0", "#e4e8f0"]


def tower_width(stage):
    return 150 + stage * 8


def tower_body(stage):
    """Main tower of growth stage 0..11: wider and richer stone, corner turrets from stage 2 that grow
    taller, buttresses from 4, crystals from 6, gold trim from 9. The top stays open for the wizard."""
    w, h = TOWER_W, TOWER_H
    stone, roof = STONES[stage], ROOFS[stage]
    width = tower_width(stage)
    top, foot = TOWER_TOP, TOWER_GROUND
    cx = w / 2
    s = '<ellipse cx="%g" cy="%g" rx="%g" ry="9" fill="#000" opacity="0.25"/>' % (cx, foot - 2, width * 0.7)
    if stage >= 4:
        for sgn in (-1, 1):
            x0 = cx + sgn * width / 2
            s += poly([(x0, foot - 200), (x0 + sgn * 34, foot - 20), (x0, foot - 20)], shade(stone, 0.85), 5)
    s += '<rect x="%g" y="%g" width="%g" height="26" fill="%s" %s/>' % (cx - width * 0.62, foot - 26, width * 1.24, shade(stone, 0.8), ol(5))
    s += '<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>' % (cx - width / 2, top, width, foot - 26 - top, stone, ol(6))
    s += '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (cx + width * 0.15, top + 3, width * 0.32, foot - 32 - top, shade(stone, 0.82))
    for row, y in enumerate(range(top + 34, foot - 30, 34)):
        s += '<path d="M%g %g H%g" stroke="%s" stroke-width="3"/>' % (cx - width / 2 + 3, y, cx + width / 2 - 3, shade(stone, 0.65))
        off = 0 if row % 2 else width / 4
        for x in range(0, 4):
            xx = cx - width / 2 + off + x * width / 2
            if cx - width / 2 + 4 < xx < cx + width / 2 - 4:
                s += '<path d="M%g %g V%g" stroke="%s" stroke-width="3"/>' % (xx, y, y + 34, shade(stone, 0.65))
    if stage >= 9:
        s += '<rect x="%g" y="%g" width="%g" height="10" fill="#f5c518" %s/>' % (cx - width / 2, top + 70, width, ol(3))
    # door, windows
    s += '<path d="M%g %g V%g A%g %g 0 0 1 %g %g V%g Z" fill="#4a2f1c" %s/>' % (cx - 28, foot - 26, foot - 90, 28, 28, cx + 28, foot - 90, foot - 26, ol(5))
    for k in range(min(3, 1 + stage // 4)):
        s += '<rect x="%g" y="%g" width="30" height="44" rx="15" fill="#ffd35a" %s/>' % (cx - 15, top + 90 + k * 72, ol(5))
    # corner turrets with roofs
    if stage >= 2:
        th = 30 + stage * 8
        for sgn in (-1, 1):
            tx = cx + sgn * (width / 2 - 6)
            s += '<rect x="%g" y="%g" width="40" height="%g" fill="%s" %s/>' % (tx - 20, top - th, th + 60, stone, ol(5))
            s += poly([(tx - 28, top - th), (tx + 28, top - th), (tx, top - th - 44 - stage * 3)], roof, 5)
            s += poly([(tx, top - th - 44 - stage * 3), (tx + 28, top - th), (tx + 2, top - th)], shade(roof, 0.75), 0)
            if stage >= 6:
                s += poly(star_pts(tx, top - th - 58 - stage * 3, 12, 5, 4 if stage < 9 else 6), "#fff2a8", 4)
    # the parapet in front of the wizard's feet
    for i in range(6):
        x = cx - width / 2 + 4 + i * (width - 8) / 5.5
        s += '<rect x="%g" y="%g" width="%g" height="24" fill="%s" %s/>' % (x, top - 22, (width - 8) / 9, stone, ol(4))
    s += '<rect x="%g" y="%g" width="%g" height="16" fill="%s" %s/>' % (cx - width / 2 - 8, top - 2, width + 16, shade(stone, 0.9), ol(5))
    return svg(w, h, s)


def tower_layer(i):
    """Overlays of growth stage i // 2 + 1: the first of a pair hangs banners on the tower, the second
    sets glowing crystals at its foot (both are empty at stage 0)."""
    w, h = TOWER_W, TOWER_H
    stage, second = i // 2 + 1, i % 2
    width = tower_width(min(stage, 11))
    top, foot = TOWER_TOP, TOWER_GROUND
    cx = w / 2
    col = ROOFS[min(stage, 12)]
    s = ""
    if not second:
        for sgn in (-1, 1):
            x = cx + sgn * width * 0.3
            y0, y1 = top + 24, top + 130 + stage * 6
            s += '<path d="M%g %g V%g L%g %g L%g %g V%g Z" fill="%s" %s/>' % (x - 17, y0, y1, x, y1 - 16, x + 17, y1, y0, col, ol(4))
            s += elem_shape(["Fire", "Ice", "Nature", "Physics"][stage % 4], x, y0 + 36, 11, 3)
    else:
        n = 1 + stage // 3
        for k in range(n):
            x = cx - width / 2 - 10 + (k + 0.5) * (width + 20) / n
            s += poly(star_pts(x, foot - 40, 12 + stage, 5 + stage * 0.4, 4), shade(col, 1.3), 4)
    return svg(w, h, s)


def sub_tower(era):
    w, h = 96, 160
    stones = ["#a89f91", "#9fa6b2", "#b5aec2", "#a9b8ae", "#c2b3a5", "#ddd3c0"]
    roofs = ["#8f3b2b", "#3b5bdb", "#6a3fa0", "#0f9e73", "#e8601c", "#f5c518"]
    st, rf = stones[era % 6], roofs[era % 6]
    cx = w / 2
    s = '<ellipse cx="48" cy="152" rx="34" ry="6" fill="#000" opacity="0.25"/>'
    s += '<rect x="20" y="70" width="56" height="82" fill="%s" %s/>' % (st, ol(5))
    s += '<rect x="52" y="73" width="20" height="76" fill="%s"/>' % shade(st, 0.82)
    s += '<rect x="40" y="92" width="16" height="24" rx="8" fill="#ffd35a" %s/>' % ol(4)
    rh = 44 + era * 3
    s += poly([(12, 72), (84, 72), (cx, 72 - rh)], rf, 5)
    if era >= 6:
        s += poly(star_pts(cx, 72 - rh - 4, 10, 4, 4), "#fff2a8", 3)
    return svg(w, h, s)


def draw_tower():
    for i in range(12):
        PICTURES["tower_%d" % i] = ("tower", tower_body(i))
        PICTURES["subtower_%d" % i] = ("tower", sub_tower(i))
    for i in range(24):
        PICTURES["tower_layer_%d" % i] = ("tower", tower_layer(i))


# ---------------------------------------------------------------- battle backgrounds

def background(sky, sky2, hills, ground, ground2, deco):
    w, h = 1080, 608
    s = '<rect width="%d" height="%d" fill="%s"/>' % (w, h, sky)
    s += '<rect y="%d" width="%d" height="%d" fill="%s"/>' % (h * 0.28, w, h * 0.3, sky2)
    pts = [(0, h * 0.62)]
    for i in range(9):
        pts.append((i * 135 + 60, h * (0.38 + 0.08 * ((i * 7) % 3))))
    pts += [(w, h * 0.5), (w, h * 0.62)]
    s += '<polygon points="%s" fill="%s"/>' % (" ".join("%g,%g" % p for p in pts), hills)
    s += '<rect y="%d" width="%d" height="%d" fill="%s"/>' % (h * 0.6, w, h * 0.4, ground)
    # the lane: a lighter band where units walk
    s += '<polygon points="0,%g %d,%g %d,%g 0,%g" fill="%s"/>' % (h * 0.72, w, h * 0.72, w, h * 0.9, h * 0.9, ground2)
    s += '<path d="M0 %g H%d" stroke="%s" stroke-width="4" opacity="0.5"/>' % (h * 0.6, w, INK)
    s += deco(w, h)
    return svg(w, h, s)


def trees(col):
    def d(w, h):
        s = ""
        for i, x in enumerate(range(40, w, 150)):
            y = h * 0.6 + (i % 2) * 10
            s += '<rect x="%d" y="%g" width="12" height="30" fill="#5a3b22" %s/>' % (x - 6, y - 22, ol(3))
            s += poly([(x - 30, y - 18), (x + 30, y - 18), (x, y - 90)], col, 4)
        return s
    return d


def rocks(col):
    def d(w, h):
        s = ""
        for i, x in enumerate(range(70, w, 190)):
            y = h * 0.62
            s += poly([(x - 40, y), (x - 24, y - 50 - (i % 3) * 12), (x + 10, y - 64), (x + 40, y)], col, 4)
        return s
    return d


def snow(w, h):
    s = ""
    for i, x in enumerate(range(30, w, 120)):
        y = h * 0.6
        s += poly([(x - 26, y), (x, y - 70 - (i % 2) * 20), (x + 26, y)], "#e8f6ff", 4)
    for i in range(40):
        s += '<circle cx="%d" cy="%d" r="3" fill="#ffffff" opacity="0.8"/>' % ((i * 97) % w, (i * 53) % int(h * 0.55))
    return s


def lava(w, h):
    s = ""
    for i, x in enumerate(range(90, w, 240)):
        y = h * 0.6
        s += poly([(x - 60, y), (x - 16, y - 110), (x + 16, y - 110), (x + 60, y)], "#4a2a2a", 4)
        s += poly([(x - 16, y - 110), (x, y - 90), (x + 16, y - 110)], "#ff7a1c", 3)
    s += '<path d="M0 %g Q270 %g 540 %g T1080 %g" stroke="#ff7a1c" stroke-width="8" fill="none" opacity="0.8"/>' % (
        h * 0.95, h * 0.92, h * 0.95, h * 0.95)
    return s


def draw_backgrounds():
    PICTURES["Background1"] = ("backgrounds", background("#8fd3ff", "#c4ecff", "#7cbf6a", "#6aa84f", "#a5c97a", trees("#3d8b3d")))
    PICTURES["Background2"] = ("backgrounds", background("#f3c98b", "#f8e2b8", "#c9955a", "#b8864d", "#dcb27a", rocks("#9a6b43")))
    PICTURES["Background3"] = ("backgrounds", background("#6b8fc9", "#a9c4ea", "#dfe9f5", "#cfdcec", "#eef4fb", snow))
    PICTURES["Background4"] = ("backgrounds", background("#2a1a2e", "#4a2438", "#3a2a30", "#3b2b2b", "#5a4038", lava))
    # The title screen: a night sky, the tower on a hill and the game's crest.
    w, h = 1080, 1920
    s = '<rect width="%d" height="%d" fill="#1c2150"/>' % (w, h)
    s += '<rect y="700" width="%d" height="700" fill="#2b3270"/>' % w
    for i in range(60):
        s += '<circle cx="%d" cy="%d" r="%d" fill="#fff8d0" opacity="0.8"/>' % ((i * 173) % w, (i * 97) % 900, 2 + i % 3)
    s += '<circle cx="820" cy="260" r="90" fill="#fff2b0"/><circle cx="790" cy="240" r="90" fill="#1c2150"/>'
    s += '<path d="M0 1500 Q540 1200 1080 1500 V1920 H0 Z" fill="#2f5a3a" %s/>' % ol(8)
    s += '<g transform="translate(380 880) scale(1.0)">%s</g>' % tower_body(7).split(">", 1)[1].rsplit("</svg>", 1)[0]
    s += '<g transform="translate(540 460)">%s</g>' % crest(0, 0, 170)
    PICTURES["IntroBackground"] = ("backgrounds", svg(w, h, s))


def crest(cx, cy, r):
    s = poly(star_pts(cx, cy, r, r * 0.78, 8, -90 + 22.5), "#f5c518", 8)
    s += '<circle cx="%g" cy="%g" r="%g" fill="#3b2a7a" %s/>' % (cx, cy, r * 0.7, ol(8))
    s += poly([(cx, cy - r * 0.55), (cx + r * 0.38, cy), (cx, cy + r * 0.55), (cx - r * 0.38, cy)], "#56b4e9", 7)
    s += poly([(cx, cy - r * 0.55), (cx + r * 0.38, cy), (cx, cy)], "#a8dcff", 0)
    return s


# ---------------------------------------------------------------- skills and effects

def draw_skills():
    # Magic k in flight, by its element and kind (bolt, bomb, rolling stone, field, area).
    kinds = ["bolt", "bomb", "rock", "bolt", "field", "area", "bolt", "bomb", "area", "bolt", "rock", "field", "area",
             "field", "field", "bolt"]
    elems = ["Fire", "Ice", "Physics", "Nature", "Fire", "Ice", "Physics", "Nature", "Nature", "Ice", "Physics", "Ice",
             "Fire", "Fire", "Nature", "Physics"]
    for i, (k, e) in enumerate(zip(kinds, elems)):
        c, d = ELEM[e]
        if k == "bolt":
            s = poly([(6, 32), (30, 20), (30, 26), (60, 32), (30, 38), (30, 44)], c, 4) + elem_shape(e, 38, 32, 14, 4)
            PICTURES["magic_%d" % i] = ("skills", svg(64, 64, s))
        elif k == "bomb":
            s = '<circle cx="32" cy="34" r="22" fill="%s" %s/>' % (c, ol(5)) + elem_shape(e, 32, 34, 12, 3)
            PICTURES["magic_%d" % i] = ("skills", svg(64, 64, s))
        elif k == "rock":
            s = poly(star_pts(40, 40, 34, 26, 7), c, 6) + poly(star_pts(40, 40, 14, 10, 5), d, 0)
            PICTURES["magic_%d" % i] = ("skills", svg(80, 80, s))
        elif k == "field":
            s = '<ellipse cx="96" cy="40" rx="90" ry="30" fill="%s" opacity="0.75" %s/>' % (c, ol(5))
            for x in (50, 96, 142):
                s += elem_shape(e, x, 38, 16, 4)
            PICTURES["magic_%d" % i] = ("skills", svg(192, 80, s))
        else:
            s = '<circle cx="64" cy="64" r="58" fill="%s" opacity="0.55" %s/>' % (c, ol(6))
            s += '<circle cx="64" cy="64" r="36" fill="%s" opacity="0.8"/>' % d + elem_shape(e, 64, 64, 24, 4)
            PICTURES["magic_%d" % i] = ("skills", svg(128, 128, s))
        # The menu icon of the magic: its element shape on a tile of its kind.
        s = '<rect x="4" y="4" width="120" height="120" rx="24" fill="%s" %s/>' % (shade(c, 0.55), ol(6))
        s += '<rect x="14" y="14" width="100" height="100" rx="18" fill="%s"/>' % shade(c, 0.8)
        s += elem_shape(e, 64, 64, 38, 6)
        s += kind_badge(k, 98, 98)
        # Pips for the magic's place in the book, so two magics of one element and kind differ.
        for p in range(i // 4 + 1):
            s += '<circle cx="%d" cy="24" r="7" fill="#fff8e6" %s/>' % (24 + p * 17, ol(3))
        PICTURES["magic_icon_%d" % i] = ("icons", svg(128, 128, s))
    # Attacks of the wizard and apprentices, and the generic shots of the test units.
    PICTURES["shot_bolt"] = ("skills", svg(64, 64, poly([(6, 32), (34, 18), (58, 32), (34, 46)], "#ffe14d", 4)))
    PICTURES["shot_arrow"] = ("skills", svg(64, 24, '<path d="M4 12 H52" %s/><path d="M4 12 H52" stroke="#c8a36a" stroke-width="3"/>' % ol(7)
                                            + poly([(48, 4), (62, 12), (48, 20)], "#dfe6ef", 3)))
    PICTURES["shot_flask"] = ("skills", svg(56, 64, '<circle cx="28" cy="40" r="20" fill="#0f9e73" %s/>' % ol(5)
                                            + '<rect x="20" y="6" width="16" height="18" fill="#d6eef0" %s/>' % ol(4)))
    PICTURES["shot_slash"] = ("skills", svg(96, 96, '<path d="M16 80 Q80 70 84 12" fill="none" stroke="%s" stroke-width="18" stroke-linecap="round"/>'
                                            '<path d="M16 80 Q80 70 84 12" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>' % INK))


def kind_badge(k, cx, cy):
    s = '<circle cx="%g" cy="%g" r="20" fill="#fff8e6" %s/>' % (cx, cy, ol(4))
    if k == "bolt":
        s += poly([(cx - 11, cy), (cx + 4, cy - 8), (cx + 12, cy), (cx + 4, cy + 8)], INK, 0)
    elif k == "bomb":
        s += '<path d="M%g %g Q%g %g %g %g" fill="none" %s/>' % (cx - 12, cy + 8, cx, cy - 18, cx + 12, cy + 8, ol(4))
    elif k == "rock":
        s += '<circle cx="%g" cy="%g" r="9" fill="none" %s/>' % (cx, cy, ol(4))
    elif k == "field":
        s += '<path d="M%g %g H%g" %s/>' % (cx - 12, cy + 4, cx + 12, ol(5))
    else:
        s += '<circle cx="%g" cy="%g" r="11" fill="none" stroke-dasharray="4 3" %s/>' % (cx, cy, ol(3))
    return s


def burst(c, d, n=8, size=128, inner=None):
    h = size / 2
    s = poly(star_pts(h, h, h - 6, h * 0.45, n), c, 6)
    s += poly(star_pts(h, h, h * 0.5, h * 0.25, n, -90 + 180 / n), inner or shade(c, 1.45), 0)
    return s


def draw_effects():
    for e in ("Physics", "Fire", "Ice", "Nature"):
        c, d = ELEM[e]
        PICTURES["fx_%s_hit" % e.lower()] = ("effects", svg(128, 128, burst(c, d, 8 if e != "Ice" else 6)))
        s = '<circle cx="64" cy="64" r="56" fill="none" stroke="%s" stroke-width="10" opacity="0.9"/>' % c
        s += '<circle cx="64" cy="64" r="56" fill="none" %s/>' % ol(3) + elem_shape(e, 64, 64, 34, 5)
        PICTURES["fx_%s_element" % e.lower()] = ("effects", svg(128, 128, s))
    s = '<path d="M24 120 V60 H8 L64 6 L120 60 H104 V120 Z" fill="#f5c518" %s/>' % ol(6)
    s += '<path d="M64 6 L120 60 H104 V120 H64 Z" fill="#d4a300"/>'
    PICTURES["fx_level_up"] = ("effects", svg(128, 128, s))
    down = lambda col: svg(96, 96, '<path d="M30 8 H66 V48 H86 L48 90 L10 48 H30 Z" fill="%s" %s/>' % (col, ol(6)))
    PICTURES["fx_weaken"] = ("effects", down("#b23c0c"))
    PICTURES["fx_slow_attack"] = ("effects", down("#6a3fa0"))
    PICTURES["fx_slow"] = ("effects", svg(96, 96, '<path d="M10 48 A38 38 0 1 1 48 86" fill="none" %s/>' % ol(10)
                                          + '<path d="M10 48 A38 38 0 1 1 48 86" fill="none" stroke="#56b4e9" stroke-width="6"/>'
                                          + poly([(38, 76), (56, 86), (40, 96)], "#56b4e9", 4)))
    PICTURES["fx_bind"] = ("effects", svg(128, 64, ''.join(
        '<ellipse cx="%d" cy="32" rx="16" ry="24" fill="none" %s/><ellipse cx="%d" cy="32" rx="16" ry="24" fill="none" stroke="#0f9e73" stroke-width="5"/>'
        % (x, ol(10), x) for x in (24, 52, 80, 104))))
    PICTURES["fx_stun"] = ("effects", svg(128, 64, ''.join(poly(star_pts(x, 32, 18, 8, 5), "#ffe14d", 4) for x in (24, 64, 104))))
    PICTURES["fx_blind"] = ("effects", svg(96, 64, '<path d="M6 32 Q48 -4 90 32 Q48 68 6 32 Z" fill="#ffffff" %s/>' % ol(5)
                                           + '<circle cx="48" cy="32" r="12" fill="%s"/>' % INK + '<path d="M14 58 L82 6" %s/>' % ol(8)))
    PICTURES["fx_buff"] = ("effects", svg(96, 96, '<path d="M30 88 H66 V48 H86 L48 6 L10 48 H30 Z" fill="#0f9e73" %s/>' % ol(6)))
    PICTURES["fx_heal"] = ("effects", svg(96, 96, '<path d="M34 8 H62 V34 H88 V62 H62 V88 H34 V62 H8 V34 H34 Z" fill="#7ee07e" %s/>' % ol(6)))
    PICTURES["active_skill_glow"] = ("effects", svg(160, 160, '<rect x="6" y="6" width="148" height="148" rx="28" fill="none" stroke="#ffe14d" stroke-width="12"/>'
                                                   '<rect x="6" y="6" width="148" height="148" rx="28" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.8"/>'))


# ---------------------------------------------------------------- money, items, runes

def coin(size, col="#f5c518"):
    r = size / 2 - 3
    c = size / 2
    return ('<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (c, c, r, col, ol(max(3, size / 16))) +
            '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (c, c, r * 0.62, shade(col, 0.8)) +
            '<path d="M%g %g V%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (c, c - r * 0.35, c + r * 0.35, shade(col, 1.5), size / 10))


def gem(size, col):
    s, c = size, size / 2
    pts = [(c, s * 0.08), (s * 0.9, s * 0.38), (c, s * 0.94), (s * 0.1, s * 0.38)]
    out = poly(pts, col, max(3, s / 16))
    out += poly([(c, s * 0.08), (s * 0.9, s * 0.38), (c, s * 0.42)], shade(col, 1.4), 0)
    out += poly([(c, s * 0.42), (s * 0.9, s * 0.38), (c, s * 0.94)], shade(col, 0.75), 0)
    return out


def chest(col, trim, gemcol=None):
    s = '<ellipse cx="64" cy="118" rx="52" ry="7" fill="#000" opacity="0.25"/>'
    s += '<rect x="12" y="56" width="104" height="60" rx="6" fill="%s" %s/>' % (col, ol(6))
    s += '<path d="M12 58 Q12 16 64 16 Q116 16 116 58 Z" fill="%s" %s/>' % (shade(col, 1.15), ol(6))
    s += '<rect x="12" y="52" width="104" height="12" fill="%s" %s/>' % (trim, ol(4))
    s += '<rect x="54" y="48" width="20" height="28" rx="4" fill="%s" %s/>' % (trim, ol(4))
    s += '<rect x="70" y="64" width="46" height="52" fill="%s"/>' % shade(col, 0.82)
    if gemcol:
        s += gem(28, gemcol).replace('points="', 'transform="translate(50 22)" points="')
    return svg(128, 128, s)


def potion(col, symbol):
    s = '<path d="M50 10 H78 V40 Q110 56 108 88 Q106 122 64 122 Q22 122 20 88 Q18 56 50 40 Z" fill="#e8f4f8" %s/>' % ol(6)
    s += '<path d="M26 78 Q64 66 102 78 Q104 118 64 118 Q24 118 26 78 Z" fill="%s"/>' % col
    s += '<rect x="46" y="4" width="36" height="14" rx="4" fill="#8a5a2b" %s/>' % ol(4)
    s += symbol
    return svg(128, 128, s)


def draw_items():
    PICTURES["coin"] = ("items", svg(48, 48, coin(48)))
    money = {"gold": "#f5c518", "red_gem": "#e0303a", "blue_gem": "#3b7be0", "green_gem": "#1fb86a"}
    for n, col in money.items():
        body = coin(96, col) if n == "gold" else gem(96, col)
        PICTURES["money_%s" % n] = ("items", svg(96, 96, body))
        PICTURES["icon_%s" % n] = ("icons", svg(48, 48, coin(48, col) if n == "gold" else gem(48, col)))
    pile = coin(64).replace('cx="32" cy="32"', 'cx="40" cy="60"')
    s = ""
    for x, y in ((20, 70), (60, 70), (100, 70), (40, 40), (80, 40), (60, 12)):
        s += '<g transform="translate(%d %d)">%s</g>' % (x - 20, y - 8, coin(44))
    PICTURES["money_gold_pile"] = ("items", svg(128, 128, s))
    PICTURES["chest_old"] = ("items", chest("#8a5a2b", "#6b6b78"))
    PICTURES["chest_normal"] = ("items", chest("#a0522d", "#c9ced6"))
    PICTURES["chest_solid"] = ("items", chest("#5b6b82", "#c9ced6", "#3b7be0"))
    PICTURES["chest_showy"] = ("items", chest("#6a3fa0", "#f5c518", "#e0303a"))
    PICTURES["chest_shiny"] = ("items", chest("#f5c518", "#ffffff", "#1fb86a"))
    PICTURES["potion_mana"] = ("items", potion("#3b7be0", poly(star_pts(64, 94, 16, 7, 4), "#ffffff", 3)))
    PICTURES["potion_accel"] = ("items", potion("#e8601c", poly([(52, 80), (72, 92), (52, 104)], "#ffffff", 3) + poly([(66, 80), (86, 92), (66, 104)], "#ffffff", 3)))
    PICTURES["potion_gold"] = ("items", potion("#f5c518", '<text x="64" y="106" font-family="DejaVu Sans" font-weight="bold" font-size="30" text-anchor="middle" fill="%s">x3</text>' % INK))
    PICTURES["potion_auto_touch"] = ("items", potion("#1fb86a", '<circle cx="64" cy="94" r="12" fill="#ffffff" %s/>' % ol(3)))
    for n, col in (("starter", "#1fb86a"), ("gem", "#3b7be0"), ("premium", "#6a3fa0")):
        s = '<rect x="10" y="36" width="108" height="84" rx="8" fill="%s" %s/>' % (col, ol(6))
        s += '<rect x="56" y="36" width="16" height="84" fill="#f5c518" %s/>' % ol(4)
        s += '<path d="M64 36 Q40 4 28 24 Q26 36 64 36 Q102 36 100 24 Q88 4 64 36" fill="#f5c518" %s/>' % ol(4)
        PICTURES["package_%s" % n] = ("items", svg(128, 128, s))
    s = '<rect x="22" y="14" width="84" height="100" rx="6" fill="#f2e6c8" %s/>' % ol(6)
    s += '<rect x="12" y="8" width="104" height="18" rx="9" fill="#c8a36a" %s/>' % ol(5)
    s += '<rect x="12" y="102" width="104" height="18" rx="9" fill="#c8a36a" %s/>' % ol(5)
    s += poly(star_pts(64, 62, 24, 10, 5), "#6a3fa0", 4)
    PICTURES["scroll"] = ("items", svg(128, 128, s))
    PICTURES["item_level_up"] = ("items", svg(96, 96, '<circle cx="48" cy="48" r="42" fill="#f5c518" %s/>' % ol(6)
                                              + '<path d="M28 56 L48 28 L68 56 Z" fill="#ffffff" %s/>' % ol(4)
                                              + '<rect x="40" y="54" width="16" height="18" fill="#ffffff" %s/>' % ol(4)))
    PICTURES["item_ads_skip"] = ("items", svg(96, 96, '<rect x="6" y="18" width="84" height="60" rx="12" fill="#e0303a" %s/>' % ol(6)
                                              + poly([(38, 32), (62, 48), (38, 64)], "#ffffff", 4)
                                              + '<path d="M16 84 L80 12" stroke="#ffffff" stroke-width="8"/>'
                                              + '<path d="M16 84 L80 12" %s stroke-width="3"/>' % ol(3).split(' stroke-width')[0]))
    PICTURES["badge_new"] = ("icons", svg(64, 40, '<rect x="3" y="3" width="58" height="34" rx="17" fill="#e0303a" %s/>' % ol(4)
                                          + '<text x="32" y="28" font-family="DejaVu Sans" font-weight="bold" font-size="20" text-anchor="middle" fill="#ffffff">N</text>'))
    for e in ELEM:
        s = '<circle cx="48" cy="48" r="44" fill="#fff8e6" %s/>' % ol(4) + elem_shape(e, 48, 48, 32, 5)
        PICTURES["element_%s" % e.lower()] = ("icons", svg(96, 96, s))
    # Runes: colour and rank shape (triangle, square, whole, shiny, brilliant).
    runes = {"white": "#e8e8f0", "red": "#e0303a", "blue": "#3b7be0", "purple": "#8a4ad0", "green": "#1fb86a", "yellow": "#f5c518"}
    ranks = ["triangle", "square", "intact", "shiny", "brilliant"]
    for n, col in runes.items():
        s = poly([(48, 4), (90, 28), (90, 68), (48, 92), (6, 68), (6, 28)], col, 6)
        s += poly([(48, 4), (90, 28), (90, 68), (48, 48)], shade(col, 0.8), 0)
        s += '<path d="M36 30 L60 48 L36 66" fill="none" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % INK
        PICTURES["rune_%s" % n] = ("runes", svg(96, 96, s))
    for i, r in enumerate(ranks):
        if r == "triangle":
            s = poly([(32, 6), (60, 56), (4, 56)], "#c9ced6", 5)
        elif r == "square":
            s = '<rect x="8" y="8" width="48" height="48" fill="#c9ced6" %s/>' % ol(5)
        elif r == "intact":
            s = poly([(32, 4), (60, 22), (60, 44), (32, 60), (4, 44), (4, 22)], "#dfe6ef", 5)
        elif r == "shiny":
            s = poly([(32, 4), (60, 22), (60, 44), (32, 60), (4, 44), (4, 22)], "#ffe14d", 5) + poly(star_pts(32, 32, 12, 5, 4), "#ffffff", 0)
        else:
            s = poly(star_pts(32, 32, 29, 16, 8), "#ff9de0", 5) + poly(star_pts(32, 32, 14, 6, 4), "#ffffff", 0)
        PICTURES["rune_rank_%s" % r] = ("runes", svg(64, 64, s))
    # Magic types: the wizard's slot a magic fits, by its attacks per cast (one, two or three pips).
    for t in range(3):
        s = '<rect x="4" y="4" width="56" height="56" rx="14" fill="#3b2a5a" %s/>' % ol(4)
        for k in range(t + 1):
            x = 32 + (k - t / 2) * 16
            s += '<circle cx="%g" cy="32" r="7" fill="#ffe14d" %s/>' % (x, ol(3))
        PICTURES["magic_type_%d" % t] = ("icons", svg(64, 64, s))
    # Rank backgrounds of magics (undefined, low, middle, high, highest): nine-slice plates.
    for r, col in enumerate(["#9a9aa6", "#8a6a4a", "#c9ced6", "#f5c518", "#c23bff"]):
        s = '<rect x="3" y="3" width="90" height="90" rx="18" fill="%s" %s/>' % (col, ol(5))
        s += '<rect x="11" y="11" width="74" height="74" rx="12" fill="%s"/>' % shade(col, 1.3)
        PICTURES["rank_title_%d" % r] = ("ui", svg(96, 96, s))


# ---------------------------------------------------------------- window parts

def draw_ui():
    # Menu buttons: a symbol on a round tile.
    def tile(inner, col="#3b2a5a"):
        return svg(112, 112, '<rect x="4" y="4" width="104" height="104" rx="26" fill="%s" %s/>' % (col, ol(6))
                   + '<rect x="12" y="60" width="88" height="40" rx="16" fill="%s"/>' % shade(col, 0.8) + inner)

    def tile_on(inner):
        # The button of the open window: lit, with a gold rim.
        return svg(112, 112, '<rect x="4" y="4" width="104" height="104" rx="26" fill="#6a4fa0" %s/>' % ol(6)
                   + '<rect x="9" y="9" width="94" height="94" rx="22" fill="none" stroke="#f5c518" stroke-width="6"/>'
                   + '<rect x="14" y="62" width="84" height="36" rx="14" fill="#5a4288"/>' + inner)
    PICTURES["TowerMenuIcon"] = ("ui", tile('<rect x="36" y="36" width="40" height="56" fill="#c9c0b0" %s/>' % ol(5)
                                            + ''.join('<rect x="%d" y="24" width="11" height="14" fill="#c9c0b0" %s/>' % (x, ol(4)) for x in (34, 51, 67))
                                            + '<rect x="49" y="66" width="14" height="26" rx="7" fill="#4a2f1c"/>'))
    PICTURES["MagicMenuIcon"] = ("ui", tile(poly(star_pts(56, 56, 34, 14, 5), "#ffe14d", 5)))
    PICTURES["ApprenticeMenuIcon"] = ("ui", tile('<circle cx="56" cy="44" r="16" fill="#f2c9a0" %s/>' % ol(5)
                                                 + '<path d="M26 92 Q26 64 56 64 Q86 64 86 92 Z" fill="#56b4e9" %s/>' % ol(5)))
    PICTURES["RuneMenuIcon"] = ("ui", tile(poly([(56, 20), (88, 38), (88, 74), (56, 92), (24, 74), (24, 38)], "#e0303a", 5)
                                           + '<path d="M46 40 L66 56 L46 72" fill="none" stroke="%s" stroke-width="6"/>' % INK))
    PICTURES["DungeonMenuIcon"] = ("ui", tile('<path d="M26 92 V50 A30 30 0 0 1 86 50 V92 Z" fill="#8a8496" %s/>' % ol(5)
                                              + '<path d="M40 92 V54 A16 16 0 0 1 72 54 V92 Z" fill="%s"/>' % INK))
    PICTURES["ShopMenuIcon"] = ("ui", tile(gem(64, "#1fb86a").replace('points="', 'transform="translate(24 24)" points="')))
    PICTURES["AchievementMenuIcon"] = ("ui", tile('<path d="M34 24 H78 V48 Q78 70 56 70 Q34 70 34 48 Z" fill="#f5c518" %s/>' % ol(5)
                                                  + '<rect x="50" y="68" width="12" height="12" fill="#f5c518" %s/>' % ol(4)
                                                  + '<rect x="36" y="80" width="40" height="12" rx="3" fill="#d4a300" %s/>' % ol(4)))
    gear = poly(star_pts(56, 56, 36, 26, 8, -90 + 22.5), "#c9ced6", 5) + '<circle cx="56" cy="56" r="12" fill="#3b2a5a" %s/>' % ol(4)
    PICTURES["SettingMenuIcon"] = ("ui", tile(gear))
    for n in ("Tower", "Magic", "Apprentice", "Rune", "Dungeon", "Shop", "Achievement", "Setting"):
        body = PICTURES[n + "MenuIcon"][1]
        inner = body.split('<rect x="12" y="60" width="88" height="40" rx="16" fill="', 1)[1].split('/>', 1)[1].rsplit('</svg>', 1)[0]
        PICTURES[n + "MenuIconOn"] = ("ui", tile_on(inner))
    # The lower screen under the map when no window is open: a dark wall with a ledge at the top.
    s = '<rect width="128" height="128" fill="#2a1f40"/>'
    s += '<rect width="128" height="22" fill="#4a3a6a"/><rect y="22" width="128" height="6" fill="%s"/>' % INK
    PICTURES["HudBackdrop"] = ("ui", svg(128, 128, s))
    # Nine-slice parts: corners stay, the middles stretch (borders in sprites.json).
    PICTURES["PopupBackground"] = ("ui", svg(128, 128, '<rect x="4" y="4" width="120" height="120" rx="28" fill="#f7efdc" %s/>' % ol(8)
                                                 + '<rect x="14" y="14" width="100" height="100" rx="20" fill="none" stroke="#e0cfa8" stroke-width="4"/>'))
    PICTURES["PanelBackground"] = ("ui", svg(128, 128, '<rect x="4" y="4" width="120" height="120" rx="24" fill="#3b2a5a" %s/>' % ol(8)
                                                 + '<rect x="12" y="12" width="104" height="104" rx="18" fill="none" stroke="#5a4480" stroke-width="4"/>'))
    PICTURES["RowBackground"] = ("ui", svg(96, 96, '<rect x="3" y="3" width="90" height="90" rx="18" fill="#fffaf0" %s/>' % ol(5)
                                               + '<rect x="3" y="60" width="90" height="10" fill="#efe3c8"/>'))
    PICTURES["ButtonOn"] = ("ui", svg(96, 96, '<rect x="3" y="3" width="90" height="90" rx="24" fill="#1fb86a" %s/>' % ol(6)
                                          + '<rect x="8" y="56" width="80" height="30" rx="14" fill="#16905a"/>'))
    PICTURES["ButtonOff"] = ("ui", svg(96, 96, '<rect x="3" y="3" width="90" height="90" rx="24" fill="#9a9aa6" %s/>' % ol(6)
                                           + '<rect x="8" y="56" width="80" height="30" rx="14" fill="#7a7a86"/>'))
    PICTURES["ButtonBlue"] = ("ui", svg(96, 96, '<rect x="3" y="3" width="90" height="90" rx="24" fill="#3b7be0" %s/>' % ol(6)
                                            + '<rect x="8" y="56" width="80" height="30" rx="14" fill="#2a5cae"/>'))
    PICTURES["CheckOff"] = ("ui", svg(72, 72, '<rect x="4" y="4" width="64" height="64" rx="14" fill="#fffaf0" %s/>' % ol(6)))
    PICTURES["CheckOn"] = ("ui", svg(72, 72, '<rect x="4" y="4" width="64" height="64" rx="14" fill="#1fb86a" %s/>' % ol(6)
                                         + '<path d="M18 36 L31 50 L55 22" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'))
    PICTURES["CloseIcon"] = ("ui", svg(80, 80, '<circle cx="40" cy="40" r="35" fill="#e0303a" %s/>' % ol(6)
                                           + '<path d="M26 26 L54 54 M54 26 L26 54" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'))
    PICTURES["BackIcon"] = ("ui", svg(80, 80, '<circle cx="40" cy="40" r="35" fill="#3b7be0" %s/>' % ol(6)
                                          + '<path d="M46 22 L28 40 L46 58" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'))
    # Gauges: a dark trough and the fills (nine-slice, stretched along the bar).
    PICTURES["bar_back"] = ("ui", svg(48, 24, '<rect x="2" y="2" width="44" height="20" rx="10" fill="#2a2030" %s/>' % ol(4)))
    for n, col in (("health", "#e0303a"), ("mana", "#3b7be0"), ("boss", "#8a4ad0"), ("count", "#f5c518"), ("ally", "#1fb86a")):
        PICTURES["bar_%s" % n] = ("ui", svg(48, 24, '<rect x="2" y="2" width="44" height="20" rx="10" fill="%s"/>' % col
                                              + '<rect x="6" y="5" width="36" height="5" rx="2.5" fill="%s"/>' % shade(col, 1.5)))
    PICTURES["bar_boss_frame"] = ("ui", svg(96, 48, '<rect x="3" y="3" width="90" height="42" rx="12" fill="#2a2030" %s/>' % ol(6)
                                                + '<rect x="9" y="9" width="78" height="30" rx="8" fill="#140c18"/>'))
    PICTURES["SpeechBubble"] = ("ui", svg(96, 96, '<rect x="3" y="3" width="90" height="74" rx="20" fill="#ffffff" %s/>' % ol(5)
                                              + poly([(24, 76), (40, 76), (22, 93)], "#ffffff", 5)))
    PICTURES["Slot"] = ("ui", svg(96, 96, '<rect x="4" y="4" width="88" height="88" rx="16" fill="#2a2030" %s/>' % ol(5)
                                      + '<rect x="12" y="12" width="72" height="72" rx="10" fill="none" stroke="#5a4480" stroke-width="3" stroke-dasharray="8 6"/>'))
    PICTURES["Lock"] = ("ui", svg(64, 64, '<path d="M18 30 V20 A14 14 0 0 1 46 20 V30" fill="none" %s/>' % ol(7)
                                      + '<rect x="10" y="28" width="44" height="32" rx="6" fill="#f5c518" %s/>' % ol(5)))
    # Active skills' buttons.
    actives = {"active_meteor": ("Fire", poly(star_pts(64, 60, 30, 14, 6), "#e8601c", 5)),
               "active_mend": ("Nature", '<path d="M50 22 H78 V50 H106 V78 H78 V106 H50 V78 H22 V50 H50 Z" fill="#7ee07e" %s/>' % ol(6)),
               "active_goldrain": ("Physics", coin(60).replace('cx="30" cy="30"', 'cx="64" cy="64"')),
               "active_conjure": ("Nature", golem(96, 96, "#9a8a6a", "#0f9e73")),
               "active_warcry": ("Fire", '<path d="M30 50 H52 L86 24 V104 L52 78 H30 Z" fill="#f5c518" %s/>' % ol(6)),
               "active_echo": ("Ice", ''.join('<path d="M%d 30 Q%d 64 %d 98" fill="none" %s/>' % (40 + k * 18, 60 + k * 18, 40 + k * 18, ol(8)) for k in range(3)))}
    for n, (e, inner) in actives.items():
        c, d = ELEM[e]
        s = '<rect x="4" y="4" width="120" height="120" rx="26" fill="%s" %s/>' % (shade(c, 0.5), ol(6))
        if n == "active_conjure":
            inner = '<g transform="translate(16 16)">%s</g>' % inner
        elif n == "active_goldrain":
            inner = '<g transform="translate(34 34)">%s</g>' % coin(60)
        PICTURES[n] = ("icons", svg(128, 128, s + inner))


def draw_app_icon():
    s = '<rect width="512" height="512" rx="96" fill="#2b3270"/>'
    s += '<path d="M0 380 Q256 300 512 380 V416 Q512 512 416 512 H96 Q0 512 0 416 Z" fill="#2f5a3a"/>'
    s += '<g transform="translate(136 36) scale(0.75)">%s</g>' % tower_body(7).split(">", 1)[1].rsplit("</svg>", 1)[0]
    s += '<g transform="translate(370 140)">%s</g>' % crest(0, 0, 70)
    PICTURES["AppIcon"] = ("app", svg(512, 512, s))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art"))
    args = ap.parse_args()
    for f in (draw_monsters, draw_bosses, draw_units, draw_tower, draw_backgrounds, draw_skills, draw_effects, draw_items,
              draw_ui, draw_app_icon):
        f()
    for name, (group, text) in sorted(PICTURES.items()):
        d = os.path.join(args.out, group)
        os.makedirs(d, exist_ok=True)
        path = os.path.join(d, name + ".svg")
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    # Drawings no longer made here go (only SVG files: sprites.json and the rest stay).
    for group in sorted(os.listdir(args.out)):
        gdir = os.path.join(args.out, group)
        if os.path.isdir(gdir):
            for fn in sorted(os.listdir(gdir)):
                if fn.endswith(".svg") and PICTURES.get(fn[:-4], (None,))[0] != group:
                    os.remove(os.path.join(gdir, fn))
    # The browser page's icons, from the app icon.
    rsvg = shutil.which("rsvg-convert")
    icons = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
    if rsvg:
        os.makedirs(icons, exist_ok=True)
        for px in (192, 512):
            subprocess.run([rsvg, "-w", str(px), "-h", str(px), "-o", os.path.join(icons, "icon-%d.png" % px),
                            os.path.join(args.out, "app", "AppIcon.svg")], check=True)
    else:
        print("draw-art: rsvg-convert not found, web/icons not rendered")
    print("draw-art: %d pictures" % len(PICTURES))


if __name__ == "__main__":
    main()
