#!/usr/bin/env python3
"""big_inputs.py - hostile inputs too big to keep as golden files: the built
program is run on a generated input and its output is checked by its shape.

    big_inputs.py SRCFMT SRC_DIR CHECK

CHECK is one of:
  no-line-feed   a 50 MB source with no line feed: pieces of exactly 511
                 characters (the last one shorter), no piece closed, every
                 character written once and in order, nothing else; the
                 output line is broken with "%\n" before a piece once it is
                 past 64 KiB, and only then
  long-title     titles of 100 000 backslashes and of 40 000 three-byte
                 UTF-8 characters: the title line is broken the same way,
                 between two characters, never inside an escape or a
                 UTF-8 sequence
  tiny-lines     10 000 tiny lines (a cycle of one- and two-character lines
                 that opens and closes comments, strings, literals, blocks
                 and a procedure): the output is the output of one cycle,
                 repeated, so no line is lost, doubled or changed by the
                 lines before it

Registered as the ctest tests hostile.* by tests/hostile/CMakeLists.txt.
"""
import os
import re
import subprocess
import sys
import tempfile

LINE_MAX = 511                      # characters of one line piece
BIG_SIZE = 50 * 1024 * 1024         # bytes of the source without a line feed
TINY_LINES = 10000                  # lines of the tiny-lines source
OPENING = b"\\input texlst\n{\n"
CLOSING = b"\\vfill\\eject\\headline={\\hfil}\n}\n"
LINE_START = b"\\L{\\LB{"
OUT_LINE_MAX = 64 * 1024            # output line length past which it is broken
BREAK = b"%\n"
FILE_LINE = re.compile(rb"\\File\{[^}]*\},\{\d\d:\d\d\},\{[A-Z][a-z][a-z] \d\d \d{4}\}\n")


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def run(srcfmt, src, work, args):
    """Runs srcfmt in `work` with the test database; returns standard output."""
    cmd = [srcfmt, "-d", os.path.join(src, "tests/golden/testdefs")] + args
    done = subprocess.run(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0 or done.stderr:
        fail("%s: status %d, stderr %r" % (" ".join(args), done.returncode, done.stderr[:200]))
    return done.stdout


def body(out, files):
    """The output between the opening and the closing, without the file lines."""
    if not out.startswith(OPENING) or not out.endswith(CLOSING):
        fail("opening or closing missing")
    inner = out[len(OPENING):-len(CLOSING)]
    parts = FILE_LINE.split(inner)
    if len(parts) != files + 1 or parts[0] != b"":
        fail("expected %d file lines, found %d" % (files, len(parts) - 1))
    return parts[1:]


def check_no_line_feed(srcfmt, src, work):
    # Letters and blanks are written as themselves and hold no keyword or
    # comment of the "road" entry, so the output shows the cut exactly.
    unit = b"abcdefgh ij "
    path = os.path.join(work, "big.c")
    with open(path, "wb") as f:
        left = BIG_SIZE
        chunk = unit * (1 << 16)
        while left > 0:
            f.write(chunk[:left])
            left -= min(left, len(chunk))
    text = run(srcfmt, src, work, ["-lroad", "big.c"])
    os.remove(path)
    (listing,) = body(text, 1)
    lines = listing.split(BREAK)
    for line in lines[:-1]:
        last = line.rfind(LINE_START)
        if len(line) <= OUT_LINE_MAX or last < 0 or last > OUT_LINE_MAX:
            fail("an output line of %d bytes is broken after %d" % (len(line), last))
    if any(not l.startswith(LINE_START) for l in lines[1:]):
        fail("a break is not followed by a piece")
    if len(lines[-1]) > OUT_LINE_MAX + 2 * LINE_MAX:
        fail("the last output line is %d bytes long" % len(lines[-1]))
    listing = b"".join(lines)
    pieces = listing.split(LINE_START)
    if pieces[0] != b"":
        fail("text before the first line")
    pieces = pieces[1:]
    expected = -(-BIG_SIZE // LINE_MAX)
    if len(pieces) != expected:
        fail("%d pieces, expected %d" % (len(pieces), expected))
    if any(len(p) != LINE_MAX for p in pieces[:-1]) or not 0 < len(pieces[-1]) <= LINE_MAX:
        fail("a piece is not 511 characters (the last: 1 to 511)")
    whole = b"".join(pieces)
    if len(whole) != BIG_SIZE or whole != (unit * (BIG_SIZE // len(unit) + 1))[:BIG_SIZE]:
        fail("the pieces together are not the source")
    print("ok: %d bytes in %d pieces, %d output lines" % (BIG_SIZE, len(pieces), len(lines)))


def check_long_title(srcfmt, src, work):
    with open(os.path.join(work, "x.c"), "wb") as f:
        f.write(b"x\n")
    counts = []
    for title, char, text in ((b"\\" * 100000, b"\\", b"\\!"),
                              ("\u4e2d".encode() * 40000, "\u4e2d".encode(), None)):
        out = run(srcfmt, src, work, ["-h", title, "x.c"])
        head = out[len(OPENING):out.index(b"\\File{")]
        if not head.startswith(b"\\Head{") or not head.endswith(b"}\n"):
            fail("no title line: %r" % head[:40])
        lines = head[len(b"\\Head{"):-2].split(BREAK)
        text = text or char
        for line in lines:
            # Whole escapes or whole characters only, and none but the last
            # line shorter than the limit allows.
            if line != text * (len(line) // len(text)):
                fail("a title line is broken inside an escape or a character")
        if any(len(l) + len(b"\\Head{") <= OUT_LINE_MAX - len(text) for l in lines[:1]) \
                or any(len(l) <= OUT_LINE_MAX - len(text) for l in lines[1:-1]) \
                or any(len(l) > OUT_LINE_MAX + len(text) for l in lines):
            fail("title lines of %s bytes" % [len(l) for l in lines])
        if b"".join(lines) != text * (len(title) // len(char)):
            fail("the title is not written whole")
        counts.append(len(lines))
    print("ok: titles written in %d and %d lines" % tuple(counts))


# One cycle of tiny lines; every construct it opens it also closes, so the
# scanner state at the end of a cycle is the state at its start.
CYCLE = [b"", b"a", b"f(", b"{", b"/*", b"x", b"*/", b"\"", b"y", b"\"", b"'", b"'",
         b"//", b"#", b"\t", b"\f", b"}", b"i", b";", b"\\"]


def check_tiny_lines(srcfmt, src, work):
    cycles = TINY_LINES // len(CYCLE)
    with open(os.path.join(work, "one.c"), "wb") as f:
        f.write(b"".join(line + b"\n" for line in CYCLE))
    with open(os.path.join(work, "many.c"), "wb") as f:
        f.write(b"".join(line + b"\n" for line in CYCLE) * cycles)
    (one,) = body(run(srcfmt, src, work, ["one.c"]), 1)
    (many,) = body(run(srcfmt, src, work, ["many.c"]), 1)
    if one.count(b"\\Proc{f}") != 1 or one.count(b"\\C{}") != 2 or one.count(b"\\S{}") != 2:
        fail("one cycle lacks its procedure, comment or string marks: %r" % one)
    if many != one * cycles:
        fail("%d lines: the output is not the output of one cycle repeated" % TINY_LINES)
    lines = many.count(LINE_START)
    if lines != TINY_LINES - cycles:  # the form feed line writes only \NewPage
        fail("%d listing lines, expected %d" % (lines, TINY_LINES - cycles))
    print("ok: %d lines" % TINY_LINES)


def main():
    srcfmt, src, check = sys.argv[1:4]
    checks = {"no-line-feed": check_no_line_feed, "tiny-lines": check_tiny_lines,
              "long-title": check_long_title}
    with tempfile.TemporaryDirectory() as work:
        checks[check](os.path.abspath(srcfmt), os.path.abspath(src), work)


if __name__ == "__main__":
    main()
