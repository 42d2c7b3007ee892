#!/usr/bin/env python3
"""nav.py - finding one's way in a listing: the PDF outline, the index of
procedures, the table of files, excerpts and marked lines (texlstnav.tex).

  nav.py SRCFMT SRC_DIR WORK_DIR ENGINE [CASE...]

ENGINE is pdftex, luatex, xetex, pdflatex, lualatex or xelatex.  CASES below: srcfmt
documents typeset on their own (pdftex, luatex; the sort under xetex, which
makes no outline and no links, for its index) and user documents with
\\texlstinput excerpts (plain TeX under pdftex and luatex, LaTeX under
pdflatex, lualatex and xelatex).  A document of its own fails when

  - TeX fails, or its log shows an error;
  - TeX writes any file but the PDF and the log (-recorder);
  - the outline (mutool show FILE outline) is not: every file, in order,
    under it every procedure of the file, in order; a bookmark's title is
    the name, a byte that is not UTF-8 (raw, or as srcfmt writes it,
    \\Byte{HH}; luatex only the latter) read back as U+FFFD, and so does,
    under luatex, a character the listing font lacks; a file points
    at the page of its header, a procedure at the page where its name
    stands in the margin of its first line (pdftotext -bbox);
  - the index does not list every procedure name once per file, in
    alphabetical order (ASCII letters folded), with its file (no file
    column when there is one file) and the pages where it is defined
    (those that do not fit in its row in rows below), the name linked to
    the first page and each page number to its page (mutool run: the
    page's links); or there is an index though the option index=false
    or no procedure;
  - the table of files does not give every file with the page of its
    header and its number of source lines.

A document of its own with marked lines (highlight= in \\texlstsetup:
lines that wrap to seven, two and three output lines, the first line of
page 2) fails when any word stands
elsewhere than without the marking, or an output line of a marked line
(the continuation lines of the one that wraps too) is not shaded up to
the right end of the text, or a line after it is.

An excerpt document fails when a listing does not hold exactly the lines
asked for (text, in order), the first line of each range and every fifth
line numbered as in the source, a vertical ellipsis (U+22EE) between two
ranges, a line inside a block comment set in the comment face, a marked
line not shaded up to the right end of the text (pdftoppm), and the log
without the warning for a range beyond the file's end.

Exit status 77 (skipped) when the engine, pdftotext or mutool is missing,
or no case runs under the engine.
"""
import codecs
import os
import re
import shutil
import subprocess
import sys

from pdfwords import pages_of, rows_of

SRCFMT, SRC, WORK, ENGINE = sys.argv[1:5]
ONLY = sys.argv[5:]
TEX = os.path.join(SRC, "tex")
DEFS = os.path.join(SRC, "share", "srcfmtdefs")
LUA = ENGINE in ("luatex", "lualatex")
LATEX = ENGINE in ("pdflatex", "lualatex")
XE = ENGINE == "xetex"  # the index and the table of files, no outline and no links

# A C file for the excerpts: a block comment over lines 1-5 and 8-10.
EXCERPT_C = b"".join(l + b"\n" for l in [
    b"/* line 1", b" * line 2 of a block comment", b" * line 3", b" * line 4", b" */",
    b"int a = 5;   /* line 6 */", b'char *s = "line 7";', b"/* comment opened on line 8",
    b"   line 9 still comment", b"   line 10 still comment */"]
    + [b"int v%d = %d;" % (n, n) for n in range(11, 21)])
LATEX_DOC = r"""\documentclass{article}
\usepackage{texlst}
\begin{document}
Before.
\texlstinput[lines={3-4,9-13}]{excerpt.tex}
Between.
\texlstinput[lines={1, 18-30},highlight={18,20}]{excerpt.tex}
After.
\end{document}
"""
PLAIN_DOC = r"""\input texlst
Before.
\texlstinput[lines={3-4,9-13}]{excerpt.tex}
Between.
\texlstinput[lines={1, 18-30},highlight={18,20},color]{excerpt.tex}
After.
\bye
"""
EXCERPTS = [[3, 4, 9, 10, 11, 12, 13], [1, 18, 19, 20]]
COMMENT_LINES = {3, 4, 9, 1}

