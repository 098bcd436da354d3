#!/usr/bin/env bash
# Makes the Qt SDK for the Windows build: Qt 6.4.2 (Core, Gui, Widgets,
# Network over Schannel, PrintSupport, Test, the qwindows plugin) and expat,
# cross-built with Debian's MinGW-w64 from Debian's own source packages, into
#   ${XDG_CACHE_HOME:-~/.cache}/domvel-winsdk/qt-6.4.2-mingw/sdk
# Safe to run again: it does nothing when the cache holds an SDK of the same
# versions and configure line. When DOMVEL_WINSDK_TARBALL names a tarball of
# such an SDK it unpacks that instead of building (a build takes about 24 min
# of CPU on two cores).
#   bash scripts/windows-sdk.sh            # the SDK, built or unpacked
#   bash scripts/windows-sdk.sh --pack F   # and a tarball of it at F
# Prints the SDK's folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

qt_version=6.4.2
qt_source_version=6.4.2+dfsg-10
expat_version=2.5.0
cache="${XDG_CACHE_HOME:-$HOME/.cache}/domvel-winsdk/qt-${qt_version}-mingw"
sdk="$cache/sdk"
pack=""
case "${1:-}" in
  --pack) pack="${2:?Użycie: bash scripts/windows-sdk.sh [--pack PLIK]}" ;;
  "") ;;
  *) echo "Użycie: bash scripts/windows-sdk.sh [--pack PLIK]" >&2; exit 2 ;;
esac

# The configure line, once. <sdk> and <toolchain> are filled in at build time.
configure=(
  -release -shared                 # one build, DLLs beside the program
  -xplatform win32-g++             # MinGW-w64, x86_64
  -qt-host-path /usr               # moc, rcc, uic of the host's qt6-base-dev-tools 6.4.2
  -nomake examples -nomake tests
  -no-opengl -no-feature-vulkan    # the widgets paint in software; no GPU stack to ship
  -no-feature-direct2d             # one platform plugin, qwindows
  -no-dbus -no-icu -no-glib        # nothing the client uses on Windows
  -no-openssl -schannel            # TLS and the trust store are the system's
  -no-feature-libproxy
  -no-feature-brotli -no-zstd      # answers come plain, gzip or deflate (zlib is built in)
  -qt-zlib -qt-pcre -qt-harfbuzz -qt-freetype -qt-libpng -qt-libjpeg
  -no-fontconfig                   # Windows fonts through the system
  -no-feature-sql                  # the demo server stays on Linux
  -no-feature-concurrent -no-feature-xml -no-feature-androiddeployqt
)
# The trial SDK of ../shared/winsdk was configured with exactly this line.
trial_sha256=de875187ec28921fb382e6fdc3f257696fc62fa17078e032010ad3478de41c6f

stamp_text() {
  printf 'qt6-base %s\nexpat %s\nconfigure %s\n' "$qt_source_version" "$expat_version" "${configure[*]}"
}

ready() {
  [[ -f "$sdk/domvel-winsdk.stamp" ]] && [[ "$(cat "$sdk/domvel-winsdk.stamp")" == "$(stamp_text)" ]] \
    && [[ -f "$sdk/lib/cmake/Qt6/qt.toolchain.cmake" ]]
}

finish() {
  if [[ -n "$pack" ]]; then
    mkdir -p "$(dirname "$pack")"
    tar -C "$cache" -cJf "$pack" sdk
    echo "Paczka SDK: $pack ($(du -h "$pack" | cut -f1))" >&2
  fi
  echo "$sdk"
}

if ready; then
  finish
  exit 0
fi

if [[ -n "${DOMVEL_WINSDK_TARBALL:-}" ]]; then
  tarball="$DOMVEL_WINSDK_TARBALL"
  [[ -f "$tarball" ]] || { echo "Brak paczki SDK: $tarball" >&2; exit 1; }
  mkdir -p "$(dirname "$cache")"
  # A tarball is taken only when it was made with this configure line: it
  # says so in its stamp, or it is the known trial build of the same line.
  if tar -xJOf "$tarball" sdk/domvel-winsdk.stamp >"$cache.stamp.tmp" 2>/dev/null; then
    [[ "$(cat "$cache.stamp.tmp")" == "$(stamp_text)" ]] \
      || { rm -f "$cache.stamp.tmp"; echo "Paczka SDK ma inną linię konfiguracji: $tarball" >&2; exit 1; }
  elif [[ "$(sha256sum "$tarball" | cut -d' ' -f1)" != "$trial_sha256" ]]; then
    echo "Paczka SDK bez opisu konfiguracji i nie jest znaną paczką próbną: $tarball" >&2
    exit 1
  fi
  rm -f "$cache.stamp.tmp"
  echo "Rozpakowuję SDK z $tarball" >&2
  rm -rf "$cache.unpack"
  mkdir -p "$cache.unpack"
  tar -C "$cache.unpack" -xJf "$tarball"
  stamp_text >"$cache.unpack/sdk/domvel-winsdk.stamp"
  rm -rf "$cache"
  mv "$cache.unpack" "$cache"
  ready || { echo "Rozpakowane SDK jest niepełne: $sdk" >&2; exit 1; }
  finish
  exit 0
