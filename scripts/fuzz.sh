#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (address and undefined-behaviour sanitizers on)
# and runs each for a while, starting from its seed corpus in fuzz/corpus/. New inputs collect in
# <build>/fuzz-corpus/<target>, crashes in <build>/fuzz-crashes/<target>; a crash input belongs in
# fuzz/crashes/<target>/ once fixed, so the test suite replays it.
#   scripts/fuzz.sh [build folder] [seconds per target] [target ...]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
shift 2 2>/dev/null || shift $#
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ini_file jet_like open_catalogue)

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: the fuzz targets need clang's libFuzzer"
  exit 0
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DRS_FUZZ=ON >/dev/null || exit 1
build_targets=(rs_template)
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
for bt in "${build_targets[@]}"; do
  cmake --build "$build" -j "${JOBS:-3}" --target "$bt" || exit 1
done

status=0
for t in "${targets[@]}"; do
  work="$build/fuzz-corpus/$t"
  crashes="$build/fuzz-crashes/$t"
  mkdir -p "$work" "$crashes"
  [ "$t" = open_catalogue ] && cp -n "$build/Reelshelf/RSstruc.rsd" "$work/template.rsd"
  echo "== $t: $seconds s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$t"; then
    echo "== $t: found a failure, see $crashes"
    status=1
  fi
done
exit $status
