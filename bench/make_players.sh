#!/usr/bin/env bash
# Writes a player file of COUNT records (64 bytes each, as the door writes
# them: name, five question numbers, score, date), none of them the bench's
# caller, so that every look-up reads the whole file.
# Usage: bench/make_players.sh COUNT FILE
set -euo pipefail
count=${1:?count}; file=${2:?file}
awk -v n="$count" 'BEGIN {
  for (i = 1; i <= n; ++i)
    printf "%-30s%-3d%-3d%-3d%-3d%-3d%-9d%-10s", "PLAYER NUMBER " i, i % 97 + 1, i % 89 + 1,
      i % 83 + 1, i % 79 + 1, i % 73 + 1, (i * 5) % 100000, "12-01-2026"
}' >"$file"