# Hostile file names: every PDF string delimiter, TeX's specials, UTF-8,
# bytes that are not UTF-8.
HOSTILE = [b"paren(s) \\back)slash%pct{brace}.c", b"$dollar#hash&amp~tilde^caret_.c",
           "caf\u00e9-\u65e5\u672c.c".encode(), b"bad\xff\xfe-\xc3(.c"]
HOSTILE_C = b"int f(void)\n{\n\treturn 1;\n}\n\nint g(void)\n{\n\treturn 2;\n}\n"
# Names for the index's order: the sort packs the first four characters
# into an integer and compares the rest as a string when those are equal;
# so names that share four characters and differ later (in case, by "_",
# by length), names shorter than four, a name that starts another, a name
# twice and upper case in the first four.  The procedures are first dealt
# into lists by their first character: "_" falls between "Z" and "a".
SORT_NAMES = [b"abcdZx", b"abcd_", b"ab", b"abcdza", b"Abcd", b"abcdE", b"a", b"abcde", b"ABCDz",
              b"abc", b"abcd", b"abcd9", b"ab_c", b"abcd", b"tt_uart_put", b"tt_uart_get", b"TT_Uart",
              b"tt_u", b"tt_uart_getc", b"tt_ua", b"zz", b"abcdZ", b"Ab", b"tt_uarT_put", b"b1", b"B",
              b"_tt", b"__b", b"_Ab"]
SORT_C = b"".join(b"int %s(void)\n{\n\treturn %d;\n}\n\n" % (n, k) for k, n in enumerate(SORT_NAMES))

# A procedure whose first line needs the second setting (a word longer than
# the line): set twice, it was once noted twice, on that line and the next.
LONG_FIRST_C = (b"int f(int v) /* " + b"x" * 120 + b" */\n{\n\treturn v;\n}\n\n"
                b"int g(void)\n{\n\treturn 1;\n}\n")

# A name defined again and again in one file (#if branches), on one page and
# on many (its pages fill more than a row), and in a second file.
def dup_c(pages, twice):
    procs = b"".join(b"int v%d = %d;\n" % (i, i) for i in range(70)).join(
        b"int often(int x)\n{\n\treturn x;\n}\n" for _ in range(pages + 1))
    return (b"int twice(void)\n{\n\treturn 1;\n}\n" * twice) + procs


DUP_FILES = [(b"dup.c", dup_c(40, 2))]
DUP_TWO_FILES = [(b"dupa.c", dup_c(5, 2)), (b"dupb.c", dup_c(2, 1))]

# name: (engines, kind, detail)
CASES = {
    "examples": (("pdftex", "luatex"), "examples", ()),
    "examples-no-index": (("pdftex",), "examples", ("-h", "no index")),
    "one-file": (("pdftex", "luatex"), "one-file", ()),
    "sort-names": (("pdftex", "luatex", "xetex"), "sort", ()),
    "hostile-names": (("pdftex", "luatex"), "hostile", ()),
    "hostile-names-byte": (("pdftex",), "hostile-byte", ()),
    "no-procedures": (("pdftex", "luatex"), "noprocs", ()),
    "long-first-line": (("pdftex", "luatex"), "long-first", ()),
    "duplicates": (("pdftex", "luatex"), "dups", ()),
    "duplicates-files": (("pdftex", "luatex"), "dups-files", ()),
    "excerpts-plain": (("pdftex", "luatex"), "excerpts", PLAIN_DOC),
    "excerpts-latex": (("pdflatex", "lualatex", "xelatex"), "excerpts", LATEX_DOC),
    "marked-lines": (("pdftex", "luatex"), "marked", ()),
}

