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
# A line break in a text cannot forge another verdict line.
expect 1 '\\invalid 1\\nvalid 2\n\\valid 7\\r\ninvalid C:\\x' num check int $'1\nvalid 2' $'7\r' 'C:\x'
expect 1 'invalid 1,5\n' num check locale 1,5
expect 2 '' num check
expect 2 '' num check int
expect 2 '' num check hex 1
stderr_has "unknown syntax 'hex'"
expect 2 '' num
expect 2 '' num parse 1
stderr_has "unknown subcommand 'parse'"
# Scaled integers, both ways, and whether a conversion fits.
expect 0 '123.45\n' num to-text 12345 2
expect 0 '0.005\n' num to-text 5 3
expect 0 '0.00120\n' num to-text 120 5
expect 0 '7.0\n' num to-text 7 0
expect 0 '0.000004294967295\n' num to-text 4294967295 15
expect 0 '0.00\n' num to-text 0x0 2
expect 1 '' num to-text 1 16
stderr_has '16 decimals are outside 0 to 15'
expect 1 '' num to-text 1 -1
expect 2 '' num to-text 4294967296 0
stderr_has "'4294967296' is no unsigned 32-bit value"
expect 2 '' num to-text -1 0
expect 2 '' num to-text 1 x
expect 2 '' num to-text 1
expect 0 '12345\n' num to-int 123.45 2
expect 0 '123\n' num to-int 1.23456 2
expect 0 '150\n' num to-int 1.50 -1
expect 0 '15\n' num to-int -1.5 1
expect 0 '1234\n' num to-int 1,234 0
expect 0 '0\n' num to-int 4294967296 0
expect 0 '2755359744\n' num to-int 5 10
expect 0 '12345\n' num to-int 1.234500e+002 2
expect 0 '0\n' num to-int 1e16 0
expect 2 '' num to-int 1.5
expect 2 '' num to-int 1.5 2.0
expect 0 'yes\n' num fits 4294967295 0
expect 0 'yes\n' num fits -4294967295 0
expect 0 'yes\n' num fits 42949672.95 2
expect 0 'yes\n' num fits 4.2e9 -1
expect 1 'no\n' num fits 42949672.96 2
expect 1 'no\n' num fits 4294967296 -1
expect 1 'no\n' num fits 1 11
expect 1 'no\n' num fits abc 0
expect 2 '' num fits 1
