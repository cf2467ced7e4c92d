#!/usr/bin/env python3
"""Checks the language files in assets/i18n against the keys the game uses.

Fails when a key used by the code or the templates has no text in some language, when a language
file has a key nothing uses, when a translation drops or adds a placeholder ("##", "@@", colour
tags) that the English text has, or when it is the English text itself (outside a short list of
words that are the same in that language). Prints every problem, then a one-line summary.

Usage: check-i18n.py [repository root]
"""
import glob
import json
import os
import re
import sys

NAMESPACE = "Runehold."

# Calls whose string-literal argument is a text key.
KEY_CALLS = ("Text", "GetText", "ShowInstantMessage", "InstantMessage", "ShowMessage", "localize",
             "ExportMessage")

# Keys built from a prefix and an enum's value names: (enum, prefix, suffix, names left out).
ENUM_FAMILIES = [
    ("BuffType", "", "", set()),                      # buff names
    ("BuffTarget", "", "", {"OneTarget"}),            # "Wizard" + " " + buff; one target shows none
    ("ElementType", "", "", {"None"}),                # a magic's element
    ("ElementType", "", "Element", {"None"}),         # element view
    ("ElementType", "", "ElementBuff", {"None"}),     # element view
    ("TargetPriority", "Priority", "", set()),        # magic and apprentice details
    ("ApprenticeType", "ApprType", "", {"None"}),     # apprentice details
    ("MoneyType", "", "", {"Undefined"}),             # money item names
    ("RuneRank", "", "Rune", set()),                  # rune names
]

# Template fields that hold a key, for every template; and fields that do only on some types.
KEY_FIELDS = ("defaultName", "itemName")
TYPED_KEY_FIELDS = {"UIActiveSkill": ("skillName", "description")}
# Types whose node name is the key (a chest's name, a localised text's own name).
NAME_KEY_TYPES = ("UIChest", "UILocalizedText")
# Skill types whose "index" field makes the magic's name key "MagicName" + index.
MAGIC_NAME_PREFIX = "MagicName"
# Templates that only tests build; no player sees them.
TEST_TEMPLATE = re.compile(r"^Test[A-Z]")

# Keys of windows whose code is still being written (the settings, start-up and message windows,
# the main menus' lock messages); each line says who shows it.
PLANNED_KEYS = {
    "OK": "confirmation popup button",
    "Cancel": "confirmation popup button",
    "QuitApplication": "back key on an empty window stack",
    "TowerMenuIsLocked": "lock message of the tower menu button (## = unlock count)",
    "MagicMenuIsLocked": "lock message of the magic menu button",
    "ApprenticeMenuIsLocked": "lock message of the apprentice menu button",
    "RuneMenuIsLocked": "lock message of the rune menu button",
    "DungeonMenuIsLocked": "lock message of the dungeon menu button",
    "ShopMenuIsLocked": "lock message of the shop menu button",
    "AchievementMenuIsLocked": "lock message of the achievement menu button",
    "SettingMenuIsLocked": "lock message of the setting menu button",
    "Opening0": "opening story line", "Opening1": "opening story line",
    "Opening2": "opening story line", "Opening3": "opening story line",
    "TermsTitle": "terms popup title", "TermsOfService": "terms popup, first check box",
    "PrivacyPolicy": "terms popup, second check box", "TermsAgree": "terms popup OK button",
    "TouchToStart": "intro touch button", "Update": "intro state text", "Initialize": "intro state text",
    "ReviewDesc": "review popup text", "GoToReview": "review popup button",
    "Rename": "rename popup title and button", "CurrentName": "rename popup", "InputNewName": "rename popup",
    "Free": "rename and rune popups: no cost",
    "Setting": "setting menu title", "BGM": "setting menu music label", "Effect": "setting menu effect label",
    "EnergySaving": "setting menu energy label", "Language": "setting menu and language window title",
    "Ranking": "setting menu leaderboard button", "ON": "setting menu toggle state",
    "OFF": "setting menu toggle state", "NetworkError": "leaderboard and ad failures",
}

