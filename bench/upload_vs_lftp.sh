#!/usr/bin/env bash
# upload_vs_lftp.sh [PELMORA_CLI]
# Times "pelmora-cli upload" over 10 connections against
# "lftp mirror -R --parallel=10" on the same tree (5,000 HTML files of
# 5-20 KB in 20 folders) to the same vsftpd on 127.0.0.1, checks what ends up
# on the server, and prints the ratio of the median times (ours / lftp; 1 or
# below means we are at least as fast).
#
#   bench/upload_vs_lftp.sh build-release/src/cli/pelmora-cli
#
# The upload deletes each file locally once it is up, so every run gets a
# fresh copy of the tree in the project's doorway folder (copied before the
# clock starts). HTML goes up in ASCII mode: the server keeps the CR LF line
# ends it receives, so the check compares the files with CR LF taken as LF.
#
# PROTOCOL=ftps runs both over explicit TLS (vsftpd with a certificate made
# for the run, TLS forced for login and data, the control connection's TLS
# session reused for data; lftp with ftp:ssl-force, our project trusting
# exactly that certificate's fingerprint).
#
# Knobs: N (files, default 5000), CONNECTIONS (both tools, default 10),
# PROTOCOL (ftp or ftps, default ftp), REPEAT (default 3), BENCH_WORK (scratch,
# default /tmp/bench-upload-$USER), SHARED_BENCH (the harness, default
# /work/shared/bench). Needs vsftpd and lftp (the harness's install_deps.sh),
# and root for vsftpd's chroot.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
CLI=$(realpath "${1:-$HERE/../build-release/src/cli/pelmora-cli}")
SHARED_BENCH=${SHARED_BENCH:-/work/shared/bench}
export BENCH_WORK=${BENCH_WORK:-/tmp/bench-upload-${USER:-me}}
N=${N:-5000}
CONNECTIONS=${CONNECTIONS:-10}
PROTOCOL=${PROTOCOL:-ftp}
case "$PROTOCOL" in ftp|ftps) ;; *) echo "PROTOCOL is ftp or ftps" >&2; exit 2 ;; esac
[ -x "$CLI" ] || { echo "no pelmora-cli at $CLI" >&2; exit 2; }
source "$SHARED_BENCH/lib.sh"

SRC=$BENCH_WORK/upload_src
STATE=$BENCH_WORK/ftp
if [ "$(find "$SRC" -type f 2>/dev/null | wc -l)" != "$N" ]; then
  "$PY" "$SHARED_BENCH/make_upload_tree.py" "$N" "$SRC" --dirs 20 >&2
fi
FTP_IMPL=${FTP_IMPL:-vsftpd} "$SHARED_BENCH/ftp_start.sh" "$STATE" >&2
trap '"$SHARED_BENCH/ftp_stop.sh" "$STATE" >&2' EXIT
for f in host port user pass remote_base local_base; do declare "$f=$(cat "$STATE/$f")"; done

trust=()
if [ "$PROTOCOL" = ftps ]; then
  # The same server again, with TLS forced for login and data.
  "$SHARED_BENCH/ftp_stop.sh" "$STATE" >&2
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
    -keyout "$STATE/cert.key" -out "$STATE/cert.pem" 2>/dev/null
  cat >>"$STATE/vsftpd.conf" <<CONF
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=YES
force_anon_data_ssl=YES
require_ssl_reuse=YES
ssl_sslv2=NO
ssl_sslv3=NO
ssl_tlsv1=NO
rsa_cert_file=$STATE/cert.pem
rsa_private_key_file=$STATE/cert.key
CONF
  nohup /usr/sbin/vsftpd "$STATE/vsftpd.conf" >"$STATE/server.log" 2>&1 </dev/null &
  echo $! >"$STATE/pid"
  wait_port "$port" 10 || { echo "vsftpd with TLS did not come up" >&2; cat "$STATE/vsftpd.log" >&2; exit 1; }
  fingerprint=$(openssl x509 -noout -fingerprint -sha256 -in "$STATE/cert.pem" | sed 's/^.*=/SHA256:/')
  trust=(options/ftp/@protocol=ftps "options/ftp/@trusted_fingerprint=$fingerprint")
