#!/bin/sh
# The file checksum's peers as whole processes: the same file of random
# bytes checksummed by `morvex crc --binary` and by the CRC-16/ARC of
# Python's crcmod (its C extension), Perl's Digest::CRC (its XS code) and
# the npm package crc under Node.js, each reading the file in pieces of
# 64 KiB as the library does. Every peer's checksum is checked against the
# tool's first; then the runs alternate, the tool's beside each peer's, and
# the median seconds of RUNS of each are printed with their ratio.
# Usage: crc_peers.sh TOOL NODE_MODULES_DIR [MIB] [RUNS]
set -eu
tool=$1
modules=$(cd "$2" && pwd)
mib=${3:-64}
runs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/random
head -c $((mib * 1048576)) /dev/urandom >"$file"

cat >"$work/crcmod_peer.py" <<'PY'
import sys
import crcmod.predefined
from crcmod import _crcfunext  # the C extension; without it crcmod is pure Python
crc = crcmod.predefined.PredefinedCrc('crc-16')
with open(sys.argv[1], 'rb') as f:
    while piece := f.read(65536):
        crc.update(piece)
print('%04x' % crc.crcValue)
PY
cat >"$work/digest_crc.pl" <<'PL'
use Digest::CRC;
open(my $f, '<:raw', $ARGV[0]) or die "$ARGV[0]: $!";
my $crc = Digest::CRC->new(type => 'crc16');
my $piece;
$crc->add($piece) while read($f, $piece, 65536);
printf "%04x\n", $crc->digest;
PL
cat >"$work/crc.js" <<'JS'
const fs = require('fs');
const { crc16 } = require('crc');
const fd = fs.openSync(process.argv[2], 'r');
const piece = Buffer.alloc(65536);
let crc, got;
while ((got = fs.readSync(fd, piece, 0, piece.length)) > 0)
    crc = crc16(piece.subarray(0, got), crc);
console.log(crc.toString(16).padStart(4, '0'));
JS

seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v start="$start" -v end="$end" 'BEGIN {printf "%.4f\n", end - start}'
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

expected=$("$tool" crc --binary "$file" | cut -c1-4)
echo "file: $mib MiB of random bytes, CRC-16/ARC $expected; medians of $runs runs, the tool's beside each"
for peer in "crcmod (C extension)|/usr/bin/python3 $work/crcmod_peer.py" \
            "Digest::CRC (XS)|perl $work/digest_crc.pl" \
            "npm crc|env NODE_PATH=$modules node $work/crc.js"; do
    name=${peer%%|*}
    command=${peer#*|}
    got=$($command "$file")
    [ "$got" = "$expected" ] || { echo "$name: checksum $got, the tool's $expected" >&2; exit 1; }
    : >"$work/ours"; : >"$work/theirs"
    i=0
    while [ $i -lt "$runs" ]; do
        seconds "$tool" crc --binary "$file" >>"$work/ours"
        seconds $command "$file" >>"$work/theirs"
        i=$((i + 1))
    done
    ours=$(median <"$work/ours")
    theirs=$(median <"$work/theirs")
    awk -v name="$name" -v ours="$ours" -v theirs="$theirs" \
        'BEGIN {printf "%s: %.3f s, morvex crc --binary %.3f s: %.1f times the tool\x27s time\n", name, theirs, ours, theirs / ours}'
done
