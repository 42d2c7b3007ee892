#!/usr/bin/env bash
# cli.sh - hostile command lines and inputs a golden case cannot hold: a line
# feed inside a title or a file name, and reads that fail after the open (a
# symlink to /proc/self/mem, standard input redirected from a directory).
# Registered as the ctest test hostile.cli by tests/hostile/CMakeLists.txt.
#
#   cli.sh SRCFMT SRC_DIR
set -u
srcfmt=$1
defs=$2/tests/golden/testdefs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
bad() { echo "FAIL: $*"; fail=1; }

opening=$'\\input texlst\n{\n'
closing=$'\\vfill\\eject\\headline={\\hfil}\n}\n'
file_line() { printf '\\File{%s},{..:..},{... .. ....}\n' "$1"; }
# The output with the time and date of its file lines blanked out.
blank_dates() { sed -E 's/^(\\File\{.*\}),\{[0-9:]{5}\},\{[A-Z][a-z]{2} [0-9]{2} [0-9]{4}\}$/\1,{..:..},{... .. ....}/'; }

# A line feed in a title or a file name is written as \^J: the header stays
# one line and its braces balance.
printf 'x;\n' >"$(printf 'new\nline.c')"
"$srcfmt" -d "$defs" -h $'a\nb}\\end' "$(printf 'new\nline.c')" >out.tex 2>err.txt
expected="${opening}\\Head{a\\^Jb\\}\\!end}
$(file_line 'new\^Jline.c')
\\L{\\LB{x;}}
${closing}"
[ "$(blank_dates <out.tex)" = "${expected%$'\n'}" ] || bad "line feed in a title or a name: $(head -c 300 out.tex)"
[ -s err.txt ] && bad "line feed in a title or a name: standard error: $(cat err.txt)"

# A file whose read fails after it opened: reported as NAME: REASON, status
# 1, nothing after it is read, and the document is closed.
if [ -r /proc/self/mem ]; then
  printf 'a;\n' >first.c
  printf 'never;\n' >last.c
  ln -s /proc/self/mem mem.c
  "$srcfmt" -d "$defs" first.c mem.c last.c >out.tex 2>err.txt
  status=$?
  expected="${opening}$(file_line first.c)
\\L{\\LB{a;}}
$(file_line mem.c)
${closing}"
  [ $status = 1 ] || bad "/proc/self/mem: status $status, expected 1"
  [ "$(cat err.txt)" = "mem.c: Input/output error" ] || bad "/proc/self/mem: standard error: $(cat err.txt)"
  [ "$(blank_dates <out.tex)" = "${expected%$'\n'}" ] || bad "/proc/self/mem: output: $(cat out.tex)"
fi

# Standard input that cannot be read (a directory): named "-", after "-"
# and after a last "-h".
for args in "-" "-h"; do
  # shellcheck disable=SC2086
  "$srcfmt" -d "$defs" $args <. >out.tex 2>err.txt
  status=$?
  head=""
  [ "$args" = "-h" ] && head=$'\\Head{}\n'
  expected="${opening}${head}$(file_line '')
${closing}"
  [ $status = 1 ] || bad "stdin a directory (args '$args'): status $status, expected 1"
  [ "$(cat err.txt)" = "-: Is a directory" ] || bad "stdin a directory (args '$args'): standard error: $(cat err.txt)"
  [ "$(blank_dates <out.tex)" = "${expected%$'\n'}" ] || bad "stdin a directory (args '$args'): output: $(cat out.tex)"
done

[ $fail = 0 ] && echo "ok"
exit $fail
