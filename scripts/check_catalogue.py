#!/usr/bin/python3
"""Checks a language module (doc/language-module.md) against the program's
texts: every German text that the core passes through Tr/TrLater and every
window text that src/ui/ passes through TrQt/TrLater/Tr must have an entry.
Exits 1 when one is missing, when an entry still repeats a German text, when a
translation changes the placeholders, or when a window shows a German literal
that bypasses the lookup; 0 otherwise.

    scripts/check_catalogue.py [--skeleton] [CATALOGUE [SOURCE_DIR]]

CATALOGUE defaults to lang/pelmora.ENG. With --skeleton it prints the missing
entries as a catalogue skeleton instead (each translated as itself), to be
appended to the catalogue and translated:

    scripts/check_catalogue.py --skeleton >> lang/pelmora.ENG

The window sources are UTF-8; their texts are compared in Windows-1252, the
encoding of the catalogue and of the core's texts.
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_translations as ct  # noqa: E402

UI_WRAPPER = re.compile(rb"\b(?:TrQt|TrLater|Tr)\s*\(\s*$")
# Object names are the control names of the windows, never shown.
UI_NAME = re.compile(rb"(?:setObjectName|findChild<[^>]*>|findChildren<[^>]*>)\(\s*QStringLiteral\(\s*$")
PLACEHOLDER = re.compile(rb"%[sd]|%\d|%[a-z_]+%")

# Window literals that look German but must stay as they are (none yet).
UI_KEPT = set()


def placeholders(text):
    """%s and %d in their order (they are filled in that order); %1 and
    %name% in any order."""
    found = PLACEHOLDER.findall(text)
    return [p for p in found if p in (b"%s", b"%d")], sorted(p for p in found if p not in (b"%s", b"%d"))


def engine_texts(root):
    """{text: file} of every text the core hands to Tr/TrLater."""
    found = {}
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.relative_to(root / "src").parts[0] in ct.FRONT_ENDS:
            continue
        source = path.read_bytes()
        for run in ct.literal_runs(source):
            if any(kind == "raw" for _, _, _, kind in run):
                continue
            if not ct.WRAPPER.search(source[max(0, run[0][1] - 40):run[0][1]]):
                continue
            text = b"".join(ct.decode(source[s:e]) for _, s, e, _ in run)
            found.setdefault(text, path.relative_to(root).as_posix())
    return found


def to_cp1252(utf8):
    try:
        return utf8.decode("utf-8").encode("cp1252")
    except (UnicodeDecodeError, UnicodeEncodeError):
        return utf8  # escapes of Windows-1252 bytes: already the core's encoding


def window_texts(root):
    """({text: file} of every wrapped window text, [unwrapped German literals])."""
    found, bypassing = {}, []
    for path in sorted((root / "src" / "ui").rglob("*")):
        if path.suffix not in (".h", ".cpp") or "screenshots" in path.parts:
            continue  # the screenshot program's sample site is content, not a window text
        name = path.relative_to(root).as_posix()
        source = path.read_bytes()
        for run in ct.literal_runs(source):
            if any(kind == "raw" for _, _, _, kind in run):
                continue
            text = to_cp1252(b"".join(ct.decode(source[s:e]) for _, s, e, _ in run))
            before = source[max(0, run[0][1] - 40):run[0][1]]
            if UI_WRAPPER.search(before):
                found.setdefault(text, name)
            elif ct.is_german(text) and text not in UI_KEPT and not UI_NAME.search(before):
                bypassing.append(f"{name}:{run[0][0]}: {text.decode('cp1252')}")
    return found, bypassing


def read_catalogue(path):
    """[(line, german, translation)] of the catalogue, escapes decoded."""
    entries, german = [], None
    for number, line in enumerate(path.read_bytes().split(b"\n"), 1):
        line = line.rstrip(b"\r")
        if not line or line.startswith(b"#"):
            continue
        value = re.sub(rb"\\(.)", lambda m: {b"r": b"\r", b"n": b"\n", b"t": b"\t"}.get(m.group(1), m.group(1)),
                       line[3:])
        if line.startswith(b"de "):
            german = (number, value)
        elif line.startswith(b"tr ") and german is not None:
            entries.append((german[0], german[1], value))
            german = None
    return entries


def main():
    args = sys.argv[1:]
    skeleton = "--skeleton" in args
    args = [a for a in args if a != "--skeleton"]
    root = pathlib.Path(args[1] if len(args) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    catalogue = pathlib.Path(args[0]) if args else root / "lang" / "pelmora.ENG"

    texts = engine_texts(root)
    ui, bypassing = window_texts(root)
    for text, name in ui.items():
        texts.setdefault(text, name)
    entries = read_catalogue(catalogue)
    translated = {german for _, german, _ in entries}
    missing = [(text, name) for text, name in texts.items() if text not in translated]

    if skeleton:
        out = sys.stdout.buffer
        for text, name in missing:
            out.write(b"# " + name.encode() + b"\nde " + ct.escape(text) + b"\ntr " + ct.escape(text) + b"\n\n")
        return 0

    problems = [f"{name}: no entry: {text.decode('cp1252')!r}" for text, name in missing]
    for number, german, translation in entries:
        if german not in texts:
            continue  # an entry for a text that is gone does no harm
        if translation == german and ct.is_german(german):
            problems.append(f"{catalogue.name}:{number}: not translated yet: {german.decode('cp1252')!r}")
        if placeholders(german) != placeholders(translation):
            problems.append(f"{catalogue.name}:{number}: placeholders differ: {german.decode('cp1252')!r}")
    problems += [f"{entry} (a window text that bypasses TrQt)" for entry in bypassing]
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s). Missing entries: scripts/check_catalogue.py --skeleton >> {catalogue}, "
              "then translate the new entries.")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
