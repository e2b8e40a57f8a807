#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own qt6-base source, with
# mingw-w64 (posix threads), for the window's Windows build: Core, Gui,
# Widgets, Network with its Schannel TLS back end (the archives' update),
# Concurrent, the windows, offscreen and minimal platform plugins, the Windows
# style, Qt Test, accessibility and PNG images; shared libraries.
#
# The result goes into a cache outside the clone, one folder per Qt version
# and configure line:
#   ${CARLUNE_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carlune36}/qt-<version>-<hash>
# It is built in a temporary folder beside it, under a lock, and renamed into
# place only once installed whole, so a half-built Qt is never used. A later
# run finds it there and does nothing.
#
# Usage: scripts/build-qt-windows.sh            build unless cached; prints the prefix last
#        scripts/build-qt-windows.sh --prefix   only print where the prefix is (or would be)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/cached-build.sh"

# The source must be the host Qt's version: the cross build runs the host's
# moc, rcc and uic, and its CMake files are checked against the host's.
host_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=${host_version%%+*}   # 6.4.2+dfsg-10 -> 6.4.2

triplet=x86_64-w64-mingw32
# The Windows target, for Qt's own build. Unlike the project's toolchain
# (cmake/mingw-w64-x86_64.cmake) it does not link programs statically: Qt's
# libraries are DLLs, and its tools and plugins link to them.
toolchain="set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triplet-gcc-posix)
set(CMAKE_CXX_COMPILER $triplet-g++-posix)
set(CMAKE_RC_COMPILER $triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triplet)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"

# Debian's patches that are not applied, each with its reason:
# cross.patch sets up Debian's own cross builds (host tools from the Debian
# multiarch paths), which this build does not use: the host Qt is given by
# QT_HOST_PATH below.
reverted_patches=(cross.patch)

configure=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  # The host Qt, Debian's, provides the tools run during the build.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  # Modules and features the window does not use.
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_direct2d=OFF
  # With Direct2D off, qwindows.dll links only without DirectWrite 3 too.
  -DFEATURE_directwrite3=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  # Debian's +dfsg source has no src/3rdparty/wintab.
  -DFEATURE_tabletevent=OFF
  # FEATURE_opengl=OFF leaves dynamic GL on, and qwindowswindow.cpp fails to
  # build; the input turns OpenGL off whole.
  -DINPUT_opengl=no
  # What the window needs, said outright.
  -DFEATURE_widgets=ON
  -DFEATURE_accessibility=ON
  -DFEATURE_testlib=ON
  -DFEATURE_png=ON
  -DFEATURE_network=ON
  -DFEATURE_concurrent=ON
  # TLS through Windows' own Schannel: no OpenSSL to ship or to keep patched.
  -DFEATURE_schannel=ON
  -DFEATURE_openssl=OFF
  -DFEATURE_style_windows=ON
  -DFEATURE_style_windowsvista=ON
  # The offscreen plugin, which the Qt Test suites use, needs FreeType.
  -DFEATURE_freetype=ON
  # Bundled copies of the libraries Qt would otherwise look for on the target.
  -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
)

key=$(printf '%s\n' "$host_version" "$toolchain" "${reverted_patches[@]}" "${configure[@]}" |
  sha256sum | cut -c1-12)
cache=${CARLUNE_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carlune36}
prefix=$cache/qt-$qt_version-$key

prefix_option "$prefix" "$@"

# Qt's own French texts, which the window loads from Qt's translations folder:
# Debian's (qt6-translations-l10n), the same files on every platform.
add_translations() {
  mkdir -p "$1/translations"
  cp /usr/share/qt6/translations/qtbase_fr.qm "$1/translations/"
}

if [[ -d $prefix ]]; then
  [[ -f $prefix/translations/qtbase_fr.qm ]] || add_translations "$prefix"
  echo "Qt $qt_version for Windows, cached: $prefix"
  echo "$prefix"
  exit 0
fi

cached_build_start "$prefix"

echo "== Debian's qt6-base $host_version source"
# Unpacking applies Debian's patch series; the reverted ones are then undone.
debian_source "$work" qt6-base "$host_version"
for patch in "${reverted_patches[@]}"; do
  patch -d "$work/src" -R -p1 --quiet <"$work/src/debian/patches/$patch"
done

echo "== Configure"
printf '%s' "$toolchain" >"$work/toolchain.cmake"
cmake -S "$work/src" -B "$work/build" "${configure[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" || {
  tail -n 50 "$work/configure.log" >&2
  exit 1
}
grep -E '^(  )?(Qt Gui|Qt Widgets|Qt Network|Qt Concurrent|  Schannel|Qt Testlib|  Windows|Accessibility|  PNG|  FreeType|  HarfBuzz)' \
  "$work/build/config.summary" || true

echo "== Build (${CARLUNE_QT_JOBS:-$(nproc)} jobs)"
cmake --build "$work/build" --parallel "${CARLUNE_QT_JOBS:-$(nproc)}"

echo "== Install"
# Into the temporary folder first, at the final prefix's paths, then moved.
DESTDIR=$work/install cmake --install "$work/build" >/dev/null
# The Qt kit's toolchain file names the toolchain this build was configured
# with, which is deleted with the work folder: it is kept inside the prefix.
cp "$work/toolchain.cmake" "$work/install$prefix/lib/cmake/Qt6/carlune-mingw-w64.cmake"
sed -i "s|$work/toolchain.cmake|$prefix/lib/cmake/Qt6/carlune-mingw-w64.cmake|g" \
  "$work/install$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
add_translations "$work/install$prefix"
mv "$work/install$prefix" "$prefix"
end=$(date +%s)
echo "Qt $qt_version for Windows built in $(((end - start) / 60)) min $(((end - start) % 60)) s: $prefix"
echo "$prefix"
