# build_release.sh - sourced by the benchmark scripts: sets SRCFMT to a
# Release build of srcfmt (in build/bench-release) unless SRCFMT is set.
# Needs ROOT (the source tree), WORK (a scratch folder for the log) and a
# say function.
if [[ -z ${SRCFMT:-} ]]; then
  BUILD=$ROOT/build/bench-release
  say "building srcfmt (Release) in $BUILD ..."
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$ROOT" -B "$BUILD" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DSRCFMT_TESTS=OFF -DSRCFMT_BENCH=OFF >"$WORK/cmake.log" 2>&1 ||
    { cat "$WORK/cmake.log" >&2; exit 1; }
  cmake --build "$BUILD" --target srcfmt >>"$WORK/cmake.log" 2>&1 ||
    { cat "$WORK/cmake.log" >&2; exit 1; }
  SRCFMT=$BUILD/srcfmt
fi
