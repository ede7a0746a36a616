#!/usr/bin/env bash
# Builds Knowloft with its tests and runs every test twice: in build-test
# with warnings as errors, and in build-sanitize under the address and
# undefined-behaviour sanitizers (unoptimised, so that it builds quickly).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" test
jobs=$(nproc)

build_and_test() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -DKNOWLOFT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

build_and_test "$top/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_and_test "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKNOWLOFT_SANITIZE=ON
