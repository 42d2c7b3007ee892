#!/usr/bin/env python3
"""check_tested_by.py - every file named where a source file's opening comment
says what tests it ("Tested by", "Covered by", "checked by", ...) exists.

    check_tested_by.py SRC_DIR

Reads the git-tracked C++ files and scripts under src/, tests/, fuzz/ and
bench/ (the files present, when git is not there).  In each, the comment
block at the top is searched for sentences that begin with one of those
phrases; every path in such a sentence (a word with a "/" or a file name
with an extension) must exist.  A path with a "/" counts from SRC_DIR; a
bare file name from the folder of the last path before it in the same
sentence, else from the file's own folder.  "*" in a path is a wildcard.
Prints each missing file and exits 1 when there is any.
"""
import glob
import os
import re
import subprocess
import sys

PHRASE = re.compile(r"\b(?:tested|covered|checked|exercised)\s+(?:by|through|in)\b", re.I)
PATH = re.compile(r"(?:[\w.*-]+/)+[\w.*-]*[\w*]|[\w*-]+\.(?:cpp|h|sh|py|pl|md|tex|lua)\b")
EXTS = (".cpp", ".h", ".sh", ".py", ".pl")


def sources(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "src", "tests", "fuzz", "bench"],
                             check=True, capture_output=True, text=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        out = [os.path.relpath(os.path.join(d, f), root)
               for top in ("src", "tests", "fuzz", "bench")
               for d, _, fs in os.walk(os.path.join(root, top)) for f in fs]
    return sorted(f for f in out if f.endswith(EXTS))


def opener(path):
    """The text of the comment block the file starts with."""
    lines = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for i, line in enumerate(f):
            s = line.strip()
            if i == 0 and s.startswith("#!"):
                continue
            if s.startswith("//") or s.startswith("#") and not s.startswith("#include"):
                lines.append(s.lstrip("/#").strip())
            elif s.startswith('"""') or (lines and lines[0] == '"""'):
                lines.append(s)
                if len(lines) > 1 and s.endswith('"""'):
                    break
            else:
                break
    return " ".join(lines)


def exists(root, p):
    full = os.path.join(root, p)
    return bool(glob.glob(full)) if "*" in p else os.path.exists(full)


def main():
    root = sys.argv[1]
    missing = []
    for src in sources(root):
        text = opener(os.path.join(root, src))
        for m in PHRASE.finditer(text):
            # The sentence from the phrase on: up to a full stop that ends it.
            rest = text[m.end():]
            end = re.search(r"\.(\s|$)", rest)
            sentence = rest[: end.start()] if end else rest
            base = os.path.dirname(src)
            for p in PATH.findall(sentence):
                p = p.rstrip(".")
                if "/" in p:
                    target = p
                    base = os.path.dirname(p) if os.path.splitext(p)[1] else p
                else:
                    target = os.path.join(base, p)
                if not exists(root, target):
                    missing.append(f"{src}: names {target}, which does not exist")
    for line in missing:
        print(line)
    print(f"{len(sources(root))} files read, {len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
