#!/usr/bin/env bash
# navfloor.sh - the least the PDF outline and the index of procedures can
# cost under pdftex, whatever macros make them: what pdfTeX itself spends
# on the objects each procedure needs, a destination at its first line, a
# bookmark and an index row that is a link to it.
#
# Two plain-TeX documents, written here, no texlst.tex: 3N lines of code,
# each third one starting a procedure, then an index of N rows ("name
# \hfil page").  The one has a \pdfdest on each procedure's line, a
# \pdfoutline for each, and each index row inside \pdfstartlink ...
# \pdfendlink (with the /Border texlst gives its links); the other the same
# text without them.  The difference, divided by N, is pdfTeX's own cost
# of one procedure's objects (most of it zlib compressing the object
# streams at the distribution's \pdfcompresslevel 9).  Counted in
# instructions (valgrind's callgrind, one run each): the same on every
# run.  Compare with bench/typeset.sh INSTRUCTIONS=1, whose texlst / nonav
# difference holds these objects and the macros' work besides (collecting,
# the sort, the rows).
#
# Usage: bench/navfloor.sh            (N=1000)
# Environment: N=procedures, BENCH_DIR=work folder (default
# build/navfloor-run in the clone).  A measuring tool, not a test.
set -euo pipefail
export LC_ALL=C
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=${BENCH_DIR:-$ROOT/build/navfloor-run}
N=${N:-1000}
command -v pdftex >/dev/null || { echo "navfloor.sh: pdftex is not installed" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "navfloor.sh: valgrind is not installed" >&2; exit 1; }
mkdir -p "$WORK"
cd "$WORK"

# #1: 1 with the objects, 0 without.  Names are "proc_<n>_" and a letter
# run, so that no two are alike and the bookmarks' strings vary.
doc() {
  cat <<EOF
\\catcode\`\\_=12 \\pdfcompresslevel=9 \\pdfobjcompresslevel=2
\\tt \\baselineskip=10.8pt
\\newif\\ifnav \\nav$( [[ $1 == 1 ]] && echo true || echo false )
\\countdef\\n=200 \\def\\N{$N}
\\def\\name{proc_\\number\\n _\\romannumeral\\n}
\\def\\code{\\hbox{x = y + z; /* a line of code */}}
\\n=0
\\loop \\advance\\n 1
  \\hbox{\\ifnav \\pdfdest num\\n xyz\\fi static int \\name(void)}\\code\\code
\\ifnum\\n<\\N \\repeat
\\ifnav \\n=0
  \\loop \\advance\\n 1 \\pdfoutline goto num\\n {(\\name)}\\ifnum\\n<\\N \\repeat
\\fi
\\n=0
\\loop \\advance\\n 1
  \\hbox to\\hsize{\\ifnav \\pdfstartlink attr{/Border[0 0 0]}goto num\\n\\fi
    \\name\\hfil \\number\\n \\ifnav \\pdfendlink \\fi}
\\ifnum\\n<\\N \\repeat
\\bye
EOF
}
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    pdftex -interaction=batchmode "$1" 2>&1 |
    awk '/refs:/ { gsub(",", "", $4); print $4 }'
}
doc 1 >with.tex
doc 0 >without.tex
with=$(count with.tex)
without=$(count without.tex)
grep -q '^!' with.log without.log && { echo "navfloor.sh: TeX errors, see $WORK/*.log" >&2; exit 1; }
awk -v n="$N" -v a="$with" -v b="$without" 'BEGIN {
  printf "procedures %d: with objects %.1f M, without %.1f M instructions\n", n, a / 1e6, b / 1e6
  printf "per procedure: %.1f k (a destination, a bookmark, a linked row)\n", (a - b) / n / 1e3 }'
