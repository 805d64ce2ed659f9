#!/usr/bin/env bash
# Cross-builds the plug-in for 64-bit Windows on Debian 12 into build-windows/: the VST3 bundle
# "Vantrel 52.vst3" (the DLL in Contents/x86_64-win), bin/vantrel-host.exe and the test binaries.
# Installs the mingw-w64 toolchain when missing, builds (or reuses) the static dependencies and checks
# that the DLL imports nothing but Windows' own libraries. VANTREL_JOBS caps the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/ensure-packages.sh cmake ninja-build ccache pkg-config patch dpkg-dev juce-modules-source python3 \
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev

deps=$(./scripts/build-windows-deps.sh | tail -n 1)
# The libraries found in an earlier dependency build are cached by CMake: start the cache afresh.
if ! grep -qsx "VANTREL_WINDOWS_DEPS:PATH=$deps" build-windows/CMakeCache.txt; then
  rm -f build-windows/CMakeCache.txt
fi
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVANTREL_WINDOWS_DEPS="$deps" \
  -DVANTREL_BUILD_TESTS=ON -DVANTREL_BUILD_BENCHMARKS=OFF "$@"
cmake --build build-windows -j "${VANTREL_JOBS:-$(nproc)}"

# A host machine has Windows' DLLs and nothing else: no compiler runtime, no codec DLLs.
dll="build-windows/source/Vantrel52_artefacts/Release/VST3/Vantrel 52.vst3/Contents/x86_64-win/Vantrel 52.vst3"
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|comdlg32|imm32|winmm|ws2_32|wsock32|version|wininet|rpcrt4|msvcrt|opengl32|dwmapi|uxtheme|crypt32|iphlpapi|setupapi|dxgi|d2d1|dwrite|api-ms-win-[a-z0-9-]+)\.dll$'
description=$(x86_64-w64-mingw32-objdump -p "$dll")
imports=$(sed -n 's/^\s*DLL Name: //p' <<< "$description" | tr 'A-Z' 'a-z' | sort -u)
foreign=$(grep -Ev "$system_dlls" <<< "$imports" || true)
if [ -n "$foreign" ]; then
  echo "build-windows: the DLL imports libraries that are not part of Windows: $foreign" >&2
  exit 1
fi
for symbol in GetPluginFactory InitDll ExitDll; do
  grep -Eq "^\s*\[ *[0-9]+\] $symbol$" <<< "$description" || { echo "build-windows: the DLL does not export $symbol" >&2; exit 1; }
done
echo "build-windows: $dll exports GetPluginFactory, InitDll and ExitDll and imports only: $(tr '\n' ' ' <<< "$imports")"
