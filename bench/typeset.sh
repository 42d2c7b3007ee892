#!/usr/bin/env bash
# typeset.sh - how long pdftex takes to set srcfmt's output through
# tex/texlst.tex, against a verbatim floor and, when it is installed, the TeX
# output of the `highlight` program, on two texts of the benchmark corpus
# (bench/corpus.sh):
#   slice   the corpus's first MiB (the headers of a few libraries)
#   sample  1 MiB taken across the whole corpus: every k-th header, whole
#           files, cut at one MiB; k (at least SAMPLE_STEP, default 13) is
#           the stride whose MiB reaches furthest into the corpus
# Each contender is given the same text as one file:
#   floor     plain \tt with \obeylines and \obeyspaces and every special
#             character made an ordinary one (tabs expanded beforehand): the
#             least any listing macro can do; same page and font size as
#             texlst
#   texlst    srcfmt -lc, then pdftex with TEXINPUTS=$TEXLST_DIR
#   nonav     the same without the PDF outline, the index of procedures and
#             the table of files (\texlstset{outline=false,index=false,
#             files=false} in \texlstsetup): what those cost
#   base      (when TEXLST_BASE is set) the same srcfmt output through the
#             texlst.tex in TEXLST_BASE, to compare two versions side by side
#   highlight highlight -S c -O tex --include-style, then pdftex
# Only the pdftex run is timed (wall clock); srcfmt and highlight run once,
# beforehand.  After one warm-up round (not counted) the contenders run in
# turn, RUNS rounds, the order reversed every other round.  Printed: the median
# seconds, the fastest, the pages, and the ratio to the floor (the median of
# the ratios of the same round, so a machine that drifts between rounds does
# not tilt it).
#
# Usage: bench/typeset.sh           (from anywhere in a clone)
# Environment (all optional):
#   TEXLST_DIR=dir   folder with the texlst.tex to measure (default: tex/)
#   TEXLST_BASE=dir  a second texlst.tex folder, measured as "base"; e.g.
#                    mkdir /tmp/old && git show main:tex/texlst.tex >/tmp/old/texlst.tex
#   RUNS=9           counted rounds
#   SAMPLE_STEP=13   the smallest stride the sample may take
#   SRCFMT=path      use this srcfmt binary instead of building one
#   HIGHLIGHT=path   the highlight program (default: found on PATH; set it
#                    empty to leave highlight out)
#   BENCH_DIR=dir    work folder (default: build/typeset-run in the clone)
#   CORPUS_MB=32, INCLUDE_DIR=/usr/include   as for bench/corpus.sh
#   LIMIT=60         seconds any one TeX run may take
#   INSTRUCTIONS=1   also count the instructions of one run of texlst, nonav
#                    (and base) on each text under valgrind's callgrind and
#                    print their ratios: the same on every run, where the wall
#                    clock of a busy machine cannot tell 5 % from 6 % (about
#                    3 minutes more)
#
# About 30 s with the defaults, and a build.  A measuring tool, not a test:
# it never fails on a figure, only when it cannot run at all.  Results are
# recorded in bench/RESULTS.md.
set -euo pipefail
export LC_ALL=C

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=${BENCH_DIR:-$ROOT/build/typeset-run}
RUNS=${RUNS:-9}
LIMIT=${LIMIT:-60}
TEXLST_DIR=$(cd "${TEXLST_DIR:-$ROOT/tex}" && pwd)
TEXLST_BASE=${TEXLST_BASE:+$(cd "$TEXLST_BASE" && pwd)}
MIB=1048576
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)

say() { printf '%s\n' "$*" >&2; }
die() { say "typeset.sh: $*"; exit 1; }

command -v pdftex >/dev/null || die "pdftex is not installed (Debian: texlive-base texlive-binaries)"
for d in "$TEXLST_DIR" ${TEXLST_BASE:+"$TEXLST_BASE"}; do
  [[ -f $d/texlst.tex ]] || die "no texlst.tex in $d"
done
if [[ -z ${HIGHLIGHT+set} ]]; then
  HIGHLIGHT=$(command -v highlight || true)
  [[ -n $HIGHLIGHT ]] || say "note: highlight is not installed (Debian: apt-get install highlight): skipped"
fi

# --- build ------------------------------------------------------------------
. "$ROOT/bench/build_release.sh"
SRCFMT=$(realpath "$SRCFMT")
DEFS=$ROOT/share/srcfmtdefs

