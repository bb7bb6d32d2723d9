/* Gathers every log format into _hilog_. g++ ignores the section attribute
   of a function-local static in a template instance and emits it in
   .rodata.<mangled name> instead; the name still ends in "hilogFmt", so the
   link puts it where the offset from __start__hilog_ expects it. clang emits
   such formats in _hilog_ itself. */
SECTIONS
{
  _hilog_ : { *(_hilog_) *(.rodata._ZZ*8hilogFmt) *(.rodata._ZZ*8hilogFmt_*) }
}
INSERT AFTER .rodata;
