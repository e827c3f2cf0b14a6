# morvex check: base, file and directory names, one answer a line.
# lines WORD NAME...: the expected "WORD NAME" lines, escaped for expect.
lines() {
    local word=$1 name
    shift
    for name in "$@"; do printf '%s %s\\n' "$word" "${name//\\/\\\\}"; done
}
check_all() {
    local status=$1 word=$2 kind=$3
    shift 3
    expect "$status" "$(lines "$word" "$@")" check "$kind" "$@"
}
expect_help check
check_all 0 valid base Report_7 '{old} (copy)' CON.TXT CONSOLE COM5 'LPT1 ' 'a\b' 'a|b' ''
check_all 1 invalid base CON con Con 'clock$' a/b a:b 'why?' 'a*b' 'a"b'
check_all 0 valid file 'C:\Data\report.txt' 'C:\a*b\report.txt' 'C:\Data\con.txt.bak' report. \
    .profile 'C:\Data\' ''
check_all 1 invalid file 'C:\Data\con.txt' report.t*t
check_all 0 valid dir 'C:\Data\Logs' C:/Data//Logs/ '\\srv\shr\dir' C: 'C:\' '' 'C:\Data\x.con.y' \
    'C:\Data\x.a*b' 'C:\a:b'
check_all 1 invalid dir 'C:\Data\CON' 'C:\Data\con.log' 'C:\Data\con.log.old' 'C:\a*b\c' 'C:\ab:c'
expect 1 'valid ok\ninvalid a*b\nvalid fine\n' check base ok 'a*b' fine
expect 1 '\\invalid a\\\\b\\nvalid c\nvalid ok' check base $'a\\b\nvalid c' ok
expect 2 '' check base
expect 2 '' check
expect 2 '' check path x
stderr_has "unknown kind 'path'"
