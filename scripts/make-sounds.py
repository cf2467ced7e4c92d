#!/usr/bin/env python3
"""Makes the game's sounds: assets/audio/<name>.ogg for every sound name the game plays.

A small synthesiser of our own (plain Python, no libraries) renders each sound into a 16-bit mono
WAV, and sox encodes it as Ogg Vorbis. Every sound is built from a recipe chosen by its name; the
noise and the small variations come from a random source seeded with the name, and sox runs with
its fixed random numbers (-R), so running the script again gives the same files byte for byte.

The names are the ones scripts/check-sounds.py finds in the code and the templates (plus the
names it lists as planned); a name without a recipe stops the script, so a new sound in the game
is never silently skipped.

Usage: make-sounds.py [--out DIR] [--only NAME ...] [--list]
Needs: python3, sox with its Ogg Vorbis format (Debian: sox libsox-fmt-base).
"""
import argparse
import array
import importlib.util
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib

SR = 22050
# Vorbis quality per kind: the music carries the most detail, the effects are short.
MUSIC_QUALITY = "1"
EFFECT_QUALITY = "0"
# Peak level the mix is scaled to before encoding. The encoder adds ringing on top (up to 3 dB on
# noisy sounds), so each file is decoded again and made quieter until it peaks below MAX_PEAK_DB.
PEAK_DB = -4.0
MAX_PEAK_DB = -1.5
# Sounds heard at every tap or every coin stay well under the others.
SOFT_PEAK_DB = -9.0
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def count(seconds):
    return max(1, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * count(seconds)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def osc(f0, f1, seconds, shape="sine", sweep="exp"):
    """An oscillator gliding from f0 to f1 Hz."""
    n = count(seconds)
    out = [0.0] * n
    phase = 0.0
    ratio = f1 / f0 if f0 > 0 else 1.0
    for i in range(n):
        t = i / n
        f = f0 * ratio ** t if sweep == "exp" else f0 + (f1 - f0) * t
        phase += f / SR
        p = phase - math.floor(phase)
        if shape == "sine":
            out[i] = math.sin(TWO_PI * p)
        elif shape == "tri":
            out[i] = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "saw":
            out[i] = 2.0 * p - 1.0
        else:  # square, a little softened
            out[i] = 0.8 if p < 0.5 else -0.8
    return out


def partials(freq, seconds, ratios, decays):
    """A struck sound: sine partials at freq * ratio, each dying away at its own rate."""
    n = count(seconds)
    out = [0.0] * n
    for r, tau in zip(ratios, decays):
        f = freq * r
        if f >= SR / 2:
            continue
        w = TWO_PI * f / SR
        k = math.exp(-1.0 / (tau * SR))
        a = 1.0 / len(ratios)
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= k
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count(seconds))]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-TWO_PI * cutoff / SR)
    y, out = 0.0, [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, low, high):
    return lowpass(highpass(x, low), high)


def sweep_lowpass(x, c0, c1):
    """A low-pass whose cut-off glides from c0 to c1 (a whoosh's colour)."""
    n = len(x)
    y, out = 0.0, [0.0] * n
    for i, v in enumerate(x):
        c = c0 * (c1 / c0) ** (i / n)
        y += (1.0 - math.exp(-TWO_PI * c / SR)) * (v - y)
        out[i] = y
    return out


def env(x, attack=0.002, tau=0.1, hold=0.0, release=0.01):
    """Linear attack, optional hold, exponential decay, and a short fade to zero at the end."""
    n = len(x)
    a = max(1, count(attack))
    h = count(hold) if hold > 0 else 0
    r = max(1, count(release))
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        if i < a:
            e = i / a
        elif i < a + h:
            e = 1.0
        else:
            g *= k
            e = g
        if i >= n - r:
            e *= (n - i) / r
        out[i] = x[i] * e
    return out


def swell(x, peak_at=0.5, release=0.01):
    """Rises to full at peak_at (fraction of the length) and falls back: a whoosh's shape."""
    n = len(x)
    p = max(1, int(n * peak_at))
    r = max(1, count(release))
    out = [0.0] * n
    for i in range(n):
        e = (i / p) if i < p else max(0.0, 1.0 - (i - p) / max(1, n - p)) ** 1.5
        if i >= n - r:
            e *= (n - i) / r
        out[i] = x[i] * math.sin(e * math.pi / 2) ** 2
    return out


