#!/usr/bin/env bash
# memory.sh - peak memory of srcfmt against the size of its input: formats
# generated C sources of 1 MB and 200 MB (and 200 MB without a line feed, and
# 200 MB inside one comment that never ends) with share/srcfmtdefs -lc, and
# 1 MB and 10 MB of long lines under patterns that make the matcher keep its
# tables of remembered outcomes, and prints the peak resident set size of
# each run.  Streaming input and output
# keep it the same few MB whatever the size.
#
#   bench/memory.sh [SRCFMT]
#
# SRCFMT: the program (default build/srcfmt).  The peak is GNU time's %M
# (/usr/bin/time, package "time"), or, without it, the high-water mark read
# from /proc while the program runs (also with MEMORY_NO_GNU_TIME=1).  The
# sources are written to a scratch folder and deleted after each run.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$src/build/srcfmt}
[ -x "$bin" ] || { echo "memory.sh: no program at $bin (build it first)"; exit 1; }

# Runs the command with standard output to /dev/null; prints its peak RSS in
# KiB: GNU time's %M, or else the last VmHWM (the kernel's high-water mark)
# read from /proc while the program runs.
peak_kb() {
  if [ -x /usr/bin/time ] && [ -z "${MEMORY_NO_GNU_TIME:-}" ]; then
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
    return
  fi
  "$@" >/dev/null 2>&1 &
  local pid=$! hwm=0 v
  while v=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$v" ]; do
    hwm=$v
    sleep 0.01
  done
  wait "$pid" || true
  echo "$hwm"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mib=$((1024 * 1024))

# A chunk of real C, repeated to the wanted size.
chunk() { # file bytes-per-chunk
  : >"$1"
  while [ "$(stat -c %s "$1")" -lt "$2" ]; do cat "$src"/examples/*.c >>"$1"; done
}
chunk "$work/c.chunk" "$mib"
# The same text with its line feeds turned to blanks, and a comment opener.
tr '\n' ' ' <"$work/c.chunk" >"$work/flat.chunk"
printf '/* a comment that never ends\n' >"$work/open.chunk"

make_source() { # file size-in-MiB chunk [first-chunk]
  local out=$1 size=$(($2 * mib)) piece=$3
  {
    [ $# -ge 4 ] && cat "$4"
    local n=$(((size + $(stat -c %s "$piece") - 1) / $(stat -c %s "$piece")))
    for ((i = 0; i < n; i++)); do cat "$piece"; done
  } | head -c "$size" >"$out" || true # the writer may be cut off by head (status 141)
  [ "$(stat -c %s "$out")" -eq "$size" ]
}

# Patterns whose matcher keeps tables of remembered outcomes (several nested
# any-texts and names), and long lines that make it use them.
printf '%s\n' 'nest:kw=int:ce=$:cb=\a\a\a\a\a\a\a\a\az:pb=^\a?\p\d?\(\a?\a?\p\d?\(\a?\p\d?\(\a?\)\d?{?:' \
  >"$work/nest.defs"
awk 'BEGIN { l = ""; while (length(l) < 510) l = l "ffff(gggg(hhhh(x yyyy "; for (i = 0; i < 128; i++) print substr(l, 1, 510) }' \
  >"$work/long.chunk"

measure() { # label size-in-MiB chunk [first-chunk]
  local label=$1
  make_source "$work/input.c" "${@:2}"
  local t0 t1 kb
  t0=$(date +%s.%N)
  kb=$(peak_kb "$bin" -d "${defs:-$src/share/srcfmtdefs}" "-l${lang:-c}" "$work/input.c")
  t1=$(date +%s.%N)
  awk -v l="$label" -v m="$2" -v kb="$kb" -v t="$t1 $t0" 'BEGIN {
    split(t, s, " "); printf "%-34s %6d MiB   peak RSS %7.1f MiB   %6.2f s\n", l, m, kb / 1024, s[1] - s[2] }'
  rm -f "$work/input.c"
}

echo "srcfmt -d share/srcfmtdefs -lc FILE  ($bin)"
measure "C source" 1 "$work/c.chunk"
measure "C source" 200 "$work/c.chunk"
measure "C source without line feeds" 200 "$work/flat.chunk"
measure "C source inside an open comment" 200 "$work/c.chunk" "$work/open.chunk"
echo "srcfmt -d nest.defs -lnest FILE  (nested \\a and \\p patterns)"
defs=$work/nest.defs lang=nest measure "lines of 510 characters" 1 "$work/long.chunk"
defs=$work/nest.defs lang=nest measure "lines of 510 characters" 10 "$work/long.chunk"
