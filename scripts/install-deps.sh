#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when they are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl1-mesa-dev
  # Qt Charts for the table preview; its CMake package needs Qt's OpenGL one.
  qt6-charts-dev libqt6opengl6-dev
  # Qt Linguist's tools: lrelease builds the English catalogue into the programs.
  qt6-tools-dev qt6-l10n-tools
  libgtest-dev googletest clang-format
  # The fuzz targets: clang with libFuzzer and the sanitizers' runtime (scripts/fuzz.sh).
  clang libclang-rt-14-dev
  # Branch coverage of the core folders (scripts/coverage.sh).
  gcovr
  # The Debian package: dpkg-shlibdeps and file find its dependencies, the validators check its
  # metainfo and desktop entry, lintian the package as a whole (tests/package).
  dpkg-dev file appstream desktop-file-utils lintian
  # Hangul for the Korean boxes; Liberation Sans has Arial's metrics, the windows' font.
  fonts-nanum fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
