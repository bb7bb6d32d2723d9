#!/bin/sh
# "quorvantis variants" for 100 variants (5 boards x 5 vendor countries x 4
# locales, two names each) on two cores: wall time and the processor time of
# the run and its variant processes, for each of R runs. The wall time holds
# only while nothing else runs on the two cores; the processor time does not
# depend on that.
#   bench/variants_time.sh [build/default/bin/quorvantis] [R]
set -eu
tool=${1:-build/default/bin/quorvantis}
runs=${2:-5}
i=0
while [ "$i" -lt "$runs" ]; do
  /usr/bin/time -f "wall %e s, processor %U s user + %S s system" taskset -c 0,1 "$tool" variants \
    --board 8563,1234,0000,255255255255,1111 \
    --vendor cmcciot/cn,qz/spcseas,unicomiot/cn,demo/gcf,telecomiot/cn \
    --locale zh-Hans-CN,en-GB,fr-FR,de-DE --json audio_param.bin audio_policy.xml >/dev/null
  i=$((i + 1))
done
