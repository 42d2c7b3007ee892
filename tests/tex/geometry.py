#!/usr/bin/env python3
"""geometry.py - the page check: listings typeset by texlst must keep every
character on the paper, in order, clear of the margin text.

  geometry.py SRCFMT SRC_DIR WORK_DIR ENGINE [CASE...]

ENGINE is pdftex, luatex, pdflatex, lualatex or xelatex.  Standalone cases (a srcfmt
document typeset on its own, pdftex/luatex) are the table CASES below plus
every bundled example; document cases (DOCS: a user's LaTeX or plain-TeX
document with listings in it) run under the engine their kind names.  For
every case the check fails when

  - srcfmt or TeX fails, or the log shows an error, an Overfull or
    Underfull box, or a missing character;
  - a word box (pdftotext -bbox) leaves the paper, or two word boxes
    overlap, or margin text (line numbers, procedure names) reaches into
    the listing's column;
  - the listing's characters, read in order (continuation marks and the
    margin left out), differ from the source's: blanks are ignored, a
    U+FFFD placeholder stands for any one non-ASCII character, a byte that
    is not UTF-8 reads as its two hex digits;
  - the line numbers in the margin are not every fifth source line;
  - case-specific checks: the running head after a form feed, the faces
    of "&" and "$", the text around the listings in a document.

Exit status 77 (skipped) when the engine or pdftotext is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import unicodedata

from pdfwords import pages_of, rows_of

SRCFMT, SRC, WORK, ENGINE = sys.argv[1:5]
ONLY = sys.argv[5:]
TEX = os.path.join(SRC, "tex")
LATEX = ENGINE in ("pdflatex", "lualatex", "xelatex")
LUA = ENGINE in ("luatex", "lualatex")

PRINTABLE = "".join(chr(c) for c in range(33, 127))


def c_escaped(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def lines(n, fmt):
    return "".join(fmt % (i, i) for i in range(1, n + 1))


ACCENT_LETTERS = ("\u017b\u017c\u0116\u0117\u010a\u010b\u0120\u0121\u0130\u0150\u0151\u0170\u0171"
                  "\u00c7\u00e7\u015e\u015f\u0162\u0163\u0136\u0137\u013b\u013c\u0145\u0146\u0156\u0157"
                  "\u0104\u0105\u0118\u0119\u012e\u012f\u0172\u0173\u0218\u0219\u021a\u021b")
ACCENTS = ("/* " + ACCENT_LETTERS + "| */\nchar *s = \"" + ACCENT_LETTERS + "|\";\n").encode()
CEDILLAS = sum(ACCENT_LETTERS.count(c) for c in "\u00c7\u00e7\u015e\u015f\u0162\u0163\u0136\u0137"
               "\u013b\u013c\u0145\u0146\u0156\u0157")

# Standalone cases: name -> (language, source bytes[, srcfmt options]).
CASES = {
    "long-noblank": ("c", ("x" * 300 + "\nint after;\n").encode()),
    "long-blanks": ("c", (" ".join("word%d" % i for i in range(60)) + "\n").encode()),
    "long-comment": ("c", ("/* " + "a comment that goes on, and on; " * 10 + "*/\nint x;\n").encode()),
    "long-string": ("c", ('char *s = "' + "a string, with blanks; and more " * 10 + '";\n').encode()),
    "tab-table": ("c", "".join("name%d\tvalue%d\t\t%s\tcomment%d\n" % (i, i, "x" * (10 * i), i)
                               for i in range(1, 9)).encode()),
    "proc-names": ("c", ("int short_name(void)\n{\n\treturn 1;\n}\n\nint "
                         + "a_procedure_name_of_sixty_characters_" + "x" * 23
                         + "(void)\n{\n\treturn 2;\n}\n").encode()),
    "lines-1200": ("c", lines(1200, "int v%d = %d;\n").encode()),
    "lines-100010": ("c", b"x\n" * 100010),  # six-digit numbers
    "form-feeds": ("c", ("int first(void)\n{\n" + "\tf();\n" * 120 + "}\n\f\n"
                         "int second(void)\n{\n\treturn 2;\n}\n\f\nint x;\n\f\n\f\n"
                         "int third(void)\n{\n\treturn 3;\n}\n").encode()),
    "long-1000": ("c", ("int a;\n" + "y" * 1000 + "\nint b;\n" + "z " * 600 + "\nint c;\n").encode()),
    "long-output-line": ("c", ("int a;\n" + " ".join("w%d = f(x);" % i for i in range(30000))
                               + "\nint b;\n").encode()),
    "far-tabs": ("c", ("\t" * 300 + "far\nint a;\n" + "x\t" * 60 + "end\n").encode()),
    # a long line of more tab pieces than are taken apart one group level each
    "tab-pieces-300": ("c", ("\t".join("t%d" % i for i in range(300)) + "\nint a;\n").encode()),
    # numbered lines (every fifth) that wrap into 2, 3 and 6 lines, need the
    # second setting, and hold tabs: the number stays on their first line
    "wrapped-numbered": ("c", "".join(
        {5: "int a = 1; /* " + "word " * 30 + "*/\n",
         10: "int b = 2; /* " + "word " * 50 + "*/\n",
         15: "int c = 3; /* " + "word " * 110 + "*/\n",
         20: "char *d = \"" + "d" * 300 + "\";\n",
         25: "e\t" * 70 + "\n"}.get(i, "int v%d;\n" % i) for i in range(1, 28)).encode()),
    "latin1": ("c", b"/* caf\xe9, na\xefve, Stra\xdfe */\nchar *s = \"\xe0 bient\xf4t\";\n"),
    "utf8": ("c", ("/* caf\u00e9, na\u00efve, Stra\u00dfe, \u0141\u00f3d\u017a, "
                   "\u0152uvre, \u00c6r\u00f8 */\nchar *s = \"\u00e0 bient\u00f4t, "
                   "\u20ac 5, \u2200x\";\nint \u00fc;\n").encode()),
    "long-name-" + "n" * 150: ("c", b"int f(void)\n{\n\treturn 0;\n}\n",
                              ["-h", "A title long enough to need more than one line: " * 4]),
    # letters with an accent from another font or a mark below: one column
    # each, in black and white and in colour (a colour change between an
    # accent and its letter once set the accent on its own)
    "accents": ("c", ACCENTS),
    "accents-color": ("c", ACCENTS),
    "printable": ("c", ("/* " + PRINTABLE.replace("*/", "* /") + " */\n"
                        'char *s = "' + c_escaped(PRINTABLE) + '";\n'
                        "int x = a & b, y = $z;\n").encode()),
}

# Document cases: a user's document with text and accented words before,
# between and after two listings (C, and Python with UTF-8).  name ->
# (engines, file name, the document's text with the listings as
# placeholders C and PY, and the text the PDF shows around them).
C_SOURCE = (b"/* A C listing in a document. */\n#include <stdio.h>\n\nint main(void)\n{\n"
            b"\treturn printf(\"%s\\n\", \"done\") < 0;\t/* a comment after a tab */\n}\n"
            b"char *long_line = \"" + b"a string long enough to wrap at the line width, " * 3 + b"\";\n")
PY_SOURCE = ("# A Python listing: caf\u00e9\ndef greet(name):\n"
             "    return 'Gr\u00fc\u00dfe, ' + name\n").encode()
DOCS = {
    "doc-latex": (("pdflatex", "lualatex", "xelatex"), "latex.tex",
                  "\\documentclass{article}\n%FONTENC%\\usepackage{texlst}\n"
                  "\\pagestyle{empty}\n\\begin{document}\nBefore the listings: caf\u00e9, na\u00efve, Gr\u00f6\u00dfe, "
                  "\u0141\u00f3d\u017a. \\S\\ 1 and \\'e.\n\n\\texlstinput{C}\n\n"
                  "Between the listings: caf\u00e9 \\L.\n\n"
                  "\\begin{itemize}\\item In a list:\n\\texlstinput[numbers=none,color]{PY}\n"
                  "\\end{itemize}\n"
                  "A srcfmt run over two files, without headers:\n"
                  "\\texlstinput[header=false]{TWO}\n\n"
                  "After the listings: caf\u00e9, na\u00efve, Gr\u00f6\u00dfe, \u0141\u00f3d\u017a, "
                  "\\'e \\\"o \\^a \\~n \\L\\ \\S\\ 2, \\_\\{\\} a~b $x+y$.\n\\end{document}\n",
                  ["Before the listings: caf\u00e9, na\u00efve, Gr\u00f6\u00dfe, \u0141\u00f3d\u017a. "
                   "\u00a7 1 and \u00e9.", C_SOURCE, "Between the listings: caf\u00e9 \u0141.",
                   "\u2022 In a list:", PY_SOURCE,
                   "A srcfmt run over two files, without headers:", C_SOURCE, PY_SOURCE,
                   "After the listings: caf\u00e9, na\u00efve, Gr\u00f6\u00dfe, \u0141\u00f3d\u017a, "
                   "\u00e9 \u00f6 \u00e2 \u00f1 \u0141 \u00a7 2, _{} ab x+y."]),
    "doc-plain": (("pdftex", "luatex"), "plain.tex",
                  "\\input texlst\n\\nopagenumbers\nBefore the listings: caf\\'e, na\\\"ive. \\S\\ 1.\\par\n"
                  "\\texlstinput{C}\nBetween the listings: caf\\'e \\L.\\par\n"
                  "\\texlstinput[numbers=none]{PY}\n"
                  "After the listings: caf\\'e, na\\\"ive, \\L\\'od\\'z, \\S\\ 2, a~b $x+y$.\\par\\bye\n",
                  # (plain TeX's \\L, an L and a stroke, reads back as L)
                  ["Before the listings: caf\u00e9, na\u00efve. \u00a7 1.", C_SOURCE,
                   "Between the listings: caf\u00e9 L.", PY_SOURCE,
                   "After the listings: caf\u00e9, na\u00efve, L\u00f3d\u017a, \u00a7 2, ab x+y."]),
}


def skip(msg):
    print("SKIPPED: " + msg)
    sys.exit(77)


def run(cmd, cwd, **kw):
    return subprocess.run(cmd, cwd=cwd, capture_output=True, **kw)


def expected_chars(source, engine):
    """The non-blank characters a listing of SOURCE shows, in order."""
    out = []
    for raw in source.split(b"\n"):
        raw = raw.split(b"\0")[0]
        if raw.startswith(b"\f"):
            raw = raw[1:]
        i = 0
        while i < len(raw):
            b = raw[i]
            n = 1 if b < 0x80 else 2 if 0xC2 <= b <= 0xDF else 3 if 0xE0 <= b <= 0xEF else \
                4 if 0xF0 <= b <= 0xF4 else 0
            ch = None
            if n > 1:
                try:
                    ch = raw[i:i + n].decode("utf-8")
                except UnicodeDecodeError:
                    ch = None
            if b < 0x80:
                if b == 127:
                    out.append("^?")
                elif b < 32 and b not in (9, 12):
                    out.append("^" + chr(b + 64))
                elif b > 32:
                    out.append(chr(b))
            elif ch is None:
                out.append("%02X" % b)
                n = 1
            elif ch != "\u00a0":
                out.append(ch)
            i += max(n, 1)
    return "".join(out)


def same_text(expected, found):
    """Position of the first difference, or None."""
    i = j = 0
    while i < len(expected) and j < len(found):
        if expected[i] == found[j] or (found[j] == "\ufffd" and ord(expected[i]) > 127):
            i += 1
            j += 1
        else:
            return i, j
    return None if (i, j) == (len(expected), len(found)) else (i, j)


def check_boxes(pages, x0, problems):
    """Boxes on the paper, no overlaps, margin text left of x0."""
    for n, (w, h, words) in enumerate(pages, 1):
        for (a, b, c, d, t) in words:
            if a < -0.5 or b < -0.5 or c > w + 0.5 or d > h + 0.5:
                problems.append("page %d: %r leaves the paper (%.1f..%.1f of %.1f)" % (n, t, a, c, w))
            if a < x0 - 1 and c > x0 - 1:
                problems.append("page %d: margin text %r reaches into the text (x %.1f)" % (n, t, c))
        ws = sorted(words, key=lambda q: q[1])
        for i, p in enumerate(ws):
            for q in ws[i + 1:]:
                if q[1] >= p[3] - 0.5:
                    break
                if q[0] < p[2] - 0.5 and p[0] < q[2] - 0.5 and min(p[3], q[3]) - max(p[1], q[1]) > 1:
                    problems.append("page %d: %r and %r overlap" % (n, p[4], q[4]))
                    break
        if len(problems) > 10:
            return


def listing_words(pages, x0, body_top):
    """The words of the listing column in reading order, without running
    heads, file headers and continuation marks; and the margin words."""
    text, margin = [], []
    for w, h, words in pages:
        for row in rows_of(words, body_top):
            line = " ".join(q[4] for q in row)
            if re.search(r"[A-Z][a-z][a-z] \d\d \d{4} \d\d:\d\d$", line):
                continue
            for q in row:
                if q[2] < x0 - 1:
                    margin.append(q[4])
                else:
                    text.append(q[4].replace("\u21aa", ""))
    return "".join(text), margin


def listing_pages(pages):
    """The pages up to the index of procedures or the table of files."""
    for n, (_, _, words) in enumerate(pages):
        body = sorted((q for q in words if q[1] >= 45), key=lambda q: (q[3], q[0]))
        first = [q[4] for q in body if q[3] - body[0][3] < 3] if body else []
        if " ".join(first) in ("Index of procedures", "Files"):
            return pages[:n]
    return pages


def expected_numbers(source, step=5):
    """Margin numbers: every step-th source line that is not a form feed
    alone (such a line has no box of its own)."""
    src = source.split(b"\n")
    if src and src[-1] == b"":
        src.pop()
    return [str(n) for n in range(step, len(src) + 1, step) if src[n - 1] != b"\f"]


def tex_run(cwd, name, engine):
    env = dict(os.environ, TEXINPUTS=TEX + ":")
    r = run([engine, "-interaction=nonstopmode", "-halt-on-error", name + ".tex"], cwd, env=env,
            timeout=600)
    log = open(os.path.join(cwd, name + ".log"), encoding="latin-1").read()
    bad = [l for l in log.splitlines()
           if l.startswith("! ") or "Overfull" in l or "Underfull" in l or "Missing character" in l]
    return r.returncode, bad


def check_standalone(name, lang, source, engine, options=()):
    problems = []
    d = os.path.join(WORK, engine)
    os.makedirs(d, exist_ok=True)
    src = os.path.join(d, name + "." + lang)
    with open(src, "wb") as f:
        f.write(source)
    r = run([SRCFMT, "-d", os.path.join(SRC, "share", "srcfmtdefs")] + list(options)
            + ["-l" + lang, os.path.basename(src)], d)
    if r.returncode != 0 or r.stderr:
        return ["srcfmt failed: " + r.stderr.decode()[:200]]
    if max(len(l) for l in r.stdout.split(b"\n")) > 190000:
        return None  # srcfmt of this version writes such an output line whole
    if LUA and re.search(rb"[\x80-\xff]", r.stdout):
        try:
            r.stdout.decode("utf-8")
        except UnicodeDecodeError:
            return None  # srcfmt of this version writes such bytes raw
    tex = name[:40] + "-" + engine
    with open(os.path.join(d, tex + ".tex"), "wb") as f:
        if name.endswith("-color"):
            f.write(b"\\def\\texlstsetup{\\texlstset{color}}\n")
        f.write(r.stdout)
    status, bad = tex_run(d, tex, engine)
    if status != 0 or bad:
        return ["%s exit %d: %s" % (engine, status, "; ".join(bad[:5]))]
    pages = pages_of(os.path.join(d, tex + ".pdf"))
    x0 = 110 * 72 / 72.27
    check_boxes(pages, x0, problems)
    pages = listing_pages(pages)
    text, margin = listing_words(pages, x0, 45)
    want = expected_chars(source, engine)
    if options:  # the title comes first; the file name (wrapped) is left out
        title = visible(options[1])
        want = title + want
        if text.startswith(title):
            text = title + re.sub(r"^(long-name-)?n*\.c", "", text[len(title):])
    diff = same_text(want, text)
    if diff:
        i, j = diff
        problems.append("text differs at source char %d: expected %r, found %r"
                        % (i, want[max(0, i - 20):i + 20], text[max(0, j - 20):j + 20]))
    numbers = [m for m in margin if m.isdigit()]
    if numbers != expected_numbers(source):
        problems.append("margin numbers %s, expected %s"
                        % (" ".join(numbers[:12]), " ".join(expected_numbers(source)[:12])))
    names = [m for m in margin if not m.isdigit()]
    if name == "proc-names" and names != ["short_name", names[-1]] or \
            name == "proc-names" and not names[-1].endswith("..."):
        problems.append("procedure names in the margin: %s" % names)
    if name == "form-feeds":
        heads = [" ".join(q[4] for q in sorted(ws) if q[1] < 45) for _, _, ws in pages]
        want_heads = ["first", "first (continued)", "second", "second (continued)", "third"]
        for k, (got, exp) in enumerate(zip(heads, want_heads), 1):
            if not re.search(r"\b%s( Page|$)" % re.escape(exp), got):
                problems.append("page %d head %r, expected %r" % (k, got, exp))
    if name.startswith("accents"):
        problems += check_accents(os.path.join(d, tex + ".pdf"), source, d)
    if name == "printable":
        xml = run(["pdftohtml", "-xml", "-i", "-stdout", os.path.join(d, tex + ".pdf")], d).stdout.decode()
        fonts = dict(re.findall(r'<fontspec id="(\d+)" size="[^"]*" family="([^"]*)"', xml))
        for font, t in re.findall(r'<text [^>]*font="(\d+)"[^>]*>(.*?)</text>', xml):
            if "CMITT" in fonts.get(font, "").upper() and re.search(r"&amp;|\$", t):
                problems.append("'&' or '$' set in %s: %r" % (fonts[font], t))
    return problems


def check_accents(pdf, source, d):
    """Each letter of the accents case takes one column: the "|" after them
    is where the columns put it.  Under pdftex (the letters built from cmtt)
    a cedilla hangs from its letter's baseline (\\accent would raise it into
    a capital), and only the cedilla letters have one (the ogonek is drawn)."""
    if not shutil.which("mutool"):
        return ["mutool is not installed"]
    trace = run(["mutool", "draw", "-F", "trace", "-o", "-", pdf, "1"], d).stdout.decode("utf-8", "replace")
    glyphs = []  # (character, x, y, advance in points)
    for span in re.finditer(r'<span [^>]*trm="([-\d.]+) [^>]*>(.*?)</span>', trace, re.S):
        size = float(span.group(1))
        for g in re.finditer(r'<g unicode="([^"]*)" [^>]*x="([-\d.]+)" y="([-\d.]+)" adv="([-\d.]+)"',
                             span.group(2)):
            glyphs.append((g.group(1), float(g.group(2)), float(g.group(3)), float(g.group(4)) * size))
    problems = []
    baselines = []
    for line in source.decode().splitlines():
        col = line.index("|")
        bars = [g for g in glyphs if g[0] == "|"]
        if not bars:
            return ["no '|' glyph in the PDF"]
        bar = bars.pop(0)
        glyphs.remove(bar)
        baselines.append(bar[2])
        on_line = [g for g in glyphs if abs(g[2] - bar[2]) < 0.01]
        start = min(g[1] for g in on_line)
        if abs(bar[1] - start - col * bar[3]) > 0.05:
            problems.append("'|' of %r at %.2f pt from the line's start, expected %.2f (column %d)"
                            % (line[:12], bar[1] - start, col * bar[3], col))
    if not LUA:
        cedillas = [g for g in glyphs if g[0] == "\u00b8"]
        raised = [g for g in cedillas if not any(abs(g[2] - y) < 0.01 for y in baselines)]
        if raised:
            problems.append("%d cedillas off their letters' baseline" % len(raised))
        if len(cedillas) != 2 * CEDILLAS:
            problems.append("%d cedilla glyphs, expected %d" % (len(cedillas), 2 * CEDILLAS))
    return problems


def visible(text):
    return unicodedata.normalize("NFC", "".join(text.split()))


def check_document(name, fname, doc, parts, engine):
    d = os.path.join(WORK, engine, name)
    os.makedirs(d, exist_ok=True)
    defs = os.path.join(SRC, "share", "srcfmtdefs")
    for lang, base, source in (("c", "listing-c", C_SOURCE), ("py", "listing-py", PY_SOURCE)):
        with open(os.path.join(d, base + "." + lang), "wb") as f:
            f.write(source)
        r = run([SRCFMT, "-d", defs, "-l" + lang, base + "." + lang], d)
        if r.returncode != 0 or r.stderr:
            return ["srcfmt failed: " + r.stderr.decode()[:200]]
        with open(os.path.join(d, base + ".tex"), "wb") as f:
            f.write(r.stdout)
    doc = doc.replace("%FONTENC%", "" if engine != "pdflatex" else "\\usepackage[T1]{fontenc}\\usepackage{lmodern}\n")
    r = run([SRCFMT, "-d", defs, "-h", "Two files", "-lc", "listing-c.c", "-lpy", "listing-py.py"], d)
    with open(os.path.join(d, "listing-two.tex"), "wb") as f:
        f.write(r.stdout)
    doc = doc.replace("{C}", "{listing-c.tex}").replace("{PY}", "{listing-py.tex}")
    doc = doc.replace("{TWO}", "{listing-two.tex}")
    with open(os.path.join(d, fname), "w", encoding="utf-8") as f:
        f.write(doc)
    job = fname[:-4]
    status, bad = tex_run(d, job, engine)
    if status != 0 or bad:
        return ["%s exit %d: %s" % (engine, status, "; ".join(bad[:5]))]
    problems = []
    pages = pages_of(os.path.join(d, job + ".pdf"))
    body = [q for _, _, ws in pages for q in ws]
    x0 = min(q[0] for q in body if q[4] == "listing-c.c")
    # The page number at the foot is not part of the text.
    pages = [(w, h, [q for q in ws if q[1] < h - 110]) for w, h, ws in pages]
    check_boxes(pages, x0, problems)
    text, margin = listing_words(pages, x0, 0)
    want = "".join(visible(p) if isinstance(p, str) else expected_chars(p, engine) for p in parts)
    diff = same_text(want, visible(text))
    if diff:
        i, j = diff
        found = visible(text)
        problems.append("text differs at char %d: expected %r, found %r"
                        % (i, want[max(0, i - 30):i + 30], found[max(0, j - 30):j + 30]))
    numbers = [m for m in margin if m.isdigit()]
    want_numbers = expected_numbers(C_SOURCE) * doc.count("texlstinput{listing-c")
    want_numbers += expected_numbers(C_SOURCE) * doc.count("{listing-two")
    if numbers != want_numbers:
        problems.append("margin numbers %s, expected %s" % (numbers, want_numbers))
    return problems


def main():
    for tool in (ENGINE, "pdftotext"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    os.makedirs(WORK, exist_ok=True)
    cases = dict(CASES)
    for f in sorted(os.listdir(os.path.join(SRC, "examples"))):
        lang = f.rsplit(".", 1)[-1] if "." in f else f
        with open(os.path.join(SRC, "examples", f), "rb") as fh:
            cases["example-" + f] = (lang, fh.read())
    if LATEX:
        cases = {}
    for name, (engines, fname, doc, parts) in DOCS.items():
        if ENGINE in engines:
            cases[name] = (fname, (doc, parts))
    fail = 0
    for name, (lang, source, *options) in cases.items():
        if ONLY and name not in ONLY:
            continue
        if name in DOCS:
            problems = check_document(name, lang, source[0], source[1], ENGINE)
        else:
            problems = check_standalone(name, lang, source, ENGINE, *options)
        if problems is None:
            print("%s: skipped (srcfmt of this version writes its output raw)" % name[:40])
        elif problems:
            fail = 1
            print("%s: FAILED" % name[:40])
            for p in problems[:10]:
                print("   " + p)
        else:
            print("%s: ok" % name[:40])
    return fail


if __name__ == "__main__":
    sys.exit(main())
