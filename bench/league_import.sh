#!/usr/bin/env bash
# The hub's import of a month's standings from 50 boards of 1,000 players
# each: wall time and peak memory (GNU time), then the same import once
# more with nothing new (every packet a replay). Also the export of one
# board of 1,000 players. Usage: bench/league_import.sh [build dir] [boards] [players]
set -euo pipefail
build=$(realpath "${1:-build}"); boards=${2:-50}; players=${3:-1000}
tool="$build/tools/knowloft-league"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
quiet() { "$@" >/dev/null 2>&1; }
mkdir -p "$dir/hub"
quiet "$tool" -d "$dir/hub" init --league BENCH --board HUB --address 1:1/1 --inbound "$dir/hub/in" --hub
hub_key=$(cat "$dir/hub/LEAGUE/PUBLIC.KEY")
month_players() {  # PLAYERS.DAT of $players callers
  python3 -c '
import sys
n = int(sys.argv[1])
sys.stdout.write("".join("%-30s%-3d%-3d%-3d%-3d%-3d%-9d%-10s" % ("Player %d" % i, i % 90 + 1, 1, 1, 1, 1, i * 5, "01-01-2000") for i in range(n)))' "$players"
}
month_players > "$dir/PLAYERS.DAT"
for i in $(seq 2 $((boards + 1))); do
  b="$dir/b$i"; mkdir -p "$b"
  quiet "$tool" -d "$b" init --league BENCH --board "B$i" --address "1:1/$i" --inbound "$b/in" \
    --hub-address 1:1/1 --hub-key "$hub_key" --hub-box "$dir/hub/in"
  quiet "$tool" -d "$dir/hub" roster add "B$i" "1:1/$i" "$(cat "$b/LEAGUE/PUBLIC.KEY")" "$dir/boxes/b$i"
  cp "$dir/PLAYERS.DAT" "$b/PLAYERS.DAT"
  if [ "$i" -eq 2 ]; then
    /usr/bin/time -f "export of $players players: %e s, peak %M kB" "$tool" -d "$b" export 2>&1 >/dev/null | tail -1
  else
    quiet "$tool" -d "$b" export
  fi
done
cp -r "$dir/hub/in" "$dir/again"
/usr/bin/time -f "import of $boards boards x $players players: %e s, peak %M kB" \
  "$tool" -d "$dir/hub" import 2>&1 >/dev/null | tail -1
cp "$dir"/again/*.klp "$dir/hub/in/"
/usr/bin/time -f "the same packets again (all ignored): %e s, peak %M kB" \
  "$tool" -d "$dir/hub" import 2>&1 >/dev/null | tail -1
echo "LEAGUE.JSON: $(wc -c < "$dir/hub/LEAGUE.JSON") bytes"
