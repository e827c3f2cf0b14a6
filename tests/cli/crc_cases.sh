# morvex crc: CRC-16 of files, in text mode by default and in binary mode.
expect_help crc
printf '123456789' >check
: >empty
printf 'one\r\ntwo\r\nthree' >crlf
printf 'one\ntwo\nthree' >lf
printf 'before\032after' >ctrlz
printf 'before' >head
expect 0 'bb3d  check\n0000  empty\n' crc check empty
expect 0 'bb3d  check\n0000  empty\n' crc --binary check empty

# crc_of [--binary] FILE: the four hex digits alone.
crc_of() { run_tool crc "$@" 2>/dev/null | tr -d '\r' | cut -c1-4; }
last_call='crc crlf'
[ "$(crc_of crlf)" = "$(crc_of --binary lf)" ] || fail "text mode does not read CR LF as LF"
[ "$(crc_of --binary crlf)" != "$(crc_of --binary lf)" ] || fail "binary mode drops the CRs"
last_call='crc ctrlz'
[ "$(crc_of ctrlz)" = "$(crc_of --binary head)" ] || fail "text mode does not stop at Ctrl-Z"
[ "$(crc_of --binary ctrlz)" != "$(crc_of --binary head)" ] || fail "binary mode stops at Ctrl-Z"

# More than one read buffer, with a CR LF across its boundary.
{ head -c 65535 /dev/zero | tr '\0' 'x'; printf '\r\n'; head -c 70000 /dev/zero | tr '\0' 'y'; } >big_crlf
{ head -c 65535 /dev/zero | tr '\0' 'x'; printf '\n'; head -c 70000 /dev/zero | tr '\0' 'y'; } >big_lf
last_call='crc big_crlf'
[ "$(crc_of big_crlf)" = "$(crc_of --binary big_lf)" ] || fail "a CR LF across blocks is not one LF"

expect 1 'bb3d  check\n' crc missing check
stderr_has "cannot read 'missing'"
expect 1 '' crc .
expect 2 '' crc
expect 2 '' crc --binary
