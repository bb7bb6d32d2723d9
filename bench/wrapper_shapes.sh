#!/bin/bash
# Prints, for each copy workload of an insn_count_subject, the instructions of
# our wrapper and of the peer's side by side (mnemonics only), so that a
# difference in shape shows at a glance: the only one expected is the move
# of the bounded function's extra argument (dstMax).
#   bench/wrapper_shapes.sh SUBJECT
set -euo pipefail
subject=$1
objdump=$(command -v llvm-objdump || command -v llvm-objdump-14)
listing=$("$objdump" -d --no-show-raw-insn -C "$subject")
body() { # wrapper name -> its mnemonics, one a line
  awk -v name="<int (anonymous namespace)::$1()>:" 'index($0, name) { on = 1; next } on && /^$/ { exit } on { print $2 }' \
    <<<"$listing"
}
for pair in "MemcpyS<8ul> Memcpy<8ul>" "MemmoveS<8ul> Memmove<8ul>" "MemsetS<8ul> Memset<8ul>" \
            "StrcpyS<100ul> Strcpy<100ul>"; do
  read -r ours peer <<<"$pair"
  echo "== $ours ($(body "$ours" | wc -l) instructions) beside $peer ($(body "$peer" | wc -l))"
  diff <(body "$ours") <(body "$peer") || true
done
