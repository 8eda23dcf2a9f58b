#!/usr/bin/env bash
# Installs the Debian packages Pelmora needs that are not installed yet.
#   scripts/install-deps.sh build   - what building the program needs
#   scripts/install-deps.sh test    - that plus what the tests need (servers, keyring)
#   scripts/install-deps.sh bench   - that plus the peer tools the benchmarks time
#   scripts/install-deps.sh fuzz    - clang and its sanitizer runtime
#   scripts/install-deps.sh package - the tools that build and check the Debian package
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
                libcurl4-openssl-dev libssl-dev libpcre2-dev libsecret-1-dev qt6-base-dev fonts-dejavu-core
                librsvg2-bin libssh-dev)
test_packages=(python3 python3-pyftpdlib gnome-keyring dbus xvfb xauth vsftpd openssl desktop-file-utils appstream
               man-db libxml2-utils openssh-server)
bench_packages=(nginx vsftpd lftp wget time)
fuzz_packages=(clang libclang-rt-14-dev)
# The install test checks the desktop entry and the AppStream metadata with
# their validators, and the manual pages with man.
# rsvg-convert renders the icon's PNG; the validators check the desktop entry,
# the AppStream metadata and the package.
package_packages=(librsvg2-bin desktop-file-utils appstream lintian dpkg-dev file fakeroot)

wanted=("${build_packages[@]}")
for kind in "$@"; do
  case "$kind" in
    build) ;;
    test) wanted+=("${test_packages[@]}") ;;
    bench) wanted+=("${test_packages[@]}" "${bench_packages[@]}") ;;
    fuzz) wanted+=("${fuzz_packages[@]}") ;;
    package) wanted+=("${package_packages[@]}") ;;
    *) echo "install-deps.sh: unknown kind '$kind'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Keep apt from starting system-wide servers (nginx, vsftpd, sshd) on every
# address; the tests and benchmarks start their own on 127.0.0.1.
added_policy=0
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $sudo tee /usr/sbin/policy-rc.d >/dev/null
  $sudo chmod +x /usr/sbin/policy-rc.d
  added_policy=1
fi
trap '[ $added_policy -eq 1 ] && $sudo rm -f /usr/sbin/policy-rc.d' EXIT
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
