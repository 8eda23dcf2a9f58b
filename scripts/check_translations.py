#!/usr/bin/python3
"""Lists the German message texts of the core that bypass the translation
hook Tr (platform/Translation.h). Exits 1 when there is one, or when an entry
of the allow-list no longer matches anything; 0 otherwise.

    scripts/check_translations.py [SOURCE_DIR]
    scripts/check_translations.py --catalogue [SOURCE_DIR]

With --catalogue it prints instead a catalogue skeleton (doc/language-module.md)
with every text that goes through Tr: a "de" line each and a "tr" line that
repeats the German text, to be replaced by the translation.

A German message text is a string literal, or a run of adjacent literals that
C++ joins into one, in a .h or .cpp file below src/ outside ui/, cli/ and
testing/ (the front ends translate their own texts), that after decoding its
escapes
  - contains a German letter (ä ö ü Ä Ö Ü ß, in Windows-1252), or
  - contains one of the German words in GERMAN_WORDS as a whole word.
Literals on preprocessor lines (#include, #define ...) and in comments are not
texts. A text reaches the hook when the literal run is the whole argument of
Tr(...), or of TrLater(...) for texts kept in tables and translated where
they are used.

Texts that must never be translated (file names, markers, INI keys, the
program's own output formats) are listed in scripts/untranslated_texts.txt.
"""

import pathlib
import re
import sys

FRONT_ENDS = {"ui", "cli", "testing"}

# Common German words that do not occur in the English texts of the core.
GERMAN_WORDS = set("""
der die das den dem des und oder nicht wird wurde wurden werden ist sind kann
konnte konnten muss soll darf mit zu zum zur von vom auf aus ein eine einem
einer einen eines kein keine keinen im als nach unter noch neu bis dass diese
dieser dieses alle bitte sie ihre wie beim bei durch fehler datei
dateien warnung hinweis projekt projekts projektes seite seiten schlagwort
verzeichnis liste vorlage suche inhalt programm projektverzeichnis projektname
daten fehlerliste indexdatei wurzelverzeichnis speichere weiterleitung
fehlertyp fehlertext verbindung gefunden erstellt gelesen geschrieben alte
logdatei jetzt abgeschlossen fertig fehlern beendet liegen exportiert
erfolgreich vorschlagen papierkorb gewechselt umbenannt fortfahren abbrechen
abgebrochen sehr begriffe unbekannt zuteilung konvertierung
""".split())

GERMAN_LETTERS = set(b"\xe4\xf6\xfc\xc4\xd6\xdc\xdf")
WORD = re.compile(rb"[A-Za-z\xc0-\xff]+")
WRAPPER = re.compile(rb"\b(?:Tr|TrLater)\s*\(\s*$")


