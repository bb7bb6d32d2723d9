#!/bin/bash
# Instructions per call of format_in_bench cases under callgrind: the count at
# N calls minus the count at none, over N.
#   bench/format_in_callgrind.sh build/bench/bin/format_in_bench ['workload/function'...]
set -euo pipefail
bench=$1
shift
N=${N:-20000}
if [ $# -eq 0 ]; then
  set -- '%d of 9 digits/sscanf_s' '%d of 9 digits/glibc sscanf' \
         '%d %d %d/sscanf_s' '%d %d %d/glibc sscanf' \
         '%s into 32 bytes/sscanf_s' '%s into 32 bytes/glibc sscanf' \
         '%31s into 32 bytes/sscanf_s' '%31s into 32 bytes/glibc sscanf' \
         '%[a-z]/sscanf_s' '%[a-z]/glibc sscanf' \
         '%31[a-z]/sscanf_s' '%31[a-z]/glibc sscanf' \
         '%lf/sscanf_s' '%lf/glibc sscanf'
fi
count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" "--calls=$1" "$2" 2>&1 | sed -n 's/.*Collected : //p'; }
base=$(count none 0)
for name in "$@"; do
  total=$(count "$name" "$N")
  printf '%-32s %8d instructions per call\n' "$name" $(( (total - base) / N ))
done
