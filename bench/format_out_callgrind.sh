#!/bin/bash
# Instructions per call of format_bench workloads under callgrind, ours and
# the platform's side by side: the count at N calls minus the count at none,
# over N, and ours as a ratio to glibc.
#   bench/format_out_callgrind.sh build/bench/bin/format_bench ['workload'...]
set -euo pipefail
bench=$1
shift
N=${N:-20000}
if [ $# -eq 0 ]; then
  set -- '%.3f' '%e' '%d 9 digits'
fi
count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" --calls "$1" "$2" "$3" 2>&1 | sed -n 's/.*Collected : //p'; }
per_call() { echo $(( ($(count "$1" "$2" "$N") - $(count "$1" "$2" 0)) / N )); }
for name in "$@"; do
  glibc=$(per_call "$name" glibc)
  ours=$(per_call "$name" ours)
  printf '%-16s glibc %6d  ours %6d instructions per call  (%s)\n' "$name" "$glibc" "$ours" \
    "$(awk -v a="$ours" -v b="$glibc" 'BEGIN { printf "%.2fx", a / b }')"
done
