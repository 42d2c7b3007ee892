#!/usr/bin/env bash
# throughput.sh - whole-run throughput and peak memory of srcfmt, side by side
# with a floor program (bench/floor.cpp: read, escape through a table, write),
# cat, and the peer formatters a user might pick instead when they are
# installed (pygmentize, source-highlight, highlight).  Also a many-small-files
# run: the same headers formatted one process each and in one process.
#
# Usage: bench/throughput.sh           (from anywhere in a clone)
# Environment (all optional):
#   RUNS=7          timed runs of each fast command (the median is quoted)
#   PEER_RUNS=3     timed runs of each peer
#   CORPUS_MB=32    corpus size in MiB
#   SMALL_FILES=2000  headers in the many-small-files run
#   SRCFMT=path     use this srcfmt binary instead of building one
#   BENCH_DIR=dir   work folder (default: build/bench-run in the clone)
#   INCLUDE_DIR=/usr/include
#
# A measuring tool, not a test: it never fails on a figure, only when it
# cannot run at all.  Results are recorded in bench/RESULTS.md.
set -euo pipefail
export LC_ALL=C

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=${BENCH_DIR:-$ROOT/build/bench-run}
RUNS=${RUNS:-7}
PEER_RUNS=${PEER_RUNS:-3}
CORPUS_MB=${CORPUS_MB:-32}
SMALL_FILES=${SMALL_FILES:-2000}
INCLUDE_DIR=${INCLUDE_DIR:-/usr/include}
LIMIT=${LIMIT:-120}  # seconds any one invocation may take
MIB=1048576
mkdir -p "$WORK"

say() { printf '%s\n' "$*" >&2; }

# --- tools ------------------------------------------------------------------
GNU_TIME=/usr/bin/time
if [[ ! -x $GNU_TIME ]] || ! $GNU_TIME -f %M true >/dev/null 2>&1; then
  say "note: GNU time (/usr/bin/time) is missing: peak memory is not measured."
  say "      install it with: apt-get install -y time"
  GNU_TIME=
fi

# --- build ------------------------------------------------------------------
. "$ROOT/bench/build_release.sh"
FLOOR=$WORK/floor
${CXX:-c++} -std=c++20 -O3 -DNDEBUG -o "$FLOOR" "$ROOT/bench/floor.cpp"

# --- language database --------------------------------------------------------
# The bundled database and its C entry.
DEFS=$ROOT/share/srcfmtdefs
DEFS_NOTE="share/srcfmtdefs"
if ! [[ -f $DEFS ]] || ! grep -Eq '^(c|[^#:]*\|c)(\||:)' "$DEFS"; then
  echo "throughput.sh: $DEFS has no C entry" >&2
  exit 1
fi

# --- corpus -------------------------------------------------------------------
CORPUS=$WORK/corpus.c
SLICE=$WORK/slice.c
LIST=$WORK/headers.txt
CORPUS_MB=$CORPUS_MB INCLUDE_DIR=$INCLUDE_DIR bash "$ROOT/bench/corpus.sh" "$WORK"
CORPUS_BYTES=$(stat -c %s "$CORPUS")
SLICE_BYTES=$(stat -c %s "$SLICE")
CORPUS_SHA=$(sha256sum "$CORPUS" | cut -d' ' -f1)