def tremolo(x, rate, depth):
    return [v * (1.0 - depth * 0.5 * (1.0 + math.sin(TWO_PI * rate * i / SR))) for i, v in enumerate(x)]


def gain(x, g):
    return [v * g for v in x]


def mix(length, *parts):
    """Parts are (samples, start seconds, gain)."""
    out = [0.0] * count(length)
    for samples, start, g in parts:
        s = int(round(start * SR))
        for i, v in enumerate(samples):
            j = s + i
            if j >= len(out):
                break
            out[j] += v * g
    return out


def drive(x, amount):
    """Soft saturation for grit (growls, crashes)."""
    t = math.tanh(amount)
    return [math.tanh(v * amount) / t for v in x]


def normalise(x, peak_db=PEAK_DB):
    peak = max((abs(v) for v in x), default=0.0)
    if peak == 0:
        return x
    return gain(x, 10.0 ** (peak_db / 20.0) / peak)


# ---------------------------------------------------------------- effect recipes

def click(rng, pitch=1500.0):
    body = env(osc(pitch, pitch * 0.7, 0.06), 0.001, 0.012)
    tick = env(highpass(noise(0.01, rng), 3000), 0.0005, 0.002)
    return mix(0.07, (body, 0, 1.0), (tick, 0, 0.4))


def coin(rng, f=1760.0, second=2349.0):
    ring = [1.0, 2.76, 5.4]
    ping1 = partials(f, 0.35, ring, [0.12, 0.05, 0.02])
    ping2 = partials(second, 0.3, ring, [0.1, 0.04, 0.02])
    return mix(0.45, (ping1, 0, 1.0), (ping2, 0.07, 0.8))


def coin_shower(rng, length=1.2, pings=12):
    scale = [72, 74, 76, 79, 81, 84, 86, 88, 91]
    parts = []
    for k in range(pings):
        f = midi_hz(rng.choice(scale) + 12)
        parts.append((partials(f, 0.25, [1.0, 2.76], [0.07, 0.03]), k * (length - 0.3) / pings + rng.uniform(0, 0.04), rng.uniform(0.5, 1.0)))
    return mix(length, *parts)


def crash(rng, length=1.4, low=90.0):
    rumble = env(lowpass(noise(length, rng), 700), 0.004, length * 0.35)
    boom = env(osc(low, low * 0.4, length * 0.6), 0.002, 0.25)
    parts = [(drive(rumble, 2.0), 0, 1.0), (boom, 0, 0.9)]
    for _ in range(6):
        chunk = env(bandpass(noise(0.12, rng), 500, 3000), 0.001, 0.03)
        parts.append((chunk, rng.uniform(0.05, length * 0.6), rng.uniform(0.2, 0.5)))
    return mix(length, *parts)


def chime_run(rng, notes, step=0.1, tail=0.5, ratios=(1.0, 2.0, 3.01), decays=(0.3, 0.12, 0.06)):
    parts = [(partials(midi_hz(n), tail, list(ratios), list(decays)), i * step, 1.0) for i, n in enumerate(notes)]
    return mix(step * len(notes) + tail, *parts)


def swish(rng, length=0.2, c0=500.0, c1=3500.0, peak=0.4):
    return swell(sweep_lowpass(highpass(noise(length, rng), 250), c0, c1), peak)


def thud(rng, f0=120.0, f1=45.0, length=0.3, grit=600.0):
    body = env(osc(f0, f1, length), 0.001, length * 0.3)
    dirt = env(lowpass(noise(length, rng), grit), 0.001, length * 0.15)
    return mix(length, (body, 0, 1.0), (dirt, 0, 0.6))


def growl(rng, f=90.0, length=0.5, rate=28.0, bright=900.0):
    voice = osc(f * 1.15, f * 0.85, length, "saw")
    voice = tremolo(lowpass(voice, bright), rate, 0.6)
    breath = lowpass(noise(length, rng), bright * 1.5)
    return swell(drive(mix(length, (voice, 0, 1.0), (breath, 0, 0.35)), 2.0), 0.25)


