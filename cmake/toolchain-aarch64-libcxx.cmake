# Cross build for 64-bit Arm with clang and LLVM's libc++, as the device's
# system libraries are built. The defaults build as the device does; the C
# library is chosen by QUORVANTIS_LIBC:
#   glibc  Debian's arm64 glibc and libc++ (ABI namespace __1), unpacked into
#          QUORVANTIS_ARM64_SYSROOT by cmake/arm64-libcxx-sysroot.sh; programs
#          run under qemu-aarch64, so ctest runs the whole suite.
#   musl   the device: musl's headers and libc.so, and the libc++ (one
#          libc++.so holding libc++abi and libunwind, as the platform ships
#          it) built for musl with the ABI namespace
#          QUORVANTIS_LIBCXX_ABI_NAMESPACE (the system's is __h) by
#          cmake/aarch64-musl-runtimes.sh, which also builds libxml2 and lays
#          the arm64 kernel headers beside them in QUORVANTIS_MUSL_RUNTIMES.
#          Programs run under qemu-aarch64 with musl's own loader.
# Every compile and link flag of both lives in this file, so that any
# project built "as the device builds" includes it and nothing else. They
# are the *_INIT values: a preset that sets CMAKE_<LANG>_FLAGS or a
# CMAKE_*_LINKER_FLAGS itself replaces them, so extra flags go into the
# per-configuration variables (CMAKE_CXX_FLAGS_RELEASE, ...).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUORVANTIS_LIBC musl CACHE STRING "C library of the aarch64 clang build: glibc (runs under qemu-aarch64) or musl (the device)")
set_property(CACHE QUORVANTIS_LIBC PROPERTY STRINGS glibc musl)
set(QUORVANTIS_LIBCXX_ABI_NAMESPACE __h CACHE STRING "Inline namespace of libc++'s C++ names: __h on the device, __1 for Debian's libc++")
set(QUORVANTIS_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/arm64-libcxx CACHE PATH
  "Debian's arm64 libc++, libc++abi and libunwind, unpacked by cmake/arm64-libcxx-sysroot.sh")
set(QUORVANTIS_MUSL_RUNTIMES ${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/aarch64-musl-${QUORVANTIS_LIBCXX_ABI_NAMESPACE}
  CACHE PATH "libc++, libxml2 and kernel headers for musl, laid by cmake/aarch64-musl-runtimes.sh")
# Set by cmake/aarch64-musl-runtimes.sh while it builds those runtimes
# themselves: musl and the kernel headers only, no C++ library yet.
option(QUORVANTIS_MUSL_BOOTSTRAP "Build the musl runtimes: no C++ library is linked" OFF)
mark_as_advanced(QUORVANTIS_MUSL_BOOTSTRAP)
# try_compile projects read this file again; they must see the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
  QUORVANTIS_LIBC QUORVANTIS_LIBCXX_ABI_NAMESPACE QUORVANTIS_ARM64_SYSROOT
  QUORVANTIS_MUSL_RUNTIMES QUORVANTIS_MUSL_BOOTSTRAP)

# The emulator as one program, a wrapper that runs qemu-aarch64 with the
# guest's library path set to libdir, so that tests can start it as one; it
# is rewritten only when it changes. A test that puts a folder of its own in
# front of that path finds it in QUORVANTIS_EMULATOR_LIBRARY_PATH (the
# emulator takes a later -E over the wrapper's).
macro(_qv_use_emulator wrapper libdir)
  set(_qv_script "#!/bin/sh\nexec qemu-aarch64 -E LD_LIBRARY_PATH=${libdir} \"$@\"\n")
  set(_qv_old "")
  if(EXISTS ${wrapper})
    file(READ ${wrapper} _qv_old)
  endif()
  if(NOT _qv_old STREQUAL _qv_script)
    file(WRITE ${wrapper}.new "${_qv_script}")
    file(CHMOD ${wrapper}.new PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(RENAME ${wrapper}.new ${wrapper})
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${wrapper})
  set(QUORVANTIS_EMULATOR_LIBRARY_PATH ${libdir})
endmacro()

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
# The device's toolchain is LLVM's; lld also links every architecture. The
# compile flags reach the link too, where the include ones mean nothing.
set(_qv_link "-fuse-ld=lld -Wno-unused-command-line-argument")
set(_qv_c "")

