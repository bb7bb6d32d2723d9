# Cross build for 64-bit Arm Linux with the distribution's aarch64-linux-gnu
# compilers. Programs run under user-mode emulation, so ctest runs the whole
# suite unchanged.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Foreign-architecture libraries (libxml2 and the like) come from the
# distribution's multiarch folders; the host's x86_64 folders must never be
# picked, or a find_* returns a library the cross linker cannot use.
set(CMAKE_IGNORE_PATH
  /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/include/x86_64-linux-gnu
  /usr/lib/x86_64-linux-gnu/cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The arm64 C and C++ libraries come from the multiarch packages, where the
# emulated loader finds them by itself. No -L prefix: with one, qemu-user here
# hangs in forked children and in multi-threaded programs.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