def screech(rng, f=2200.0, length=0.22):
    n = count(length)
    base = osc(f, f * 0.6, length)
    vib = [v * (0.7 + 0.3 * math.sin(TWO_PI * 40 * i / SR)) for i, v in enumerate(base)]
    return swell(mix(length, (vib, 0, 1.0), (bandpass(noise(length, rng), 2000, 6000), 0, 0.2)), 0.2) if n else []


def squelch(rng, length=0.22):
    wob = osc(320, 110, length, "tri")
    wob = [v * (0.6 + 0.4 * math.sin(TWO_PI * 18 * i / SR)) for i, v in enumerate(wob)]
    return env(lowpass(wob, 1200), 0.005, 0.08)


def twang(rng, f=196.0, length=0.35):
    string = env(lowpass(osc(f, f * 0.98, length, "saw"), 2200), 0.001, 0.09)
    snap = env(highpass(noise(0.015, rng), 2000), 0.0005, 0.004)
    air = swish(rng, 0.18, 1500, 5000, 0.3)
    return mix(length, (string, 0, 0.9), (snap, 0, 0.6), (air, 0.03, 0.35))


def zap(rng, f0=900.0, f1=200.0, length=0.25, shape="square", bright=3000.0):
    body = env(lowpass(osc(f0, f1, length, shape), bright), 0.002, length * 0.35)
    fizz = env(bandpass(noise(length, rng), 1500, 6000), 0.001, length * 0.2)
    return mix(length, (body, 0, 1.0), (fizz, 0, 0.35))


def pop(rng, f0=280.0, f1=950.0, length=0.25):
    bubble = env(osc(f0, f1, 0.08), 0.001, 0.03)
    fizz = env(highpass(noise(length, rng), 3000), 0.01, 0.06)
    glug = env(osc(f1 * 0.6, f1 * 0.9, 0.07, "sine"), 0.001, 0.025)
    return mix(length, (bubble, 0, 1.0), (glug, 0.09, 0.6), (fizz, 0.02, 0.2))


def shatter(rng, length=0.5):
    parts = [(env(highpass(noise(length, rng), 3500), 0.001, 0.08), 0, 0.6)]
    for _ in range(8):
        f = rng.uniform(2500, 6000)
        parts.append((partials(f, 0.2, [1.0, 1.51], [0.05, 0.03]), rng.uniform(0, 0.15), rng.uniform(0.3, 0.7)))
    return mix(length, *parts)


def crackle(rng, length=0.4, density=60.0):
    out = [0.0] * count(length)
    for _ in range(int(density * length)):
        at = rng.randrange(len(out))
        amp = rng.uniform(0.3, 1.0)
        for i in range(count(0.004)):
            if at + i < len(out):
                out[at + i] += amp * rng.uniform(-1, 1) * (1 - i / count(0.004))
    return env(highpass(out, 1200), 0.01, length * 0.4)


def whoosh_fire(rng, length=0.5):
    roar = swell(sweep_lowpass(noise(length, rng), 300, 2500), 0.45)
    return mix(length, (drive(roar, 1.5), 0, 1.0), (crackle(rng, length, 50), 0, 0.5))


def explosion(rng, length=0.7, low=80.0):
    blast = env(lowpass(noise(length, rng), 1200), 0.002, length * 0.25)
    boom = env(osc(low * 1.6, low * 0.5, length * 0.6), 0.001, 0.18)
    return mix(length, (drive(blast, 2.5), 0, 1.0), (boom, 0, 0.8))


def glass(rng, f=1900.0, length=0.6):
    bell = partials(f, length, [1.0, 2.32, 4.25, 6.63], [0.25, 0.15, 0.08, 0.05])
    air = swell(bandpass(noise(length, rng), 4000, 9000), 0.3)
    return mix(length, (bell, 0, 1.0), (air, 0, 0.15))


def rustle(rng, length=0.45):
    leaves = bandpass(noise(length, rng), 1500, 5000)
    leaves = [v * (0.5 + 0.5 * abs(math.sin(TWO_PI * 11 * i / SR))) for i, v in enumerate(leaves)]
    return swell(leaves, 0.3)


