#!/usr/bin/env bash
# Installs, builds and starts the game: in a window when there is a display, otherwise a
# short headless run that says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
headless() {
  local why=$1
  shift
  echo "$why: running 600 frames (10 s of game time) headless instead of opening a window."
  echo "The JSON line below is the game's state at the end of the run."
  ./build/zanterova --headless --frames 600 --dump-state "$@"
  echo "Headless run finished. Start this script from a desktop session to play in a window."
}
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  status=0
  ./build/zanterova "$@" || status=$?
  if [ "$status" -ne 1 ]; then
    exit "$status"
  fi
  headless "The window could not be opened" "$@"
else
  headless "No display found" "$@"
fi
