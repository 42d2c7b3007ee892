#!/usr/bin/env bash
# run.sh - runs one golden command-line case against the built program.
#
#   run.sh BIN CASE_DIR SRC_DIR
#
# A case folder holds:
#   about    one line: what the case guards (the fault it caught, for regressions)
#   args     the arguments, one per line (an empty line is an empty argument);
#            "@SRC@" in an argument stands for the source tree's top folder
#   stdin    standard input (empty when absent); a regular file
#   files/   copied into the scratch folder the program runs in
#   prepare  optional bash script run in the scratch folder before the program
#   stdout   expected standard output
#   stderr   expected standard error (empty when absent)
#   status   expected exit status (0 when absent)
#   program  optional: the name of another program built beside BIN to run
#            instead (srcfmt_nobuiltin, srcfmt_builtin: tests/CMakeLists.txt)
#   env      optional: NAME=VALUE lines, set for the program ("@SRC@" as in
#            args); SRCFMTDEFS is always unset unless this sets it
# Every file gets the modification time 2001-09-09 01:46:40 UTC and the
# program runs with TZ=UTC.  GOLDEN_UPDATE=1 rewrites the expected files.
set -u
bin=$1
case_dir=$(cd "$2" && pwd)
src=$3
name=$(basename "$case_dir")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
if [ -d "$case_dir/files" ]; then cp -R "$case_dir/files/." "$work/run/"; fi
if [ -f "$case_dir/stdin" ]; then cp "$case_dir/stdin" "$work/stdin"; else : >"$work/stdin"; fi
if [ -f "$case_dir/prepare" ]; then (cd "$work/run" && SRC="$src" bash "$case_dir/prepare") || {
  echo "$name: prepare failed"
  exit 1
}; fi
find "$work" -exec touch -h -d @1000000000 {} +

args=()
if [ -f "$case_dir/args" ]; then mapfile -t args <"$case_dir/args"; fi
for i in "${!args[@]}"; do args[i]=${args[i]//@SRC@/$src}; done

if [ -f "$case_dir/program" ]; then bin=$(dirname "$bin")/$(cat "$case_dir/program"); fi
envs=()
if [ -f "$case_dir/env" ]; then mapfile -t envs <"$case_dir/env"; fi
for i in "${!envs[@]}"; do envs[i]=${envs[i]//@SRC@/$src}; done

(cd "$work/run" && env -u SRCFMTDEFS TZ=UTC "${envs[@]}" "$bin" "${args[@]}" <"$work/stdin" >"$work/stdout" 2>"$work/stderr")
echo $? >"$work/status"

if [ "${GOLDEN_UPDATE:-}" = 1 ]; then
  cp "$work/stdout" "$case_dir/stdout"
  if [ -s "$work/stderr" ]; then cp "$work/stderr" "$case_dir/stderr"; else rm -f "$case_dir/stderr"; fi
  if [ "$(cat "$work/status")" != 0 ]; then cp "$work/status" "$case_dir/status"; else rm -f "$case_dir/status"; fi
  echo "$name: updated"
  exit 0
fi

fail=0
check() { # expected-file actual-file what
  if ! cmp -s "$1" "$2"; then
    echo "$name: $3 differs (expected vs actual):"
    diff -a "$1" "$2" | head -40
    fail=1
  fi
}
check "$case_dir/stdout" "$work/stdout" "standard output"
if [ -f "$case_dir/stderr" ]; then check "$case_dir/stderr" "$work/stderr" "standard error"; else check /dev/null "$work/stderr" "standard error"; fi
expected_status=0
if [ -f "$case_dir/status" ]; then expected_status=$(cat "$case_dir/status"); fi
if [ "$(cat "$work/status")" != "$expected_status" ]; then
  echo "$name: exit status $(cat "$work/status"), expected $expected_status"
  fail=1
fi
[ $fail = 0 ] && echo "$name: ok"
exit $fail
