#!/usr/bin/env bash
# Builds libzip for 64-bit Windows from Debian's own libzip source, with
# mingw-w64 (posix threads) and Debian's zlib for Windows (libz-mingw-w64-dev),
# for carlune-check.exe's ZIP archives: a static library, without the tools
# and without encryption (carlune-check refuses an encrypted member anyway).
#
# The result goes into a cache outside the clone, as Qt for Windows does
# (scripts/build-qt-windows.sh), one folder per libzip version and configure
# line:
#   ${CARLUNE_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carlune36}/libzip-<version>-<hash>
# It is built in a temporary folder beside it, under a lock, and renamed into
# place only once installed whole. A later run finds it there and does nothing.
#
# Usage: scripts/build-libzip-windows.sh            build unless cached; prints the prefix last
#        scripts/build-libzip-windows.sh --prefix   only print where the prefix is (or would be)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/cached-build.sh"

# The source of the host's libzip, whose headers the Linux build uses.
host_version=$(dpkg-query -W -f='${source:Version}' libzip-dev)
zip_version=${host_version%%-*}   # 1.7.3-1 -> 1.7.3

configure=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DBUILD_TOOLS=OFF
  -DBUILD_REGRESS=OFF
  -DBUILD_EXAMPLES=OFF
  -DBUILD_DOC=OFF
  # Deflate only, as the operator's archives are packed; no crypto library.
  -DENABLE_BZIP2=OFF
  -DENABLE_LZMA=OFF
  -DENABLE_COMMONCRYPTO=OFF
  -DENABLE_GNUTLS=OFF
  -DENABLE_MBEDTLS=OFF
  -DENABLE_OPENSSL=OFF
  -DENABLE_WINDOWS_CRYPTO=OFF
  # Debian's libz-mingw-w64-dev ships no zlib1.dll: the static libz.a.
  -DZLIB_USE_STATIC_LIBS=ON
)
# The project's own toolchain, by its content: the cache is shared by every clone.
toolchain=$here/../cmake/mingw-w64-x86_64.cmake
zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)

key=$( (printf '%s\n' "$host_version" "$zlib_version" "${configure[@]}"; cat "$toolchain") |
  sha256sum | cut -c1-12)
cache=${CARLUNE_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carlune36}
prefix=$cache/libzip-$zip_version-$key

prefix_option "$prefix" "$@"

if [[ -d $prefix ]]; then
  echo "libzip $zip_version for Windows, cached: $prefix"
  echo "$prefix"
  exit 0
fi

cached_build_start "$prefix"

echo "== Debian's libzip $host_version source"
debian_source "$work" libzip "$host_version"

echo "== Configure"
cmake -S "$work/src" -B "$work/build" "${configure[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" || {
  tail -n 50 "$work/configure.log" >&2
  exit 1
}

echo "== Build"
cmake --build "$work/build" --parallel "${CARLUNE_QT_JOBS:-$(nproc)}" >"$work/build.log" || {
  tail -n 50 "$work/build.log" >&2
  exit 1
}

echo "== Install"
DESTDIR=$work/install cmake --install "$work/build" >/dev/null
mv "$work/install$prefix" "$prefix"
end=$(date +%s)
echo "libzip $zip_version for Windows built in $((end - start)) s: $prefix"
echo "$prefix"
