#!/bin/bash
# Instructions per call of the insn_count_subject cases, each bounded function
# beside glibc's and its floor, with the ratios: the count at 2N calls minus
# the count at N, over N, less the same for the empty case (the calling loop).
# An aarch64 subject is counted under qemu-aarch64, an x86_64 one under
# callgrind. A run under qemu takes about 5 s (the start-up is 2.8 million
# instructions, logged one by one); JOBS runs go at once.
#   bench/insn_count.sh SUBJECT ['workload'...]
# QV_QEMU_CPU picks qemu's CPU model (default cortex-a76, see bench/README.md).
# qemu logs one line per translation block it runs; -singlestep makes every
# instruction a block of its own and nochain keeps chained blocks from
# running unlogged, so the lines are the instructions.
set -euo pipefail
subject=$1
shift
N=${N:-2000}
JOBS=${JOBS:-4}
cpu=${QV_QEMU_CPU:-cortex-a76}
# The aarch64 build links the arm64 libc++ that .ci/install-deps unpacks.
libcxx=${QV_LIBCXX_LIB:-$(dirname "$0")/../build/sysroot/arm64-libcxx/usr/lib/llvm-14/lib}
case $(file -bL "$subject") in
  *aarch64*) arch=aarch64; run=(qemu-aarch64 -cpu "$cpu" -E LD_LIBRARY_PATH="$libcxx") ;;
  *x86-64*) arch=x86_64; run=() ;;
  *) echo "insn_count.sh: $subject is neither aarch64 nor x86_64" >&2; exit 2 ;;
esac

count() { # workload side calls -> instructions of the whole run
  if [ "$arch" = aarch64 ]; then
    { "${run[@]}" -singlestep -d exec,nochain -D /dev/fd/3 "$subject" "$1" "$2" "$3" \
        3>&1 >/dev/null 2>/dev/null; } | grep -c '^Trace'
  else
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$subject" "$1" "$2" "$3" 2>&1 >/dev/null |
      sed -n 's/.*Collected : //p'
  fi
}
per_call() { # workload side -> instructions per call, the loop included
  local once twice
  once=$(count "$1" "$2" "$N")
  twice=$(count "$1" "$2" $((2 * N)))
  awk -v a="$once" -v b="$twice" -v n="$N" 'BEGIN { printf "%.2f", (b - a) / n }'
}

cases=$("${run[@]}" "$subject" --list 2>/dev/null)
if [ $# -eq 0 ]; then
  mapfile -t workloads < <(cut -f1 <<<"$cases" | grep -vx empty | uniq)
  set -- "${workloads[@]}"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
key() { printf '%s' "$1/$2" | od -An -tx1 | tr -d ' \n'; }
todo=("empty	none")
for workload in "$@"; do
  mapfile -t -O "${#todo[@]}" todo < <(grep -F "$workload	" <<<"$cases" | awk -F'\t' -v w="$workload" '$1 == w')
done
for entry in "${todo[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  IFS=$'\t' read -r workload side <<<"$entry"
  per_call "$workload" "$side" >"$out/$(key "$workload" "$side")" &
done
wait
cost() { # workload side -> instructions per call less the loop's, or nothing
  local file=$out/$(key "$1" "$2")
  [ -s "$file" ] && awk -v c="$(cat "$file")" -v l="$(cat "$out/$(key empty none)")" 'BEGIN { printf "%.0f", c - l }'
  return 0
}
ratio() { [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; return 0; }

echo "$arch ($([ "$arch" = aarch64 ] && echo "qemu -cpu $cpu" || echo callgrind)), N=$N;" \
  "the loop's $(cat "$out/$(key empty none)") instructions per call taken off"
printf '| %-26s | %6s | %6s | %6s | %10s | %10s |\n' workload glibc floor ours 'ours/glibc' 'ours/floor'
printf '|%s|%s|%s|%s|%s|%s|\n' ---------------------------- -------: -------: -------: -----------: -----------:
for workload in "$@"; do
  glibc=$(cost "$workload" glibc)
  floor=$(cost "$workload" floor)
  ours=$(cost "$workload" ours)
  printf '| %-26s | %6s | %6s | %6s | %10s | %10s |\n' "$workload" "$glibc" "$floor" "$ours" \
    "$(ratio "$ours" "$glibc")" "$(ratio "$ours" "$floor")"
done
