#!/bin/bash
# Instructions per call of bounded_bench cases under callgrind: the count at
# 2N iterations minus the count at N, over N.
#   bench/bounded_callgrind.sh build/bench/bin/bounded_bench ['name/arg'...]
set -euo pipefail
bench=$1
shift
N=${N:-20000}
if [ $# -eq 0 ]; then
  set -- memcpy/8 floor:memcpy/8 memcpy_s/8 memcpy/256 floor:memcpy/256 memcpy_s/256 \
         memset/8 floor:memset/8 memset_s/8 \
         strcpy/100 strcpy_s/100 strnlen+memcpy/100 strncpy_s/100
fi
count() {
  local pattern=${1//+/\\+}
  QVBENCH_ITERATIONS=$2 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" \
    "--benchmark_filter=^$pattern(/iterations.*)?$" 2>&1 | sed -n 's/.*Collected : //p'
}
for name in "$@"; do
  once=$(count "$name" "$N")
  twice=$(count "$name" $((2 * N)))
  printf '%-28s %6d instructions per call\n' "$name" $(( (twice - once) / N ))
done
