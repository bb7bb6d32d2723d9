#!/usr/bin/env bash
# Builds what the device's own system provides, for aarch64-linux-musl, from
# Debian's source packages:
#   libc++.so  LLVM's libc++ with libc++abi and libunwind in one library
#              (soname libc++.so, as the platform names it), its C++ names in
#              the inline namespace given (default __h), and its headers;
#   libxml2    the parser the XML stand-in runs over, without ICU, lzma, zlib
#              or python;
#   the arm64 kernel headers (linux/, asm/, asm-generic/), which musl-dev
#   does not ship and libc++'s futex-based waits need.
#
#   cmake/aarch64-musl-runtimes.sh [ABI-NAMESPACE]
#
# The sources are pinned by checksum and fetched with apt-get through a
# private configuration under build/apt, so nothing system-wide changes. The
# downloads and the built prefix are cached under
# ${XDG_CACHE_HOME:-$HOME/.cache}/quorvantis, the prefix keyed by the
# checksums and everything that decides the build (this script, the toolchain
# file, the compiler, the kernel headers' version and the namespace). Every
# run checks the cached prefix against its manifest and rebuilds a missing or
# damaged one. build/sysroot/aarch64-musl-NAMESPACE links to the prefix; the
# toolchain file finds it there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
namespace=${1:-__h}
[[ $namespace =~ ^__[A-Za-z0-9_]+$ ]] || { echo "aarch64-musl-runtimes: '$namespace' is no ABI namespace" >&2; exit 1; }
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvantis
jobs=${JOBS:-$(nproc)}
toolchain=$here/toolchain-aarch64-libcxx.cmake
link=$top/build/sysroot/aarch64-musl-$namespace

llvm_version=1:14.0.6-12
llvm_files=(
  "llvm-toolchain-14_14.0.6.orig.tar.xz d9bce5f42381d781e273c724db1ab0acd66259bf2782b79891664dbf1953d22c"
  "llvm-toolchain-14_14.0.6-12.debian.tar.xz 1b5ee7cc3f97e1615bae9573de435e751974c2ec3a878e196bb31e14ff54385c"
)
libxml2_version=2.9.14+dfsg-1.3~deb12u6
libxml2_files=(
  "libxml2_2.9.14+dfsg-1.3~deb12u6.dsc d86ce3efb1b75d2781f72f5cdd187474c148a915d610295c85162681bb070a65"
  "libxml2_2.9.14+dfsg.orig.tar.xz 4fe913dec8b1ab89d13b489b419a8203176ea39e931eaa0d25b17eafb9c279e9"
  "libxml2_2.9.14+dfsg-1.3~deb12u6.debian.tar.xz f33a99a0018cbb94aadc3bf26661e401cb90dff856aa170faf7239151ee9b9ac"
)

log() { echo "aarch64-musl-runtimes: $*"; }
fail() { echo "aarch64-musl-runtimes: $*" >&2; exit 1; }

for tool in clang clang++ ld.lld cmake dpkg-source patch sha256sum flock; do
  command -v "$tool" >/dev/null || fail "no $tool (.ci/install-deps installs it)"
done
headers_version=$(dpkg-query -W -f='${Version}' linux-libc-dev:arm64 2>/dev/null) \
  || fail "no linux-libc-dev:arm64 (.ci/install-deps installs it)"
[ -f /usr/include/aarch64-linux-musl/stdio.h ] || fail "no musl-dev:arm64 (.ci/install-deps installs it)"

# A source file is taken from the cache only when its checksum is the pinned one.
sources=$cache/sources
fresh_source() { [ -f "$sources/$1" ] && [ "$(sha256sum < "$sources/$1" | cut -d' ' -f1)" = "$2" ]; }

