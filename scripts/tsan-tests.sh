#!/usr/bin/env bash
# Builds the tests of the threaded code under ThreadSanitizer in build-tsan/
# and runs them: the worker primitive, the upload and the removal
# (publishing), the research with its rating worker, and the cancel of the
# site download, and the FTP and SFTP clients (abort from another thread, the
# SFTP wait-hook thread). Any report of a data race fails the run.
#
#   scripts/tsan-tests.sh            # once
#   REPEAT=10 scripts/tsan-tests.sh  # each test ten times, for races that show rarely
#
# Run it before changing threaded code; the whole suite under TSan is too
# slow to run on every build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
BUILD=${BUILD:-build-tsan}
REPEAT=${REPEAT:-1}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_TSAN=ON -DPELMORA_WERROR=ON \
  -DPELMORA_BUILD_TESTS=ON -DPELMORA_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build "$BUILD" --target core_tests keywords_tests acquisition_tests publishing_tests platform_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# TSan needs the classic memory layout; kernels with many random address bits
# break it, so run without address randomisation where setarch can.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi

run() {
  local program=$1 filter=$2
  echo "== $program --gtest_filter=$filter"
  "${norandom[@]}" "$BUILD/tests/$program" --gtest_filter="$filter" --gtest_repeat="$REPEAT" --gtest_brief=1
}
run core_tests 'WorkerThread*:ProgramFlags*:ActivityLog*'
run keywords_tests 'KeywVariations*'
run acquisition_tests '*Cancel*'
run publishing_tests '*'
run platform_tests 'Sftp*:FtpClient*:FtpTls*:*FtpTransfer*'
echo "ThreadSanitizer found nothing."
