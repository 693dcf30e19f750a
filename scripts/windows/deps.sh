#!/usr/bin/env bash
# Builds the Windows build's libraries from Debian's source packages with the MinGW-w64
# toolchain, into a cache keyed by their versions (built once per machine):
#   SDL2   libsdl2's source, as SDL2.dll (the one DLL beside the game)
#   ImGui  imgui's source, static, with its SDL2 and OpenGL2 backends and Debian's stb headers
#   ENet   love's source, which carries ENet 1.3.13 (Debian's enet source package has no
#          orig tarball on the mirror), static, with enet_address_set_host_ip added
#   nettle  nettle's source, static, its hashes and ciphers only (no public-key half, no GMP)
#   Google Test  Debian's googletest sources in /usr/src/googletest, static
#   miniupnpc  miniupnpc's source, static (libnatpmp's source package has no orig tarball on
#          the mirror: the Windows build asks routers over UPnP only)
# nlohmann-json and stb are header-only: Debian's own headers are used as they are.
# Prints the prefix the libraries are installed in on its last line.
#   deps.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64.cmake
jobs=${CYCLE_ARENA_JOBS:-6}

# The versions built; a new version builds into a new folder of the cache.
sdl_version=2.26.5+dfsg-1
imgui_version=1.86+ds-1
love_version=11.4-1
nettle_version=3.8.1-2
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
miniupnpc_version=2.2.4-1
key="sdl2-$sdl_version.imgui-$imgui_version.enet-love-$love_version.nettle-$nettle_version.gtest-$gtest_version.miniupnpc-$miniupnpc_version"
cache=${CYCLE_ARENA_WINDOWS_DEPS_CACHE:-$HOME/.cache/cycle-arena/windows-deps}
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# apt-get source needs the mirror's source lists: the same mirrors and suites apt already uses,
# in whichever form this machine keeps them (deb822 .sources files, or one-line lists, as a root
# made by debootstrap has).
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
    ! grep -qsh '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] || continue
        sed -E 's/^Types: deb$/Types: deb-src/' "$list"
        echo
    done > /etc/apt/sources.list.d/cycle-arena-src.sources
    [ -s /etc/apt/sources.list.d/cycle-arena-src.sources ] ||
        rm /etc/apt/sources.list.d/cycle-arena-src.sources
    sed -n -E 's/^deb(\s)/deb-src\1/p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        2> /dev/null > /etc/apt/sources.list.d/cycle-arena-src.list || true
    [ -s /etc/apt/sources.list.d/cycle-arena-src.list ] ||
        rm /etc/apt/sources.list.d/cycle-arena-src.list
    apt-get update -qq
fi

# Each library is marked done in the prefix once installed: a run stopped half-way goes on from
# the first library not yet built.
work=$cache/work-$$
rm -rf "$work"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/bin"
trap 'rm -rf "$work"' EXIT
cd "$work"
# Plain extraction: the Debian packaging of each is not needed, only its patched upstream tree.
apt-get source -qq "libsdl2=$sdl_version" "imgui=$imgui_version" "love=$love_version" \
    "nettle=$nettle_version" "miniupnpc=$miniupnpc_version" > fetch.log 2>&1 ||
    { cat fetch.log >&2; exit 1; }

cc=x86_64-w64-mingw32-gcc-posix
cxx=x86_64-w64-mingw32-g++-posix
ar=x86_64-w64-mingw32-ar

built() { [ -f "$prefix/.built-$1" ]; }
mark() { touch "$prefix/.built-$1"; }

if ! built sdl2; then
echo "== SDL2 $sdl_version" >&2
cmake -S libsdl2-2.26.5+dfsg -B sdl-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=ON -DSDL_STATIC=OFF \
    -DSDL_TEST=OFF -DCMAKE_CROSSCOMPILING_EMULATOR= > sdl.log 2>&1 || { cat sdl.log >&2; exit 1; }
cmake --build sdl-build -j "$jobs" > sdl.log 2>&1 && cmake --install sdl-build >> sdl.log 2>&1 ||
    { tail -40 sdl.log >&2; exit 1; }
mark sdl2
fi

