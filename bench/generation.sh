#!/usr/bin/env bash
# The generation run's speed targets: 10,000 keywords on the 2,000-page site in
# at most 6 s and 500 MB, and 20,000 keywords in at most 2.2 times the time of
# 10,000. Builds the benchmark in Release, runs each size ROUNDS times (one
# size per process, alternating, disk caches written back before each run so
# that one run's writeback does not land in the next) and prints the medians.
#   bench/generation.sh [ROUNDS]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-5}"
scripts/install-deps.sh build
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target bench_generation >/dev/null

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for ((round = 1; round <= rounds; ++round)); do
  for size in 10000 20000; do
    sync
    build-bench/bench/bench_generation --benchmark_filter="BM_GenerationRun/$size/" --benchmark_format=json 2>/dev/null |
      python3 -c '
import json, sys
run = json.load(sys.stdin)["benchmarks"][0]
print(sys.argv[1], run["real_time"], run["peak_MB"])' "$size" | tee -a "$results"
  done
done

python3 - "$results" <<'EOF'
import statistics, sys
times, peaks = {}, {}
for line in open(sys.argv[1]):
    size, seconds, peak = line.split()
    times.setdefault(size, []).append(float(seconds))
    peaks[size] = max(peaks.get(size, 0.0), float(peak))
small, large = statistics.median(times["10000"]), statistics.median(times["20000"])
for size in ("10000", "20000"):
    runs = ", ".join(f"{t:.2f}" for t in times[size])
    print(f"{size} keywords: median {statistics.median(times[size]):.2f} s (runs {runs}), peak {peaks[size]:.0f} MB")
ratios = [b / a for a, b in zip(times["10000"], times["20000"])]
print(f"20,000 / 10,000: {large / small:.2f} (medians); per round {', '.join(f'{r:.2f}' for r in ratios)}")
print("targets: 10,000 keywords <= 6 s and <= 500 MB; ratio <= 2.2")
EOF
