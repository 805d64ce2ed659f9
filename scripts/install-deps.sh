#!/usr/bin/env bash
# Installs every Debian 12 package the build, the demo and the tests need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config patch
  juce-modules-source
  libflac-dev libexpat1-dev zlib1g-dev libpng-dev libjpeg-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
  libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth time bc
  python3
)
if [ "${1:-}" = "--tests" ]; then
  # llvm-14 has llvm-symbolizer-14, where clang's sanitizer and fuzzer runtimes look to name the frames
  # of their reports.
  packages+=(ardour clang libclang-rt-14-dev llvm-14)
fi
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update
$sudo_cmd apt-get install -y --no-install-recommends "${packages[@]}"
