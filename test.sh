#!/usr/bin/env bash
# Installs what is missing, builds Pelmora with its tests in build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_WERROR=$werror \
      -DPELMORA_BUILD_TESTS=ON -DPELMORA_BUILD_BENCH=ON
cmake --build build
cd build
ctest --output-on-failure --timeout 600 -j"$(nproc)"