# Texts that are the same word as the English one in that language (checked by a native reader);
# any other text equal to the English one counts as untranslated.
SAME_AS_ENGLISH = {
    "ja": {"OK", "ON", "OFF"},
    "fr": {"OK", "BossMonster", "Golem", "Mage", "MagicName5", "MagicName12", "Nature", "Orc", "Rune"},
    "de": {"OK", "ActiveSkillName_Echo", "ActiveSkillName_Meteor", "Alchemist", "BossMonster", "Element",
           "Goblin", "Gold", "Golem", "Lich", "MagicName12", "Monster", "Portal", "Rune", "Wolf", "Wyvern"},
    "es": {"Goblin", "Portal"},
    "id": {"OK", "ActiveSkillName_Meteor", "Goblin", "Golem", "Imp", "Lich", "MagicName12", "Minotaur",
           "Monster", "Orc", "Portal", "Rune", "Slime", "Wyvern"},
    "vi": {"OK", "Lich", "Minotaur", "Orc", "Rune", "Slime"},
}

PLACEHOLDER = re.compile(r"##|@@|</?color(?:=[^>]*)?>|\\n|\n")


def cpp_enum_names(root, enum):
    for path in glob.glob(os.path.join(root, "src", "**", "*.h"), recursive=True):
        text = open(path, encoding="utf-8").read()
        m = re.search(r"enum class %s\b[^{]*\{(.*?)\};" % enum, text, re.S)
        if m:
            body = re.sub(r"//[^\n]*", "", m.group(1))
            return [n for n in re.findall(r"\b([A-Z]\w*)\s*(?:=|,|$)", body)]
    raise SystemExit("check-i18n: enum %s not found" % enum)


def code_keys(root):
    """Literal keys passed to the text look-ups; literals joined with '+' are prefixes, not keys."""
    keys = {}
    # `Text(` alone is the look-up; `w.Text(` is a byte writer's. The other names are ours alone, so a
    # member call (`Ui().ShowInstantMessage(`) counts as well.
    call = re.compile(r"(?<![.\w])Text\(|(?<!\w)(?:%s)\(" % "|".join(k for k in KEY_CALLS if k != "Text"))
    for path in glob.glob(os.path.join(root, "src", "**", "*.[ch]*"), recursive=True):
        text = open(path, encoding="utf-8").read()
        for m in call.finditer(text):
            depth, i = 1, m.end()
            while i < len(text) and depth:
                depth += {"(": 1, ")": -1}.get(text[i], 0)
                i += 1
            arg = text[m.end():i - 1]
            for lit in re.finditer(r'"((?:[^"\\]|\\.)*)"', arg):
                before, after = arg[:lit.start()].rstrip(), arg[lit.end():].lstrip()
                if before.endswith("+") or after.startswith("+") or after.startswith(")"):
                    if after.startswith(")") and not re.search(r"\w\($", before):
                        pass
                    else:
                        continue
                if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", lit.group(1)):
                    continue
                line = text.count("\n", 0, m.start()) + 1
                keys.setdefault(lit.group(1), "%s:%d" % (os.path.relpath(path, root), line))
    return keys