fi
measure_lftp() {
  if [ "$PROTOCOL" = ftps ]; then
    "$SHARED_BENCH/run_upload.sh" "lftps_mirror_p$CONNECTIONS" \
      "lftp -c 'set ftp:ssl-force true; set ftp:ssl-protect-data true; set ssl:verify-certificate no; set net:max-retries 2; set net:timeout 30; set net:reconnect-interval-base 1; open -u {user},{pass} -p {port} {host}; mirror -R --parallel=$CONNECTIONS --no-perms {src} {dest}'" \
      "$SRC" "$STATE"
  else
    "$SHARED_BENCH/anchor_lftp.sh" "$CONNECTIONS" "$SRC" "$STATE" "lftp_mirror_p$CONNECTIONS"
  fi
}

# Ours: one project whose doorway folder gets a fresh copy of the tree per run.
DATA=$BENCH_WORK/pelmora-data
DEST=$local_base/pelmora
export XDG_DATA_HOME=$BENCH_WORK/xdg-data XDG_CONFIG_HOME=$BENCH_WORK/xdg-config
rm -rf "$DATA"
mkdir -p "$DATA"
"$CLI" --quiet --data-dir "$DATA" new bench "options/ftp/@host=$host:$port" "options/ftp/@user=$user" \
  "options/ftp/@path=$remote_base/pelmora" "options/ftp/@connections=$CONNECTIONS" options/ftp/@passive_mode=yes "${trust[@]}" >/dev/null
DOORWAY=$DATA/bench/doorway
prep_pelmora() {
  rm -rf "$DOORWAY" "$DEST"
  cp -r "$SRC" "$DOORWAY"
  sync
}
count_pelmora() { if [ -d "$DEST" ]; then count_files "$DEST" 1 ""; else echo "0 0"; fi; }
export PELMORA_FTP_PASSWORD=$pass

# Rounds of one lftp run and one of ours: the disk's background work after a
# run (the journal, the discards of deleted files) then weighs on both alike,
# where blocks of runs would leave it to whichever tool comes second.
lftp_times=() ours_times=()
for ((round = 1; round <= REPEAT; round++)); do
  line=$(REPEAT=1 measure_lftp)
  lftp_times+=("$(awk -F'[:,]' '{gsub(/ /, "", $2); print $2}' <<<"$line")")
  REPEAT=1 bench_measure "pelmora_${PROTOCOL}_upload_c$CONNECTIONS" \
    "'$CLI' --quiet --data-dir '$DATA' upload bench" prep_pelmora count_pelmora >/dev/null
  ours_times+=("$BM_SECS")
  echo "  round $round: lftp ${lftp_times[-1]} s, pelmora ${ours_times[-1]} s" >&2
done
lftp_secs=$(printf '%s\n' "${lftp_times[@]}" | median)
ours_secs=$(printf '%s\n' "${ours_times[@]}" | median)
echo "lftp median: $lftp_secs s, pelmora median: $ours_secs s ($REPEAT rounds, $N files, $CONNECTIONS connections, $PROTOCOL)"

# The last run's result: every file there with the same text, nothing left behind.
"$PY" - "$SRC" "$DEST" "$DOORWAY" <<'PY'
import os, sys
src, dest, doorway = sys.argv[1:4]
bad = 0
count = 0
for folder, _, names in os.walk(src):
    for name in names:
        rel = os.path.relpath(os.path.join(folder, name), src)
        count += 1
        try:
            with open(os.path.join(src, rel), "rb") as a, open(os.path.join(dest, rel), "rb") as b:
                if a.read().replace(b"\r\n", b"\n") != b.read().replace(b"\r\n", b"\n"):
                    bad += 1
        except OSError:
            bad += 1
left = sum(len(names) for _, _, names in os.walk(doorway))
print("  [pelmora upload] checked %d files: %d differ or missing; %d left in the doorway folder"
      % (count, bad, left), file=sys.stderr)
sys.exit(1 if bad or left else 0)
PY

awk -v o="$ours_secs" -v l="$lftp_secs" \
  'BEGIN { printf "ratio pelmora/lftp: %.2f (%.3f s / %.3f s)\n", o / l, o, l }'