def wood_knock(rng, f=240.0, length=0.3):
    return env(partials(f, length, [1.0, 2.9, 4.1], [0.05, 0.03, 0.015]), 0.001, 0.08)


def rumble_roll(rng, length=0.7):
    grind = tremolo(lowpass(noise(length, rng), 350), 9.0, 0.5)
    return swell(drive(grind, 2.0), 0.3)


def whistle(rng, f0=700.0, f1=1400.0, length=0.45):
    n = count(length)
    # Up and down again: the arc of a thrown thing.
    x = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * math.sin(math.pi * t)
        phase += f / SR
        x.append(math.sin(TWO_PI * phase))
    return swell(mix(length, (x, 0, 0.7), (bandpass(noise(length, rng), 1000, 4000), 0, 0.25)), 0.5)


def warcry(rng, length=0.85):
    parts = []
    for f in (110.0, 138.6, 165.0):
        v = tremolo(lowpass(osc(f, f * 1.03, length, "saw"), 1400), 6.0, 0.25)
        parts.append((swell(v, 0.2), 0, 0.6))
    parts.append((drive(growl(rng, 82.0, length, 22.0, 700.0), 1.0), 0, 0.5))
    return mix(length, *parts)


def echo(x, delay, feedback, repeats, length):
    parts = [(x, 0, 1.0)]
    g = 1.0
    for k in range(1, repeats + 1):
        g *= feedback
        parts.append((x, delay * k, g))
    return mix(length, *parts)


def jingle(rng, notes, step=0.09, tail=0.35):
    return chime_run(rng, notes, step, tail, (1.0, 2.0, 4.0), (0.25, 0.1, 0.05))


# ---------------------------------------------------------------- which recipe for which name

UNIT_ATTACKS = {
    # monsters
    "Slime": lambda r: squelch(r),
    "Goblin": lambda r: mix(0.3, (swish(r, 0.16, 600, 3800), 0, 1.0), (thud(r, 180, 90, 0.12, 900), 0.12, 0.5)),
    "Bat": lambda r: screech(r, 2600, 0.18),
    "SkeletonArcher": lambda r: twang(r, 220, 0.32),
    "Orc": lambda r: mix(0.35, (swish(r, 0.18, 400, 2400), 0, 0.7), (thud(r, 140, 55, 0.22, 500), 0.13, 1.0)),
    "Wolf": lambda r: growl(r, 120, 0.3, 34, 1300),
    "DarkMage": lambda r: zap(r, 500, 140, 0.35, "saw", 2200),
    "Golem": lambda r: thud(r, 90, 38, 0.4, 400),
    "Imp": lambda r: mix(0.3, (zap(r, 1400, 600, 0.2, "square", 4000), 0, 0.6), (crackle(r, 0.3, 70), 0, 0.7)),
    "Knight": lambda r: mix(0.35, (swish(r, 0.18, 700, 4500), 0, 0.8),
                            (partials(2100, 0.25, [1.0, 2.7, 5.1], [0.08, 0.04, 0.02]), 0.1, 0.45)),
    # bosses: bigger and lower
    "OgreChief": lambda r: mix(0.6, (swish(r, 0.25, 300, 1800), 0, 0.6), (thud(r, 100, 36, 0.45, 400), 0.18, 1.0)),
    "BoneDragon": lambda r: growl(r, 70, 0.7, 20, 1000),
    "TrollKing": lambda r: mix(0.6, (growl(r, 85, 0.35, 24, 700), 0, 0.6), (thud(r, 95, 34, 0.4, 450), 0.18, 1.0)),
    "Lich": lambda r: echo(zap(r, 380, 95, 0.4, "saw", 1600), 0.11, 0.4, 3, 0.8),
    "Minotaur": lambda r: mix(0.6, (growl(r, 95, 0.3, 30, 900), 0, 0.5), (thud(r, 110, 40, 0.42, 500), 0.15, 1.0)),
    "StoneTitan": lambda r: mix(0.8, (thud(r, 70, 28, 0.6, 300), 0, 1.0), (crash(r, 0.6, 60), 0.05, 0.4)),
    "Wyvern": lambda r: mix(0.6, (screech(r, 1500, 0.3), 0, 0.7), (swish(r, 0.3, 300, 2000, 0.5), 0.05, 0.6)),
    "DemonLord": lambda r: mix(0.8, (whoosh_fire(r, 0.6), 0, 0.8), (growl(r, 65, 0.6, 18, 800), 0, 0.6)),
    "AbyssKing": lambda r: mix(0.9, (growl(r, 55, 0.8, 16, 700), 0, 0.8), (thud(r, 80, 30, 0.6, 350), 0.2, 0.8)),
    "FrostEmpress": lambda r: mix(0.9, (glass(r, 1300, 0.8), 0, 0.8), (shatter(r, 0.6), 0.15, 0.6)),
    "AncientTreant": lambda r: mix(0.8, (wood_knock(r, 130, 0.5), 0, 1.0), (rustle(r, 0.7), 0.05, 0.6)),
    "VoidWarden": lambda r: echo(zap(r, 260, 60, 0.45, "saw", 1200), 0.14, 0.45, 3, 0.9),
    # the tower and the apprentices
    "Tower": lambda r: twang(r, 165, 0.3),
    "Alchemist": lambda r: pop(r),
    "Summoner": lambda r: echo(glass(r, 1100, 0.3), 0.08, 0.35, 2, 0.5),
    "Mage": lambda r: zap(r, 1200, 300, 0.25, "tri", 5000),
}