# --- timing -------------------------------------------------------------------
# time_cmd RUNS INPUT CMD...: runs CMD RUNS times with output to /dev/null and
# sets T (median seconds) and M (peak resident set, KiB, from one more run
# under GNU time; "-" if not measured).  The timed runs go without GNU time,
# so that its own start-up is not counted.  Each run is bounded by LIMIT
# seconds; a run that fails or times out sets T to "fail".
time_cmd() {
  local runs=$1 input=$2
  shift 2
  local -a ts=()
  local i t0 t1
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME
    if ! timeout "$LIMIT" "$@" <"$input" >/dev/null 2>"$WORK/err"; then
      T=fail B=fail M=- && say "  failed: $* ($(head -c 300 "$WORK/err"))" && return 0
    fi
    t1=$EPOCHREALTIME
    ts+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
  done
  T=$(printf '%s\n' "${ts[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  B=$(printf '%s\n' "${ts[@]}" | sort -g | head -n 1)
  M=-
  if [[ -n $GNU_TIME ]] && timeout "$LIMIT" "$GNU_TIME" -f %M -o "$WORK/mem" "$@" <"$input" >/dev/null 2>&1; then
    M=$(tail -n 1 "$WORK/mem")
  fi
}

# Rows of the table: name, input bytes, seconds, KiB.
declare -a ROW_NAME ROW_BYTES ROW_T ROW_B ROW_M
add_row() { ROW_NAME+=("$1"); ROW_BYTES+=("$2"); ROW_T+=("$3"); ROW_M+=("$4"); ROW_B+=("$B"); }
mbps() { awk -v b="$1" -v t="$2" -v m=$MIB 'BEGIN { if (t == "fail" || t <= 0) print "-"; else printf "%.1f", b / m / t }'; }

say "corpus: $CORPUS_BYTES bytes, $(wc -l <"$LIST") headers, sha256 $CORPUS_SHA"
say "timing (median of $RUNS; peers median of $PEER_RUNS) ..."

time_cmd "$RUNS" /dev/null "$SRCFMT" -d "$DEFS" -lc "$CORPUS"
add_row "srcfmt -lc (corpus)" "$CORPUS_BYTES" "$T" "$M"
SRCFMT_T=$T
time_cmd "$RUNS" /dev/null "$SRCFMT" -d "$DEFS" -lc "$SLICE"
add_row "srcfmt -lc (1 MiB slice)" "$SLICE_BYTES" "$T" "$M"
SRCFMT_SLICE_T=$T
time_cmd "$RUNS" /dev/null "$FLOOR" "$CORPUS"
add_row "floor (corpus)" "$CORPUS_BYTES" "$T" "$M"
FLOOR_T=$T
time_cmd "$RUNS" /dev/null cat "$CORPUS"
add_row "cat (corpus)" "$CORPUS_BYTES" "$T" "$M"

# Peers, on the 1 MiB slice (they are far too slow for the whole corpus
# within the time bound), reading standard input and writing standard output.
declare -a PEER_NAME PEER_T
peer() {
  local name=$1
  shift
  if ! command -v "$1" >/dev/null; then
    say "  $name: not installed (skipped)"
    return 0
  fi
  time_cmd "$PEER_RUNS" "$SLICE" "$@"
  add_row "$name (1 MiB slice)" "$SLICE_BYTES" "$T" "$M"
  PEER_NAME+=("$name")
  PEER_T+=("$T")
}
peer pygmentize pygmentize -l c -f latex
peer source-highlight source-highlight -s c -f latex
peer highlight highlight -S c -O tex -f

# --- many small files ---------------------------------------------------------
mapfile -t SMALL < <(head -n "$SMALL_FILES" "$LIST")
SMALL_BYTES=$(printf '%s\0' "${SMALL[@]}" | du -cb --files0-from=- | tail -n 1 | cut -f1)
printf '%s\0' "${SMALL[@]}" >"$WORK/small.lst"
# small_time INPUT CMD...: median seconds of RUNS runs of CMD (output to
# /dev/null), each bounded by LIMIT seconds.
small_time() {
  local input=$1
  shift
  local -a ts=()
  local i t0 t1
  for ((i = 0; i < RUNS; i++)); do
    t0=$EPOCHREALTIME
    timeout "$LIMIT" "$@" <"$input" >/dev/null || { echo fail; return 0; }
    t1=$EPOCHREALTIME
    ts+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${ts[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
say "many small files ..."
EACH_T=$(small_time "$WORK/small.lst" xargs -0 -n 1 "$SRCFMT" -d "$DEFS" -lc)
ONE_T=$(small_time /dev/null "$SRCFMT" -d "$DEFS" -lc "${SMALL[@]}")

# --- report -------------------------------------------------------------------
echo "srcfmt throughput ($(date -u +%Y-%m-%d), $(nproc) cores, MB = 2^20 bytes)"
echo "database: $DEFS_NOTE"
echo "corpus: $CORPUS_BYTES bytes ($(wc -l <"$LIST") headers of $INCLUDE_DIR), sha256 $CORPUS_SHA"
echo "slice: first $SLICE_BYTES bytes of the corpus"
echo
printf '%-30s %10s %10s %12s %12s\n' "command" "median s" "MB/s" "peak KiB" "(best MB/s)"
for i in "${!ROW_NAME[@]}"; do
  printf '%-30s %10s %10s %12s %12s\n' "${ROW_NAME[$i]}" "${ROW_T[$i]}" \
    "$(mbps "${ROW_BYTES[$i]}" "${ROW_T[$i]}")" "${ROW_M[$i]}" "$(mbps "${ROW_BYTES[$i]}" "${ROW_B[$i]}")"
done
echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "fail" || b == "fail" || a <= 0) print "-"; else printf "%.2f", b / a }'; }
echo "srcfmt / floor (corpus):      $(ratio "$SRCFMT_T" "$FLOOR_T")  (throughput ratio; target >= 0.5)"
for i in "${!PEER_NAME[@]}"; do
  printf 'srcfmt / %-20s %s  (same 1 MiB slice; target >= 100)\n' "${PEER_NAME[$i]}:" \
    "$(ratio "$SRCFMT_SLICE_T" "${PEER_T[$i]}")"
  printf 'srcfmt / %-20s %s  (srcfmt on the corpus against the peer on the slice)\n' "${PEER_NAME[$i]}:" \
    "$(ratio "$SRCFMT_T" "${PEER_T[$i]}" | awk -v a="$CORPUS_BYTES" -v b="$SLICE_BYTES" '{ if ($1 == "-") print "-"; else printf "%.2f", $1 * a / b }')"
done
echo
echo "many small files: the first ${#SMALL[@]} headers, $SMALL_BYTES bytes"
printf '  %-34s %10s s\n' "one process per file (xargs -n 1):" "$EACH_T"
printf '  %-34s %10s s\n' "one process, all files as arguments:" "$ONE_T"
echo "  per-file / one-process:             $(ratio "$ONE_T" "$EACH_T")  (target <= 2)"