# apt-get source --download-only through lists, caches and a deb-src list of
# our own under build/apt.
fetch() {
  local package=$1 version=$2; shift 2
  local entry name sum missing=0
  for entry in "$@"; do
    read -r name sum <<<"$entry"
    fresh_source "$name" "$sum" || missing=1
  done
  [ "$missing" -eq 0 ] && return 0
  local apt=$top/build/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/download" "$sources"
  cat > "$apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
  local opts=(-q -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  if [ ! -f "$apt/.updated" ] || [ -n "$(find "$apt/.updated" -mmin +600)" ]; then
    apt-get "${opts[@]}" update >/dev/null || fail "apt-get update of the deb-src list failed"
    touch "$apt/.updated"
  fi
  log "downloading $package $version"
  (cd "$apt/download" && apt-get "${opts[@]}" source --download-only "$package=$version" >/dev/null) \
    || fail "apt-get source $package=$version failed (a newer Debian revision may have replaced it: update the pins in this script)"
  for entry in "$@"; do
    read -r name sum <<<"$entry"
    [ "$(sha256sum < "$apt/download/$name" | cut -d' ' -f1)" = "$sum" ] || fail "$name does not have its pinned checksum"
    mv "$apt/download/$name" "$sources/$name.tmp" && mv "$sources/$name.tmp" "$sources/$name"
  done
  rm -rf "$apt/download"
}

key=$( {
  printf '%s\n' "$namespace" "$headers_version" "${llvm_files[@]}" "${libxml2_files[@]}"
  clang --version | head -n 1
  cat "$0" "$toolchain"
} | sha256sum | cut -c1-16)
prefix=$cache/aarch64-musl-$namespace-$key

intact() { [ -f "$1/MANIFEST" ] && (cd "$1" && sha256sum --quiet --status -c MANIFEST); }

point_link() {
  mkdir -p "$(dirname "$link")"
  ln -sfn "$prefix" "$link.new" && mv -T "$link.new" "$link"
}

# One build at a time per cache: another clone may be laying the same entry.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

if intact "$prefix"; then
  point_link
  exit 0
fi
[ -e "$prefix" ] && log "cached $prefix is incomplete or damaged: rebuilding it"

fetch llvm-toolchain-14 "$llvm_version" "${llvm_files[@]}"
fetch libxml2 "$libxml2_version" "${libxml2_files[@]}"

work=$(mktemp -d "$cache/build.XXXXXX")
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
# Everything is laid out under the staging copy of the final prefix, so that
# the paths libxml2 writes into its own files name the cache entry.
stage=$work/destdir$prefix
mkdir -p "$stage/kernel/include"

# The kernel's user-space headers for arm64, from linux-libc-dev:arm64.
cp -R /usr/include/linux /usr/include/asm-generic "$stage/kernel/include/"
cp -R /usr/include/aarch64-linux-gnu/asm "$stage/kernel/include/asm"

# LLVM: only the three runtimes and the build files they use, with Debian's
# patches to them.
log "building libc++, libc++abi and libunwind (std::$namespace) for aarch64-linux-musl"
llvm=$work/llvm
mkdir -p "$llvm"
tar -xJf "$sources/llvm-toolchain-14_14.0.6.orig.tar.xz" -C "$llvm" --strip-components=1 \
  --exclude='*/test/*' --exclude='*/docs/*' --exclude='*/benchmarks/*' \
  llvm-toolchain-14_14.0.6/libcxx llvm-toolchain-14_14.0.6/libcxxabi llvm-toolchain-14_14.0.6/libunwind \
  llvm-toolchain-14_14.0.6/runtimes llvm-toolchain-14_14.0.6/cmake llvm-toolchain-14_14.0.6/llvm/cmake \
  llvm-toolchain-14_14.0.6/llvm/utils/llvm-lit
tar -xJf "$sources/llvm-toolchain-14_14.0.6-12.debian.tar.xz" -C "$llvm" debian/patches
while read -r patch; do
  case $patch in ''|'#'*) continue ;; esac
  # Only patches that touch nothing but the runtimes' own sources apply here.
  dirs=$(sed -n 's|^+++ [^/]*/\([^/]*\)/.*|\1|p' "$llvm/debian/patches/$patch" | sort -u)
  if [ -n "$dirs" ] && ! grep -qvxE 'libcxx|libcxxabi|libunwind' <<<"$dirs"; then
    # Parts that patch the tests, which are not extracted, find no file and
    # are dropped; a hunk that fails on a source file stops the build.
    if patch -d "$llvm" -p1 -f --no-backup-if-mismatch -r - < "$llvm/debian/patches/$patch" 2>&1 | grep -q 'FAILED'; then
      fail "Debian's $patch does not apply"
    fi
  fi
done < "$llvm/debian/patches/series"

