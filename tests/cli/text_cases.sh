# morvex text: trimming, blank tests, padding and unquoting.
expect_help text
expect 0 'abc\n' text strip "  abc"$'\t '
expect 0 'a b\n' text strip ' a b '
expect 0 '\n' text strip '   '
expect 0 'yes\n' text blank ''
expect 0 'yes\n' text blank $' \t\r\n'
expect 1 'no\n' text blank ' a '
expect 0 'ab...\n' text pad ab 5 .
expect 0 'abc\n' text pad abcdef 3
expect 0 '\n' text pad abc 0
expect 0 'ab   \n' text pad ab 5
expect 0 'abc\n' text unquote '"abc"'
expect 0 '\n' text unquote '""'
expect 0 '"abc\n' text unquote '"abc'
expect 0 '"\n' text unquote '"'
expect 0 "'abc'\n" text unquote "'abc'"
expect 2 '' text pad ab 5 ..
stderr_has "'..' is not one pad character"
expect 2 '' text pad ab -1
expect 2 '' text pad ab
expect 2 '' text strip
expect 2 '' text trim x
stderr_has "unknown subcommand 'trim'"
