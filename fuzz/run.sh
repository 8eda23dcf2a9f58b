#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz/ and runs
# each for the given number of seconds (default 60), one after the other.
#   fuzz/run.sh [SECONDS] [TARGET...]
# FUZZ_BUILD_DIR chooses another build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
shift || true
scripts/install-deps.sh build fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELMORA_FUZZ=ON -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF
cmake --build "$build" --target "${@:-all}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd "$build"/fuzz && ls fuzz_* | sort)
fi
mkdir -p fuzz/work fuzz/artifacts
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  corpus="fuzz/work/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "== $t for ${seconds}s"
  "$build"/fuzz/"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix=fuzz/artifacts/"$name"- "$corpus" "${seeds[@]}" 2>&1 | tail -n 3
done
