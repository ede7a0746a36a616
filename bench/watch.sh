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
source "$(dirname "$0")/common.sh"
seconds=${2:-10}; rounds=${3:-2000}
cmake --build "$build" --target knowloft-bench-watch >/dev/null
bench="$build/bench/knowloft-bench-watch"
make_node "$dir"
# A folder path too long for a Unix socket: the door plays on unwatched.
unusable="$dir/$(printf 'x%.0s' $(seq 120))"

echo "idle ${seconds}s at a prompt, headless:"
echo "  socket open:    $("$bench" idle "$dir" "$dir/run" "$seconds" -- "$build/knowloft" door.cfg | paste -sd' ')"
echo "  no socket:      $("$bench" idle "$dir" "$unusable" "$seconds" -- "$build/knowloft" door.cfg | paste -sd' ')"
echo "echo latency, $rounds keys:"
"$bench" echo "$dir" "$dir/run" "$rounds" -- "$build/knowloft" door.cfg | sed 's/^/  /'
