#!/usr/bin/env bash
# same_output.sh - checks that two srcfmt binaries write the same bytes (and
# the same standard error and status) on the benchmark corpus and on a
# generated noise file, with a C entry, a case-ignoring entry and an entry
# of unusual patterns (any-text inside patterns, alternatives, optional
# groups, escapes, anchors).  Guards speed work: a faster build must not
# change a byte.  Prints one line per case and "N passed, N failed".
#
# Usage: bench/same_output.sh BASE_BIN NEW_BIN [DIR]
set -uo pipefail
export LC_ALL=C
base=$(realpath "${1:?usage: same_output.sh BASE_BIN NEW_BIN [DIR]}")
new=$(realpath "${2:?usage: same_output.sh BASE_BIN NEW_BIN [DIR]}")
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${3:-$ROOT/build/same-output}
mkdir -p "$dir"
[[ -f $dir/corpus.c ]] || bash "$ROOT/bench/corpus.sh" "$dir"

defs=$dir/srcfmtdefs
cat >"$defs" <<'DEFS'
# A C entry of its own, so the comparison does not move with the bundled one.
# SYNC(bench-c-entry)
c|C|c language:\
	:pb=^\d?(\p\d)?\*?\p\d?\(\a\)\d?$:\
	:bb={:be=}:cb=/*:ce=*/:ab=//:ae=$:sb=":se=\e":lb=':le=\e':\
	:kw=auto break case char const continue default do double else enum extern\
	float for goto if inline int long register return short signed sizeof static\
	struct switch typedef union unsigned void volatile while\
	#define #else #endif #if #ifdef #ifndef #include:
# A case-ignoring language with block words, a keyword "end." and top-level
# procedures.
pas|pascal:\
	:pb=(^|\d)(procedure|function)\d\p\d?(\(|;|\:):\
	:bb=begin|case|record|{:be=end|}:cb=\{:ce=\}:ab=\(\*:ae=\*\):\
	:sb=':se=\e':lb=#:le=\d|$:oc:tl:\
	:kw=and array begin case const div do downto else end end. file for function\
	goto if in label mod nil not of or packed procedure program record repeat\
	set then to type until var while with define include struct:
# Unusual patterns: any-text and names inside, alternatives, optional parts,
# escapes before start delimiters, anchors.
odd:\
	:pb=^\a?\p\d?\(:bb=\(|\[:be=\)|\]:cb=/\*|#\d:ce=\e\*/|$:ab=\d--\a?x:ae=\a--:\
	:sb=\e"|\e`:se=\e"|\e`:lb=\e'(\\)?:le=\a'\d?:\
	:kw=if int #define x_ _ ab a define:
DEFS

# A deterministic noise file rich in the characters patterns care about.
noise=$dir/noise.txt
if [[ ! -f $noise ]]; then
  awk 'BEGIN {
    srand(7)
    n = split("\\ \\ \" \x27 / * { } ( ) [ ] # - $ ^ % ` : ; _ a b e i n t x A B E X 0 1 d f", pool, " ")
    for (line = 0; line < 40000; line++) {
      len = int(rand() * 120)
      s = ""
      for (i = 0; i < len; i++) {
        r = rand()
        if (r < 0.08) s = s "\t"; else if (r < 0.18) s = s " "
        else if (r < 0.20) s = s sprintf("%c", 128 + int(rand() * 128))
        else s = s pool[1 + int(rand() * n)]
      }
      print s
    }
  }' >"$noise"
fi

# Text-reading cases: carriage returns everywhere (also in runs and before
# the 511th character of long lines), lines far longer than a piece, and a
# Ctrl-Z that ends the input early.
crlf=$dir/crlf.txt
if [[ ! -f $crlf ]]; then
  awk 'BEGIN { srand(11) }
    { line = $0
      if (NR % 3 == 0) line = line "\r"
      if (NR % 7 == 0) { s = ""; for (i = 0; i < 1 + int(rand() * 4); i++) s = s "\r"; line = s line }
      if (NR % 50 == 0) { l = line; while (length(line) < 3000) line = line l "\r" }
      print line }' "$dir/slice.c" >"$crlf"
  head -c 300000 "$dir/slice.c" >"$dir/ctrlz.txt"
  printf 'int x; /* \032 after */\n' >>"$dir/ctrlz.txt"
  tail -c 100000 "$dir/slice.c" >>"$dir/ctrlz.txt"
fi

pass=0 fail=0
check() {
  local name=$1
  shift
  (cd "$dir" && timeout 120 "$base" "$@" >"$dir/base.out" 2>"$dir/base.err"; echo $? >"$dir/base.rc")
  (cd "$dir" && timeout 120 "$new" "$@" >"$dir/new.out" 2>"$dir/new.err"; echo $? >"$dir/new.rc")
  if cmp -s "$dir/base.out" "$dir/new.out" && cmp -s "$dir/base.err" "$dir/new.err" &&
    cmp -s "$dir/base.rc" "$dir/new.rc"; then
    pass=$((pass + 1))
    echo "same     $name ($(stat -c %s "$dir/base.out") bytes)"
  else
    fail=$((fail + 1))
    echo "DIFFERS  $name: $(cmp "$dir/base.out" "$dir/new.out" 2>&1 | head -n 1)"
  fi
}

check "c corpus" -d "$defs" -lc corpus.c
check "c corpus -t4" -d "$defs" -t4 -lc corpus.c
check "c corpus -n" -d "$defs" -n -lc corpus.c
check "pascal corpus" -d "$defs" -lpas corpus.c
check "odd corpus" -d "$defs" -lodd corpus.c
check "c noise" -d "$defs" -lc noise.txt
check "pascal noise" -d "$defs" -lpas noise.txt
check "odd noise" -d "$defs" -lodd noise.txt
check "c crlf" -d "$defs" -lc crlf.txt
check "c ctrl-z" -d "$defs" -lc ctrlz.txt
check "three inputs" -d "$defs" -lc slice.c -lpas noise.txt -lodd slice.c -t3 -lc noise.txt
echo "$pass passed, $fail failed"
[[ $fail -eq 0 ]]
