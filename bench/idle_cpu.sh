#!/usr/bin/env bash
# An idle door must sleep, not spin: runs the real binary at its first prompt
# on a pseudo-terminal and prints its CPU seconds and voluntary context
# switches over an idle interval. Goal: < 0.01 s CPU and about one wake-up
# a second. Usage: bench/idle_cpu.sh [build dir] [seconds]
set -euo pipefail
build=$(realpath "${1:-build}"); seconds=${2:-10}
dir=$(mktemp -d); trap 'kill "$feeder" 2>/dev/null; rm -rf "$dir"' EXIT
cp "$build"/gamedata/* "$dir"; cd "$dir"
sleep $((seconds + 5)) | script -qfec "$build/knowloft LOCAL" /dev/null >/dev/null & feeder=$!
sleep 2; pid=$(pgrep -n -f "$build/knowloft LOCAL")
sample() { awk '{print $14 + $15}' "/proc/$pid/stat"; awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
read -r cpu0 sw0 < <(sample | paste -sd' ')
sleep "$seconds"
read -r cpu1 sw1 < <(sample | paste -sd' ')
ticks=$(getconf CLK_TCK)
echo "idle ${seconds}s: cpu $(echo "scale=3; ($cpu1 - $cpu0) / $ticks" | bc) s, voluntary context switches $((sw1 - sw0))"
kill "$pid"
