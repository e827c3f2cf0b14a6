#!/usr/bin/env python3
"""Rewrites a zip keeping only the first entry of each name.

cpack writes a directory once for each component that installs into it, so
bin/ of the Windows zip came twice (the DLL's component and the tool's);
unzip then asks whether to replace what it has just made.

Usage: zip_without_repeats.py ZIP...
"""

import os
import sys
import zipfile


def rewrite(path):
    kept = path + ".part"
    seen = set()
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(kept, "w") as target:
        for entry in source.infolist():
            if entry.filename not in seen:
                seen.add(entry.filename)
                target.writestr(entry, source.read(entry))
    os.replace(kept, path)


if __name__ == "__main__":
    for name in sys.argv[1:]:
        rewrite(name)
