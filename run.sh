#!/usr/bin/env bash
# Installs what is missing, builds Pelmora in build/ and runs it: the desktop
# program when a display is there, otherwise the command-line demo.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF
cmake --build build
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/ui/pelmora "$@"
fi
build/src/cli/pelmora-cli --data-dir build/demo-data demo "${1:-build/demo-output}"
echo
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so the command-line demo ran."
echo "Start the windows on a desktop with ./run.sh or build/src/ui/pelmora;"
echo "without one, try: xvfb-run -a build/src/ui/pelmora"
