# Cross-compiling rododori for 64-bit Windows with Debian's mingw-w64 (the
# POSIX-threads variant of the compilers, package g++-mingw-w64-x86-64-posix).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DRODODORI_TESTS=OFF
#   cmake --build build-windows --target rododori
#
# The executable is linked statically (libgcc, libstdc++ and winpthread), so it
# needs no DLL beside the system's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RODODORI_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RODODORI_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RODODORI_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RODODORI_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RODODORI_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Executables built for Windows run on Linux through wine.
find_program(RODODORI_WINE wine)
if(RODODORI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RODODORI_WINE})
endif()
