# morvex time: seconds since 1970 UTC as local time. The Linux build follows
# TZ; Wine takes the host's own zone, which date(1) reports as well.
export LC_ALL=C
if [ -z "$windows" ]; then
    export TZ=UTC
    expect 0 '1970-01-01 00:00:00 Thu\n' time 0
    TZ=America/New_York expect 0 '1969-12-31 19:00:00 Wed\n' time 0
else
    unset TZ
fi
expect_help time
for seconds in 0 86399 951782400 1700000000 2147483647; do
    expect 0 "$(date -d "@$seconds" '+%Y-%m-%d %H:%M:%S %a')\n" time $seconds
done
expect 1 '' time -1
stderr_has 'cannot convert -1'
expect 2 '' time
expect 2 '' time 2147483648
stderr_has "'2147483648' is no 32-bit count"
expect 2 '' time 12x
expect 2 '' time 1 2
