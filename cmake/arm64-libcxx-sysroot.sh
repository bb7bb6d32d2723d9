#!/usr/bin/env bash
# Unpacks Debian's arm64 libc++, libc++abi and libunwind into a sysroot of the
# build tree:  cmake/arm64-libcxx-sysroot.sh [dir]  (default build/sysroot/arm64-libcxx)
# They cannot be installed beside the amd64 ones (both own /usr/lib/llvm-14/lib),
# so they are downloaded and unpacked instead. Does nothing when the sysroot
# already holds the packages' current versions.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=${1:-$here/../build/sysroot/arm64-libcxx}
packages=(libc++1-14 libc++abi1-14 libc++-14-dev libc++abi-14-dev libunwind-14 libunwind-14-dev)

# One apt-cache call: it takes a second or two each.
wanted=$(apt-cache policy "${packages[@]/%/:arm64}" | awk '
  /^[^ ].*:$/ { pkg = substr($1, 1, length($1) - 1) }
  /^ *Candidate:/ { print pkg "=" $2 }')
for pkg in "${packages[@]}"; do
  if ! grep -q "^$pkg:arm64=[0-9]" <<<"$wanted"; then
    echo "arm64-libcxx-sysroot: no candidate for $pkg:arm64 (is arm64 a foreign architecture, apt-get update run?)" >&2
    exit 1
  fi
done
if [ -f "$root/.packages" ] && [ "$(cat "$root/.packages")" = "$wanted" ]; then
  exit 0
fi

rm -rf "$root"
mkdir -p "$root/debs"
# The packages land in a folder apt's sandbox user may not write to.
(cd "$root/debs" && apt-get download -q -o APT::Sandbox::User=root $wanted)
for deb in "$root"/debs/*.deb; do
  dpkg-deb -x "$deb" "$root"
done
rm -rf "$root/debs"
test -f "$root/usr/lib/llvm-14/lib/libc++.so.1" || { echo "arm64-libcxx-sysroot: no libc++.so.1 unpacked" >&2; exit 1; }
printf '%s' "$wanted" > "$root/.packages"
echo "arm64-libcxx-sysroot: unpacked ${packages[*]} (arm64) into $root"