# The four elements of the magics: a cast and a hit each, varied by the magic's kind.
def magic_cast(rng, elem, kind, idx):
    lift = 1.0 + 0.06 * (idx % 4)
    if kind == "UIParabolaSkill":
        base = whistle(rng, 600 * lift, 1300 * lift, 0.45)
    elif kind == "UIRollingSkill":
        base = rumble_roll(rng, 0.6)
    elif kind in ("UIFieldSkill", "UIAreaSkill"):
        base = swish(rng, 0.6, 300 * lift, 3000 * lift, 0.5)
    else:
        base = swish(rng, 0.3, 800 * lift, 5000, 0.3)
    colour = {
        "Fire": lambda: whoosh_fire(rng, 0.45),
        "Ice": lambda: glass(rng, 1800 * lift, 0.45),
        "Physics": lambda: swish(rng, 0.25, 400, 2500, 0.4),
        "Nature": lambda: rustle(rng, 0.4),
    }[elem]()
    return mix(max(len(base), len(colour)) / SR, (base, 0, 0.8), (colour, 0, 0.6))


def magic_hit(rng, elem, kind, idx):
    big = kind in ("UIFieldSkill", "UIAreaSkill", "UIRollingSkill")
    length = 0.9 if big else 0.55
    lift = 1.0 + 0.07 * (idx % 4)
    if elem == "Fire":
        return explosion(rng, length, 70 * lift if big else 100 * lift)
    if elem == "Ice":
        return mix(length, (shatter(rng, length), 0, 1.0), (glass(rng, 2400 * lift, length), 0, 0.4))
    if elem == "Physics":
        return mix(length, (thud(rng, 130 * lift, 45, length * 0.6, 600), 0, 1.0),
                   (crash(rng, length, 70) if big else swish(rng, 0.1, 2000, 5000, 0.2), 0, 0.4))
    return mix(length, (wood_knock(rng, 200 * lift, length * 0.6), 0, 1.0), (rustle(rng, length), 0, 0.6))


def wizard_attack(rng, skin, variant):
    # Played at every cast of the wizard: short and soft. Each skin has its own voice.
    base = 520.0 * 2.0 ** (skin * 2 / 12.0)
    shape = ("tri", "sine", "square", "tri", "saw", "sine", "tri")[skin % 7]
    f0 = base * (1.5 if variant == "b" else 1.0)
    sparkle = partials(f0 * 2, 0.18, [1.0, 2.0], [0.05, 0.025])
    return mix(0.22, (zap(rng, f0, f0 * 0.45, 0.18, shape, 3500), 0, 0.8), (sparkle, 0.01, 0.35))


def wizard_hit(rng, idx):
    f = (1200.0, 1500.0, 1000.0, 1800.0)[idx % 4]
    burst = env(bandpass(noise(0.2, rng), 900, 5000), 0.001, 0.04)
    ping = partials(f, 0.25, [1.0, 2.4], [0.06, 0.03])
    return mix(0.28, (burst, 0, 0.8), (ping, 0.005, 0.7))


