#!/usr/bin/env bash
# The player file at 1, 10,000 and 100,000 records, through the real binary:
# a call that goes from the menu straight to the closing (which looks the
# caller up for the top-ten list) and a call that plays category 1 and
# quits it (a load and a save) before the closing. For each, the door's CPU
# seconds (median of `runs` calls) and its system calls (strace), against
# the one-player figures of the same run. The caller is in none of the
# files, so every look-up reads the whole file. Goals: 100,000 players cost
# at most 3 times the one-player CPU; system calls grow by the file's size
# in 64 kB pieces, not by its records. Each call takes about 10 s (the
# closing's own pauses). Usage: bench/player_file.sh [build dir] [runs]
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${2:-3}
node="$dir/node"; make_node "$node"
for count in 1 10000 100000; do "$top/bench/make_players.sh" "$count" "$dir/players.$count"; done

one_call() {  # count kind [strace args...]
  local count=$1 kind=$2; shift 2
  cp "$dir/players.$count" "$node/PLAYERS.DAT"
  "$caller" play "$node" "$kind" -- "$@"
}

echo "player file: door CPU (median of $runs calls) and system calls per call"
for kind in close save; do
  declare -A cpu=() total=()
  for count in 1 10000 100000; do
    cpu[$count]=$(for _ in $(seq "$runs"); do
      cp "$dir/players.$count" "$node/PLAYERS.DAT"
      cpu_of "$caller" play "$node" "$kind" --
    done | median)
    one_call "$count" "$kind" strace -f -qq -c -o "$dir/trace" "$door" door.cfg
    total[$count]=$(calls "$dir/trace" total)
    echo "  $kind, $count players: ${cpu[$count]} s CPU ($(ratio "${cpu[$count]}" "${cpu[1]}") x one" \
      "player), ${total[$count]} system calls ($((total[$count] - total[1])) more than one player)"
  done
done