LINKS_JS = """var doc = new PDFDocument(scriptArgs[0]);
for (var i = 0; i < doc.countPages(); i++) {
  var links = doc.loadPage(i).getLinks();
  for (var j = 0; j < links.length; j++)
    print((i + 1) + " " + links[j].uri + " " + links[j].bounds.join(" "));
}
"""


def skip(msg):
    print("SKIPPED: " + msg)
    sys.exit(77)


def run(cmd, cwd, **kw):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def tex_run(cwd, job, problems):
    """Runs the engine with -recorder; the log, the files it wrote."""
    env = dict(os.environ, TEXINPUTS=TEX + ":")
    r = run([ENGINE, "-interaction=nonstopmode", "-halt-on-error", "-recorder", job + ".tex"], cwd,
            env=env, timeout=600)
    log = open(os.path.join(cwd, job + ".log"), encoding="latin-1").read()
    errors = [l for l in log.splitlines() if l.startswith("! ")]
    if r.returncode != 0 or errors:
        problems.append("%s exit %d: %s" % (ENGINE, r.returncode, "; ".join(errors[:3])))
    fls = open(os.path.join(cwd, job + ".fls"), encoding="latin-1").read()
    written = sorted({os.path.basename(l[7:]) for l in fls.splitlines() if l.startswith("OUTPUT ")})
    return log, written


def words_of(pdf):
    """Per page, the words with their boxes."""
    return [words for _, _, words in pages_of(pdf)]


def outline_of(pdf):
    """[(depth, title, page)] from mutool show FILE outline."""
    out = run(["mutool", "show", pdf, "outline"], ".").stdout.decode("utf-8", "replace")
    items = []
    for line in out.splitlines():
        m = re.match(r'^([-+|])(\t*)"(.*)"\t#page=(\d+)', line)
        if not m:
            raise ValueError("outline line %r" % line)
        title = re.sub(r"\\(.)", r"\1", m.group(3))
        items.append((len(m.group(2)) - 1, title, int(m.group(4))))
    return items


def links_of(pdf, d):
    js = os.path.join(d, "links.js")
    with open(js, "w") as f:
        f.write(LINKS_JS)
    out = run(["mutool", "run", js, pdf], d).stdout.decode()
    links = []
    for line in out.splitlines():
        p, uri, x0, y0, x1, y1 = line.split()
        m = re.match(r"#page=(\d+)", uri)
        links.append((int(p), int(m.group(1)) if m else None, float(x0), float(y0), float(x1), float(y1)))
    return links


def link_at(links, n, word):
    """The targets of the links on page n under the middle of a word."""
    x, y = (word[0] + word[2]) / 2, (word[1] + word[3]) / 2
    return {t for p, t, x0, y0, x1, y1 in links if p == n and x0 <= x <= x1 and y0 <= y <= y1}


def unescape(name):
    """A name as srcfmt wrote it (\\_, \\! ...) as text."""
    return re.sub(r"\\(.)", lambda m: "\\" if m.group(1) == "!" else m.group(1),
                  name.decode("utf-8", "replace"))


codecs.register_error("texlst-byte", lambda e: (
    "".join("\\Byte{%02X}" % c for c in e.object[e.start:e.end]), e.end))


def fold(name):
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in name)


