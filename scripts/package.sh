#!/usr/bin/env bash
# Builds the Debian package of Pelmora in build-package/ and checks it:
#   scripts/package.sh [CMAKE_OPTION...]
# Installs the packaging tools when missing, builds the programs for the prefix
# /usr, renders the main window's screenshot that the package ships, lets cpack
# make the .deb (dependencies from dpkg-shlibdeps) and runs lintian on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build package
build=build-package
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DPELMORA_BUILD_TESTS=OFF -DPELMORA_BUILD_BENCH=OFF "${launcher[@]}" "$@"
cmake --build "$build"
scripts/screenshots.sh "$build"
[ -f "$build/screenshots/TQuarnelForm.png" ] || { echo "package.sh: no main window screenshot" >&2; exit 1; }
(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/pelmora_*.deb | head -n 1)
echo "Checking $deb"
# Root-owned files and the permissions Debian wants are cpack's business;
# lintian reports what is still wrong. Errors fail the script, warnings do not.
lintian --fail-on error "$deb"
dpkg-deb --field "$deb" Package Version Depends
echo "Built $deb"
