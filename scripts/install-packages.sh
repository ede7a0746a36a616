#!/usr/bin/env bash
# Installs the Debian packages the build needs (libsodium for the door
# server's secrets, the telnet callers' PINs and the league's signatures);
# with "test" also those the tests need (libvterm, GoogleTest, a telnet and
# an rlogin client, socat and systemd's tools for the telnet and RLogin
# set-ups, clang-format and python3 for the source checks, faketime for the
# monthly clear and the league, Chromium, tidy, tesseract and
# python3-jsonschema for the web page, binkd for the league's exchange),
# with "fuzz" clang and its libFuzzer and
# sanitizer runtimes, with "bench" what bench/ measures with (strace, bc).
set -euo pipefail
packages=(build-essential cmake pkg-config libncurses-dev libsodium-dev)
if [ "${1:-}" = "test" ]; then
  packages+=(libgtest-dev libgmock-dev googletest libvterm-dev telnet rsh-redone-client socat
             systemd clang-format python3 faketime chromium tidy tesseract-ocr tesseract-ocr-eng
             python3-jsonschema binkd)
elif [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-dev)
elif [ "${1:-}" = "bench" ]; then
  packages+=(strace bc)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
