#!/usr/bin/env bash
# Installs, builds and starts the game: in a window when there is a display, otherwise a
# short headless run that says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/zanterova "$@"
fi
echo "No display found: running 600 frames headless instead of opening a window."
exec ./build/zanterova --headless --frames 600 --dump-state "$@"
