#!/usr/bin/env bash
# make_seeds.sh - builds the seed corpora of the three fuzz targets from the
# files the tests already use: the database fixtures (tests/srcfmtdefs/
# fixtures, tests/golden/testdefs and the golden cases' own files/defs,
# share/srcfmtdefs), the pattern values of
# those databases, the examples/ and the golden cases' source files.
#
#   fuzz/make_seeds.sh OUT_DIR
#
# Writes OUT_DIR/defs, OUT_DIR/regexp and OUT_DIR/srcfmt, one file per seed,
# in the input layout each target documents at its top (fuzz_defs.cpp,
# fuzz_regexp.cpp, fuzz_srcfmt.cpp).  Run by fuzz/run.sh.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make_seeds.sh OUT_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/defs" "$out/regexp" "$out/srcfmt"
mkdir -p "$out/defs" "$out/regexp" "$out/srcfmt"

# The golden cases that generate their sources get them generated here.
prepared=$(mktemp -d)
trap 'rm -rf "$prepared"' EXIT
for case_dir in "$src"/tests/golden/cases/*/; do
  name=$(basename "$case_dir")
  mkdir -p "$prepared/$name"
  if [ -d "$case_dir/files" ]; then cp -R "$case_dir/files/." "$prepared/$name/"; fi
  if [ -f "$case_dir/prepare" ]; then
    (cd "$prepared/$name" && SRC="$src" bash "$case_dir/prepare") >/dev/null 2>&1 || true
  fi
done

python3 - "$src" "$out" "$prepared" <<'PY'
import hashlib, os, re, sys

src, out, prepared = sys.argv[1:4]
SEP = b"\xfe\xff"
PATTERN_CAPS = {b"pb", b"cb", b"ce", b"ab", b"ae", b"sb", b"se", b"bb", b"be", b"lb", b"le"}
LINE_MAX = 511

def save(target, data):
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(out, target, name), "wb") as f:
        f.write(data)

def read(path):
    with open(path, "rb") as f:
        return f.read()

def entries(db):
    """The logical entries of a database as (text, raw physical text)."""
    text = db.split(b"\x1a")[0].replace(b"\r", b"")
    result, logical, raw = [], b"", b""
    for line in text.split(b"\n")[:-1]:          # a last line without LF is no entry
        raw += line + b"\n"
        if line.endswith(b"\\"):
            logical += line[:-1]
            continue
        logical += line
        result.append((logical.split(b"\0")[0], raw))
        logical, raw = b"", b""
    return result

def names(entry):
    if entry.startswith(b"#"):
        return []
    return entry.split(b":")[0].split(b"|")

def fields(entry):
    # Split at ":" not directly after a backslash (the value rule).
    return re.split(rb"(?<!\\):", entry)[1:]

databases = sorted(
    [os.path.join(src, "tests/srcfmtdefs/fixtures", f)
     for f in os.listdir(os.path.join(src, "tests/srcfmtdefs/fixtures"))]
    + [os.path.join(src, "tests/golden/testdefs"), os.path.join(src, "share/srcfmtdefs")]
    + [os.path.join(src, "tests/golden/cases", c, "files/defs")
       for c in os.listdir(os.path.join(src, "tests/golden/cases"))
       if os.path.exists(os.path.join(src, "tests/golden/cases", c, "files/defs"))])

# --- fuzz_defs: NAME \n DATABASE ---------------------------------------------
patterns = []  # (pattern, onecase)
for path in databases:
    db = read(path)
    wanted = {b"c", b"", b"nosuchlanguage"}
    for entry, _ in entries(db):
        wanted.update(names(entry))
        onecase = any(f == b"oc" for f in fields(entry))
        for f in fields(entry):
            if f[:2] in PATTERN_CAPS and f[2:3] == b"=" and len(f) > 3:
                patterns.append((f[3:], onecase))
    for n in sorted(wanted):
        save("defs", n + b"\n" + db)

# --- fuzz_regexp: FLAGS START_HI START_LO PATTERN \0 LINE -------------------
lines = []
for d in [os.path.join(src, "examples")] + [os.path.join(prepared, c) for c in sorted(os.listdir(prepared))]:
    for root, _, files in os.walk(d):
        for f in sorted(files):
            for line in read(os.path.join(root, f)).split(b"\n"):
                line = line.split(b"\0")[0][:LINE_MAX - 1]
                if line.strip():
                    lines.append(line + b"\n")
lines = sorted(set(lines))
for i, (pat, onecase) in enumerate(sorted(set(patterns))):
    for k in range(3):
        line = lines[(i * 7 + k * 131) % len(lines)]
        flags = 0x0C | (0x01 if onecase else 0) | (0x02 if k == 2 else 0)
        save("regexp", bytes([flags, 0, 0]) + pat + b"\0" + line)
# Lines a pattern is meant to match, from the pattern's own words.
for pat, onecase in sorted(set(patterns)):
    words = re.findall(rb"[A-Za-z_]+", pat.replace(b"\\a", b" ").replace(b"\\p", b" name "))
    save("regexp", bytes([0x0C | (1 if onecase else 0), 0, 0]) + pat + b"\0  " +
         b" ".join(words) + b" name(x) /* c */ \"s\\\"\" 'c'\n")