cmake -S "$llvm/runtimes" -B "$work/runtimes" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUORVANTIS_LIBC=musl -DQUORVANTIS_LIBCXX_ABI_NAMESPACE="$namespace" \
  -DQUORVANTIS_MUSL_RUNTIMES="$stage" -DQUORVANTIS_MUSL_BOOTSTRAP=ON \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/runtimes-install" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DLLVM_ENABLE_RUNTIMES="libunwind;libcxxabi;libcxx" -DLLVM_INCLUDE_TESTS=OFF -DLLVM_INCLUDE_DOCS=OFF \
  -DLIBCXX_ABI_NAMESPACE="$namespace" -DLIBCXX_HAS_MUSL_LIBC=ON -DLIBCXX_HAS_PTHREAD_API=ON \
  -DLIBCXX_ENABLE_SHARED=OFF -DLIBCXX_ENABLE_STATIC=ON -DLIBCXX_INCLUDE_BENCHMARKS=OFF \
  -DLIBCXX_CXX_ABI=libcxxabi -DLIBCXX_ENABLE_STATIC_ABI_LIBRARY=ON \
  -DLIBCXXABI_ENABLE_SHARED=OFF -DLIBCXXABI_ENABLE_STATIC=ON -DLIBCXXABI_USE_LLVM_UNWINDER=ON \
  -DLIBCXXABI_ENABLE_STATIC_UNWINDER=ON -DLIBCXXABI_HAS_CXA_THREAD_ATEXIT_IMPL=OFF \
  -DLIBUNWIND_ENABLE_SHARED=OFF -DLIBUNWIND_ENABLE_STATIC=ON \
  -DLIBCXX_USE_COMPILER_RT=OFF -DLIBCXXABI_USE_COMPILER_RT=OFF -DLIBUNWIND_USE_COMPILER_RT=OFF \
  > "$work/runtimes.log" 2>&1 || { tail -n 40 "$work/runtimes.log" >&2; fail "configuring the runtimes failed"; }
cmake --build "$work/runtimes" -j"$jobs" --target install > "$work/runtimes-build.log" 2>&1 \
  || { grep -B2 -A8 -m 5 'error' "$work/runtimes-build.log" >&2; fail "building the runtimes failed"; }

# One shared library, as the platform ships it: libc++.a already holds
# libc++abi and with it the unwinder (LIBCXX_ENABLE_STATIC_ABI_LIBRARY,
# LIBCXXABI_ENABLE_STATIC_UNWINDER).
rt=$work/runtimes-install
mkdir -p "$stage/include" "$stage/lib"
cp -R "$rt/include/c++" "$stage/include/"
musl=/usr/lib/aarch64-linux-musl
gcc_dir=$(ls -d /usr/lib/gcc-cross/aarch64-linux-gnu/* | sort -V | tail -n 1)
clang --target=aarch64-linux-musl -fuse-ld=lld -shared -nostdlib -Wl,-soname,libc++.so -Wl,-z,defs \
  -Wl,--build-id=sha1 -o "$stage/lib/libc++.so" \
  "$musl/crti.o" "$gcc_dir/crtbeginS.o" \
  -Wl,--whole-archive "$rt/lib/libc++.a" -Wl,--no-whole-archive \
  -L"$musl" -lc "$gcc_dir/libgcc.a" "$gcc_dir/crtendS.o" "$musl/crtn.o"
grep -q "define _LIBCPP_ABI_NAMESPACE $namespace\$" "$stage/include/c++/v1/__config_site" \
  || fail "the built headers do not name the namespace $namespace"

log "building libxml2 $libxml2_version for aarch64-linux-musl"
dpkg-source -q --no-check -x "$sources/libxml2_$libxml2_version.dsc" "$work/libxml2" > "$work/libxml2-source.log" 2>&1 \
  || { cat "$work/libxml2-source.log" >&2; fail "unpacking libxml2 failed"; }
cmake -S "$work/libxml2" -B "$work/libxml2-build" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUORVANTIS_LIBC=musl -DQUORVANTIS_LIBCXX_ABI_NAMESPACE="$namespace" \
  -DQUORVANTIS_MUSL_RUNTIMES="$stage" -DQUORVANTIS_MUSL_BOOTSTRAP=ON \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
  -DBUILD_SHARED_LIBS=ON -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
  -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF \
  > "$work/libxml2.log" 2>&1 || { tail -n 40 "$work/libxml2.log" >&2; fail "configuring libxml2 failed"; }
cmake --build "$work/libxml2-build" -j"$jobs" > "$work/libxml2-build.log" 2>&1 \
  && DESTDIR=$work/destdir cmake --install "$work/libxml2-build" >> "$work/libxml2-build.log" 2>&1 \
  || { grep -B2 -A8 -m 5 'error' "$work/libxml2-build.log" >&2; fail "building libxml2 failed"; }
rm -rf "$stage/share"

(cd "$stage" && find . -type f ! -name MANIFEST -print0 | sort -z | xargs -0 sha256sum > MANIFEST)
rm -rf "$prefix"
mv "$stage" "$prefix"
point_link
log "built into $prefix"
