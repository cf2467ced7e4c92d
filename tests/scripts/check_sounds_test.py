#!/usr/bin/env python3
"""The sound check on small made-up trees: what it fails on, what it only warns about.

Each case builds a repository-shaped folder (a template naming sounds, a source file playing one,
an assets/audio folder) from copies of the game's own sound files and runs scripts/check-sounds.py
on it.

Usage: check_sounds_test.py [repository root]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-sounds.py")
AUDIO = os.path.join(ROOT, "assets", "audio")
SHORT = os.path.join(AUDIO, "ButtonSound.ogg")
LONG = os.path.join(AUDIO, "bgm_main.ogg")
# What the tree's game plays: a skill's two sounds, a unit (its attack sound), and one name in code.
TEMPLATES = {
    "Fireball": {"type": "UIProjectileSkill", "fields": {"playSound": "fire_cast", "effectSound": "fire_hit"}},
    "Slime": {"type": "UIMonster", "fields": {"defaultName": "Slime"}},
}
CODE = 'void Tower::Fall() { PlayUnitSound("tower_destroy"); Sound().Play("coin_drop"); }\n'
# The names the check always expects besides those: the button default, the start-up music, the planned ones.
ALWAYS = ["ButtonSound", "bgm_main", "larva_reward"]
USED = ["fire_cast", "fire_hit", "SlimeAttack", "tower_destroy", "coin_drop"] + ALWAYS


class CheckSounds(unittest.TestCase):
    def tree(self, files):
        """A tree whose assets/audio holds `files`: name -> source file (None: damaged bytes)."""
        root = tempfile.mkdtemp(prefix="check-sounds-")
        self.addCleanup(shutil.rmtree, root)
        os.makedirs(os.path.join(root, "assets", "templates"))
        os.makedirs(os.path.join(root, "assets", "audio"))
        os.makedirs(os.path.join(root, "src", "battle"))
        with open(os.path.join(root, "assets", "templates", "game.json"), "w") as f:
            json.dump(TEMPLATES, f)
        with open(os.path.join(root, "src", "battle", "Tower.cpp"), "w") as f:
            f.write(CODE)
        for name, source in files.items():
            path = os.path.join(root, "assets", "audio", name + ".ogg")
            if source is None:
                with open(path, "wb") as f:
                    f.write(b"not a sound")
            else:
                shutil.copyfile(source, path)
        return root

    def run_check(self, root):
        r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return r.returncode, r.stdout + r.stderr

    def test_cases(self):
        every = {n: (LONG if n == "bgm_main" else SHORT) for n in USED}
        cases = [
            # (what, files, status, texts the output holds)
            ("every name has a file", every, 0, ["%d sound names used" % len(USED), "0 problems"]),
            ("a name in code without a file", {k: v for k, v in every.items() if k != "coin_drop"}, 1,
             ["no sound file for coin_drop (used by src/battle/Tower.cpp:1)"]),
            ("a unit's attack sound without a file", {k: v for k, v in every.items() if k != "SlimeAttack"}, 1,
             ["no sound file for SlimeAttack"]),
            ("a template's sound without a file", {k: v for k, v in every.items() if k != "fire_hit"}, 1,
             ["no sound file for fire_hit (used by assets/templates/game.json Fireball.effectSound)"]),
            ("a file no name uses only warns", dict(every, old_roar=SHORT), 0,
             ["warning: assets/audio/old_roar.ogg is a sound file no code or template plays"]),
            ("a damaged file", dict(every, coin_drop=None), 1, ["coin_drop.ogg: cannot be read: not an Ogg file"]),
            ("an effect as long as music", dict(every, fire_hit=LONG), 1, ["fire_hit.ogg: 40.00 s, longer than an effect"]),
            ("no sound folder at all", {}, 1, ["no sound file for ButtonSound"]),
        ]
        if shutil.which("sox"):
            loud = os.path.join(tempfile.mkdtemp(prefix="check-sounds-loud-"), "loud.ogg")
            self.addCleanup(shutil.rmtree, os.path.dirname(loud))
            subprocess.run(["sox", "-R", "-n", "-r", "22050", "-c", "1", loud, "synth", "0.3", "square", "440"], check=True)
            cases.append(("an effect too loud to mix", dict(every, coin_drop=loud), 1, ["coin_drop.ogg: peak", "above -1.0 dBFS"]))
        for what, files, status, texts in cases:
            with self.subTest(what):
                code, out = self.run_check(self.tree(files))
                self.assertEqual(code, status, out)
                for t in texts:
                    self.assertIn(t, out)


if __name__ == "__main__":
    unittest.main()
