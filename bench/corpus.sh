#!/usr/bin/env bash
# corpus.sh - builds the benchmark corpus in DIR: every .h file below
# INCLUDE_DIR (default /usr/include) in sorted path order (LC_ALL=C), whole
# files, until the total reaches CORPUS_MB MiB (default 32).  Writes
# DIR/corpus.c, DIR/slice.c (its first MiB) and DIR/headers.txt (the files
# used, one a line).  Used by throughput.sh and same_output.sh.
#
# Usage: bench/corpus.sh DIR
set -euo pipefail
export LC_ALL=C
dir=${1:?usage: corpus.sh DIR}
inc=${INCLUDE_DIR:-/usr/include}
mib=1048576
limit=$((${CORPUS_MB:-32} * mib))
mkdir -p "$dir"
find "$inc" -type f -name '*.h' -print0 | sort -z |
  xargs -0 stat --printf '%s\t%n\n' >"$dir/headers.all"
awk -F'\t' -v lim="$limit" '{ print $2; t += $1; if (t >= lim) exit }' \
  "$dir/headers.all" >"$dir/headers.txt"
tr '\n' '\0' <"$dir/headers.txt" | xargs -0 cat >"$dir/corpus.c"
head -c $mib "$dir/corpus.c" >"$dir/slice.c"
