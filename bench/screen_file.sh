#!/usr/bin/env bash
# The screen-file path against the real binary, in one go:
#  1. a 1 MB screen file sent to a caller on a socket (a Unix socket pair and
#     a TCP connection through the loopback address), and `cat` of the same
#     file into the same kind of socket (goal: the door takes at most twice
#     cat's time), with the door headless and with a sysop terminal;
#  2. a caller typing flat out: poll() calls per key (goal: at most one), from
#     strace counts of two calls that differ only in the number of keys;
#  3. 50 idle nodes: the mean proportional set size of a node.
# Prints figures; not a test. Usage: bench/screen_file.sh [build dir] [runs]
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${2:-15}

# 1 MB of the game's own screens between two markers, as the title screen.
node="$dir/screen"; make_node "$node"
for _ in $(seq 70); do cat "$top"/data/screens/*.DAT; done >"$dir/screens"
{
  printf KNOWLOFT-BENCH-BEGIN
  head -c 1048576 "$dir/screens"
  printf 'KNOWLOFT-BENCH-END\r\n'
} >"$node/0001.DAT"

echo "1 MB screen file to a caller on a socket: first byte to last, medians of $runs calls"
for socket in unix tcp; do
  for console in headless terminal; do
    read -r _ ms _ cat_ms _ < <("$caller" screen "$node" "$runs" "$console" "$socket" -- "$door" door.cfg)
    echo "  $socket socket, door $console: ${ms} ms, cat ${cat_ms} ms" \
      "($(echo "scale=2; $ms / $cat_ms" | bc) x cat)"
  done
done

typing() {
  "$caller" keys "$node" "$1" "$2" -- strace -f -qq -c -o "$dir/trace.$1" "$door" door.cfg
  echo "$(calls "$dir/trace.$1" poll) $(calls "$dir/trace.$1" total)"
}
cp "$build"/gamedata/0001.DAT "$node/0001.DAT"
echo "caller typing flat out, per key (2000 keys):"
for console in headless terminal; do
  read -r polls_few calls_few < <(typing 200 $console)
  read -r polls_many calls_many < <(typing 2200 $console)
  echo "  door, $console: $(echo "scale=2; ($polls_many - $polls_few) / 2000" | bc) poll() calls," \
    "$(echo "scale=2; ($calls_many - $calls_few) / 2000" | bc) system calls"
done

# The CPU seconds of the door for 1 MB typed into one field: the work per
# key must not grow with what was typed. (The shell that runs the door
# reports its child's times.)
echo "caller typing 1 MB into one field: $(cpu_of "$caller" keys "$node" 1000000 headless --) s of CPU (goal: well under 1 s)"

for i in $(seq 50); do make_node "$dir/idle/node$i"; done
pss=$("$caller" idle "$dir/idle" 50 -- "$door" door.cfg | awk '{print $2}')
echo "50 idle nodes: ${pss} kB proportional set size per node"
