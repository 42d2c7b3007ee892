#!/usr/bin/env bash
# coverage.sh - which lines of src/ the fuzz corpora reach: builds the fuzz
# targets for source coverage (SRCFMT_FUZZ_COVERAGE, no sanitizers), replays
# each target's corpus once, and prints llvm-cov's per-file report.
#
#   fuzz/coverage.sh [TARGET ...]
#
# TARGET: defs, regexp, srcfmt (default: all three).  The corpora are those
# fuzz/run.sh leaves in BUILD/corpus/TARGET plus the seeds.  Environment:
# SRCFMT_FUZZ_BUILD, the fuzz build folder (default build-fuzz); the coverage
# build goes to that folder with "-cov" added.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(defs regexp srcfmt)
build=${SRCFMT_FUZZ_BUILD:-$src/build-fuzz}
cov=$build-cov

CC=clang CXX=clang++ cmake -S "$src" -B "$cov" -DSRCFMT_FUZZ=ON -DSRCFMT_FUZZ_COVERAGE=ON \
  -DSRCFMT_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$cov" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
[ -d "$build/seeds/defs" ] || "$src/fuzz/make_seeds.sh" "$build/seeds" >/dev/null

for t in "${targets[@]}"; do
  rm -f "$cov/$t".prof*
  mkdir -p "$build/corpus/$t"
  LLVM_PROFILE_FILE="$cov/$t.profraw" "$cov/fuzz/fuzz_$t" -runs=0 -close_fd_mask=3 \
    "$build/corpus/$t" "$build/seeds/$t" >/dev/null 2>&1
  llvm-profdata merge -sparse "$cov/$t.profraw" -o "$cov/$t.profdata"
  echo "== fuzz_$t: $(find "$build/corpus/$t" "$build/seeds/$t" -type f | wc -l) inputs"
  llvm-cov report "$cov/fuzz/fuzz_$t" -instr-profile="$cov/$t.profdata" \
    "$src/src" | sed "s|$src/||"
done
