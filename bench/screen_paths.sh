#!/usr/bin/env bash
# A 1 MB screen file on each of its paths to a caller on a Unix socket pair,
# the door headless, against `cat` of the very bytes the door sent, the two
# taking turns (medians of `runs` calls):
#  - raw (the title screen) to a code page 437 caller and to a UTF-8 caller
#    (2 MB out): first byte to last; goals 2x cat and 1.5x cat;
#  - through the text viewer (H on the question screen; a file with cursor
#    moves, so it goes out in one piece), code page 437 and UTF-8: from the
#    key to the last byte (and to the first); goal 2x cat.
# Usage: bench/screen_paths.sh [build dir] [runs]
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${2:-15}
node="$dir/node"; make_node "$node"
for _ in $(seq 70); do cat "$top"/data/screens/*.DAT; done >"$dir/all"
head -c 1048576 "$dir/all" >"$dir/screens"
{ printf KNOWLOFT-BENCH-BEGIN; cat "$dir/screens"; printf 'KNOWLOFT-BENCH-END\r\n'; } >"$node/0001.DAT"
# The viewer sends a file with cursor moves (here a cursor save) whole.
{ printf 'KNOWLOFT-BENCH-BEGIN\e[s\r\n'; cat "$dir/screens"; printf '\r\nKNOWLOFT-BENCH-END\r\n'; } \
  >"$node/HELP.DAT"

echo "1 MB screen file, Unix socket, door headless, medians of $runs calls"
for path in raw viewer; do
  for charset in cp437 utf8; do
    read -r _ ms _ cat_ms _ first_ms < <("$caller" screen "$node" "$runs" headless unix \
      "$charset" "$path" -- "$door" door.cfg)
    from=$([ "$path" = viewer ] && echo "key to last byte" || echo "first byte to last")
    echo "  $path, $charset: $from ${ms} ms, cat ${cat_ms} ms ($(ratio "$ms" "$cat_ms") x cat)" \
      "$([ "$path" = viewer ] && echo "; key to first byte ${first_ms} ms")"
  done
done
