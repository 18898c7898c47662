#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets from the real sample files.

Usage: corpus_seeds.py CORPUS_DIR OUT_DIR

Each seed is laid out as its harness splits it (a choice byte, then the parts
separated by "\\n====\\n"), cut to the fuzzers' input limit.
"""

import sys
from pathlib import Path

SEPARATOR = b"\n====\n"
MAX_LEN = 65536


def write(out, tool, name, data):
    folder = out / tool
    folder.mkdir(parents=True, exist_ok=True)
    (folder / ("corpus-" + name)).write_bytes(data[:MAX_LEN])


def main(corpus, out):
    for scene in sorted((corpus / "asc").glob("*.asc")):
        # material.def knows the faces without a material, so nothing prompts.
        write(out, "kestrio", scene.stem, b"\0" + scene.read_bytes() + SEPARATOR + b"NO_MATERIAL 1\n" + SEPARATOR)
    for geom in sorted((corpus / "off").glob("*.geom")):
        pcol = geom.with_suffix(".pcol")
        colours = pcol.read_bytes() if pcol.exists() else b""
        choices = 0b001 if pcol.exists() else 0b101  # no header; generic colours or none
        write(out, "marvolt", geom.stem, bytes([choices]) + SEPARATOR + geom.read_bytes() + SEPARATOR + colours)
    for byu in sorted((corpus / "byu").glob("*.g")):
        write(out, "wickam", byu.stem, b"\3" + byu.read_bytes())
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    corpus, out = Path(sys.argv[1]), Path(sys.argv[2])
    sys.exit(main(corpus, out) if corpus.is_dir() else 0)
