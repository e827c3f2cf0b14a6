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
stderr_has "cannot read 'missing': No such file or directory"
expect 1 '' crc .
stderr_has "cannot read '.': Is a directory"
mkdir folder
expect 1 'bb3d  check\n' crc folder check
stderr_has "cannot read 'folder': Is a directory"
expect 1 '' crc -c folder
stderr_has "cannot read 'folder': Is a directory"
# Windows refuses the name, Linux finds no such file: the reasons differ.
expect 1 '' crc $'no\nsuch'
stderr_has "cannot read 'no\\nsuch': "

# Standard input, without FILE or for -, read in the same modes as a file.
expect 0 'bb3d  -\n' crc <check
expect 0 'bb3d  check\nbb3d  -\n0000  empty\n' crc check - empty <check
expect 0 'bb3d  -\n' crc - < <(printf '123456789')
expect 0 '0000  -\n' crc </dev/null
last_call='crc <crlf'
[ "$(crc_of <crlf)" = "$(crc_of --binary lf)" ] || fail "text mode does not read CR LF from stdin as LF"
[ "$(crc_of -b - <crlf)" = "$(crc_of --binary crlf)" ] || fail "binary mode changes stdin"
[ "$(crc_of <big_crlf)" = "$(crc_of --binary big_lf)" ] || fail "stdin over blocks differs"
# A pipe is read as it comes: a CR that ends one read block and what
# follows it in the next, and a Ctrl-Z with data behind it in a later write.
{ head -c 65535 /dev/zero | tr '\0' 'x'; printf '\rz'; } >cr_at_block_end
last_call='crc <pipe'
[ "$(crc_of < <(cat big_crlf))" = "$(crc_of --binary big_lf)" ] || fail "a pipe's CR LF across blocks is not one LF"
[ "$(crc_of < <(cat cr_at_block_end))" = "$(crc_of cr_at_block_end)" ] || fail "a pipe loses the byte after a CR at a block end"
[ "$(crc_of < <(printf 'before\032'; sleep 0.2; printf 'after'))" = "$(crc_of --binary head)" ] ||
    fail "a pipe reads on after a Ctrl-Z"
# Runs started at once each read their own standard input; the Windows
# build copies it to a temporary file, whose name no other run may take.
last_call='crc - (32 runs at once)'
for round in $(seq 12); do
    for i in $(seq 32); do
        run_tool crc - <check >"at_once.$i" 2>&1 &
    done
    wait
    for i in $(seq 32); do
        [ "$(tr -d '\r' <"at_once.$i")" = 'bb3d  -' ] || fail "round $round: $(cat "at_once.$i")"
    done
done

# Wine gives a process without stdin a descriptor of its own there.
expect 1 '' crc <&-
stderr_has 'cannot read standard input: '
[ -n "$windows" ] || stderr_has 'cannot read standard input: Bad file descriptor'

# A Windows path keeps its backslashes; a line break in a name is escaped
# on a line that starts with a backslash, so that it cannot forge a line.
mkdir sub
cp check sub/file
expect 0 'bb3d  sub\\file\n' crc 'sub\file'
if [ -z "$windows" ]; then
    # On Linux a '\' separates too: a name that holds one cannot be reached.
    cp check 'back\slash'
    expect 1 '' crc 'back\slash'
    stderr_has "cannot read 'back\\slash': No such file or directory"
    cp check $'two\nlines'
    cp check $'carriage\rreturn'
    cp check $'x\nbb3d  forged'
    cp check sub/$'new\nline'
    expect 0 '\\bb3d  two\\nlines\n\\bb3d  carriage\\rreturn\n\\bb3d  x\\nbb3d  forged\n' \
        crc $'two\nlines' $'carriage\rreturn' $'x\nbb3d  forged'
    expect 0 '\\bb3d  sub\\\\new\\nline\n' crc $'sub\\new\nline'
    run_tool crc $'two\nlines' $'x\nbb3d  forged' $'sub\\new\nline' >escaped.list
    expect 0 '\\two\\nlines: OK\n\\x\\nbb3d  forged: OK\n\\sub\\\\new\\nline: OK\n' crc -c escaped.list
fi

# --check: the lists that crc prints, read back in the mode of the options.
run_tool crc check empty 'sub\file' >sums
expect 0 'check: OK\nempty: OK\nsub\\file: OK\n' crc --check sums
expect 0 'check: OK\nempty: OK\nsub\\file: OK\n' crc -c <sums
expect 0 'check: OK\nempty: OK\nsub\\file: OK\n' crc -c - <sums
printf 'BB3D  check\r\n0000  empty\r\n' >windows.list
expect 0 'check: OK\nempty: OK\n' crc -c windows.list
run_tool crc --binary crlf >binary.list
expect 0 'crlf: OK\n' crc -c -b binary.list
expect 1 'crlf: FAILED\n' crc -c binary.list
printf '0000  check\nbb3d  gone\n0000  empty\n' >wrong.list
expect 1 'check: FAILED\ngone: FAILED open or read\nempty: OK\n' crc -c wrong.list
stderr_has "cannot read 'gone': No such file or directory"
for line in 'bb3d check' 'bb3d  ' 'bb3  check' 'bb3dx check' 'xb3d  check' '\bb3d  a\b' '\bb3d  end\'; do
    printf '%s\n' "$line" >bad.list
    expect 1 '' crc -c bad.list
    stderr_has "'bad.list', line 1: no checksum line"
done
printf 'bb3d  check\nnonsense\n' >half.list
expect 1 'check: OK\n' crc -c half.list
stderr_has "'half.list', line 2: no checksum line"
printf 'bb3d  check\0tail\n' >nul.list
expect 1 '' crc -c nul.list
expect 1 '' crc -c empty
stderr_has "'empty' holds no checksum line"
expect 1 '' crc -c missing.list
stderr_has "cannot read 'missing.list': No such file or directory"
printf 'bb3d  check\n' >one.list
expect 1 'check: OK\n' crc -c missing.list one.list
