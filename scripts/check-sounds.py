#!/usr/bin/env python3
"""Lists the sound names the game plays that have no sound file in assets/audio.

The names come from the code (literal names passed to the play operations), from the templates
(skill, unit and button sound fields) and from the units' attack sounds (a unit's name key followed
by "Attack"). Until the front end brings assets/audio the check only counts the names and passes:
the headless mixer accepts every name.

Usage: check-sounds.py [repository root]
"""
import glob
import json
import os
import re
import sys

# Calls that play a sound by name: the sound manager (held as `sound`) and the units' and skills' own.
PLAY_CALLS = (r"sound->Play", "PlayBGSound", "PlayUnitSound", "PlaySkillSound")
SOUND_FIELDS = ("playSound", "effectSound", "skillSounds", "effectSounds", "currBGSound", "soundName")
# Types whose units never attack or play their attack sound under another name.
NO_ATTACK_SOUND = {"UIPortal", "UIWizard"}
AUDIO_EXTENSIONS = (".ogg", ".wav", ".mp3")
TEST_TEMPLATE = re.compile(r"^Test[A-Z]")
# Names the code sets outside the templates: the default button sound, the start-up music.
CODE_DEFAULTS = {"ButtonSound": "default sound of buttons", "bgm_main": "start-up music (SoundManager)"}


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


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    names = dict(CODE_DEFAULTS)
    names.update(template_sounds(root))
    names.update({k: v for k, v in code_sounds(root).items() if k not in names})
    audio = os.path.join(root, "assets", "audio")
    if not os.path.isdir(audio):
        print("check-sounds: %d sound names used; no assets/audio yet, nothing to compare" % len(names))
        return 0
    files = {os.path.splitext(f)[0] for f in os.listdir(audio) if f.endswith(AUDIO_EXTENSIONS)}
    missing = sorted(set(names) - files)
    for n in missing:
        print("no sound file for %s (used by %s)" % (n, names[n]))
    print("check-sounds: %d sound names used, %d without a file" % (len(names), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
