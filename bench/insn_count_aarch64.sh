#!/bin/bash
# The aarch64 instruction counts in one command: builds the count subject as
# the device preset's toolchain file builds the library, once over Debian's
# arm64 glibc (the whole library, build/bench-aarch64) and once over musl in
# the device's dynamic layout (bench/musl_subject, build/bench-aarch64-musl),
# then counts both side by side under qemu-aarch64.
#   bench/insn_count_aarch64.sh ['workload'...]     (about 8 minutes for every row)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
toolchain=$top/cmake/toolchain-aarch64-libcxx.cmake
jobs=${BUILD_JOBS:-4}

cmake -S "$top" -B "$top/build/bench-aarch64" --toolchain "$toolchain" -DQUORVANTIS_LIBC=glibc \
  -DQUORVANTIS_LIBCXX_ABI_NAMESPACE=__1 -DCMAKE_BUILD_TYPE=Release -DQUORVANTIS_DEVICE_ROOT=OFF \
  -DQUORVANTIS_BUILD_TESTS=OFF -DQUORVANTIS_BUILD_TOOLS=OFF -DQUORVANTIS_BUILD_BENCH=ON >/dev/null
cmake --build "$top/build/bench-aarch64" -j"$jobs" --target insn_count_subject >/dev/null
bash "$top/cmake/aarch64-musl-runtimes.sh" __h >/dev/null
cmake -S "$here/musl_subject" -B "$top/build/bench-aarch64-musl" --toolchain "$toolchain" -DQUORVANTIS_LIBC=musl \
  -DQUORVANTIS_LIBCXX_ABI_NAMESPACE=__h -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build/bench-aarch64-musl" -j"$jobs" --target insn_count_subject >/dev/null
exec "$here/insn_count.sh" "$top/build/bench-aarch64/bin/insn_count_subject" \
  "$top/build/bench-aarch64-musl/bin/insn_count_subject" "$@"
