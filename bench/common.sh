# Shared by the bench scripts: the build, the helper that plays the caller,
# a scratch directory and a game directory with a caller's DOOR.SYS.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-packages.sh" bench
build=$(realpath "${1:-$top/build}")
cmake --build "$build" --target knowloft knowloft-bench-caller gamedata >/dev/null
caller="$build/bench/knowloft-bench-caller"
# KNOWLOFT_BENCH_DOOR: another binary to measure (an older build, say).
door=${KNOWLOFT_BENCH_DOOR:-$build/knowloft}
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT

# A game directory with a caller's DOOR.SYS, as a BBS leaves it.
make_node() {
  mkdir -p "$1"
  cp "$build"/gamedata/* "$1"
  printf '%s\r\n' COM1: 38400 8 2 38400 Y N Y N "JOHN DOE" SPRINGFIELD 555-1234 555-5678 \
    SECRET 20 5 12/31/94 0 45 GR 24 N 1,2,3 1 01/01/99 17 Z 3 4 100 200 01/01/70 \
    'C:\BBS\' 'C:\BBS\' "Sam Sysop" Johnny 00:05 Y N Y 7 0 12/30/94 "" 00:00 0 0 0 0 \
    "A comment" 0 0 >"$1/DOOR.SYS"
  printf '%s\r\n' "$1/DOOR.SYS" "Bench BBS" Sam Sysop >"$1/door.cfg"
}

# The CPU seconds of one run of a command (the shell that runs it reports
# its child's times).
cpu_of() {
  local times="$dir/times.$$"
  "$@" bash -c '"$0" door.cfg; times >"$1"' "$door" "$times" >/dev/null
  tail -n 1 "$times" | awk '{gsub(/[ms]/, " "); print $1 * 60 + $2 + $3 * 60 + $4}'
}

# strace's summary (-c) line for one system call, or "total": its calls.
calls() { awk -v name="$2" '$NF == name {print $4}' "$1"; }

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { echo "scale=2; $1 / $2" | bc; }