# --- the two texts ------------------------------------------------------------
CORPUS_MB=${CORPUS_MB:-32} INCLUDE_DIR=${INCLUDE_DIR:-/usr/include} \
  bash "$ROOT/bench/corpus.sh" "$WORK"
NHEAD=$(wc -l <"$WORK/headers.txt")
# headers.txt is the first NHEAD lines of headers.all (size TAB name).
head -n "$NHEAD" "$WORK/headers.all" >"$WORK/headers.sizes"
# The stride: of the strides from SAMPLE_STEP (default 13) up, the one whose
# picks reach a MiB furthest into the corpus (a few large headers make the
# sums lumpy, so this is searched rather than computed).
STEP=$(awk -F'\t' -v want=$MIB -v least="${SAMPLE_STEP:-13}" '
  { s[NR] = $1 }
  END {
    best = 1; reach = 0
    for (k = least; k <= NR; k++) {
      t = 0
      for (i = 1; i <= NR; i += k) { t += s[i]; if (t >= want) break }
      if (t >= want && i > reach) { best = k; reach = i }
    }
    print best
  }' "$WORK/headers.sizes")
awk -F'\t' -v k="$STEP" '(NR - 1) % k == 0 { print $2 }' "$WORK/headers.sizes" >"$WORK/sample.txt"
tr '\n' '\0' <"$WORK/sample.txt" | xargs -0 cat >"$WORK/sample.all"
head -c $MIB "$WORK/sample.all" >"$WORK/sample.c"
SAMPLE_FILES=$(awk -F'\t' -v k="$STEP" -v m=$MIB '(NR - 1) % k == 0 { t += $1; f++; if (t >= m) exit } END { print f }' "$WORK/headers.sizes")
TEXTS=(slice sample)
declare -A ABOUT
ABOUT[slice]="the corpus's first MiB"
ABOUT[sample]="every ${STEP}th of $NHEAD headers, $SAMPLE_FILES files, cut at 1 MiB"

# --- the documents --------------------------------------------------------------
# The floor: the text under \tt with every character ordinary, a line per
# source line (empty lines kept), on texlst's page: A4, 9pt cmtt, the same
# text block and baselines.
write_floor() {
  cat >"$1/doc.tex" <<'TEX'
\pdfoutput=1 \pdfpagewidth=210mm \pdfpageheight=297mm
\hoffset=\dimexpr 105pt-1in\relax \voffset=\dimexpr 50pt-1in\relax
\hsize=\dimexpr 210mm-105pt-20pt\relax \vsize=\dimexpr 297mm-110pt\relax
\parindent=0pt \parskip=0pt \topskip=10pt \baselineskip=10.8pt
\tolerance=10000 \hbadness=10000 \hfuzz=\maxdimen \vbadness=10000
\font\floortt=cmtt10 at 9pt \floortt
\chardef\floorother=12
\def\floorchars{\count255=0
  \loop \ifnum\count255<32 \catcode\count255=\floorother \advance\count255 by 1 \repeat
  \catcode127=\floorother
  \def\do##1{\catcode`##1=\floorother}%
  \do\\\do\{\do\}\do\$\do\&\do\#\do\^\do\_\do\%\do\~}
{\catcode`\^^M=13 \gdef\floorlines{\catcode`\^^M=13 \def^^M{\leavevmode\endgraf}}}%
{\obeyspaces\global\let =\ }%
\def\floortext{\begingroup \floorchars \floorlines \obeyspaces
  \input text.txt \endgroup\csname bye\endcsname}
\floortext
TEX
}

prepare() {
  local text=$1 dir=$WORK/$1
  rm -rf "$dir"
  mkdir -p "$dir/floor" "$dir/texlst"
  expand -t 8 "$WORK/$text.c" >"$dir/floor/text.txt"
  write_floor "$dir/floor"
  (cd "$WORK" && "$SRCFMT" -d "$DEFS" -lc "$text.c") >"$dir/texlst/doc.tex" 2>"$dir/srcfmt.err" ||
    die "srcfmt failed on $text.c: $(head -c 300 "$dir/srcfmt.err")"
  mkdir -p "$dir/nonav"
  { printf '%s\n' '\def\texlstsetup{\texlstset{outline=false,index=false,files=false}}'
    cat "$dir/texlst/doc.tex"; } >"$dir/nonav/doc.tex"
  if [[ -n $TEXLST_BASE ]]; then
    mkdir -p "$dir/base"
    cp "$dir/texlst/doc.tex" "$dir/base/doc.tex"
  fi
  if [[ -n $HIGHLIGHT ]]; then
    mkdir -p "$dir/highlight"
    "$HIGHLIGHT" -S c -O tex --include-style -i "$WORK/$text.c" -o "$dir/highlight/doc.tex" \
      2>"$dir/highlight.err" || die "highlight failed on $text.c: $(head -c 300 "$dir/highlight.err")"
  fi
}

CONTENDERS=(floor texlst nonav)
[[ -n $TEXLST_BASE ]] && CONTENDERS+=(base)
[[ -n $HIGHLIGHT ]] && CONTENDERS+=(highlight)
texinputs() {
  case $1 in
    texlst | nonav) echo "$TEXLST_DIR:" ;;
    base) echo "$TEXLST_BASE:" ;;
    *) echo ":" ;;
  esac
}

