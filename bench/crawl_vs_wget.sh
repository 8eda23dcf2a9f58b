#!/usr/bin/env bash
# crawl_vs_wget.sh [PELMORA_CLI]
# Times "pelmora-cli download" against "wget --mirror" on the same generated
# site (N pages, default 2000) served by nginx on 127.0.0.1, and prints the
# ratio of the median times (ours / wget; below 1 means we are faster).
#
#   bench/crawl_vs_wget.sh build-release/src/cli/pelmora-cli
#
# Knobs: N (pages, default 2000), REPEAT (default 3), BENCH_WORK (scratch,
# default /tmp/bench-crawl-$USER), SHARED_BENCH (the harness, default
# /work/shared/bench). Needs nginx and wget (scripts/install-deps.sh bench).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
CLI=$(realpath "${1:-$HERE/../build-release/src/cli/pelmora-cli}")
SHARED_BENCH=${SHARED_BENCH:-/work/shared/bench}
export BENCH_WORK=${BENCH_WORK:-/tmp/bench-crawl-${USER:-me}}
N=${N:-2000}
[ -x "$CLI" ] || { echo "no pelmora-cli at $CLI" >&2; exit 2; }
source "$SHARED_BENCH/lib.sh"

SITE=$BENCH_WORK/site-$N
STATE=$BENCH_WORK/http
if [ ! -f "$SITE.manifest.json" ]; then
  "$PY" "$SHARED_BENCH/make_site.py" "$N" "$SITE" >&2
fi
"$SHARED_BENCH/serve_start.sh" "$SITE" "$STATE" >&2
trap '"$SHARED_BENCH/serve_stop.sh" "$STATE" >&2' EXIT
URL=$(cat "$STATE/url")

wget_line=$("$SHARED_BENCH/anchor_wget.sh" "$STATE" wget_mirror)
wget_secs=$(awk -F'[:,]' '{gsub(/ /, "", $2); print $2}' <<<"$wget_line")
echo "$wget_line"

# Ours: a fresh data folder with one project pointing at the site for every
# run (made before the clock starts), then the download itself.
DATA=$BENCH_WORK/pelmora-data
prep_pelmora() {
  rm -rf "$DATA"
  mkdir -p "$DATA"
  "$CLI" --quiet --data-dir "$DATA" new bench "options/website/@url=$URL" >/dev/null
}
count_pelmora() { count_files "$DATA/bench/www" 1 ""; }
bench_measure pelmora_download "'$CLI' --quiet --data-dir '$DATA' download bench" prep_pelmora count_pelmora
ours_secs=$BM_SECS
"$CLI" --quiet --data-dir "$DATA" pages bench | wc -l | awk '{print "  [pelmora_download] page records: " $1}' >&2

awk -v o="$ours_secs" -v w="$wget_secs" \
  'BEGIN { printf "ratio pelmora/wget: %.2f (%.3f s / %.3f s)\n", o / w, o, w }'