# --- fuzz_srcfmt: OPTS TAB LANGSW LANG SEP DATABASE SEP SRC [SEP SRC ...] ---
share = read(os.path.join(src, "share/srcfmtdefs"))
share_entries = entries(share)

def reduced(db_entries, lang):
    """The entry for `lang` and the entries its references reach."""
    need, todo = set(), [lang]
    while todo:
        n = todo.pop()
        for i, (entry, _) in enumerate(db_entries):
            if n in names(entry) and i not in need:
                need.add(i)
                last = fields(entry)[-1] if fields(entry) else b""
                if last.startswith(b"tc"):
                    todo.append(last[3:])
                break
    return b"".join(raw for i, (_, raw) in enumerate(db_entries) if i in need)

for f in sorted(os.listdir(os.path.join(src, "examples"))):
    lang = f.rsplit(".", 1)[-1].encode()
    body = read(os.path.join(src, "examples", f))
    save("srcfmt", bytes([0, 0, 1]) + lang + SEP + reduced(share_entries, lang) + SEP + body)
    if f in ("hello.c", "sort.pas", "wordcount.py"):
        save("srcfmt", bytes([0, 0, 1]) + lang + SEP + share + SEP + body)

testdefs = read(os.path.join(src, "tests/golden/testdefs"))
for case in sorted(os.listdir(prepared)):
    case_dir = os.path.join(src, "tests/golden/cases", case)
    srcs = [read(os.path.join(prepared, case, f)) for f in sorted(os.listdir(os.path.join(prepared, case)))
            if os.path.isfile(os.path.join(prepared, case, f))][:3]
    args = read(os.path.join(case_dir, "args")).split(b"\n") if os.path.exists(os.path.join(case_dir, "args")) else []
    opts, tab, langsw, lang = 0, 0, 0, b""
    for a in args:
        if a == b"-n": opts |= 0x01
        elif a == b"-h": opts |= 0x04
        elif a.startswith(b"-t"):
            m = re.match(rb"\s*([+-]?\d+)", a[2:])
            opts |= 0x02
            tab = (int(m.group(1)) if m else 0) & 0xFF
        elif a.startswith(b"-l") and not langsw: langsw, lang = 1, a[2:]
    own = os.path.join(case_dir, "files", "defs")  # an entry of the case's own
    db = (testdefs if any(b"testdefs" in a for a in args)
          else read(own) if b"defs" in args and os.path.exists(own) else b"")
    save("srcfmt", bytes([opts, tab, langsw]) + lang + SEP + db + b"".join(SEP + s for s in srcs))

for t in ("defs", "regexp", "srcfmt"):
    print("%s: %d seeds" % (t, len(os.listdir(os.path.join(out, t)))))
PY
