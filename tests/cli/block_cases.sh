# morvex block: joining and splitting name|data.
long40=aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd
expect_help block
expect 0 'ABC|xyz\n' block build ABC xyz
expect 0 '|\n' block build '' ''
expect 0 "${long40:0:32}|d\n" block build "$long40" d
expect 0 'ABC\nxyz\n' block split 'ABC|xyz'
expect 0 'a\nb|c\n' block split 'a|b|c'
expect 0 '\nxyz\n' block split '|xyz'
expect 0 'no bar\n\n' block split 'no bar'
expect 0 "${long40:0:32}\nrest\n" block split "$long40|rest"
expect 2 '' block
expect 2 '' block build onlyname
expect 2 '' block split
stderr_has 'split takes one BLOCK'
expect 2 '' block join a b
stderr_has "unknown subcommand 'join'"