fi

# ---- The build from Debian's sources.

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev-tools libwine-dev
          cmake ninja-build dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Source packages come from the same archive as the binary ones: a deb-src
# entry beside each deb entry of Debian's sources, added once.
src_list=/etc/apt/sources.list.d/domvel-deb-src.sources
if [[ ! -f "$src_list" ]]; then
  echo "Dodaję źródła pakietów (deb-src) w $src_list" >&2
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$src_list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      | $sudo tee "${src_list%.sources}.list" >/dev/null
    $sudo touch "$src_list"
  fi
  $sudo apt-get update
elif ((${#missing[@]})); then
  $sudo apt-get update
fi
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

work="$cache.build"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source --download-only "qt6-base=$qt_source_version" expat >/dev/null
dpkg-source -x qt6-base_*.dsc qtbase >/dev/null
dpkg-source -x expat_*.dsc expat >/dev/null

# Mend 1: the source package leaves out Qt's copy of the tablet headers;
# Wine's LGPL copies serve, with the few macros of Wine's own headers.
mkdir -p qtbase/src/3rdparty/wintab
for header in wintab.h pktdef.h; do
  {
    echo '#pragma once'
    echo '#include <windows.h>'
    echo '#ifndef WINELIB_NAME_AW'
    echo '#define WINELIB_NAME_AW(func) func##W'
    echo '#endif'
    echo '#ifndef DECL_WINELIB_TYPE_AW'
    echo '#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;'
    echo '#endif'
    echo '#ifndef API'
    echo '#define API WINAPI'
    echo '#endif'
    cat "/usr/include/wine/wine/windows/$header"
  } >"qtbase/src/3rdparty/wintab/$header"
done
# Mend 2: the DirectWrite engine is compiled only with Direct2D on; the
# places that use it must ask for both.
sed -i 's/QT_CONFIG(directwrite\(3\?\))/(QT_CONFIG(directwrite\1) \&\& QT_CONFIG(direct2d))/g' \
  qtbase/src/printsupport/platform/windows/qprintengine_win.cpp \
  qtbase/src/plugins/platforms/windows/qwindowsintegration.cpp
# Mend 3: Debian's security patch tests XML_DTD == 1, which the CMake
# template defines empty.
sed -i 's/^#cmakedefine XML_DTD$/#define XML_DTD 1/; s/^#cmakedefine XML_NS$/#define XML_NS 1/' \
  expat/expat_config.h.cmake

# The toolchain file lives in the SDK, so Qt's own toolchain file refers to
# it relative to itself and the SDK can move.
stage="$work/sdk"
mkdir -p "$stage"
toolchain="$stage/mingw-w64-x86_64.cmake"
cat >"$toolchain" <<'EOF'
# Cross toolchain: Debian's MinGW-w64 (posix threads) targeting 64-bit Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)
set(CMAKE_AR           x86_64-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB       x86_64-w64-mingw32-gcc-ranlib-posix)
# Target libraries/headers: the MinGW sysroot, then the Windows SDK built here.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${CMAKE_CURRENT_LIST_DIR}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

cmake -S expat -B expat-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$stage" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF >/dev/null
cmake --build expat-build --parallel "$(nproc)"
cmake --install expat-build >/dev/null

mkdir -p qt-build
(cd qt-build && ../qtbase/configure -prefix "$stage" "${configure[@]}" \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
cmake --build qt-build --parallel "$(nproc)"
cmake --install qt-build >/dev/null

# The MinGW runtime the DLLs need, and Qt's Polish texts.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
  cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$stage/bin/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/bin/"
x86_64-w64-mingw32-strip "$stage"/bin/lib{stdc++-6,gcc_s_seh-1,winpthread-1}.dll
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/qtbase_pl.qm /usr/share/qt6/translations/qt_pl.qm "$stage/translations/" 2>/dev/null || true
stamp_text >"$stage/domvel-winsdk.stamp"

rm -rf "$cache.new"
mkdir -p "$cache.new"
mv "$stage" "$cache.new/sdk"
cd /
rm -rf "$cache" "$work"
mv "$cache.new" "$cache"
finish