FIXED = {
    "ButtonSound": lambda r: click(r),
    "coin_drop": lambda r: coin(r),
    "gold_rain": lambda r: coin_shower(r),
    "tower_destroy": lambda r: crash(r, 1.45, 85),
    "heal": lambda r: chime_run(r, [72, 76, 79, 84], 0.1, 0.5),
    "bolt_hit": lambda r: mix(0.35, (crackle(r, 0.3, 120), 0, 1.0), (zap(r, 2400, 800, 0.12, "square", 6000), 0, 0.4)),
    "bomb_hit": lambda r: explosion(r, 0.65, 90),
    "slash_hit": lambda r: mix(0.3, (swish(r, 0.14, 900, 5000, 0.3), 0, 0.8),
                               (partials(2600, 0.2, [1.0, 2.7], [0.05, 0.02]), 0.06, 0.5)),
    "boulder_hit": lambda r: mix(0.7, (thud(r, 100, 35, 0.5, 400), 0, 1.0), (crash(r, 0.6, 60), 0.02, 0.35)),
    "wave_cast": lambda r: swish(r, 0.8, 200, 2500, 0.55),
    "wave_hit": lambda r: mix(0.5, (swish(r, 0.45, 2500, 600, 0.15), 0, 1.0), (thud(r, 120, 60, 0.2, 800), 0, 0.4)),
    "warcry_cast": lambda r: warcry(r),
    "echo_cast": lambda r: echo(chime_run(r, [79, 84], 0.08, 0.3), 0.16, 0.5, 4, 1.2),
    "larva_reward": lambda r: jingle(r, [72, 76, 79, 84, 88]),
    # A lid thrown open, then what is inside glitters.
    # A bright rising run: something grew stronger.
    "level_up": lambda r: chime_run(r, [72, 79, 84, 91], 0.07, 0.45),
    # A cork, a swallow, a sparkle.
    "potion_drink": lambda r: mix(0.8, (pop(r, 300, 900, 0.2), 0, 0.8), (squelch(r, 0.2), 0.18, 0.5),
                                  (chime_run(r, [88, 91], 0.07, 0.3), 0.4, 0.5)),
    # A low growl over rolling thunder as the boss steps out.
    "boss_appear": lambda r: mix(1.4, (rumble_roll(r, 1.2), 0, 0.9), (growl(r, 70, 0.9, 24, 700), 0.15, 1.0)),
    # A short fanfare for a day held.
    "stage_clear": lambda r: jingle(r, [67, 72, 76, 79, 84], 0.08, 0.4),
    "chest_open": lambda r: mix(0.9, (wood_knock(r, 180, 0.25), 0, 1.0), (swish(r, 0.15, 300, 1500, 0.6), 0.02, 0.4),
                                (chime_run(r, [84, 88, 91, 96], 0.06, 0.4), 0.12, 0.7)),
}


def effect_recipe(name, magics):
    if name in FIXED:
        return FIXED[name]
    if name.endswith("Attack") and name[: -len("Attack")] in UNIT_ATTACKS:
        return UNIT_ATTACKS[name[: -len("Attack")]]
    if name.startswith("magic_hit_"):
        idx = int(name.rsplit("_", 1)[1])
        return lambda r: wizard_hit(r, idx)
    if name.startswith("magic") and (name.endswith("_cast") or name.endswith("_hit")):
        stem, what = name.rsplit("_", 1)
        magic = magics.get("Magic" + stem[len("magic"):])
        if magic:
            elem, kind = magic
            idx = int(stem[len("magic"):])
            return (lambda r: magic_cast(r, elem, kind, idx)) if what == "cast" else (lambda r: magic_hit(r, elem, kind, idx))
    if name.startswith("wizard") and "_attack_" in name:
        skin = int(name[len("wizard"):name.index("_")])
        return lambda r: wizard_attack(r, skin, name[-1])
    return None


# ---------------------------------------------------------------- the music

