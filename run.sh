#!/usr/bin/env bash
# Installs what is missing, builds Pelmora in build/ and runs it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF
cmake --build build
build/src/cli/pelmora-cli --data-dir build/demo-data demo "${1:-build/demo-output}"
