#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests into build-deb/ (or the folder given as
# $1), then cpack -G DEB there. Prints the path of the .deb, which installs vorn-manager, vorn-cli
# and vorn-sim into /usr: sudo apt install ./build-deb/package/vorn-manager_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir="${1:-build-deb}"
# -O2 as Debian builds its packages (and as the tested build is optimised): gcc 12's -O3 warns
# falsely inside std::string.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DBUILD_TESTING=OFF -DVORN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
out="$dir/package"
rm -rf "$out"
cpack -G DEB --config "$dir/CPackConfig.cmake" -B "$out" >"$dir/cpack.log" 2>&1 ||
  { cat "$dir/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
realpath "${debs[0]}"