def tokens(source):
    """Yields (line, start, end, kind) for every literal and for the code
    between them; comments and preprocessor lines are left out."""
    i, n, line = 0, len(source), 1
    at_line_start = True
    while i < n:
        c = source[i:i + 1]
        if c == b"\n":
            line += 1
            at_line_start = True
            i += 1
            continue
        if at_line_start and c == b"#":
            end = i
            while True:  # a preprocessor line, with its continuations
                end = source.find(b"\n", end)
                if end < 0:
                    end = n
                    break
                if source[end - 1:end] != b"\\":
                    break
                line += 1
                end += 1
            i = end
            continue
        if not c.isspace():
            at_line_start = False
        if source.startswith(b"//", i):
            end = source.find(b"\n", i)
            i = n if end < 0 else end
            continue
        if source.startswith(b"/*", i):
            end = source.find(b"*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count(b"\n", i, end)
            i = end
            continue
        raw = re.match(rb'(?:u8|[uUL])?R"([^(\s]*)\(', source[i:i + 40])
        if raw and (i == 0 or not re.match(rb"\w", source[i - 1:i])):
            close = b")" + raw.group(1) + b'"'
            end = source.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            yield line, i, end, "raw"
            line += source.count(b"\n", i, end)
            i = end
            continue
        if c in (b'"', b"'"):
            j = i + 1
            while j < n and source[j:j + 1] != c:
                j += 2 if source[j:j + 1] == b"\\" else 1
            if c == b'"':
                yield line, i, j + 1, "string"
            i = j + 1
            continue
        yield line, i, i + 1, "code"
        i += 1


def decode(literal):
    """The bytes a plain literal stands for (escapes decoded as C++ does for
    the ones the core uses)."""
    body = literal[1:-1]
    out = bytearray()
    i = 0
    simple = {b"n": 10, b"r": 13, b"t": 9, b"0": 0, b"\\": 92, b'"': 34, b"'": 39, b"?": 63, b"a": 7}
    while i < len(body):
        if body[i:i + 1] != b"\\":
            out += body[i:i + 1]
            i += 1
            continue
        e = body[i + 1:i + 2]
        if e == b"x":
            m = re.match(rb"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in simple:
            out.append(simple[e])
            i += 2
        else:
            out += body[i:i + 2]
            i += 2
    return bytes(out)


def is_german(text):
    if any(b in GERMAN_LETTERS for b in text):
        return True
    return any(w.decode("latin-1").lower() in GERMAN_WORDS for w in WORD.findall(text))


def literal_runs(source):
    """Yields (line, start, source text of the run, decoded text)."""
    run = []
    for line, start, end, kind in tokens(source):
        if kind == "code":
            if not source[start:end].isspace() and run:
                yield run
                run = []
            continue
        run.append((line, start, end, kind))
    if run:
        yield run


def read_allowed(path):
    """{(file, source text)} and the whole files that are allowed."""
    texts, files = {}, {}
    for number, line in enumerate(path.read_bytes().split(b"\n"), 1):
        line = line.rstrip(b"\r")
        if not line.strip() or line.startswith(b"#"):
            continue
        name, sep, text = line.partition(b" | ")
        if sep:
            texts[(name.decode(), text)] = number
        else:
            files[name.strip().decode()] = number
    return texts, files


def escape(text):
    return text.replace(b"\\", b"\\\\").replace(b"\r", b"\\r").replace(b"\n", b"\\n").replace(b"\t", b"\\t")


def print_catalogue(root):
    seen = set()
    out = sys.stdout.buffer
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.relative_to(root / "src").parts[0] in FRONT_ENDS:
            continue
        source = path.read_bytes()
        for run in literal_runs(source):
            if any(kind == "raw" for _, _, _, kind in run):
                continue
            if not WRAPPER.search(source[max(0, run[0][1] - 40):run[0][1]]):
                continue
            text = b"".join(decode(source[s:e]) for _, s, e, _ in run)
            if text in seen:
                continue
            seen.add(text)
            out.write(b"# " + path.relative_to(root).as_posix().encode() + b"\nde " + escape(text) + b"\ntr " + escape(text) + b"\n\n")
    return 0


def main():
    args = sys.argv[1:]
    catalogue = "--catalogue" in args
    args = [a for a in args if a != "--catalogue"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    if catalogue:
        return print_catalogue(root)
    allowed_texts, allowed_files = read_allowed(root / "scripts" / "untranslated_texts.txt")
    used_texts, used_files = set(), set()
    bypassing = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.relative_to(root / "src").parts[0] in FRONT_ENDS:
            continue
        name = path.relative_to(root).as_posix()
        source = path.read_bytes()
        for run in literal_runs(source):
            if any(kind == "raw" for _, _, _, kind in run):
                continue  # raw literals hold markup and code, never messages
            text = b"".join(decode(source[s:e]) for _, s, e, _ in run)
            if not is_german(text):
                continue
            if WRAPPER.search(source[max(0, run[0][1] - 40):run[0][1]]):
                continue
            written = b" ".join(source[s:e] for _, s, e, _ in run)
            if name in allowed_files:
                used_files.add(name)
                continue
            if (name, written) in allowed_texts:
                used_texts.add((name, written))
                continue
            bypassing.append(f"{name}:{run[0][0]}: {written.decode('latin-1')}")
    stale = [f"untranslated_texts.txt:{n}: no longer matches: {f} | {t.decode('latin-1')}"
             for (f, t), n in allowed_texts.items() if (f, t) not in used_texts]
    stale += [f"untranslated_texts.txt:{n}: no German text bypasses Tr in {f} any more"
              for f, n in allowed_files.items() if f not in used_files]
    for entry in bypassing + stale:
        print(entry)
    if bypassing:
        print(f"{len(bypassing)} German text(s) bypass Tr: wrap them in Tr(...) or, if they must never be "
              "translated, list them in scripts/untranslated_texts.txt")
    return 1 if bypassing or stale else 0


if __name__ == "__main__":
    sys.exit(main())