if(QUORVANTIS_LIBC STREQUAL "glibc")
  get_filename_component(_qv_sysroot "${QUORVANTIS_ARM64_SYSROOT}" ABSOLUTE)
  set(_qv_libcxx_lib ${_qv_sysroot}/usr/lib/llvm-14/lib)
  set(_qv_libcxx_include ${_qv_sysroot}/usr/lib/llvm-14/include/c++/v1)
  if(NOT EXISTS ${_qv_libcxx_lib}/libc++.so.1 OR NOT EXISTS ${_qv_libcxx_include}/__config)
    message(FATAL_ERROR "no arm64 libc++ in ${_qv_sysroot}: run cmake/arm64-libcxx-sysroot.sh (.ci/install-deps does)")
  endif()
  if(NOT QUORVANTIS_LIBCXX_ABI_NAMESPACE STREQUAL "__1")
    message(FATAL_ERROR "Debian's libc++ is built with the ABI namespace __1, not ${QUORVANTIS_LIBCXX_ABI_NAMESPACE}")
  endif()
  # libc++'s headers come first: its C wrappers include_next the C library's.
  set(_qv_cxx "-nostdinc++ -isystem ${_qv_libcxx_include} -D_LIBCPP_ABI_NAMESPACE=${QUORVANTIS_LIBCXX_ABI_NAMESPACE}")
  set(_qv_triple aarch64-linux-gnu)
  set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
  string(APPEND _qv_link " -stdlib=libc++ -L${_qv_libcxx_lib}")
  # The arm64 glibc comes from the multiarch packages, where the emulated
  # loader finds it by itself; libc++ is found through the guest's library
  # path. No -L prefix: with one, qemu-user here hangs in forked children and
  # in multi-threaded programs. The emulator is one program, a wrapper, so
  # that tests can start it as one.
  _qv_use_emulator(${_qv_sysroot}/bin/qemu-aarch64-libcxx ${_qv_libcxx_lib})
  set(_qv_ignore)
  set(_qv_pkg_config "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig")
