#!/usr/bin/env bash
# The watch socket's cost to a headless door (the caller on a socket, no
# terminal), against the real binary:
#  1. idle at a prompt with its socket open and nobody attached: CPU seconds
#     and wake-ups over an interval, beside the same door whose socket could
#     not be made (goal: the same figures, under 0.01 s and about one a second);
#  2. echo latency of the caller's keys with nobody watching, with a watcher
#     that never reads, and with one that reads (goal: the never-reading
#     watcher within 10 % of nobody).
# Prints figures; not a test. Usage: bench/watch.sh [build dir] [seconds] [rounds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}"); seconds=${2:-10}; rounds=${3:-2000}
cmake --build "$build" --target knowloft knowloft-bench-watch gamedata >/dev/null
bench="$build/bench/knowloft-bench-watch"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
cp "$build"/gamedata/* "$dir"
printf '%s\r\n' COM1: 38400 8 2 38400 Y N Y N "JOHN DOE" SPRINGFIELD 555-1234 555-5678 \
  SECRET 20 5 12/31/94 0 45 GR 24 N 1,2,3 1 01/01/99 17 Z 3 4 100 200 01/01/70 \
  'C:\BBS\' 'C:\BBS\' "Sam Sysop" Johnny 00:05 Y N Y 7 0 12/30/94 "" 00:00 0 0 0 0 \
  "A comment" 0 0 >"$dir/DOOR.SYS"
printf '%s\r\n' "$dir/DOOR.SYS" "Bench BBS" Sam Sysop >"$dir/door.cfg"
# A folder path too long for a Unix socket: the door plays on unwatched.
unusable="$dir/$(printf 'x%.0s' $(seq 120))"

echo "idle ${seconds}s at a prompt, headless:"
echo "  socket open:    $("$bench" idle "$dir" "$dir/run" "$seconds" -- "$build/knowloft" door.cfg | paste -sd' ')"
echo "  no socket:      $("$bench" idle "$dir" "$unusable" "$seconds" -- "$build/knowloft" door.cfg | paste -sd' ')"
echo "echo latency, $rounds keys:"
"$bench" echo "$dir" "$dir/run" "$rounds" -- "$build/knowloft" door.cfg | sed 's/^/  /'
