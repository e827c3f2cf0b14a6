# morvex mkdir, exists and copy on real directories and files. The Linux
# build has no drive letters; Wine maps its drives onto the host, without Q:.
expect_help mkdir
expect_help exists
expect_help copy

expect 0 '' mkdir a/b/c
expect 0 'yes\n' exists dir a/b/c
expect 0 '' mkdir a/b/c 'a\b\d'
expect 0 'yes\n' exists dir a/b/d
expect 0 '' mkdir 'x//y/' z
expect 0 'yes\n' exists dir x/y
expect 0 'yes\n' exists dir z
printf 'in the way' >file
expect 1 '' mkdir file/sub
stderr_has "cannot create every directory of 'file/sub': File exists"
expect 1 'no\n' exists dir file/sub
expect 1 '' mkdir 'bad*name'
stderr_has "cannot create 'bad*name': an invalid directory name"
expect 1 'no\n' exists dir 'bad*name'
# Past 260 bytes a path is too long for the library, whatever it names;
# at 260 its one component is too long a name.
long=$(printf 'a%.0s' $(seq 261))
expect 1 '' mkdir "$long"
stderr_has "cannot create '$long': a path of more than 260 bytes is too long for the library"
expect 1 '' mkdir "new/${long:4}"
stderr_has "a path of more than 260 bytes is too long for the library"
expect 1 '' mkdir "${long:1}"
stderr_has "cannot create '${long:1}': an invalid directory name"
[ -e new ] && fail "a path too long made new"
expect 1 '' mkdir 'Q:\nowhere'
stderr_has "cannot create every directory of 'Q:\nowhere': No such file or directory"
expect 1 '' mkdir ok 'a*b' never
expect 0 'yes\n' exists dir ok
expect 1 'no\n' exists dir never
expect 2 '' mkdir

expect 0 'yes\n' exists dir .
expect 1 'no\n' exists dir file
expect 1 'no\n' exists dir missing
expect 0 'yes\n' exists drive reports
expect 0 'yes\n' exists drive '\rooted\path'
expect 1 'no\n' exists drive 'Q:\x'
if [ -n "$windows" ]; then
    expect 0 'yes\n' exists drive 'C:\no\such\dir'
else
    expect 1 'no\n' exists drive 'C:\no\such\dir'
fi
# Where the builds differ (docs/reference.md): the Windows runtime finds no
# directory behind a trailing separator but a root's; a drive-relative
# path lies in the drive's current directory, under Wine its root.
mkdir -p tree/leaf
expect 0 'yes\n' exists dir 'tree\leaf'
if [ -n "$windows" ]; then
    expect 1 'no\n' exists dir 'tree\'
    expect 1 'no\n' exists dir 'tree/'
    expect 1 'no\n' exists dir 'C:\windows\'
    expect 0 'yes\n' exists dir 'C:\'
    expect 0 'yes\n' exists dir 'C:windows'
else
    expect 0 'yes\n' exists dir 'tree\'
    expect 0 'yes\n' exists dir 'tree/'
    expect 0 'yes\n' exists dir "$PWD/"
    expect 1 'no\n' exists dir 'C:tree'
fi
expect 2 '' exists drive
expect 2 '' exists file x
stderr_has "unknown kind 'file'"

printf 'first\r\nsecond\n' >source
expect 0 '' copy source copied
cmp -s source copied || fail "copied differs from source"
printf 'old and longer content' >target
expect 0 '' copy source target
cmp -s source target || fail "target was not replaced by source"
# A copy's reason comes from the kernel, in the words of each platform.
if [ -n "$windows" ]; then not_found='File not found'; else not_found='No such file or directory'; fi
expect 1 '' copy missing elsewhere
stderr_has "cannot copy 'missing' to 'elsewhere': $not_found"
[ -e elsewhere ] && fail "a failed copy made elsewhere"
expect 1 '' copy source a/no/such/dir/file
expect 2 '' copy source