def check_document(name, kind, detail, d):
    """A srcfmt run over several files, typeset on its own."""
    problems = []
    files = []  # (name as bytes, source)
    if kind == "examples":
        for f in sorted(os.listdir(os.path.join(SRC, "examples"))):
            if ".utf8." in f and not LUA:
                continue
            files.append((f.encode(), open(os.path.join(SRC, "examples", f), "rb").read()))
    elif kind.startswith("hostile"):
        files = [(n, HOSTILE_C) for n in HOSTILE]
    elif kind == "sort":
        files = [(b"names.c", SORT_C)]
    elif kind == "long-first":
        files = [(b"long.c", LONG_FIRST_C)]
    elif kind == "dups":
        files = DUP_FILES
    elif kind == "dups-files":
        files = DUP_TWO_FILES
    elif kind == "one-file":
        files = [(b"matrix.rs", open(os.path.join(SRC, "examples", "matrix.rs"), "rb").read())]
    else:
        files = [(b"one.c", b"/* no procedure */\nint x;\n"), (b"two.c", b"int y;\n")]
    args = [SRCFMT, "-d", DEFS] + list(detail)
    for fname, source in files:
        with open(os.path.join(os.fsencode(d), fname), "wb") as f:
            f.write(source)
        base = fname.decode("utf-8", "replace")
        lang = base.rsplit(".", 1)[-1] if "." in base else base
        args += ["-l" + lang, os.fsdecode(fname)]
    r = run(args, d)
    if r.returncode != 0 or r.stderr:
        return ["srcfmt failed: " + r.stderr.decode("utf-8", "replace")[:200]]
    tex = r.stdout
    if LUA or kind == "hostile-byte":  # a byte that is not UTF-8 as \Byte{HH}
        tex = tex.decode("utf-8", "texlst-byte").encode()
    if detail:  # "-h no index": the option from \texlstsetup
        tex = b"\\def\\texlstsetup{\\texlstset{index=false}}" + tex
    job = "doc"
    with open(os.path.join(d, job + ".tex"), "wb") as f:
        f.write(tex)
    log, written = tex_run(d, job, problems)
    if problems:
        return problems
    # (xetex's recorder does not see the PDF: xdvipdfmx writes it)
    if written != (["doc.log"] if XE else ["doc.log", "doc.pdf"]):
        problems.append("TeX wrote %s" % written)
    pdf = os.path.join(d, job + ".pdf")
    pages = words_of(pdf)
    x0 = 110 * 72 / 72.27

    # What the listing pages show: each file's header page, and each
    # procedure's name in the margin with its page.
    procs_of = []  # per file: the \Proc names srcfmt wrote
    for part in re.split(rb"\\File\{", tex)[1:]:
        procs_of.append([unescape(p) for p in re.findall(rb"\\Proc\{((?:\\.|[^}\\])*)\}", part)])
    heads, margin, index_rows, file_rows, section = [], [], [], [], None
    for n, words in enumerate(pages, 1):
        for row in rows_of(words, 45):
            text = " ".join(q[4] for q in row)
            if text in ("Index of procedures", "Files"):
                section = text
                continue
            if section == "Index of procedures":
                index_rows.append((n, row))
            elif section == "Files":
                file_rows.append((n, row))
            elif re.search(r"[A-Z][a-z][a-z] \d\d \d{4} \d\d:\d\d$", text):
                heads.append(n)
            else:
                margin += [(n, q[4]) for q in row if q[2] < x0 - 1 and not q[4].isdigit()]
    if len(heads) != len(files):
        return problems + ["%d file headers, expected %d" % (len(heads), len(files))]
    procs = []  # (name, file index, page)
    k = 0
    for i, names in enumerate(procs_of):
        for p in names:
            page = margin[k][0] if k < len(margin) and margin[k][1] == p else None
            if page is None:
                problems.append("procedure %r not in the margin (found %r)"
                                % (p, margin[k:k + 1]))
            procs.append((p, i, page))
            k += 1
    if problems:
        return problems

    want = []
    for i, (fname, _) in enumerate(files):
        want.append((0, fname.decode("utf-8", "replace"), heads[i]))
        want += [(1, p, page) for p, j, page in procs if j == i]
    got = [] if XE else outline_of(pdf)
    if XE:  # no outline to compare
        want = []
    if LUA:  # luatex's input filter shows a character the font lacks as U+FFFD
        got = [(g[0], "".join(w[1][i] if c == "\ufffd" and len(g[1]) == len(w[1]) else c
                              for i, c in enumerate(g[1]))) + tuple(g[2:])
               for g, w in zip(got, want)] + got[len(want):]
    if [w[:2] for w in got] != [w[:2] for w in want]:
        problems.append("outline %s, expected %s" % ([w[:2] for w in got][:8], [w[:2] for w in want][:8]))
    else:
        for g, w in zip(got, want):
            if g[2] != w[2]:
                problems.append("bookmark %r points at page %d, expected %d" % (g[1], g[2], w[2]))

    has_index = any(procs) and not detail
    if has_index != bool(index_rows):
        problems.append("index: %d rows, expected %s" % (len(index_rows), "some" if has_index else "none"))
    if has_index:
        # Expected: a row per name and file (the definitions of a name follow
        # one another in the sorted order) with each page that has one.
        expect = []  # (name, file, [pages])
        for p, j, page in sorted(procs, key=lambda p: fold(p[0])):
            if expect and expect[-1][:2] == (p, j):
                if expect[-1][2][-1] != page:
                    expect[-1][2].append(page)
            else:
                expect.append((p, j, [page]))
        # Found: the words of a row before its page numbers (and the file
        # column); a row of page numbers alone continues the row above.
        entries = []  # (page, name and file words, [(page, number word)])
        for n, row in index_rows:
            k = len(row)
            while k and re.match(r"^(\d+|\?),?$", row[k - 1][4]):
                k -= 1
            if k == 0 and entries:
                entries[-1][2].extend((n, q) for q in row)
            else:
                entries.append((n, row[:k], [(n, q) for q in row[k:]]))
        cols = 1 if len(files) > 1 else 0  # the file column
        got = [(" ".join(q[4] for q in words[:len(words) - cols]),
                words[-1][4] if cols else files[0][0].decode(),
                [int(q[4].rstrip(",")) if q[4][0].isdigit() else None for _, q in nums])
               for _, words, nums in entries]
        exp = [(p, files[j][0].decode("utf-8", "replace"), pages) for p, j, pages in expect]
        if kind.startswith("hostile"):  # the file column: shortened, with blanks
            got = [(g[0].split(" ")[0], None, g[2]) for g in got]
            exp = [(e[0], None, e[2]) for e in exp]
        if got != exp:
            bad = [(g, e) for g, e in zip(got, exp) if g != e][:3]
            problems.append("index (%d entries, %d expected) differs: %s" % (len(got), len(exp), bad))
        elif not XE:
            links = links_of(pdf, d)
            for (n, words, nums), (p, _, pages) in zip(entries, expect):
                want = [(words[0], n, pages[0])] + [(q, m, page) for (m, q), page in zip(nums, pages)]
                for q, m, page in want:
                    targets = link_at(links, m, q)
                    if targets != {page}:
                        problems.append("index entry %r: %r links to %s, expected page %d"
                                        % (p, q[4], targets, page))
                        break
    if len(files) > 1:
        got = [(int(row[-2][4]), int(row[-1][4])) for _, row in file_rows if row[-1][4].isdigit()]
        exp = [(heads[i], src.count(b"\n") + (0 if src.endswith(b"\n") else 1)) for i, (_, src) in enumerate(files)]
        if got != exp:
            problems.append("table of files (page, lines) %s, expected %s" % (got[:6], exp[:6]))
    return problems


