#!/usr/bin/env bash
# upload_sftp_vs_lftp.sh [PELMORA_CLI]
# Times "pelmora-cli upload" over SFTP with 10 connections against
# "lftp mirror -R --parallel=10" to sftp:// on the same tree (5,000 HTML
# files of 5-20 KB in 20 folders) and the same OpenSSH sshd on 127.0.0.1,
# checks what ends up on the server (byte for byte: SFTP has no ASCII mode),
# and prints the ratio of the median times (ours / lftp; 1 or below means we
# are at least as fast).
#
#   bench/upload_sftp_vs_lftp.sh build-release/src/cli/pelmora-cli
#
# The bench sshd has its own configuration, host key and client key in
# BENCH_WORK/sftp, listens on 127.0.0.1 only, takes the key of root only and
# offers nothing but SFTP (internal-sftp, starting in its upload folder); it
# is stopped at the end. Both clients check its host key against a
# known_hosts of the bench's own and log in with that key; lftp through
# ssh (its sftp:connect-program), pelmora-cli with HOME pointing at a folder
# whose .ssh holds the key and known_hosts.
#
# Knobs: N (files, default 5000), REPEAT (default 3), BENCH_WORK (scratch,
# default /tmp/bench-upload-sftp-$USER), SHARED_BENCH (the harness, default
# /work/shared/bench). Needs openssh-server, openssh-client and lftp, and
# root for sshd.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
CLI=$(realpath "${1:-$HERE/../build-release/src/cli/pelmora-cli}")
SHARED_BENCH=${SHARED_BENCH:-/work/shared/bench}
export BENCH_WORK=${BENCH_WORK:-/tmp/bench-upload-sftp-${USER:-me}}
N=${N:-5000}
[ -x "$CLI" ] || { echo "no pelmora-cli at $CLI" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "sshd needs root" >&2; exit 2; }
for tool in /usr/sbin/sshd /usr/bin/ssh-keygen /usr/bin/ssh lftp; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh bench)" >&2; exit 2; }
done
source "$SHARED_BENCH/lib.sh"

SRC=$BENCH_WORK/upload_src
if [ "$(find "$SRC" -type f 2>/dev/null | wc -l)" != "$N" ]; then
  "$PY" "$SHARED_BENCH/make_upload_tree.py" "$N" "$SRC" --dirs 20 >&2
fi

# The bench sshd.
S=$BENCH_WORK/sftp
rm -rf "$S"
mkdir -p "$S/upload" "$S/home/.ssh" /run/sshd
chmod 755 "$S" "$S/upload"
ssh-keygen -q -t ed25519 -N "" -C bench-host -f "$S/host_ed25519"
ssh-keygen -q -t ed25519 -N "" -C bench-client -f "$S/home/.ssh/id_ed25519"
cp "$S/home/.ssh/id_ed25519.pub" "$S/authorized_keys"
port=$(free_port)
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$S/host_ed25519.pub")" >"$S/home/.ssh/known_hosts"
cat >"$S/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $S/host_ed25519
PidFile $S/sshd.pid
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
AllowUsers root
PubkeyAuthentication yes
AuthorizedKeysFile $S/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
Subsystem sftp internal-sftp
ForceCommand internal-sftp -d $S/upload
AllowTcpForwarding no
X11Forwarding no
MaxStartups 100
MaxSessions 20
LogLevel ERROR
EOF
/usr/sbin/sshd -f "$S/sshd_config" -E "$S/sshd.log"
trap 'stop_pidfile "$S/sshd.pid" "$S/sshd_config"' EXIT
wait_port "$port" 10 || { echo "sshd did not come up on port $port" >&2; cat "$S/sshd.log" >&2; exit 1; }

# lftp: mirror -R over sftp://, its ssh checking the same host key with the same key.
LFTP_DEST=$S/upload/lftp
SSH_CMD="ssh -a -x -i $S/home/.ssh/id_ed25519 -o UserKnownHostsFile=$S/home/.ssh/known_hosts -o GlobalKnownHostsFile=/dev/null -o StrictHostKeyChecking=yes -o BatchMode=yes -o IdentitiesOnly=yes -F /dev/null"
read -r SRC_N SRC_B < <(count_files "$SRC" 1)
prep_lftp() { rm -rf "$LFTP_DEST"; }
count_lftp() { if [ -d "$LFTP_DEST" ]; then count_files "$LFTP_DEST" 1; else echo "0 0"; fi; }
bench_measure lftp_sftp_mirror_p10 \
  "lftp -c \"set sftp:connect-program '$SSH_CMD'; set net:max-retries 2; set net:timeout 30; open -u root, -p $port sftp://127.0.0.1; mirror -R --parallel=10 --no-perms '$SRC' lftp\"" \
  prep_lftp count_lftp
lftp_secs=$BM_SECS
[ "$BM_COUNT" = "$SRC_N" ] || { echo "ERROR: lftp uploaded $BM_COUNT of $SRC_N files" >&2; exit 1; }

# Ours: one project whose doorway folder gets a fresh copy of the tree per run.
DATA=$BENCH_WORK/pelmora-data
DEST=$S/upload/pelmora
export XDG_DATA_HOME=$BENCH_WORK/xdg-data XDG_CONFIG_HOME=$BENCH_WORK/xdg-config
rm -rf "$DATA"
mkdir -p "$DATA"
"$CLI" --quiet --data-dir "$DATA" new bench "options/ftp/@host=127.0.0.1:$port" "options/ftp/@user=root" \
  "options/ftp/@path=pelmora" options/ftp/@connections=10 options/ftp/@protocol=sftp >/dev/null
DOORWAY=$DATA/bench/doorway
prep_pelmora() {
  rm -rf "$DOORWAY" "$DEST"
  cp -r "$SRC" "$DOORWAY"
  sync
}
count_pelmora() { if [ -d "$DEST" ]; then count_files "$DEST" 1; else echo "0 0"; fi; }
export PELMORA_FTP_PASSWORD=""
bench_measure pelmora_upload_sftp_c10 \
  "HOME='$S/home' SSH_AUTH_SOCK= '$CLI' --quiet --data-dir '$DATA' upload bench" prep_pelmora count_pelmora
ours_secs=$BM_SECS

# The last run's result: every file there with the same bytes, nothing left behind.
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
                if a.read() != b.read():
                    bad += 1
        except OSError:
            bad += 1
left = sum(len(names) for _, _, names in os.walk(doorway))
print("  [pelmora_upload_sftp_c10] checked %d files: %d differ or missing; %d left in the doorway folder"
      % (count, bad, left), file=sys.stderr)
sys.exit(1 if bad or left else 0)
PY

awk -v o="$ours_secs" -v l="$lftp_secs" \
  'BEGIN { printf "ratio pelmora/lftp (SFTP): %.2f (%.3f s / %.3f s)\n", o / l, o, l }'