# run TEXT CONTENDER: one pdftex run; prints its wall seconds and its CPU
# seconds (user + system), or "fail".
run() {
  local dir=$WORK/$1/$2 TIMEFORMAT='%R %U %S' ok=1
  rm -f "$dir/doc.pdf"
  { time TEXINPUTS=$(texinputs "$2") timeout "$LIMIT" env -C "$dir" pdftex -interaction=batchmode doc.tex \
    >/dev/null 2>&1 </dev/null || ok=0; } 2>"$WORK/time.out"
  if [[ $ok == 0 || ! -s $dir/doc.pdf ]]; then
    echo fail
    return 0
  fi
  awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }' "$WORK/time.out"
}

for text in "${TEXTS[@]}"; do prepare "$text"; done

# --- timing -------------------------------------------------------------------
declare -A T C  # T[text,contender], C[...]: wall and CPU seconds of each round, blank-separated
say "warm-up round ..."
for text in "${TEXTS[@]}"; do
  for c in "${CONTENDERS[@]}"; do
    s=$(run "$text" "$c")
    if [[ $s == fail ]]; then
      # Keep what TeX said; a contender that cannot run is reported, not timed.
      say "  $text/$c: pdftex failed: $(grep -m 3 -A 2 '^!' "$WORK/$text/$c/doc.log" 2>/dev/null | head -c 400)"
      T[$text,$c]=fail
    fi
  done
done
say "timing, $RUNS rounds ..."
: >"$WORK/rounds.txt"  # round, text, contender, wall s, CPU s
n=${#CONTENDERS[@]}
for ((r = 0; r < RUNS; r++)); do
  for text in "${TEXTS[@]}"; do
    for ((j = 0; j < n; j++)); do
      # Forward in even rounds, backward in odd ones: neighbours in the list
      # (floor and texlst, texlst and nonav) always run next to each other.
      if ((r % 2)); then c=${CONTENDERS[$((n - 1 - j))]}; else c=${CONTENDERS[$j]}; fi
      [[ ${T[$text,$c]:-} == fail ]] && continue
      s=$(run "$text" "$c")
      [[ $s == fail ]] && { T[$text,$c]=fail; continue; }
      echo "$r $text $c $s" >>"$WORK/rounds.txt"
      T[$text,$c]="${T[$text,$c]:-} ${s% *}"
      C[$text,$c]="${C[$text,$c]:-} ${s#* }"
    done
  done
done

median() { tr ' ' '\n' | awk 'NF' | sort -g | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)]; else print "-" }'; }
best() { tr ' ' '\n' | awk 'NF' | sort -g | head -n 1; }
# ratio ARRAY TEXT A B: median over the rounds of A's seconds / B's seconds.
ratio() {
  local -n arr=$1
  local a=${arr[$2,$3]:-fail} b=${arr[$2,$4]:-fail}
  [[ ${T[$2,$3]:-fail} == fail || ${T[$2,$4]:-fail} == fail ]] && { echo -; return; }
  paste <(tr ' ' '\n' <<<"$a" | awk 'NF') <(tr ' ' '\n' <<<"$b" | awk 'NF') |
    awk '{ printf "%.4f\n", $1 / $2 }' | median | awk '{ printf "%.2f", $1 }'
}
pages() { sed -n 's/^Output written on doc\.pdf (\([0-9]*\) page.*/\1/p' "$WORK/$1/$2/doc.log" 2>/dev/null | head -n 1; }
tex_errors() { grep -c '^!' "$WORK/$1/$2/doc.log" 2>/dev/null || true; }