# A C file for the marked lines: line 30 (after a tab: set in pieces,
# which a line that wraps takes apart) wraps to seven output lines, line 40
# to two and line 50 to three (each number of lines goes its own way).
MARKED_WRAPS = {30: (60, 7), 40: (14, 2), 50: (24, 3)}  # line: (values, output lines)
MARKED_C = b"".join((b"\tint v%d = " % n + b" + ".join(b"value%d" % k for k in range(MARKED_WRAPS[n][0]))
                     + b";" if n in MARKED_WRAPS else b"int v%d = %d;" % (n, n)) + b"\n"
                    for n in range(1, 121))


def grey_at(pdf, d, page, points):
    """The grey (0-255) of page's pixels at 72 dpi, at (x, y) points."""
    out = run(["pdftoppm", "-r", "72", "-gray", "-f", str(page), "-l", str(page), pdf], d).stdout
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", out)
    width, pixels = int(m.group(1)), out[m.end():]
    return [pixels[int(y) * width + int(x)] for x, y in points]


def srcfmt_c(d, name, source):
    """srcfmt's output for one C file written to d, or None."""
    with open(os.path.join(d, name), "wb") as f:
        f.write(source)
    r = run([SRCFMT, "-d", DEFS, "-lc", name], d)
    return r.stdout if r.returncode == 0 and not r.stderr else None


