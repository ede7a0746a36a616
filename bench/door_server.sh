#!/usr/bin/env bash
# The door server against the telnet set-up: CALLERS callers (default 30)
# connect at once to each, behind systemd-socket-activate as the installed
# units run them, and play to the menu. Prints calls a second that reached
# the menu and the mean proportional set size of a connected node's door.
#   bench/door_server.sh [build dir] [callers]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
callers=${2:-30}
cmake --build "$build" --target knowloft-bench-door-server knowloft knowloft-rlogin-session >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
for kind in telnet rlogin; do
  game=$work/game-$kind
  mkdir -p "$game/bulletins"
  cp "$work"/prefix/share/knowloft/game/* "$game/"
  echo "BENCH tag-prefix 127.0.0.1" >"$game/BOARDS.CFG"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  (cd "$game" && exec setsid systemd-socket-activate --accept -l "127.0.0.1:$port" \
    -E KNOWLOFT_NODES=$((callers + 1)) "$work/prefix/bin/knowloft-$kind-session") 2>"$work/$kind.log" &
  server=$!
  for _ in $(seq 100); do
    grep -q "$(printf ':%04X' "$port") 00000000:0000 0A" /proc/net/tcp && break
    sleep 0.05
  done
  echo "== $kind, $callers callers"
  "$build/bench/knowloft-bench-door-server" "$port" "$game" "$callers" "$kind" || cat "$work/$kind.log"
  kill -- -"$server" 2>/dev/null || kill "$server"
  wait "$server" 2>/dev/null || true
done
