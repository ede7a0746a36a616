#!/usr/bin/env bash
# Start-up and memory of the real binary, the caller on a Unix socket pair
# and the door headless:
#  - from the fork that starts the door to its first byte (the ANSI probe),
#    against `cat` of a small file started the same way (medians of `runs`);
#  - the system calls the door makes before that byte (strace, the exec
#    included);
#  - `nodes` idle doors at the title's ENTER prompt: the mean proportional
#    set size and private memory of a node.
# Usage: bench/start_and_memory.sh [build dir] [runs] [nodes]
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${2:-25}; nodes=${3:-200}
node="$dir/node"; make_node "$node"

read -r _ ms _ cat_ms < <("$caller" start "$node" "$runs" -- "$door" door.cfg)
echo "start, fork to first byte: ${ms} ms, cat ${cat_ms} ms (medians of $runs)"

# strace -o lines up to the first byte on the caller's socket (descriptor 3).
"$caller" start "$node" 1 -- strace -qq -o "$dir/trace" "$door" door.cfg >/dev/null
before=$(awk '/^(send|sendto|write)\(3,/ {print NR - 1; exit}' "$dir/trace")
echo "start, system calls before the first byte: $before"
awk -v n="$before" 'NR <= n {sub(/\(.*/, ""); count[$0]++} END {for (c in count) print count[c], c}' \
  "$dir/trace" | sort -rn | head -8 | sed 's/^/    /'

for i in $(seq "$nodes"); do make_node "$dir/idle/node$i"; done
read -r _ pss _ private < <("$caller" idle "$dir/idle" "$nodes" -- "$door" door.cfg)
echo "$nodes idle nodes, per node: ${pss} kB proportional set size, ${private} kB private"
