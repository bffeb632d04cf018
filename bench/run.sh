#!/usr/bin/env bash
# Runs every benchmark program that was built (rs_bench_* anywhere under <builddir>/bench), one
# after another. Generated catalogues are kept in $RS_BENCH_DIR between runs.
set -u
build=${1:?usage: bench/run.sh <builddir>}
export RS_BENCH_DIR=${RS_BENCH_DIR:-$build/bench-data}
mkdir -p "$RS_BENCH_DIR"
status=0
found=0
while IFS= read -r prog; do
    found=1
    echo "== $(basename "$prog")"
    if ! "$prog"; then
        echo "!! $(basename "$prog") failed"
        status=1
    fi
done < <(find "$build/bench" -type f -name 'rs_bench_*' -perm -u+x | sort)
if [ "$found" = 0 ]; then
    echo "no benchmark programs under $build/bench; build first" >&2
    exit 1
fi
exit $status
