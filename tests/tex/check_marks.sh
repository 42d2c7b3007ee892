#!/usr/bin/env bash
# check_marks.sh - every bundled language entry is found, compiles, and marks
# at least one keyword, comment, string and procedure start in its example.
# Registered as the ctest test tex.example_marks by tests/tex/CMakeLists.txt.
#
#   check_marks.sh SRCFMT SRC_DIR
#
# The language of an example is its file extension, or its whole name when
# it has none (Makefile).
set -u
srcfmt=$1
src=$2
fail=0
for file in "$src"/examples/*; do
  name=$(basename "$file")
  lang=${name##*.}
  [ "$lang" = "$name" ] && lang=$name
  out=$( (cd "$src/examples" && "$srcfmt" -d "$src/share/srcfmtdefs" "-l$lang" "$name") 2>&1 >/tmp/marks.$$)
  status=$?
  if [ $status != 0 ] || [ -n "$out" ]; then
    echo "$name: srcfmt -l$lang exited with $status: $out"
    fail=1
    continue
  fi
  missing=""
  grep -q '\\K{' /tmp/marks.$$ || missing+=" keyword"
  grep -q '\\C{}' /tmp/marks.$$ || missing+=" comment"
  grep -q '\\S{}' /tmp/marks.$$ || missing+=" string"
  grep -q '\\Proc{' /tmp/marks.$$ || missing+=" procedure"
  opened=$(grep -o '\\[CS]{}' /tmp/marks.$$ | wc -l)
  closed=$(grep -o '\\[CS]E{}' /tmp/marks.$$ | wc -l)
  [ "$opened" = "$closed" ] || missing+=" (comment/string marks: $opened opened, $closed closed)"
  if [ -n "$missing" ]; then
    echo "$name: no mark for:$missing"
    fail=1
  else
    echo "$name: ok ($(grep -c '\\Proc{' /tmp/marks.$$) procedures)"
  fi
done
rm -f /tmp/marks.$$
exit $fail
