#!/usr/bin/env bash
# Builds Knowloft, lays out a ready game directory in ./game and starts a
# local game at this console (no BBS, no modem).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKNOWLOFT_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target knowloft gamedata
mkdir -p "$top/game/bulletins"
# The game's own files are copied fresh; players, scores and logs stay.
cp "$top"/build/gamedata/*.DAT "$top/game/"
[ -f "$top/game/SYSOP.CFG" ] || cp "$top/build/gamedata/SYSOP.CFG" "$top/game/"
cd "$top/game"
exec "$top/build/knowloft" LOCAL
