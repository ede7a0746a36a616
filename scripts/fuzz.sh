#!/usr/bin/env bash
# Builds the fuzz harnesses with clang's libFuzzer and the sanitizers, and
# runs each named target (all when none is named) for SECONDS seconds, one
# after the other:  bash scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs go to build-fuzz/corpus/<target>/ (the seeds in
# fuzz/corpus/<target>/ are only read); a crashing input is left in
# build-fuzz/artifacts/<target>/ and the script stops with an error.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
"$top/scripts/install-packages.sh" fuzz
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKNOWLOFT_FUZZ=ON \
  -DKNOWLOFT_TESTS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=()
  for dir in "$top"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
# Each input runs in a game directory of its own, and the door flushes
# every file it writes: on a memory file system that costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/knowloft-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  echo "== $target: $seconds s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
    "$build/corpus/$target" "$top/fuzz/corpus/$target"
done