def check_marked(name, d):
    """Marked lines in a document of its own: the same words in the same
    places as without the marking; every output line of a marked line
    shaded, the lines after them not."""
    problems = []
    tex = srcfmt_c(d, "marked.c", MARKED_C)
    if tex is None:
        return ["srcfmt failed"]
    runs, top2 = {}, None
    for job in ("plain", "marked"):
        setup = b""
        if job == "marked":  # line 30 and the first line of page 2 (of the plain run)
            setup = b"\\def\\texlstsetup{\\texlstset{highlight={30,40,50,%d}}}" % top2
        with open(os.path.join(d, job + ".tex"), "wb") as f:
            f.write(setup + tex)
        tex_run(d, job, problems)
        if problems:
            return problems
        runs[job] = words_of(os.path.join(d, job + ".pdf"))
        if top2 is None:
            first = next(" ".join(q[4] for q in row) for row in rows_of(runs[job][1], 40)
                         if any(q[4] == "int" for q in row))
            top2 = int(re.search(r"v(\d+)", first).group(1))
    # (pdftex writes positions to 0.001pt; a literal that starts a new text
    # object can round them the other way)
    moved = [(n + 1, a, b) for n, (pa, pb) in enumerate(zip(runs["plain"], runs["marked"]))
             for a, b in zip(pa, pb) if a[4] != b[4] or max(abs(x - y) for x, y in zip(a[:4], b[:4])) > .01]
    if moved or [len(p) for p in runs["marked"]] != [len(p) for p in runs["plain"]]:
        problems.append("marking moves words: %s" % moved[:3])
    pdf = os.path.join(d, "marked.pdf")
    right = max(q[2] for q in runs["marked"][0] if re.fullmatch(r"\d\d:\d\d", q[4]))
    for n, words in enumerate(runs["marked"], 1):
        rows = rows_of(words, 0)
        texts = [" ".join(q[4] for q in row) for row in rows]
        want = []  # (row, shaded)
        for i, t in enumerate(texts):
            m = re.search(r"int v(\d+) ", t)
            if not m:
                continue
            line = int(m.group(1))
            if line in MARKED_WRAPS:  # and its continuation lines
                j = i + 1
                while j < len(texts) and "int v" not in texts[j]:
                    j += 1
                if j - i != MARKED_WRAPS[line][1]:
                    problems.append("line %d takes %d output lines, not %d"
                                    % (line, j - i, MARKED_WRAPS[line][1]))
                want += [(k, True) for k in range(i, j)] + [(j, False)]
            elif line == top2:
                want += [(i, True), (i + 1, False)]
        pts = [(right - 3, (rows[i][0][1] + rows[i][0][3]) / 2) for i, _ in want]
        for (i, shaded), grey in zip(want, grey_at(pdf, d, n, pts)):
            if (grey < 245) != shaded:
                problems.append("page %d, row %r %s (grey %d)" % (n, texts[i][:30],
                                "not shaded" if shaded else "shaded", grey))
    return problems


