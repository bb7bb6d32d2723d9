#!/bin/sh
# System calls per call of GetCustParamPath and GetCustXmlPath in each mode:
# strace -c -f over N calls, less a run with none (start-up and loading).
#   bench/cust_path_syscalls.sh [build/bench/bin/cust_path_bench] [N]
set -eu
bench=${1:-build/bench/bin/cust_path_bench}
calls=${2:-500}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() { # mode:function n -> total system calls of the run
  strace -f -c -o "$out/trace" "$bench" --calls="$1" "$2" >/dev/null 2>&1
  awk '$NF == "total" { print $4 }' "$out/trace"
}
printf '%-8s %-18s %s\n' mode function "syscalls/call"
for mode in region ce vendor default; do
  for function in GetCustParamPath GetCustXmlPath; do
    base=$(count "$mode:$function" 0)
    many=$(count "$mode:$function" "$calls")
    printf '%-8s %-18s %s\n' "$mode" "$function" "$(awk -v a="$base" -v b="$many" -v n="$calls" 'BEGIN { printf "%.1f", (b - a) / n }')"
  done
done
