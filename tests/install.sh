#!/usr/bin/env bash
# install.sh - configures and builds srcfmt for a scratch prefix, installs it
# there, and uses it as a user would after `cmake --install`: without -d,
# without SRCFMTDEFS and without TEXINPUTS, with the README's line that makes
# TeX find the installed macro files (TEXMFAUXTREES).
# Registered as the ctest install.scratch_prefix by tests/CMakeLists.txt.
#
#   install.sh SRC_DIR WORK_DIR [CXX]
#
# Fails when the installed srcfmt does not use the installed database (its
# --list names it), when a file in tex/ is not installed, or when pdftex does
# not typeset the document (pdftex, and luatex when it is there).  Exit
# status 77 (skipped) without pdftex.
set -eu
src=$1
work=$2
cxx=${3:-c++}
rm -rf "$work"
mkdir -p "$work/doc"
prefix=$work/prefix

cmake -S "$src" -B "$work/build" -DSRCFMT_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log"
cmake --build "$work/build" --target srcfmt -j4 >"$work/build.log"
cmake --install "$work/build" >"$work/install.log"

fail=0
bad() { echo "install.sh: $*"; fail=1; }

texdir=$prefix/share/texmf/tex
for f in "$src"/tex/*.tex "$src"/tex/*.lua; do
  [ -f "$texdir/generic/srcfmt/$(basename "$f")" ] || bad "$(basename "$f") is not installed"
done
for f in "$src"/tex/*.sty; do
  [ -e "$f" ] || continue
  [ -f "$texdir/latex/srcfmt/$(basename "$f")" ] || bad "$(basename "$f") is not installed"
done
[ -f "$prefix/share/srcfmt/srcfmtdefs" ] || bad "the database is not installed"
[ -f "$prefix/share/man/man1/srcfmt.1" ] || bad "the manual page is not installed"

cd "$work/doc"
unset SRCFMTDEFS TEXINPUTS
expected="# database: $prefix/share/srcfmt/srcfmtdefs"
got=$("$prefix/bin/srcfmt" --list | head -1)
[ "$got" = "$expected" ] || bad "--list says '$got', expected '$expected'"

"$prefix/bin/srcfmt" --auto "$src/examples/hello.c" "$src/examples/wordcount.py" >all.tex
grep -q '\\K{def}' all.tex || bad "wordcount.py was not formatted as Python"

if ! command -v pdftex >/dev/null 2>&1; then
  echo "SKIPPED (the TeX part): pdftex is not installed"
  [ $fail = 0 ] && exit 77
  exit 1
fi
export TEXMFAUXTREES=$prefix/share/texmf,
if ! pdftex -interaction=nonstopmode all.tex >tex.out 2>&1 </dev/null; then
  tail -20 tex.out
  bad "pdftex failed"
fi
[ -s all.pdf ] || bad "no PDF"
# luatex also loads the installed texlst.lua (its font loader).
if command -v luatex >/dev/null 2>&1; then
  rm -f all.pdf
  if ! luatex -interaction=nonstopmode all.tex >lua.out 2>&1 </dev/null; then
    tail -20 lua.out
    bad "luatex failed"
  fi
  [ -s all.pdf ] || bad "no PDF from luatex"
fi
[ $fail = 0 ] && echo "install.sh: ok"
exit $fail
