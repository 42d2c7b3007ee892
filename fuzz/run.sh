#!/usr/bin/env bash
# run.sh - builds the fuzz targets, replays the regression inputs, and fuzzes
# each target for a bounded time.  Fails on any crash, leak, hang (an input
# taking over 2 s), memory blow-up (over 2 GB), failed property or sanitizer
# report.
#
#   fuzz/run.sh [SECONDS] [TARGET ...]
#
# SECONDS: fuzzing time per target (default 60); the targets run side by side.
# TARGET: defs, regexp, srcfmt (default: all three).
# Environment: SRCFMT_FUZZ_BUILD, the build folder (default build-fuzz).
# Needs clang 14 with its runtime libraries (clang-14, libclang-rt-14-dev).
# A failing input is left in BUILD/artifacts/TARGET/; once understood it
# belongs in fuzz/regressions/TARGET/, which every run replays first.
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(defs regexp srcfmt)
build=${SRCFMT_FUZZ_BUILD:-$src/build-fuzz}

# clang 14 under its plain name, or under its versioned one.
cc=$(command -v clang || command -v clang-14) && cxx=$(command -v clang++ || command -v clang++-14) || {
  echo "fuzz: needs clang 14 (packages clang-14 and libclang-rt-14-dev)"
  exit 1
}
CC=$cc CXX=$cxx cmake -S "$src" -B "$build" -DSRCFMT_FUZZ=ON -DSRCFMT_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null || {
  echo "fuzz: build failed"
  exit 1
}
"$src/fuzz/make_seeds.sh" "$build/seeds" >/dev/null || exit 1

# The targets' scratch folders go here, so that one left by a killed process
# is cleared by the next run.
export TMPDIR=$build/tmp
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Readable stack traces in reports, when the symbolizer is there.
sym=$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)
[ -n "$sym" ] && export ASAN_SYMBOLIZER_PATH=$sym
# Standard error of the program under test (its messages) is discarded with
# -close_fd_mask=2; sanitizer and libFuzzer reports still come through.
common=(-timeout=2 -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1
  -dict="$src/fuzz/srcfmt.dict")

# Reports that mean failure even if the exit status were 0.
bad_report='ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|fuzz property failed'

fuzz_one() { # target
  local t=$1 bin="$build/fuzz/fuzz_$1" log="$build/logs/$1.log"
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$build/logs"
  : >"$log"
  local reg=("$src/fuzz/regressions/$t"/*)
  if [ -e "${reg[0]}" ]; then
    "$bin" "${common[@]}" "${reg[@]}" >>"$log" 2>&1 || return 1
  fi
  "$bin" "${common[@]}" -max_total_time="$secs" -artifact_prefix="$build/artifacts/$t/" \
    "$build/corpus/$t" "$build/seeds/$t" >>"$log" 2>&1 || return 1
  ! grep -Eq "$bad_report" "$log"
}

pids=()
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  pids+=($!)
done
fail=0
for i in "${!targets[@]}"; do
  t=${targets[i]}
  if wait "${pids[i]}"; then
    echo "fuzz_$t: ok, $(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/logs/$t.log" | tail -1)"
  else
    fail=1
    echo "fuzz_$t: FAILED (log: $build/logs/$t.log)"
    grep -E -m5 "$bad_report|^SUMMARY|Test unit written" "$build/logs/$t.log" | sed 's/^/  /'
  fi
done
exit $fail
