# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, for
# std::thread). scripts/windows/build.sh passes this file and the dependencies' prefix
# (CYCLE_ARENA_WINDOWS_DEPS) to CMake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot and the dependencies' prefix only; programs
# (the compilers' helpers, pkg-config) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${CYCLE_ARENA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run under Wine when a test runs one (Debian puts wine64 outside PATH).
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)

# The dependencies' headers are the system's own here, as /usr/include is on Linux (stb's and
# nlohmann-json's are Debian's, copied there by deps.sh).
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${CYCLE_ARENA_WINDOWS_DEPS}/include)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${CYCLE_ARENA_WINDOWS_DEPS}/include)

# pkg-config (ImGui's and ENet's .pc files) looks in the dependencies' prefix only, on every
# configure, a re-run by the build included.
set(ENV{PKG_CONFIG_LIBDIR} ${CYCLE_ARENA_WINDOWS_DEPS}/lib/pkgconfig)