# The header-only libraries, Debian's own headers: stb (imgui compiles two of them in), and
# nlohmann-json with its CMake package files (which find the headers relative to themselves).
mkdir -p "$prefix/include/stb" "$prefix/share/cmake"
cp /usr/include/stb/*.h "$prefix/include/stb/"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

if ! built imgui; then
echo "== ImGui $imgui_version" >&2
imgui=imgui-1.86+ds
mkdir -p "$prefix/include/imgui/backends"
# Deliberate: Debian's build leaves stb's implementation to libstb; here the two stb headers
# imgui uses are compiled into it, from Debian's stb package.
imgui_flags=(-O2 -I"$imgui" -I"$prefix/include" -I"$prefix/include/SDL2"
    '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>'
    '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>')
objects=()
for source in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
    backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl2.cpp; do
    object=imgui-$(basename "$source" .cpp).o
    "$cxx" "${imgui_flags[@]}" -c "$imgui/$source" -o "$object"
    objects+=("$object")
done
"$ar" rcs "$prefix/lib/libimgui.a" "${objects[@]}"
cp "$imgui"/*.h "$prefix/include/imgui/"
cp "$imgui"/backends/*.h "$prefix/include/imgui/backends/"
cat > "$prefix/lib/pkgconfig/imgui.pc" <<PC
prefix=$prefix
Name: imgui
Description: Dear ImGui with its SDL2 and OpenGL2 backends
Version: ${imgui_version%%+*}
Cflags: -I\${prefix}/include/imgui
Libs: -L\${prefix}/lib -limgui -lopengl32
PC
mark imgui
fi

enet=love-11.4/src/libraries/enet/libenet
if ! built enet; then
echo "== ENet (from love $love_version)" >&2
patch -d "$enet" -p1 -s < "$here/enet-set-host-ip.patch"
objects=()
for source in callbacks compress host list packet peer protocol win32; do
    "$cc" -O2 -I"$enet/include" -c "$enet/$source.c" -o "enet-$source.o"
    objects+=("enet-$source.o")
done
"$ar" rcs "$prefix/lib/libenet.a" "${objects[@]}"
cp -r "$enet/include/enet" "$prefix/include/"
mark enet
fi
enet_version=$(sed -nE 's/^#define ENET_VERSION_(MAJOR|MINOR|PATCH) ([0-9]+)/\2/p' \
    "$prefix/include/enet/enet.h" | paste -sd.)
cat > "$prefix/lib/pkgconfig/libenet.pc" <<PC
prefix=$prefix
Name: libenet
Description: ENet from love's source package
Version: $enet_version
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lenet -lws2_32 -lwinmm
PC

if ! built nettle; then
echo "== nettle $nettle_version" >&2
# Deliberate: only the library is made and its headers copied; nettle's install targets
# regenerate its configure header with autoheader, which the unpacked tree's times ask for.
(cd nettle-${nettle_version%-*} &&
    ./configure --host=x86_64-w64-mingw32 CC="$cc" --prefix="$prefix" --disable-shared \
        --enable-static --disable-public-key --disable-assembler --disable-documentation \
        --disable-openssl &&
    make -j "$jobs" libnettle.a) > nettle.log 2>&1 || { tail -40 nettle.log >&2; exit 1; }
mkdir -p "$prefix/include/nettle"
cp nettle-${nettle_version%-*}/*.h "$prefix/include/nettle/"
cp nettle-${nettle_version%-*}/libnettle.a "$prefix/lib/"
cat > "$prefix/lib/pkgconfig/nettle.pc" <<PC
prefix=$prefix
Name: nettle
Description: nettle from Debian's source package
Version: ${nettle_version%-*}
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lnettle
PC
mark nettle
fi

if ! built gtest; then
echo "== Google Test $gtest_version" >&2
cmake -S /usr/src/googletest -B gtest-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR= > gtest.log 2>&1 || { cat gtest.log >&2; exit 1; }
cmake --build gtest-build -j "$jobs" > gtest.log 2>&1 && cmake --install gtest-build >> gtest.log 2>&1 ||
    { tail -40 gtest.log >&2; exit 1; }
mark gtest
fi

if ! built miniupnpc; then
echo "== miniupnpc $miniupnpc_version" >&2
cmake -S miniupnpc-${miniupnpc_version%-*} -B miniupnpc-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DUPNPC_BUILD_STATIC=ON \
    -DUPNPC_BUILD_SHARED=OFF -DUPNPC_BUILD_TESTS=OFF -DUPNPC_BUILD_SAMPLE=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR= > miniupnpc.log 2>&1 || { cat miniupnpc.log >&2; exit 1; }
cmake --build miniupnpc-build -j "$jobs" > miniupnpc.log 2>&1 &&
    cmake --install miniupnpc-build >> miniupnpc.log 2>&1 || { tail -40 miniupnpc.log >&2; exit 1; }
mark miniupnpc
fi
# Its own .pc file names neither the static build's define nor the system libraries it calls.
cat > "$prefix/lib/pkgconfig/miniupnpc.pc" <<PC
prefix=$prefix
Name: miniupnpc
Description: miniupnpc from its Debian source package, static
Version: ${miniupnpc_version%-*}
Cflags: -I\${prefix}/include -DMINIUPNP_STATICLIB
Libs: -L\${prefix}/lib -lminiupnpc -lws2_32 -liphlpapi
PC

cat > "$prefix/VERSIONS" <<TXT
SDL2 $sdl_version (Debian source package libsdl2)
Dear ImGui $imgui_version (Debian source package imgui)
ENet $enet_version (Debian source package love $love_version)
nettle ${nettle_version%-*} (Debian source package nettle $nettle_version)
Google Test $gtest_version (Debian package googletest, /usr/src/googletest)
miniupnpc $miniupnpc_version (Debian source package miniupnpc)
TXT
touch "$prefix/.complete"
echo "$prefix"
