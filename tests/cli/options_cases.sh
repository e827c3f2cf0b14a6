# morvex options: each callback of the parser, then the kept line.
expect_help options
spec='ab:c::'
expect 0 "'a': NULL\nkept: 'file.txt'\n" options '/a file.txt' "$spec"
expect 0 "'a': NULL\n'b': 'value'\nkept: 'rest'\n" options '/ab value rest' "$spec"
expect 0 "'b': 'two words'\nkept: 'rest'\n" options "/b 'two words' rest" "$spec"
expect 0 "'b': 'v w'\nkept: 'x  y'\n" options "x /b 'v w' y" "$spec"
expect 0 "'b': '/a'\nkept: ''\n" options '/b /a' "$spec"
expect 0 "'c': NULL\n'a': NULL\nkept: ''\n" options '/c/a' "$spec"
expect 0 "'c': 'y'\nkept: 'x'\n" options 'x /c y' "$spec"
expect 0 "' ': NULL\n'a': NULL\nkept: ''\n" options '/ a' "$spec"
expect 0 "kept: ' x '\n" options '  x  ' "$spec"
expect 0 "kept: ''\n" options '' ''
expect 1 "kept: ''\n" options '/b/a' "$spec"
stderr_has 'takes a value has none'
expect 1 "kept: 'keep '\n" options 'keep /b' "$spec"
expect 1 "'a': NULL\n'b': 'v'\n" options --reject b '/ab v rest' "$spec"
stderr_has 'rejected'
expect 0 "'a': NULL\n'b': 'v'\nkept: 'rest'\n" options --reject x '/ab v rest' "$spec"
expect 2 '' options '/a'
expect 2 '' options --reject a '/a'