# --- report -------------------------------------------------------------------
cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null)
echo "typeset time, $(pdftex --version | head -n 1)"
echo "$(date -u +%Y-%m-%d), $(nproc) cores${cpu:+ ($cpu)}; medians of $RUNS alternating rounds, wall seconds"
echo "texlst: $TEXLST_DIR/texlst.tex (sha256 $(sha256sum "$TEXLST_DIR/texlst.tex" | cut -c1-12))"
[[ -n $TEXLST_BASE ]] &&
  echo "base:   $TEXLST_BASE/texlst.tex (sha256 $(sha256sum "$TEXLST_BASE/texlst.tex" | cut -c1-12))"
echo "corpus: $(stat -c %s "$WORK/corpus.c") bytes, $NHEAD headers of ${INCLUDE_DIR:-/usr/include}"
for text in "${TEXTS[@]}"; do
  printf '%-7s %s: %s bytes, %s lines\n' "$text" "${ABOUT[$text]}" \
    "$(stat -c %s "$WORK/$text.c")" "$(wc -l <"$WORK/$text.c")"
done
echo
printf '%-7s %-10s %8s %8s %8s %6s %8s %8s %s\n' text contender "wall s" "best s" "CPU s" pages "/ floor" "CPU /fl" "TeX errors"
for text in "${TEXTS[@]}"; do
  for c in "${CONTENDERS[@]}"; do
    if [[ ${T[$text,$c]:-fail} == fail ]]; then
      printf '%-7s %-10s %8s\n' "$text" "$c" failed
      continue
    fi
    printf '%-7s %-10s %8s %8s %8s %6s %8s %8s %s\n' "$text" "$c" \
      "$(median <<<"${T[$text,$c]}")" "$(best <<<"${T[$text,$c]}")" "$(median <<<"${C[$text,$c]}")" \
      "$(pages "$text" "$c")" "$(ratio T "$text" "$c" floor)" "$(ratio C "$text" "$c" floor)" \
      "$(tex_errors "$text" "$c")"
  done
done
echo "(wall s, CPU s: medians; best s: the fastest run; / floor: the median of the rounds' ratios)"
echo
for text in "${TEXTS[@]}"; do
  echo "$text: texlst / nonav = $(ratio T "$text" texlst nonav) wall, $(ratio C "$text" texlst nonav) CPU" \
    "(the outline, index and table of files)"
done
if [[ -n $TEXLST_BASE ]]; then
  echo
  for text in "${TEXTS[@]}"; do
    echo "$text: texlst / base = $(ratio T "$text" texlst base) wall, $(ratio C "$text" texlst base) CPU"
  done
fi

# --- instruction counts (INSTRUCTIONS=1) ----------------------------------------
# insns TEXT CONTENDER: millions of instructions of one pdftex run, or "-".
insns() {
  local dir=$WORK/$1/$2
  TEXINPUTS=$(texinputs "$2") env -C "$dir" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    pdftex -interaction=batchmode doc.tex 2>&1 >/dev/null </dev/null |
    awk '/refs:/ { gsub(",", "", $NF); printf "%.1f\n", $NF / 1e6; n++ } END { if (!n) print "-" }'
}
if [[ ${INSTRUCTIONS:-} == 1 ]]; then
  if ! command -v valgrind >/dev/null; then
    say "note: valgrind is not installed (Debian: apt-get install valgrind): no instruction counts"
  else
    echo
    echo "instructions of one run (callgrind), millions:"
    for text in "${TEXTS[@]}"; do
      declare -A I=()
      for c in texlst nonav ${TEXLST_BASE:+base}; do I[$c]=$(insns "$text" "$c"); done
      line="$text: texlst ${I[texlst]}, nonav ${I[nonav]}"
      [[ -n $TEXLST_BASE ]] && line+=", base ${I[base]}"
      if [[ ${I[texlst]} != - && ${I[nonav]} != - ]]; then
        line+="; texlst / nonav = $(awk -v a="${I[texlst]}" -v b="${I[nonav]}" 'BEGIN { printf "%.4f", a / b }')"
      fi
      echo "$line"
    done
  fi
fi
