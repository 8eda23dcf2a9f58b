#!/usr/bin/env bash
# Renders every window of the desktop program to build/screenshots/<window>.png,
# and with the English module to build/screenshots/en/<window>.png, under Xvfb
# when it is installed, else on Qt's offscreen platform.
#   scripts/screenshots.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target pelmora-screenshots
out="$build/screenshots"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
rm -rf "$out"
render() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/src/ui/pelmora-screenshots" "$@"
  else
    QT_QPA_PLATFORM=offscreen "$build/src/ui/pelmora-screenshots" "$@"
  fi
}
render "$out" "$data/de"
render "$out/en" "$data/en" "$build/src/ui/pelmora.ENG"
