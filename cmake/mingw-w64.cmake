# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, which C++20's std::thread needs). Everything is linked statically, so
# the programs import only the system's own DLLs. Tests run under Wine through
# tests/wine/wine_run.sh, each build tree with a Wine prefix of its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR
    env;TOCKEL_WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-prefix;sh;${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine_run.sh)
