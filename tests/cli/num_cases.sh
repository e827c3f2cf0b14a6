# morvex num: number syntax, with '.' as the locale's separator (C locale).
export LC_ALL=C
expect_help num
expect 0 'valid 1\nvalid  1\nvalid 1 \nvalid -5\nvalid 007\nvalid 99999999999999999999\n' \
    num check int 1 ' 1' '1 ' -5 007 99999999999999999999
expect 1 'valid 1\ninvalid +\ninvalid 1 2\ninvalid 12a\ninvalid \n' num check int 1 + '1 2' 12a ''
expect 0 'valid 1.\nvalid .5\nvalid +.5\nvalid 1e+5\nvalid 1E-3\nvalid 1e5 \nvalid  -0.25e-3 \n' \
    num check float 1. .5 +.5 1e+5 1E-3 '1e5 ' ' -0.25e-3 '
expect 1 'invalid 1 \ninvalid .\ninvalid e5\ninvalid 1e\ninvalid 1.5.2\ninvalid 1,5\n' \
    num check float '1 ' . e5 1e 1.5.2 1,5
expect 0 'valid 1.5\nvalid -1.5e3\n' num check locale 1.5 -1.5e3
expect 1 'invalid 1,5\n' num check locale 1,5
expect 2 '' num check
expect 2 '' num check int
expect 2 '' num check hex 1
stderr_has "unknown syntax 'hex'"
expect 2 '' num
expect 2 '' num parse 1
stderr_has "unknown subcommand 'parse'"
