#!/usr/bin/env bash
# Builds the static Windows x64 libraries that the cross build links and Debian ships no mingw build
# of: libFLAC, expat, libpng, libjpeg (libjpeg-turbo) and GoogleTest, from Debian 12's own source packages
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
source_packages=(flac expat libpng1.6 libjpeg-turbo googletest)
release=bookworm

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
rm -rf "$apt_dir/parts"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
# The deb-src entries follow the machine's own Debian 12 entries (the main archive, its updates and
# the security archive, wherever each is served from, with the same keys and options), both in the
# one-line format and in deb822 files; entries of other releases and other vendors are left out.
eval "$(apt-config shell machine_list Dir::Etc::SourceList/f machine_parts Dir::Etc::SourceParts/d)"
python3 - "$release" "$apt_dir" "$machine_list" "$machine_parts" <<'EOF'
import glob, os, re, sys
release, apt_dir, machine_list, machine_parts = sys.argv[1:]
suites = {release, release + "-updates", release + "-security"}

one_line = []
for path in [machine_list] + sorted(glob.glob(os.path.join(machine_parts, "*.list"))):
    for line in open(path, encoding="utf-8", errors="replace") if os.path.isfile(path) else []:
        entry = re.match(r"\s*deb(?:-src)?\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)(\s[^#]*)?", line)
        if entry and entry[3] in suites:
            source = f"deb-src {entry[1] or ''}{entry[2]} {entry[3]}{(entry[4] or '').rstrip()}\n"
            if source not in one_line:
                one_line.append(source)

stanzas = []
for path in sorted(glob.glob(os.path.join(machine_parts, "*.sources"))):
    text = "".join(l for l in open(path, encoding="utf-8", errors="replace") if not l.startswith("#"))
    for stanza in re.split(r"\n[ \t]*\n", text):
        fields = re.findall(r"^(\S[^:\n]*):(.*(?:\n[ \t].*)*)", stanza, re.M)
        values = {name.lower(): value.split() for name, value in fields}
        kept = [s for s in values.get("suites", []) if s in suites]
        if (values.get("enabled", ["yes"])[0].lower() == "no" or not kept
                or not {"deb", "deb-src"} & set(values.get("types", []))):
            continue
        lines = ["Types: deb-src", "Suites: " + " ".join(kept)]
        lines += [f"{name}:{value}" for name, value in fields if name.lower() not in ("types", "suites")]
        stanzas.append("\n".join(lines) + "\n")

if not one_line and not stanzas:
    sys.exit(f"build-windows-deps: the machine's apt sources ({machine_list}, {machine_parts}) "
             f"name no {release} archive to fetch the source packages from")
open(os.path.join(apt_dir, "sources.list"), "w").write("".join(one_line))
open(os.path.join(apt_dir, "parts", "machine.sources"), "w").write("\n".join(stanzas))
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

# The plug-in refuses every DTD, so expat is built without their parameter entities and external subsets
# (Debian's security patches test XML_DTD as a number, which expat's CMake build defines empty).
cmake_build expat "$(source_dir expat)/expat" \
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=ON -DEXPAT_DTD=OFF -DEXPAT_NS=OFF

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
