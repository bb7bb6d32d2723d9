#!/bin/bash
# Instructions per call of the insn_count_subject cases: each bounded function
# beside its C library's function and its floor, with the ratios, for one
# subject or several side by side (one column group per subject, the peer
# column named after the C library the subject runs on). A figure is the
# count at 2N calls minus the count at N, over N, less the same for the
# empty case (the calling loop).
#   bench/insn_count.sh SUBJECT... ['workload'...]
# An aarch64 subject is counted under qemu-aarch64, an x86_64 one under
# callgrind. A run under qemu takes about 5 s (the start-up is 2.8 million
# instructions, logged one by one); JOBS runs go at once.
# QV_QEMU_CPU picks qemu's CPU model (default cortex-a76, see bench/README.md).
# qemu logs one line per translation block it runs; -singlestep makes every
# instruction a block of its own and nochain keeps chained blocks from
# running unlogged, so the lines are the instructions.
set -euo pipefail
subjects=()
while [ $# -gt 0 ] && [ -f "$1" ]; do
  subjects+=("$1")
  shift
done
[ ${#subjects[@]} -gt 0 ] || { echo "usage: insn_count.sh SUBJECT... ['workload'...]" >&2; exit 2; }
N=${N:-2000}
JOBS=${JOBS:-4}
cpu=${QV_QEMU_CPU:-cortex-a76}
# An aarch64 glibc build links the arm64 libc++ that .ci/install-deps unpacks.
libcxx=${QV_LIBCXX_LIB:-$(dirname "$0")/../build/sysroot/arm64-libcxx/usr/lib/llvm-14/lib}
# A musl build links the libc++.so built for musl (cmake/aarch64-musl-runtimes.sh).
musl_libcxx=${QV_MUSL_LIBCXX_LIB:-$(dirname "$0")/../build/sysroot/aarch64-musl-__h/lib}

describe() { # subject -> "arch libc"
  local kind
  kind=$(file -bL "$1")
  case $kind in
    *aarch64*) printf aarch64 ;;
    *x86-64*) printf x86_64 ;;
    *) echo "insn_count.sh: $1 is neither aarch64 nor x86_64" >&2; exit 2 ;;
  esac
  case $kind in
    *ld-musl*) echo " musl" ;;
    *) echo " glibc" ;;
  esac
}
runner() { # subject -> the command that runs it (without the counting options)
  case $(describe "$1") in
    "aarch64 musl") echo qemu-aarch64 -cpu "$cpu" -E LD_LIBRARY_PATH="$musl_libcxx" ;;
    "aarch64 glibc") echo qemu-aarch64 -cpu "$cpu" -E LD_LIBRARY_PATH="$libcxx" ;;
  esac
}

count() { # subject workload side calls -> instructions of the whole run
  local run
  read -r -a run <<<"$(runner "$1")"
  if [ ${#run[@]} -gt 0 ]; then
    { "${run[@]}" -singlestep -d exec,nochain -D /dev/fd/3 "$1" "$2" "$3" "$4" \
        3>&1 >/dev/null 2>/dev/null; } | grep -c '^Trace'
  else
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" "$2" "$3" "$4" 2>&1 >/dev/null |
      sed -n 's/.*Collected : //p'
  fi
}
per_call() { # subject workload side -> instructions per call, the loop included
  local once twice
  once=$(count "$1" "$2" "$3" "$N")
  twice=$(count "$1" "$2" "$3" $((2 * N)))
  awk -v a="$once" -v b="$twice" -v n="$N" 'BEGIN { printf "%.2f", (b - a) / n }'
}

first=${subjects[0]}
read -r -a first_run <<<"$(runner "$first")"
cases=$("${first_run[@]}" "$first" --list 2>/dev/null)
if [ $# -eq 0 ]; then
  mapfile -t workloads < <(cut -f1 <<<"$cases" | grep -vx empty | uniq)
  set -- "${workloads[@]}"
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
key() { printf '%s' "$1/$2/$3" | od -An -tx1 | tr -d ' \n'; }
todo=("empty	none")
for workload in "$@"; do
  mapfile -t -O "${#todo[@]}" todo < <(grep -F "$workload	" <<<"$cases" | awk -F'\t' -v w="$workload" '$1 == w')
done
for s in "${!subjects[@]}"; do
  for entry in "${todo[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
    IFS=$'\t' read -r workload side <<<"$entry"
    per_call "${subjects[$s]}" "$workload" "$side" >"$out/$(key "$s" "$workload" "$side")" &
  done
done
wait
cost() { # subject-index workload side -> instructions per call less the loop's, or nothing
  local file=$out/$(key "$1" "$2" "$3")
  [ -s "$file" ] && awk -v c="$(cat "$file")" -v l="$(cat "$out/$(key "$1" empty none)")" 'BEGIN { printf "%.0f", c - l }'
  return 0
}
ratio() { [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; return 0; }

header="| workload |"
rule="|---|"
for s in "${!subjects[@]}"; do
  read -r arch libc <<<"$(describe "${subjects[$s]}")"
  echo "$arch $libc: ${subjects[$s]} ($([ "$arch" = aarch64 ] && echo "qemu -cpu $cpu" || echo callgrind)), N=$N;" \
    "the loop's $(cat "$out/$(key "$s" empty none)") instructions per call taken off"
  header+=" $libc | floor | ours | ours/$libc | ours/floor |"
  rule+="---:|---:|---:|---:|---:|"
done
echo "$header"
echo "$rule"
for workload in "$@"; do
  line="| $workload |"
  for s in "${!subjects[@]}"; do
    peer=$(cost "$s" "$workload" libc)
    floor=$(cost "$s" "$workload" floor)
    ours=$(cost "$s" "$workload" ours)
    line+=" $peer | $floor | $ours | $(ratio "$ours" "$peer") | $(ratio "$ours" "$floor") |"
  done
  echo "$line"
done
