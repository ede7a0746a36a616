#!/usr/bin/env bash
# Checks the sources' formatting and the generated screen files, then
# builds Knowloft with its tests and runs every test twice: in build-test
# with warnings as errors, and in build-sanitize under the address and
# undefined-behaviour sanitizers (unoptimised, so that it builds quickly).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" test
jobs=$(nproc)

# The sources as clang-format writes them (the layer check's fixtures are
# inputs, not sources), and the screen files as the generator makes them.
check_sources() {
  (cd "$top" && git ls-files '*.cpp' '*.h' ':!:tests/fixtures/**' |
    xargs clang-format --dry-run --Werror)
  local screens
  screens=$(mktemp -d)
  python3 "$top/tools/screens/make_screens.py" "$screens" >/dev/null
  if ! diff -r "$screens" "$top/data/screens"; then
    echo "data/screens/ is not what tools/screens/make_screens.py makes" >&2
    rm -rf "$screens"
    return 1
  fi
  rm -rf "$screens"
}

build_and_test() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -DKNOWLOFT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

check_sources
build_and_test "$top/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_and_test "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKNOWLOFT_SANITIZE=ON
