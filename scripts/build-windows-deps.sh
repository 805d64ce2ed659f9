#!/usr/bin/env bash
# Builds the static Windows x64 libraries that the cross build links and Debian ships no mingw build
# of: libFLAC, libpng, libjpeg (libjpeg-turbo) and GoogleTest, from Debian 12's own source packages
# (Debian's patches applied), with the project's mingw-w64 toolchain. zlib is Debian's
# libz-mingw-w64-dev. Prints the install prefix as its last line.
#
# The sources come through a private apt configuration with deb-src lines, so the machine's own apt
# sources stay as they are. The result is cached under ${VANTREL_WINDOWS_CACHE:-~/.cache/vantrel-windows},
# keyed by this script, the toolchain file and the compiler version; a cached prefix is reused as is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${VANTREL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
source_packages=(flac libpng1.6 libjpeg-turbo googletest)

key=$( { cat "$0" "$toolchain"; x86_64-w64-mingw32-gcc-posix --version; } | sha256sum | cut -c1-16)
prefix=$cache/deps-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-windows-deps: $*" >&2; }
work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"

# --- Sources ----------------------------------------------------------------------------------
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir"
  -o "Dir::Cache::archives=$apt_dir/archives"
  -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1"
)
log "fetching ${source_packages[*]} (deb-src, private apt lists in $apt_dir)"
apt-get "${apt_options[@]}" -qq update >&2
# The newest version first; an older one of the same release when the mirror lacks its files (the
# security archive may list a version before its files are served). Such a fallback is expected: apt's
# own errors are shown only when no version can be fetched, the fallback is said in one line.
fetch_source() {
  local version output newest="" reason="" errors=""
  for version in $(apt-cache "${apt_options[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    if output=$(cd "$work/src" && apt-get "${apt_options[@]}" -qq source "$1=$version" 2>&1); then
      [ -z "$newest" ] || log "$1 $newest is listed but not fetched ($reason): using $version, the newest that is"
      return 0
    fi
    errors=$output
    if [ -z "$newest" ]; then
      newest=$version
      reason=$(sed -n 's/^E: Failed to fetch [^ ]* *\([0-9][0-9][0-9] *[^[]*[^[ ]\).*/\1/p' <<< "$output" | head -n 1 | tr -s ' ')
      reason=${reason:-apt-get source failed}
    fi
  done
  printf '%s\n' "$errors" >&2
  log "no source of $1 could be fetched"
  return 1
}
for package in "${source_packages[@]}"; do
  fetch_source "$package"
done

source_dir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }

cmake_build() {
  local name=$1 source=$2
  shift 2
  log "building $name"
  cmake -S "$source" -B "$work/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVANTREL_WINDOWS_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$work/build-$name" -j "${VANTREL_JOBS:-3}" >&2
  cmake --install "$work/build-$name" >&2
}

zlib_options=(-DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)

cmake_build flac "$(source_dir flac)" \
  -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
  -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF

cmake_build libpng "$(source_dir libpng1.6)" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON "${zlib_options[@]}"

jpeg_source=$(source_dir libjpeg-turbo)
cmake_build libjpeg "$jpeg_source" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
# JUCE reads libjpeg with JPEG_INTERNALS, which needs jpegint.h. It includes jpeglib.h inside a
# namespace after windows.h, whose rpcndr.h already typedefs boolean globally: in C++ the typedef
# must still be made inside that namespace.
cp "$jpeg_source/jpegint.h" "$prefix/include/"
sed -i 's/^#ifndef __RPCNDR_H__\(.*\)$/#if !defined(__RPCNDR_H__) || defined(__cplusplus)\1/' "$prefix/include/jconfig.h"
grep -q 'defined(__cplusplus)' "$prefix/include/jconfig.h"

cmake_build googletest "$(source_dir googletest)" -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF

(cd "$work/src" && ls -1 ./*.dsc) > "$prefix/SOURCES"
rm -rf "$work"
touch "$prefix/.complete"
# Builds for an earlier script or toolchain are of no further use.
find "$cache" -maxdepth 1 -name 'deps-*' ! -path "$prefix" -exec rm -rf {} +
log "done: $prefix"
echo "$prefix"
