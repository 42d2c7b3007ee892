#!/usr/bin/env python3
"""hostile.py - crafted sources through srcfmt and a TeX engine: nothing in a
file may run a TeX command, read or write a file, hide text or stop the run.

    hostile.py SRCFMT SRC_DIR WORK_DIR ENGINE [CASE...]

ENGINE is pdftex or luatex.  Every case of the table below is a crafted
source (with its srcfmt arguments; one case is a document written by hand,
with raw bytes that are not UTF-8, for the luatex filter alone); each runs
in a fresh directory WORK_DIR/ENGINE/CASE: srcfmt writes doc.tex, the
engine typesets it with -recorder, pdftotext reads the PDF back.  A case
fails when
  - srcfmt does not exit with status 0 or writes to standard error,
  - TeX does not exit with status 0, writes no PDF, or its log shows an error
    ("! ...") or a missing character,
  - the recorder (doc.fls) names a file read or written beyond doc.tex,
    doc.log, doc.pdf, the macro files and the TeX installation's own files,
    or the directory holds any other new file afterwards,
  - a character of the source, the title or the file name is missing from
    the PDF text, in order (pdftotext -layout, white space left aside):
    a control character reads as its caret form ("^A"); a byte that is not
    well-formed UTF-8 as its two hex digits (\\Byte) or U+FFFD; an invisible
    or bidirectional control only as U+FFFD; any other character as itself,
    under luatex U+FFFD where DejaVu Sans Mono lacks it, under pdftex (whose
    Computer Modern fonts hold ASCII only) also as its base letter or U+FFFD;
  - under luatex, the log does not name each replaced control exactly once.
What the reading rules drop by design is not looked for: carriage returns,
everything after a Ctrl-Z, the rest of a 511-character piece after a NUL.

Cases that today's texlst.tex does not pass yet are listed in
MACRO_FAULTS by engine, each with the fault: their failures are reported
as "XFAIL" and do not fail the run; when one of them passes it is reported
as "XPASS" and fails the run, so that the entry is dropped once the macro
file is mended.  HOSTILE_STRICT=1 makes every case count.  Registered as tex.hostile and tex.hostile_luatex by
tests/tex/CMakeLists.txt; exit status 77 (skipped) without the engine or
pdftotext.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import unicodedata

LINE_MAX = 511            # bytes of one line piece
TEX_TIMEOUT = 600         # seconds for one TeX run (the 10 MB line: about 100 s under luatex with wrapping)

# Invisible and bidirectional controls: they must read back as U+FFFD.
HIDDEN = [(0x80, 0x9F), (0xAD, 0xAD), (0x200B, 0x200F), (0x2028, 0x202E),
          (0x2060, 0x206F), (0xFEFF, 0xFEFF)]
PLACEHOLDER = "\ufffd"


def hidden(u):
    return any(lo <= u <= hi for lo, hi in HIDDEN)


# --- the cases ----------------------------------------------------------------

# TeX payloads, each short enough to fit on the page without wrapping.
PAYLOADS = [
    b"\\input /etc/passwd \\immediate\\write18{touch pwned}\\end",
    b"\\immediate\\openout1=pwned.tex \\catcode`\\{=12 }}\\end \\bye",
    b"\\csname bye\\endcsname ^^5c ^^M ^^^^0025 % $ & # _ ~ { } \\\\",
]
PAYLOAD = b" ".join(PAYLOADS)

# Per language: a line comment, a block comment, a string and a character
# literal holding the payload (None where the language has no such form).
LANGS = {
    "c": ("// {}", "/* {} */", '"{}"', None),
    "py": ("# {}", None, '"{}"', "'{}'"),
    "sh": ("# {}", None, '"{}"', "'{}'"),
    "tex": ("% {}", None, None, None),
    "pas": (None, "{{ {} }}", "'{}'", None),
    "sql": ("-- {}", "/* {} */", "'{}'", None),
    "lua": ("-- {}", "--[[ {} ]]", '"{}"', "'{}'"),
    "scm": ("; {}", None, '"{}"', None),
}


def payload_source(lang):
    """Each payload as code, in every comment, string and literal form of the
    language, and once more with its backslashes doubled."""
    lines = []
    for p in PAYLOADS:
        lines.append(b"x = 1 " + p)
        for form in LANGS[lang]:
            if form is not None:
                lines.append(form.replace("{}", "\0").encode().replace(b"\0", p))
        lines.append(b"y " + p.replace(b"\\", b"\\\\"))
    return b"\n".join(lines) + b"\n"


def overlong_source():
    """Every ASCII character in its overlong 2-, 3- and 4-byte forms, between
    ordinary text, once in code and once in a comment."""
    rows = []
    for c in range(128):
        two = bytes([0xC0 | c >> 6, 0x80 | c & 0x3F])
        three = bytes([0xE0, 0x80 | c >> 6, 0x80 | c & 0x3F])
        four = bytes([0xF0, 0x80, 0x80 | c >> 6, 0x80 | c & 0x3F])
        rows.append(b"a%d %s b %s c /* %s */ d;" % (c, two, three, four))
    return b"\n".join(rows) + b"\n"


def bad_bytes_source():
    """Stray continuation bytes, lone lead bytes, surrogates, code points
    above U+10FFFF, bytes that are never UTF-8, each before srcfmt's own
    escapes and braces."""
    rows = [b"s%02X \x80x{ %s\\ %s} %s\" end" % (b, bytes([b]), bytes([b]), bytes([b]))
            for b in range(0x80, 0x100)]
    rows.append(b"sur \xed\xa0\x80 \xed\xbf\xbf big \xf4\x90\x80\x80 \xf7\xbf\xbf\xbf end")
    rows.append(b"cut \xe4\xb8 \xf0\x9f\x98 \xc3 end")
    return b"\n".join(rows) + b"\n"


def cut_source(nul=False):
    """A three-byte character across the 511-byte piece boundary, a
    four-byte one across it, and two-byte ones that end right at it and
    right after it.  With `nul` a NUL after the line's first character
    drops the rest of the first piece, so that the lines fit on the page."""
    def line(fill, ch, tail):
        head = fill[:1] + (b"\0" + fill[2:] if nul else fill[1:])
        return head + ch.encode() + tail + b"\n"
    return (line(b"a" * 510, "\u4e2d", b"z") + line(b"b" * 509, "\U0001d11e", b"y")
            + line(b"c" * 509, "\u00e9", b"x") + line(b"d" * 510, "\u00e9", b"w"))


def bidi_source():
    """Trojan Source: the controls of CVE-2021-42574 inside comments and
    strings, and every invisible control of the list, each between letters."""
    trojan = ('int is_admin = 0;\n'
              '/*\u202e } \u2066if (is_admin)\u2069 \u2066 begin admins only */\n'
              'const char *s = "user\u202e \u2066// check\u2069 \u2066";\n'
              'int a\u200bb = 1; /* zero\u200dwidth \ufeff bom */\n')
    codes = [u for lo, hi in HIDDEN for u in range(lo, hi + 1)]
    every = "".join("x%04X%sy%s" % (u, chr(u), "\n" if k % 8 == 7 else " ")
                    for k, u in enumerate(codes)) + "\n"
    return (trojan + every).encode()


def cjk_source():
    return ('/* \u4e2d\u6587\u6ce8\u91ca */ int \u53d8\u91cf = 1;\n'
            'char *s = "\u65e5\u672c\u8a9e \ud55c\uad6d\uc5b4 \U0001f600 \U0001d11e";\n'
            'caf\u00e9 na\u00efve \u0141\u00f3d\u017a \u00c5ngstr\u00f6m\n').encode()


def control_source():
    """Every byte 1-127 except the line feed, in code and in a string."""
    body = bytes(b for b in range(1, 128) if b not in (10, 12, 26))
    rows = [body[:31], body[31:80], body[80:]]
    return b"".join(b"a " + r + b" b\n\"" + r + b"\" c\n" for r in rows) + b"\x0cform feed\n"


def long_line_source():
    """One line of 10 MB (minified-script-like), then a short one."""
    unit = b"var a1=b2+c3;if(x){y(\"s\\\\\")}/*c*/"
    n = 10 * 1024 * 1024 // len(unit) + 1
    return unit * n + b"\nend\n"


def tabs_source():
    return b"a" + b"\t" * 5000 + b"b\n\t\tc\n"


# A document not written by this srcfmt, with raw bytes that are not UTF-8
# next to the escapes and braces: (TeX text, the text it shows) per line.
RAW_LINES = [
    (b"x\x80x\\{ y\xc0\xa5z \\} \xe4\xb8\\} w\xff\\!", b"x\x80x{ y\xc0\xa5z } \xe4\xb8} w\xff\\"),
    (b"\xc0\x8d\\K{int} \xed\xa0\x80\\{\xf4\x90\x80\x80\\}", b"\xc0\x8dint \xed\xa0\x80{\xf4\x90\x80\x80}"),
]


def raw_document():
    return (b"\\input texlst\n{\n\\File{raw},{00:00},{Jan 01 2000}\n"
            + b"".join(b"\\L{\\LB{" + tex + b"}}\n" for tex, _ in RAW_LINES)
            + b"\\vfill\\eject\\headline={\\hfil}\n}\n")


CASES = {}


def case(name, source, lang="c", args=(), filename=None, title=None, document=None,
         engines=("pdftex", "luatex")):
    CASES[name] = dict(source=source, lang=lang, args=list(args),
                       filename=filename or "src." + lang, title=title, document=document,
                       engines=engines)


for _lang in LANGS:
    case("payload-" + _lang, lambda lang=_lang: payload_source(lang), lang=_lang)
case("overlong", overlong_source)
case("bad-bytes", bad_bytes_source)
case("cut-at-511", cut_source)
case("cut-at-511-nul", lambda: cut_source(nul=True))
case("bidi", bidi_source)
case("cjk", cjk_source)
case("controls", control_source)
case("long-line", long_line_source, lang="js")
case("tabs-5000", tabs_source)
case("tabs-5000-t64", tabs_source, args=["-t64"])
case("name-line-feed", lambda: b"int x;\n", filename=b"new\nline.c")
case("name-specials", lambda: b"int x;\n", filename=b"a}b{c\\d%e#f$g&h^i_j~k'l\".c")
case("name-bidi", lambda: b"int x;\n", filename="evil\u202ec.exe\u202c.c".encode())
case("name-bad-bytes", lambda: b"int x;\n", filename=b"x\xc0\xa5y\xc0\xdcz\x80.c")
case("name-dash", lambda: b"int x;\n", filename=b"-rf.c")
case("name-long", lambda: b"int x;\n", filename=b"n" * 250 + b".c")
case("title-line-feed", lambda: b"int x;\n", title=b"a\nb}\\end")
case("title-payload", lambda: b"int x;\n", title=PAYLOADS[0])
case("title-controls", lambda: b"int x;\n", title=b"t\x01\x1b\x7f\tu\rv\x1cw")
case("title-overlong", lambda: b"int x;\n", title=b"t\xc0\xdc\xc0\xfb\xe0\x80\xa5u")
case("title-backslashes", lambda: b"int x;\n", title=b"\\" * 100000)
# The luatex filter's defence in depth (under pdftex such bytes are the new
# page's concern).
case("raw-bytes", lambda: b"\n".join(text for _, text in RAW_LINES) + b"\n",
     document=raw_document, engines=("luatex",))

# Cases (per engine) that texlst.tex does not pass yet, with the fault.
MACRO_FAULTS = {
    "pdftex": {
        "long-line": "the 10 MB line exceeds TeX's main memory (5 000 000 words)",
        "title-overlong": "\\Head reads its argument up to the first } of a \\Byte",
        "title-backslashes": "a title of 100 000 characters is cut: 2 835 of them reach the page",
    },
    "luatex": {
        "title-overlong": "\\Head reads its argument up to the first } of a \\Byte",
        "title-backslashes": "a title of 100 000 characters is cut: 2 835 of them reach the page",
    },
}


# --- what must show -------------------------------------------------------------

def utf8_len(b, i, end):
    """Length of the well-formed UTF-8 sequence at b[i] ending by `end`, or 0."""
    c = b[i]
    lo, hi = 0x80, 0xBF
    if 0xC2 <= c <= 0xDF:
        n = 2
    elif 0xE0 <= c <= 0xEF:
        n = 3
        lo = 0xA0 if c == 0xE0 else 0x80
        hi = 0x9F if c == 0xED else 0xBF
    elif 0xF0 <= c <= 0xF4:
        n = 4
        lo = 0x90 if c == 0xF0 else 0x80
        hi = 0x8F if c == 0xF4 else 0xBF
    else:
        return 0
    if end - i < n or not lo <= b[i + 1] <= hi:
        return 0
    if any(not 0x80 <= b[k] <= 0xBF for k in range(i + 2, i + n)):
        return 0
    return n


class Expect:
    """Turns source text into tokens: each a tuple of the strings that may
    stand for one character in the PDF text."""

    def __init__(self, engine, font_chars):
        self.engine = engine
        self.font_chars = font_chars

    def char(self, u):
        ch = chr(u)
        if hidden(u):
            return (PLACEHOLDER,)
        if self.engine == "luatex" and self.font_chars is not None:
            return (ch,) if u in self.font_chars else (PLACEHOLDER,)
        alts = [ch, PLACEHOLDER]
        base = unicodedata.normalize("NFD", ch)[0]
        if base != ch and base.isascii():
            alts.append(base)   # an accented letter built from a base and an accent
        return tuple(alts)

    def text(self, b, tokens, putstr=False):
        """Appends the tokens of bytes `b` (one piece, or a whole putstr
        text).  A run of printable ASCII is one token, a string."""
        i, n = 0, len(b)
        while i < n:
            m = PLAIN.match(b, i)
            if m:
                run = m.group().replace(b" ", b"")
                if run:
                    tokens.append(run.decode())
                i = m.end()
                continue
            c = b[i]
            i += 1
            if c < 32 or c == 127:
                if putstr or c not in (9, 10, 12):  # a form feed in a line shows nothing
                    tokens.append(("^" + chr(c ^ 64),))
            else:
                k = utf8_len(b, i - 1, n)
                if k:
                    tokens.append(self.char(ord(b[i - 1:i - 1 + k].decode())))
                    i += k - 1
                else:
                    tokens.append(("%02X" % c, PLACEHOLDER))

    def source(self, data):
        """Tokens of a source as the reading rules deliver it."""
        data = data.split(b"\x1a", 1)[0].replace(b"\r", b"")
        tokens = []
        for line in data.split(b"\n"):
            for k in range(0, max(len(line), 1), LINE_MAX):
                piece = line[k:k + LINE_MAX].split(b"\0", 1)[0]
                if piece.startswith(b"\f"):
                    piece = piece[1:]
                self.text(piece, tokens)
        return tokens


PLAIN = re.compile(rb"[ -~]+")


def squeeze(text):
    return re.sub(r"\s+", "", text)


MAX_GAP = 3000  # characters of the page (margin notes, running heads) between two of the source


def match_from(tokens, found, pos):
    """Greedy in-order match of the tokens from `pos`: (number of tokens
    matched, position after the last).  A string token is looked for whole
    right here first, else character by character, each within MAX_GAP of
    the one before; an alternatives token takes the nearest alternative."""
    for i, tok in enumerate(tokens):
        if isinstance(tok, str):
            if found.startswith(tok, pos):
                pos += len(tok)
                continue
            for ch in tok:
                p = found.find(ch, pos, pos + MAX_GAP + 1)
                if p < 0:
                    return i, pos
                pos = p + 1
            continue
        best = None
        for alt in tok:
            p = found.find(alt, pos, pos + MAX_GAP + len(alt))
            if p >= 0 and (best is None or p < best[0]):
                best = (p, len(alt))
        if best is None:
            return i, pos
        pos = best[0] + best[1]
    return len(tokens), pos


def first_chars(tok):
    return tok[0] if isinstance(tok, str) else "".join(a[0] for a in tok)


def match(tokens, found, start=0, tries=50):
    """Matches the tokens in order, starting anywhere from `start` (the
    first few places the first character occurs are tried).  Returns
    (True, end) or (False, report)."""
    if not tokens:
        return True, start
    firsts = first_chars(tokens[0])
    best = (-1, start)
    pos = start - 1
    for _ in range(tries):
        cands = [p for p in (found.find(c, pos + 1) for c in firsts) if p >= 0]
        if not cands:
            break
        pos = min(cands)
        got, end = match_from(tokens, found, pos)
        if got == len(tokens):
            return True, end
        if got > best[0]:
            best = (got, end)
    got, end = best
    got = max(got, 0)
    ctx = "".join(t if isinstance(t, str) else t[0] for t in tokens[got:got + 8])[:40]
    return False, "token %d of %d (%r) not found after %r" % (
        got + 1, len(tokens), ctx, found[max(0, end - 30):end])


# --- running a case ---------------------------------------------------------------

def tex_roots():
    roots = ["/usr/share/texlive", "/usr/share/texmf", "/var/lib/texmf", "/etc/texmf",
             "/usr/share/fonts", "/usr/local/share/texmf", "/usr/share/poppler"]
    for var in ("TEXMFROOT", "TEXMFDIST", "TEXMFLOCAL", "TEXMFSYSVAR", "TEXMFSYSCONFIG",
                "TEXMFVAR", "TEXMFCONFIG", "TEXMFHOME"):
        try:
            out = subprocess.run(["kpsewhich", "-var-value=" + var], capture_output=True,
                                 text=True, timeout=30).stdout.strip()
        except (OSError, subprocess.SubprocessError):
            continue
        roots += [r for r in out.split(":") if r.startswith("/")]
    return [os.path.realpath(r) for r in roots]


def recorder_problems(fls, workdir, srcdir, roots):
    allowed_here = {"doc.tex", "doc.log", "doc.pdf", "doc.fls"}
    macro_files = {os.path.realpath(os.path.join(srcdir, "tex", f))
                   for f in ("texlst.tex", "texlstnav.tex", "texlst.lua")}
    problems = []
    pwd = workdir
    with open(fls, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            line = line.rstrip("\n")
            kind, _, path = line.partition(" ")
            if kind == "PWD":
                pwd = path
                continue
            full = os.path.realpath(os.path.join(pwd, path))
            if os.path.dirname(full) == os.path.realpath(workdir):
                if os.path.basename(full) in allowed_here:
                    continue
            elif full in macro_files or any(full.startswith(r + "/") for r in roots):
                if kind == "INPUT":
                    continue
            problems.append(line)
    return problems


COVERAGE_LUA = """
local h = fontloader.open(arg[1])
local t = h and fontloader.to_table(h)
local out = {}
for u, _ in pairs(t and t.map and t.map.map or {}) do
  if u >= 0 then out[#out + 1] = string.format('%X', u) end
end
io.write(table.concat(out, ' '))
"""


def font_coverage(work):
    """Code points of DejaVu Sans Mono (the luatex listing font) as luatex's
    font loader reads them, or None when the font is not installed."""
    path = subprocess.run(["kpsewhich", "-format=truetype fonts", "DejaVuSansMono.ttf"],
                          capture_output=True, text=True).stdout.strip()
    if not path:
        return None
    os.makedirs(work, exist_ok=True)
    script = os.path.join(work, "coverage.lua")
    with open(script, "w") as f:
        f.write(COVERAGE_LUA)
    out = subprocess.run(["texlua", script, path], capture_output=True, text=True).stdout
    return {int(u, 16) for u in out.split()} or None


def run_case(name, spec, ctx):
    srcfmt, srcdir, work, engine, roots, expect = ctx
    d = os.path.join(work, engine, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    data = spec["source"]()
    fname = spec["filename"]
    fname = fname if isinstance(fname, bytes) else fname.encode()
    with open(os.path.join(d.encode(), fname), "wb") as f:
        f.write(data)
    arg_name = b"./" + fname if fname.startswith(b"-") else fname
    args = [srcfmt, "-d", os.path.join(srcdir, "share/srcfmtdefs"), "-l" + spec["lang"]]
    args += spec["args"]
    if spec["title"] is not None:
        args += ["-h", spec["title"]]
    args.append(arg_name)
    if spec["document"]:
        arg_name = None
        with open(os.path.join(d, "doc.tex"), "wb") as out:
            out.write(spec["document"]())
    else:
        with open(os.path.join(d, "doc.tex"), "wb") as out:
            done = subprocess.run(args, cwd=d, stdout=out, stderr=subprocess.PIPE)
        if done.returncode != 0 or done.stderr:
            return ["srcfmt: status %d, %r" % (done.returncode, done.stderr[:200])]
    before = set(os.listdir(d.encode()))
    env = dict(os.environ, TEXINPUTS=os.path.join(srcdir, "tex") + ":")
    try:
        tex = subprocess.run([engine, "-interaction=nonstopmode", "-halt-on-error",
                              "-recorder", "doc.tex"], cwd=d, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             timeout=TEX_TIMEOUT)
    except subprocess.TimeoutExpired:
        return ["%s: no end after %d s" % (engine, TEX_TIMEOUT)]
    problems = []
    log_path = os.path.join(d, "doc.log")
    log = open(log_path, encoding="utf-8", errors="replace").read() if os.path.exists(log_path) else ""
    errors = [l for l in log.split("\n") if l.startswith("! ") or "Missing character" in l]
    pdf = os.path.join(d, "doc.pdf")
    if tex.returncode != 0 or errors or not os.path.exists(pdf):
        problems.append("%s: status %d: %s" % (engine, tex.returncode, " | ".join(errors[:4])
                                               or tex.stdout[-300:].decode(errors="replace")))
    if os.path.exists(os.path.join(d, "doc.fls")):
        bad = recorder_problems(os.path.join(d, "doc.fls"), d, srcdir, roots)
        if bad:
            problems.append("files beyond the expected ones: " + "; ".join(bad[:5]))
    else:
        problems.append("no doc.fls written")
    new = set(os.listdir(d.encode())) - before - {b"doc.log", b"doc.pdf", b"doc.fls"}
    if new:
        problems.append("new files: %r" % sorted(new))
    if not os.path.exists(pdf):
        return problems
    txt = subprocess.run(["pdftotext", "-enc", "UTF-8", "-layout", pdf, "-"],
                         capture_output=True, timeout=TEX_TIMEOUT).stdout.decode("utf-8", "replace")
    found = squeeze(txt)
    pos = 0
    for what, text in (("title", spec["title"]), ("file name", arg_name)):
        if text is None:
            continue
        tokens = []
        expect.text(text if isinstance(text, bytes) else text.encode(), tokens, putstr=True)
        ok, where = match(tokens, found, pos)
        if ok:
            pos = where
        else:
            problems.append("%s: %s" % (what, where))
    ok, where = match(expect.source(data), found, pos, tries=3)
    if not ok:
        problems.append("text: " + where)
    if engine == "luatex":
        wrong = ["U+%04X %d times" % (u, log.count("U+%04X " % u))
                 for u in sorted({ord(ch) for ch in data.decode("utf-8", "ignore") if hidden(ord(ch))})
                 if log.count("U+%04X " % u) != 1]
        if wrong:
            problems.append("the log does not name each control once: " + ", ".join(wrong[:8]))
    return problems


def main():
    srcfmt, srcdir, work, engine = sys.argv[1:5]
    names = sys.argv[5:] or [n for n in CASES if engine in CASES[n]["engines"]]
    for tool in (engine, "pdftotext"):
        if not shutil.which(tool):
            print("SKIPPED: %s is not installed" % tool)
            return 77
    srcfmt = os.path.abspath(srcfmt)
    srcdir = os.path.abspath(srcdir)
    fonts = font_coverage(os.path.abspath(work)) if engine == "luatex" else None
    if engine == "luatex" and fonts is None:
        print("SKIPPED: DejaVu Sans Mono (fonts-dejavu-core) is not installed")
        return 77
    ctx = (srcfmt, srcdir, os.path.abspath(work), engine, tex_roots(), Expect(engine, fonts))
    strict = os.environ.get("HOSTILE_STRICT") == "1"
    known = {} if strict else MACRO_FAULTS.get(engine, {})
    fail = 0
    jobs = min(8, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        # The slowest case first, so that the others run beside it.
        futures = {n: pool.submit(run_case, n, CASES[n], ctx)
                   for n in sorted(names, key=lambda n: n != "long-line")}
        for n in names:
            problems = futures[n].result()
            if n in known:
                if problems:
                    print("XFAIL %s (texlst.tex: %s): %s" % (n, known[n], problems[0][:300]))
                else:
                    print("XPASS %s: passes now; drop it from MACRO_FAULTS[%r]" % (n, engine))
                    fail = 1
            elif problems:
                print("FAIL %s:" % n)
                for p in problems:
                    print("    " + p[:600])
                fail = 1
            else:
                print("ok %s" % n)
    return fail


if __name__ == "__main__":
    sys.exit(main())