def template_keys(root):
    keys = {}
    docs = {}
    for path in sorted(glob.glob(os.path.join(root, "assets", "templates", "**", "*.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            docs[os.path.relpath(path, root)] = json.load(f)
    tops = {name: t for doc in docs.values() for name, t in doc.items()}

    def type_of(t):
        seen = 0
        while t is not None and "type" not in t and "base" in t and seen < 50:
            t, seen = tops.get(t["base"]), seen + 1
        return t.get("type") if t else None

    def bases(t):
        """The template and the ones it extends, nearest first."""
        out = []
        while t is not None and len(out) < 50:
            out.append(t)
            t = tops.get(t["base"]) if "base" in t else None
        return out

    def field(t, name):
        for b in bases(t):
            if name in b.get("fields", {}):
                return b["fields"][name]
        return None

    def visit(node, name, origin, top_type_chain):
        if TEST_TEMPLATE.match(name or ""):
            return
        ntype = type_of(node)
        for f in KEY_FIELDS:
            v = node.get("fields", {}).get(f)
            if isinstance(v, str) and v:
                keys.setdefault(v, "%s %s.%s" % (origin, name, f))
        # A window layout's "texts": widget path -> the key of the text it shows.
        texts = node.get("fields", {}).get("texts")
        if isinstance(texts, dict):
            for path, v in texts.items():
                if isinstance(v, str) and v:
                    keys.setdefault(v, "%s %s.texts[%s]" % (origin, name, path))
        if ntype in TYPED_KEY_FIELDS or any(t in TYPED_KEY_FIELDS for t in top_type_chain):
            for t in [ntype] + top_type_chain:
                for f in TYPED_KEY_FIELDS.get(t, ()):
                    v = node.get("fields", {}).get(f)
                    if isinstance(v, str) and v:
                        keys.setdefault(v, "%s %s.%s" % (origin, name, f))
        if ntype in NAME_KEY_TYPES and name:
            keys.setdefault(name, "%s %s (its name)" % (origin, name))
        idx = node.get("fields", {}).get("index")
        if isinstance(idx, int) and ntype and ntype.endswith("Skill") and "magic" in origin:
            keys.setdefault(MAGIC_NAME_PREFIX + str(idx), "%s %s.index" % (origin, name))
        for child in node.get("children", []):
            visit(child, child.get("name", ""), origin, [])

    for origin, doc in docs.items():
        for name, t in doc.items():
            visit(t, name, origin, [type_of(t)] if "type" not in t else [])
    return keys


def used_keys(root):
    keys = {}
    for enum, prefix, suffix, skip in ENUM_FAMILIES:
        for n in cpp_enum_names(root, enum):
            if n not in skip:
                keys.setdefault(prefix + n + suffix, "enum %s" % enum)
    keys.update({k: v for k, v in template_keys(root).items() if k not in keys})
    keys.update({k: v for k, v in code_keys(root).items() if k not in keys})
    # The web page's own texts: elements marked data-text="Key", filled in when the site is built.
    for path in sorted(glob.glob(os.path.join(root, "web", "*.html"))):
        for k in re.findall(r'data-text="([A-Za-z0-9_]+)"', open(path, encoding="utf-8").read()):
            keys.setdefault(k, os.path.relpath(path, root))
    return keys


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    folder = os.path.join(root, "assets", "i18n")
    problems = []
    used = used_keys(root)
    expected = dict(used)
    for k, why in PLANNED_KEYS.items():
        expected.setdefault(k, "planned: " + why)

    try:
        codes = json.load(open(os.path.join(folder, "languages.json"), encoding="utf-8"))["languages"]
    except (OSError, ValueError, KeyError) as e:
        print("assets/i18n/languages.json: %s" % e)
        return 1
    tables = {}
    for code in codes:
        path = os.path.join(folder, code + ".json")
        try:
            repeated = []

            def no_repeats(pairs, repeated=repeated):
                seen = set()
                for k, _ in pairs:
                    if k in seen:
                        repeated.append(k)
                    seen.add(k)
                return dict(pairs)

            with open(path, encoding="utf-8") as f:
                doc = json.load(f, object_pairs_hook=no_repeats)
            # A key given twice: the game keeps the later text, so the earlier one is dead.
            for k in repeated:
                problems.append("%s: %s is given twice" % (os.path.relpath(path, root), k))
        except (OSError, ValueError) as e:
            problems.append("%s: cannot be read: %s" % (os.path.relpath(path, root), e))
            continue
        texts = doc.get("texts", {}).get(NAMESPACE.rstrip("."), {})
        if doc.get("code") != code:
            problems.append("%s: code %r, expected %r" % (os.path.relpath(path, root), doc.get("code"), code))
        bad = [k for k, v in texts.items() if not isinstance(v, str) or not v.strip()]
        for k in bad:
            problems.append("%s: %s is not a text" % (code, k))
        tables[code] = texts
    english = tables.get("en", {})
    for code, texts in tables.items():
        for k in sorted(set(expected) - set(texts)):
            problems.append("%s: no text for %s (used by %s)" % (code, k, expected[k]))
        for k in sorted(set(texts) - set(expected)):
            problems.append("%s: %s is not used by the code or the templates" % (code, k))
        if code == "en":
            continue
        for k in sorted(set(texts) & set(english)):
            if texts[k] == english[k] and k not in SAME_AS_ENGLISH.get(code, set()):
                problems.append("%s: %s is the English text (%r)" % (code, k, english[k]))
            if placeholders(texts[k]) != placeholders(english[k]):
                problems.append("%s: %s has placeholders %s, English has %s"
                                % (code, k, placeholders(texts[k]), placeholders(english[k])))
    for p in problems:
        print(p)
    print("check-i18n: %d languages, %d keys (%d from code and templates, %d planned), %d problems"
          % (len(tables), len(expected), len(used), len(expected) - len(used), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