def check_excerpts(name, doc, d):
    problems = []
    tex = srcfmt_c(d, "excerpt.c", EXCERPT_C)
    if tex is None:
        return ["srcfmt failed"]
    with open(os.path.join(d, "excerpt.tex"), "wb") as f:
        f.write(tex)
    with open(os.path.join(d, "doc.tex"), "w") as f:
        f.write(doc)
    log, written = tex_run(d, "doc", problems)
    if problems:
        return problems
    if not re.search(r"lines=1, 18-30 asks for line\s+30, but\s+(\(texlst\)\s+)?excerpt.c has 20\s+lines",
                     log):
        problems.append("no warning for lines beyond the end of the file")
    source = EXCERPT_C.decode().split("\n")
    pages = words_of(os.path.join(d, "doc.pdf"))
    rows = [" ".join(q[4] for q in row) for row in rows_of(pages[0], 0)]
    listings, cur = [], None
    for text in rows:
        if text.startswith("excerpt.c "):
            cur = []
            listings.append(cur)
        elif text in ("Between.", "After.") or re.fullmatch(r"\d+", text):
            cur = None
        elif cur is not None:
            cur.append(text)
    for k, (got, lines) in enumerate(zip(listings, EXCERPTS)):
        exp, prev = [], None
        for n in lines:
            if prev is not None and n > prev + 1:
                exp.append("\u22ee")
            numbered = n % 5 == 0 or prev is None or n > prev + 1
            exp.append(" ".join(([str(n)] if numbered else []) + source[n - 1].split()))
            prev = n
        if got != exp:
            problems.append("listing %d holds %s, expected %s" % (k + 1, got, exp))
    if len(listings) != len(EXCERPTS):
        problems.append("%d listings, expected %d" % (len(listings), len(EXCERPTS)))
    # Marked lines (18 and 20 of the second listing): shaded up to the
    # right end of the text (where the header's date ends), line 19 not.
    rows = rows_of(pages[0], 0)
    right = max(q[2] for row in rows for q in row if re.fullmatch(r"\d\d:\d\d", q[4]))
    for n, shaded in ((18, True), (19, False), (20, True)):
        row = next((r for r in rows if " ".join(q[4] for q in r).endswith(source[n - 1].split()[-1])
                    and source[n - 1].split()[1] in [q[4] for q in r]), None)
        if row is None:
            problems.append("line %d not found" % n)
            continue
        grey = grey_at(os.path.join(d, "doc.pdf"), d, 1, [(right - 3, (row[0][1] + row[0][3]) / 2)])[0]
        if (grey < 245) != shaded:
            problems.append("line %d %s at the right end of the text (grey %d)"
                            % (n, "not shaded" if shaded else "shaded", grey))
    # The comment face: DejaVu Sans Mono Oblique, or cmitt10.
    xml = run(["pdftohtml", "-xml", "-i", "-stdout", os.path.join(d, "doc.pdf")], d).stdout.decode()
    fonts = dict(re.findall(r'<fontspec id="(\d+)" size="[^"]*" family="([^"]*)"', xml))
    # pdftohtml drops the style from a font's name; pdffonts has it.
    full = {n.split("+")[0]: n for n in run(["pdffonts", os.path.join(d, "doc.pdf")], d)
            .stdout.decode().split()[1:] if "+" in n}
    fonts = {k: full.get(v.split("+")[0], v) for k, v in fonts.items()}
    for font, t in re.findall(r'<text [^>]*font="(\d+)"[^>]*>(.*?)</text>', xml):
        m = re.search(r"line (\d+)", t)
        if m and int(m.group(1)) in COMMENT_LINES:
            family = fonts.get(font, "").upper()
            if "OBLIQUE" not in family and "CMITT" not in family:
                problems.append("line %s set in %s, not in the comment face" % (m.group(1), family))
    return problems


def main():
    for tool in (ENGINE, "pdftotext", "mutool", "pdftohtml", "pdffonts", "pdftoppm"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not any(ENGINE in engines for engines, _, _ in CASES.values()):
        skip("no case for " + ENGINE)
    fail = 0
    for name, (engines, kind, detail) in CASES.items():
        if ENGINE not in engines or ONLY and name not in ONLY:
            continue
        d = os.path.join(WORK, ENGINE, name)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        if kind == "excerpts":
            problems = check_excerpts(name, detail, d)
        elif kind == "marked":
            problems = check_marked(name, d)
        else:
            problems = check_document(name, kind, detail, d)
        if problems:
            fail = 1
            print("%s: FAILED" % name)
            for p in problems[:10]:
                print("   " + p)
        else:
            print("%s: ok" % name)
    return fail


if __name__ == "__main__":
    sys.exit(main())