CHORDS = {  # chord tones as MIDI notes around middle C
    "C": (60, 64, 67), "Am": (57, 60, 64), "F": (53, 57, 60), "G": (55, 59, 62), "Em": (52, 55, 59), "Dm": (50, 53, 57),
}
PROGRESSION = ["C", "Am", "F", "G", "C", "Am", "F", "G", "Am", "Em", "F", "C", "Dm", "F", "G", "G"]
# A tune over bars 5-8 and 13-16: (bar, beat, MIDI note, beats).
MELODY = [
    (4, 0, 76, 1.5), (4, 1.5, 74, 0.5), (4, 2, 72, 2),
    (5, 0, 72, 1), (5, 1, 74, 1), (5, 2, 76, 2),
    (6, 0, 77, 1.5), (6, 1.5, 76, 0.5), (6, 2, 74, 1), (6, 3, 72, 1),
    (7, 0, 74, 3), (7, 3, 71, 1),
    (12, 0, 74, 1.5), (12, 1.5, 72, 0.5), (12, 2, 69, 2),
    (13, 0, 72, 1), (13, 1, 74, 1), (13, 2, 77, 2),
    (14, 0, 79, 1.5), (14, 1.5, 77, 0.5), (14, 2, 76, 1), (14, 3, 74, 1),
    (15, 0, 74, 2), (15, 2, 71, 1), (15, 3, 67, 1),
]


def music(rng, bpm=96.0):
    beat = 60.0 / bpm
    bar = 4 * beat
    length = bar * len(PROGRESSION)
    tail = 2.0
    out = [0.0] * count(length + tail)

    def put(samples, start, g):
        s = int(round(start * SR))
        for i, v in enumerate(samples):
            if s + i < len(out):
                out[s + i] += v * g

    for b, name in enumerate(PROGRESSION):
        chord = CHORDS[name]
        t0 = b * bar
        # Pad: the chord held softly, slow in and out.
        for note in chord:
            tone = osc(midi_hz(note), midi_hz(note), bar + 0.3)
            tone = [v * min(1.0, i / count(0.35), (len(tone) - i) / count(0.4)) for i, v in enumerate(tone)]
            put(tone, t0, 0.05)
        # Bass: root on the beat, the fifth on the off-beat of beat 3.
        root = chord[0] - 24 if chord[0] >= 55 else chord[0] - 12
        for k, (at, note, held) in enumerate([(0, root, 1.4), (1.5, root, 0.4), (2, root + 7, 0.9), (3, root, 0.9)]):
            f = midi_hz(note)
            body = env(lowpass(osc(f, f, held * beat, "tri"), 900), 0.005, 0.35, 0.0, 0.05)
            put(body, t0 + at * beat, 0.34)
        # Arpeggio: the chord tones up and down in eighths, an octave up, plucked.
        order = [0, 1, 2, 1, 0, 1, 2, 1] if b % 2 == 0 else [0, 1, 2, 0, 1, 2, 1, 2]
        for k, idx in enumerate(order):
            f = midi_hz(chord[idx] + 12)
            pluck = env(lowpass(osc(f, f, 0.45, "square"), 2400), 0.002, 0.14)
            put(pluck, t0 + k * beat / 2, 0.09)
        # Drums: kick on 1 and 3, snare on 2 and 4, soft hats on the eighths.
        fill = b % 4 == 3
        for k in range(8):
            at = t0 + k * beat / 2
            if k in (0, 4) or (fill and k == 7):
                put(env(osc(110, 42, 0.25), 0.001, 0.07), at, 0.5)
            if k in (2, 6):
                snare = mix(0.2, (env(bandpass(noise(0.2, rng), 1200, 6000), 0.001, 0.05), 0, 1.0),
                            (env(osc(190, 150, 0.1), 0.001, 0.03), 0, 0.6))
                put(snare, at, 0.22)
            hat = env(highpass(noise(0.05, rng), 6000), 0.0005, 0.012)
            put(hat, at, 0.06 if k % 2 == 0 else 0.04)
    # The tune: a soft lead with a little vibrato.
    for b, at, note, beats in MELODY:
        f = midi_hz(note)
        held = beats * beat
        n = count(held + 0.2)
        phase = 0.0
        lead = []
        for i in range(n):
            phase += f * (1.0 + 0.004 * math.sin(TWO_PI * 5.0 * i / SR)) / SR
            p = phase - math.floor(phase)
            lead.append(0.7 * math.sin(TWO_PI * p) + 0.3 * (4.0 * abs(p - 0.5) - 1.0))
        lead = env(lead, 0.03, held * 0.9, 0.0, 0.15)
        put(lead, b * bar + at * beat, 0.16)
    # A seamless loop: what rings past the end is folded onto the start.
    end = count(length)
    for i in range(end, len(out)):
        out[i - end] += out[i]
    return out[:end]