elseif(QUORVANTIS_LIBC STREQUAL "musl")
  set(_qv_triple aarch64-linux-musl)
  set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-musl)
  set(_qv_musl_include /usr/include/aarch64-linux-musl)
  set(_qv_musl_lib /usr/lib/aarch64-linux-musl)
  set(_qv_musl_loader /lib/ld-musl-aarch64.so.1)
  get_filename_component(_qv_runtimes "${QUORVANTIS_MUSL_RUNTIMES}" REALPATH)
  # Startup files and the compiler's static runtime (builtins such as the
  # long double arithmetic) come from the cross gcc's folder.
  file(GLOB _qv_gcc_dir LIST_DIRECTORIES true /usr/lib/gcc-cross/aarch64-linux-gnu/*)
  list(SORT _qv_gcc_dir COMPARE NATURAL ORDER DESCENDING)
  list(GET _qv_gcc_dir 0 _qv_gcc_dir)
  foreach(_qv_file ${_qv_musl_include}/stdio.h ${_qv_musl_lib}/libc.so ${_qv_musl_lib}/crti.o
      ${_qv_gcc_dir}/crtbeginS.o ${_qv_gcc_dir}/libgcc.a)
    if(NOT EXISTS ${_qv_file})
      message(FATAL_ERROR "no ${_qv_file}: musl-dev:arm64 and g++-aarch64-linux-gnu are needed (.ci/install-deps)")
    endif()
  endforeach()
  set(_qv_libcxx_lib ${_qv_runtimes}/lib)
  set(_qv_libcxx_include ${_qv_runtimes}/include/c++/v1)
  if(NOT EXISTS ${_qv_runtimes}/kernel/include/linux/futex.h
      OR (NOT QUORVANTIS_MUSL_BOOTSTRAP AND NOT EXISTS ${_qv_libcxx_lib}/libc++.so))
    message(FATAL_ERROR "no libc++ for musl in ${QUORVANTIS_MUSL_RUNTIMES}: run cmake/aarch64-musl-runtimes.sh ${QUORVANTIS_LIBCXX_ABI_NAMESPACE} (.ci/install-deps does it for __h)")
  endif()
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-resource-dir
    OUTPUT_VARIABLE _qv_resource OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  # Nothing of glibc's: neither its headers nor its startup files. The
  # kernel's headers follow the C library's, as in the device's sysroot.
  set(_qv_c "-nostdinc -isystem ${_qv_resource}/include -isystem ${_qv_musl_include} -isystem ${_qv_runtimes}/kernel/include")
  # Out-of-line atomics would bring libgcc's glibc-only __getauxval.
  string(APPEND _qv_c " -mno-outline-atomics")
  string(APPEND _qv_link " -nostdlib -L${_qv_musl_lib}")
  set(_qv_start "${_qv_musl_lib}/crti.o ${_qv_gcc_dir}/crtbeginS.o")
  set(_qv_end "-lc ${_qv_gcc_dir}/libgcc.a ${_qv_gcc_dir}/crtendS.o ${_qv_musl_lib}/crtn.o")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_qv_start}")
  set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_qv_start}")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "${_qv_musl_lib}/Scrt1.o ${_qv_start} -Wl,--dynamic-linker=${_qv_musl_loader}")
  set(CMAKE_C_STANDARD_LIBRARIES_INIT "${_qv_end}")
  if(QUORVANTIS_MUSL_BOOTSTRAP)
    # libc++'s own build brings its headers.
    set(_qv_cxx "")
    set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "${_qv_end}")
  else()
    # The built headers' __config_site names the namespace, musl and the
    # pthread API; libc++'s headers come first, as its C wrappers
    # include_next the C library's.
    file(STRINGS ${_qv_libcxx_include}/__config_site _qv_namespace REGEX "^#define _LIBCPP_ABI_NAMESPACE ")
    if(NOT _qv_namespace STREQUAL "#define _LIBCPP_ABI_NAMESPACE ${QUORVANTIS_LIBCXX_ABI_NAMESPACE}")
      message(FATAL_ERROR "the libc++ in ${QUORVANTIS_MUSL_RUNTIMES} is not built with the ABI namespace ${QUORVANTIS_LIBCXX_ABI_NAMESPACE}")
    endif()
    set(_qv_cxx "-nostdinc++ -isystem ${_qv_libcxx_include}")
    # libc++, libc++abi and the unwinder in one libc++.so, as on the device.
    set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-L${_qv_libcxx_lib} -lc++ ${_qv_end}")
    # The device's system libraries come from its library folder, not from a
    # runpath: the emulator hands musl's loader the libc++ folder, and the
    # sysroot's libxml2, the same way. The emulator is one program, a
    # wrapper, so that tests can start it as one.
    get_filename_component(_qv_emulator "${QUORVANTIS_MUSL_RUNTIMES}" DIRECTORY)
    _qv_use_emulator(${_qv_emulator}/qemu-aarch64-musl-${QUORVANTIS_LIBCXX_ABI_NAMESPACE} ${_qv_libcxx_lib})
    set(QUORVANTIS_MUSL_LOADER ${_qv_musl_loader})
  endif()
  # The files the device library's imports are checked against.
  set(QUORVANTIS_SYSTEM_LIBC ${_qv_musl_lib}/libc.so)
  set(QUORVANTIS_SYSTEM_LIBCXX ${_qv_libcxx_lib}/libc++.so)
  # Nor may a find_* return glibc's arm64 libraries; the sysroot's libxml2
  # is found through its pkg-config file.
  set(_qv_ignore /usr/lib/aarch64-linux-gnu /lib/aarch64-linux-gnu /usr/include/aarch64-linux-gnu)
  set(_qv_pkg_config "${_qv_runtimes}/lib/pkgconfig")
else()
  message(FATAL_ERROR "QUORVANTIS_LIBC is glibc or musl, not ${QUORVANTIS_LIBC}")
endif()

set(CMAKE_C_COMPILER_TARGET ${_qv_triple})
set(CMAKE_CXX_COMPILER_TARGET ${_qv_triple})
set(CMAKE_C_FLAGS_INIT "${_qv_c}")
set(CMAKE_CXX_FLAGS_INIT "${_qv_cxx} ${_qv_c}")
foreach(_qv_kind EXE SHARED MODULE)
  string(PREPEND CMAKE_${_qv_kind}_LINKER_FLAGS_INIT "${_qv_link} ")
endforeach()

# Foreign-architecture libraries (libxml2 and the like) come from the
# distribution's multiarch folders; the host's x86_64 folders must never be
# picked, or a find_* returns a library the cross linker cannot use.
set(CMAKE_IGNORE_PATH
  /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/include/x86_64-linux-gnu
  /usr/lib/x86_64-linux-gnu/cmake ${_qv_ignore})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "${_qv_pkg_config}")
set(ENV{PKG_CONFIG_PATH} "")
