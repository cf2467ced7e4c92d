#!/usr/bin/env python3
"""Checks the game's sound files in assets/audio against the sound names the game plays.

The names come from the code (literal names passed to the play operations), from the templates
(skill, unit and button sound fields), from the units' attack sounds (a unit's name key followed
by "Attack") and from a short list of names the game's code fixes for parts still to come.

Fails on a name without a file and on a file that cannot be read as Ogg Vorbis or is too long for
an effect; warns on a file no name uses. With sox installed it also reads every file's peak level
and fails on one above -1 dBFS (the front end mixes several at once).

Usage: check-sounds.py [--levels] [repository root]
  --levels   print each file's length and peak (needs sox)
"""
import glob
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys

# Calls that play a sound by name: the sound manager (held as `sound`) and the units' and skills' own.
PLAY_CALLS = (r"sound->Play", r"Sound\(\)\.Play", "PlayBGSound", "PlayUnitSound", "PlaySkillSound")
SOUND_FIELDS = ("playSound", "effectSound", "skillSounds", "effectSounds", "currBGSound", "soundName")
# Types whose units never attack or play their attack sound under another name.
NO_ATTACK_SOUND = {"UIPortal", "UIWizard"}
AUDIO_EXTENSIONS = (".ogg", ".wav", ".mp3")
TEST_TEMPLATE = re.compile(r"^Test[A-Z]")
# Names the code sets outside the templates: the default button sound, the start-up music.
CODE_DEFAULTS = {"ButtonSound": "default sound of buttons", "bgm_main": "start-up music (SoundManager)"}
# Names fixed for parts of the game still to come; their files are made now so they play once used.
PLANNED = {"larva_reward": "the worm's reward (planned)"}
# Music loops; everything else is an effect and must stay short.
MUSIC = {"bgm_main"}
MAX_EFFECT_SECONDS = 1.5
MAX_PEAK_DB = -1.0


def template_sounds(root):
    names = {}
    tops = {}
    for path in sorted(glob.glob(os.path.join(root, "assets", "templates", "**", "*.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            for name, t in json.load(f).items():
                tops[name] = (t, os.path.relpath(path, root))

    def type_of(t):
        for _ in range(50):
            if t is None or "type" in t:
                break
            t = tops.get(t.get("base"), (None, ""))[0]
        return t.get("type") if t else None

    def visit(node, name, origin, ntype):
        if TEST_TEMPLATE.match(name or ""):
            return
        fields = node.get("fields", {})
        for f in SOUND_FIELDS:
            v = fields.get(f)
            for s in (v if isinstance(v, list) else [v]):
                if isinstance(s, str) and s:
                    names.setdefault(s, "%s %s.%s" % (origin, name, f))
        dn = fields.get("defaultName")
        if isinstance(dn, str) and dn and ntype not in NO_ATTACK_SOUND:
            names.setdefault(dn + "Attack", "%s %s (attack sound)" % (origin, name))
        for child in node.get("children", []):
            visit(child, child.get("name", ""), origin, child.get("type"))

    for name, (t, origin) in tops.items():
        visit(t, name, origin, type_of(t))
    return names


def code_sounds(root):
    names = {}
    call = re.compile(r"(?<![\w.])(?:%s)\((?:[^()\"]*,\s*)?\"([A-Za-z0-9_]+)\"" % "|".join(PLAY_CALLS))
    for path in glob.glob(os.path.join(root, "src", "**", "*.cpp"), recursive=True):
        text = open(path, encoding="utf-8").read()
        for m in call.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            names.setdefault(m.group(1), "%s:%d" % (os.path.relpath(path, root), line))
    return names


def used_sounds(root):
    """Every sound name the game plays, with where it comes from."""
    names = dict(CODE_DEFAULTS)
    names.update(template_sounds(root))
    names.update({k: v for k, v in code_sounds(root).items() if k not in names})
    names.update({k: v for k, v in PLANNED.items() if k not in names})
    return names


def ogg_seconds(path):
    """Length of an Ogg Vorbis file from its pages: the last granule position over the sample rate."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"OggS"):
        raise ValueError("not an Ogg file")
    ident = data.find(b"\x01vorbis")
    if ident < 0 or ident + 16 > len(data):
        raise ValueError("no Vorbis stream")
    rate = struct.unpack_from("<I", data, ident + 12)[0]
    last = data.rfind(b"OggS")
    if rate == 0 or last + 14 > len(data):
        raise ValueError("damaged Vorbis header")
    granule = struct.unpack_from("<q", data, last + 6)[0]
    return granule / rate


def peak_db(path):
    """Peak level in dBFS, decoded by sox; None without sox."""
    if shutil.which("sox") is None:
        return None
    r = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    amplitudes = [abs(float(line.split(":")[1])) for line in r.stderr.splitlines()
                  if line.startswith(("Maximum amplitude", "Minimum amplitude"))]
    if r.returncode != 0 or not amplitudes:
        raise ValueError("sox cannot decode it: " + (r.stderr.strip().splitlines() or ["no output"])[-1])
    peak = max(amplitudes)
    return -120.0 if peak <= 0 else 20.0 * math.log10(peak)


def main():
    args = [a for a in sys.argv[1:] if a != "--levels"]
    show_levels = len(args) != len(sys.argv) - 1
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    names = used_sounds(root)
    audio = os.path.join(root, "assets", "audio")
    files = {}
    if os.path.isdir(audio):
        for f in sorted(os.listdir(audio)):
            stem, ext = os.path.splitext(f)
            if ext in AUDIO_EXTENSIONS:
                files[stem] = os.path.join(audio, f)
    problems = 0
    for n in sorted(set(names) - set(files)):
        print("no sound file for %s (used by %s)" % (n, names[n]))
        problems += 1
    for n in sorted(set(files) - set(names)):
        print("warning: %s is a sound file no code or template plays" % os.path.relpath(files[n], root))
    levels = shutil.which("sox") is not None
    for n, path in sorted(files.items()):
        rel = os.path.relpath(path, root)
        try:
            seconds = ogg_seconds(path) if path.endswith(".ogg") else None
            peak = peak_db(path) if levels else None
        except (OSError, ValueError, struct.error) as e:
            print("%s: cannot be read: %s" % (rel, e))
            problems += 1
            continue
        if seconds is not None and n not in MUSIC and seconds > MAX_EFFECT_SECONDS:
            print("%s: %.2f s, longer than an effect may be (%.1f s)" % (rel, seconds, MAX_EFFECT_SECONDS))
            problems += 1
        if peak is not None and peak > MAX_PEAK_DB:
            print("%s: peak %.1f dBFS, above %.1f dBFS" % (rel, peak, MAX_PEAK_DB))
            problems += 1
        if show_levels:
            print("%-28s %7s s  peak %s dBFS" % (n, "%.2f" % seconds if seconds is not None else "?",
                                                 "%.1f" % peak if peak is not None else "?"))
    print("check-sounds: %d sound names used, %d files, %d problems%s" % (
        len(names), len(files), problems, "" if levels else " (sox not installed: peaks not read)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