# ---------------------------------------------------------------- names and files

MUSIC = {"bgm_main": music}


def sound_names(root):
    found = importlib.util.spec_from_file_location("check_sounds", os.path.join(root, "scripts", "check-sounds.py"))
    check = importlib.util.module_from_spec(found)
    found.loader.exec_module(check)
    return check.used_sounds(root)


def magic_elements(root):
    with open(os.path.join(root, "assets", "templates", "magics.json"), encoding="utf-8") as f:
        magics = json.load(f)
    return {name: (t.get("fields", {}).get("elemType", "Physics"), t.get("type", "UIProjectileSkill"))
            for name, t in magics.items()}


def write_wav(path, samples):
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def encode(wav, ogg, quality):
    # -R: sox's fixed random numbers (the Ogg stream's serial number), so the output is the same every run.
    subprocess.run(["sox", "-R", "-D", "-V1", wav, "-C", quality, ogg], check=True)


def decoded_peak_db(path):
    r = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True)
    peak = 0.0
    for line in r.stderr.splitlines():
        if line.startswith(("Maximum amplitude", "Minimum amplitude")):
            peak = max(peak, abs(float(line.split(":")[1])))
    return -120.0 if peak <= 0 else 20.0 * math.log10(peak)


def is_soft(name):
    return name in ("ButtonSound", "coin_drop") or name.startswith("magic_hit_") or (
        name.startswith("wizard") and "_attack_" in name)


def render(samples, target_db, quality, tmp, ogg):
    wav = os.path.join(tmp, "sound.wav")
    for _ in range(6):
        write_wav(wav, normalise(samples, target_db))
        encode(wav, ogg, quality)
        peak = decoded_peak_db(ogg)
        if peak <= MAX_PEAK_DB:
            return peak
        target_db -= peak - MAX_PEAK_DB + 0.5
    raise RuntimeError("%s: still peaks at %.1f dBFS after encoding" % (ogg, peak))


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(root, "assets", "audio"), help="folder for the .ogg files")
    ap.add_argument("--only", nargs="*", help="make only these names")
    ap.add_argument("--list", action="store_true", help="print the names and their recipes, make nothing")
    args = ap.parse_args()

    names = sound_names(root)
    magics = magic_elements(root)
    unknown = [n for n in names if n not in MUSIC and effect_recipe(n, magics) is None]
    if unknown:
        for n in unknown:
            print("make-sounds: no recipe for %s (used by %s)" % (n, names[n]), file=sys.stderr)
        return 1
    if args.list:
        for n in sorted(names):
            print("%-24s %s" % (n, "music" if n in MUSIC else "effect"))
        return 0
    if shutil.which("sox") is None:
        print("make-sounds: sox is not installed (scripts/install-deps.sh sounds)", file=sys.stderr)
        return 1
    wanted = sorted(args.only) if args.only else sorted(names)
    for n in wanted:
        if n not in names:
            print("make-sounds: %s is not a sound the game uses" % n, file=sys.stderr)
            return 1
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="make-sounds-") as tmp:
        for n in wanted:
            rng = random.Random(zlib.crc32(n.encode("utf-8")))
            if n in MUSIC:
                samples, quality = MUSIC[n](rng), MUSIC_QUALITY
            else:
                samples, quality = effect_recipe(n, magics)(rng), EFFECT_QUALITY
            target = SOFT_PEAK_DB if is_soft(n) else PEAK_DB
            peak = render(samples, target, quality, tmp, os.path.join(args.out, n + ".ogg"))
            print("make-sounds: %s (%.2f s, peak %.1f dBFS)" % (n, len(samples) / SR, peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
