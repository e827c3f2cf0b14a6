# morvex mask: security masks and letters, both ways.
expect_help mask
expect 0 '*\nA\nB\nP\nP\nO\n' mask to-letter 0 1 3 0x8000 0xFFFF 0x4321
expect 0 'A\nP\n' mask to-letter 1 32768
expect 0 '0x0000\n0x0001\n0x8000\n0x0000\n0x0000\n0x0001\n0x0001\n0x8000\n0x0000\n' \
    mask to-mask '*' A P Q @ a '!' 0 1
expect 2 '' mask to-letter 0x10000
stderr_has "'0x10000' is no mask"
expect 2 '' mask to-letter 1 x
expect 2 '' mask to-letter -1
expect 2 '' mask to-mask AB
stderr_has "'AB' is not one character"
expect 2 '' mask to-mask ''
expect 2 '' mask to-letter
expect 2 '' mask flip 1
stderr_has "unknown subcommand 'flip'"
