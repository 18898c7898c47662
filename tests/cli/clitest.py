"""Shared helpers for the command-line tests.

Each test runs a built program in a fresh scratch folder with given arguments,
standard input and files, and compares its standard output, standard error,
exit status and the files it leaves, byte for byte. Expected texts are written
with plain line feeds; `crlf` turns them into what the tools write.
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from dataclasses import dataclass, field
from pathlib import Path

BIN_DIR = Path(os.environ.get("PLG_BIN_DIR", Path(__file__).resolve().parents[2] / "build" / "bin"))
SOURCE_DIR = Path(os.environ.get("PLG_SOURCE_DIR", Path(__file__).resolve().parents[2]))
CORPUS_DIR = Path(os.environ.get("PLG_CORPUS_DIR", SOURCE_DIR.parent / "shared" / "corpus"))

# The name of every temporary file the tools write begins so.
TEMPORARY_PREFIX = ".plg-"

# The exit status of a test script that has nothing to check here (CTest
# shows it as skipped).
SKIPPED_STATUS = 77

SANITIZER_MARKS = (b"AddressSanitizer", b"runtime error:", b"LeakSanitizer", b"UndefinedBehaviorSanitizer")


def crlf(text):
    """The bytes a tool writes for `text`: every line feed as CR LF."""
    if isinstance(text, str):
        text = text.encode("latin-1")
    return text.replace(b"\n", b"\r\n")


def collapsed(count, total):
    """The words of the warning about polygons that the scale collapsed."""
    return (f"{count} of {total} polygons collapse to fewer than three distinct points at this "
            "scale; a larger scale keeps them")


def count_collapsed(obj):
    """The polygons of a parsed object that name three different vertices or
    more, but whose points are fewer than three distinct ones."""
    return sum(1 for _, indices in obj["polygons"]
               if len(set(indices)) >= 3 and len({obj["vertices"][i] for i in indices}) < 3)


def tool_path(name):
    return str(BIN_DIR / name)


@dataclass
class Result:
    stdout: bytes
    stderr: bytes
    status: int
    files: dict = field(default_factory=dict)  # name -> bytes, every file left in the folder
    folder: Path = None


def run(tool, args=(), stdin=b"", files=None, timeout=60, env=None, keep_folder=None):
    """Runs `tool` in a scratch folder holding `files` (name -> bytes or str).

    Returns a Result with the folder's files afterwards (read before the folder
    is removed). Pass keep_folder=Path to run in an existing folder instead.
    """
    if isinstance(stdin, str):
        stdin = stdin.encode("latin-1")
    folder = Path(keep_folder) if keep_folder else Path(tempfile.mkdtemp(prefix=f"plg-{tool}-"))
    try:
        for name, content in (files or {}).items():
            path = folder / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content.encode("latin-1") if isinstance(content, str) else content)
        proc = subprocess.run([tool_path(tool), *args], input=stdin, capture_output=True,
                              cwd=folder, timeout=timeout, env=env)
        for stream in (proc.stdout, proc.stderr):
            for mark in SANITIZER_MARKS:
                if mark in stream:
                    raise AssertionError(f"sanitizer report from {tool} {list(args)}:\n"
                                         + stream.decode("latin-1", "replace"))
        left = {}
        for path in sorted(folder.rglob("*")):
            if path.is_file():
                left[str(path.relative_to(folder))] = path.read_bytes()
        return Result(proc.stdout, proc.stderr, proc.returncode, left, folder)
    finally:
        if not keep_folder:
            shutil.rmtree(folder, ignore_errors=True)


def corpus_files(subdir, pattern="*"):
    """The real sample files of one format, or an empty list when absent."""
    folder = CORPUS_DIR / subdir
    return sorted(folder.glob(pattern)) if folder.is_dir() else []


class PlgError(AssertionError):
    pass


def _int(token, what, line_no):
    if not re.fullmatch(r"-?\d+", token):
        raise PlgError(f"line {line_no}: {what} {token!r} is not a decimal integer")
    return int(token)


def parse_plg(data, max_objects=None):
    """Parses PLG bytes strictly, as the tools write them.

    Every line must end with CR LF; comment lines and empty lines may stand
    only before a header. Header counts must match the lines that follow,
    vertices must be three signed 32-bit integers, surface codes 16-bit (decimal
    signed or 0xXXXX), indices in range. Returns a list of objects:
    dict(name, vertices=[(x, y, z)], polygons=[(code, [indices])]).
    """
    if data and not data.endswith(b"\r\n"):
        raise PlgError("output does not end with CR LF")
    text = data.decode("latin-1")
    if "\n" in text.replace("\r\n", ""):
        raise PlgError("a line feed without a carriage return")
    lines = text.split("\r\n")[:-1] if text else []
    objects = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line == "" or line.startswith("#"):
            i += 1
            continue
        fields = line.split(" ")
        if len(fields) != 3:
            raise PlgError(f"line {i + 1}: header {line!r} does not have three fields")
        name = fields[0]
        nv, np_ = _int(fields[1], "vertex count", i + 1), _int(fields[2], "polygon count", i + 1)
        for count in (nv, np_):
            if not -32768 <= count <= 32767:
                raise PlgError(f"line {i + 1}: count {count} does not fit 16 bits")
        i += 1
        obj = {"name": name, "vertices": [], "polygons": []}
        for _ in range(max(nv, 0)):
            if i >= len(lines):
                raise PlgError(f"object {name}: fewer vertex lines than {nv}")
            parts = lines[i].split(" ")
            if len(parts) != 3:
                raise PlgError(f"line {i + 1}: vertex {lines[i]!r} does not have three fields")
            xyz = tuple(_int(p, "coordinate", i + 1) for p in parts)
            if any(not -2**31 <= c < 2**31 for c in xyz):
                raise PlgError(f"line {i + 1}: coordinate outside 32 bits")
            obj["vertices"].append(xyz)
            i += 1
        for _ in range(max(np_, 0)):
            if i >= len(lines):
                raise PlgError(f"object {name}: fewer polygon lines than {np_}")
            parts = lines[i].split(" ")
            code_text = parts[0]
            if code_text.startswith("0x"):
                if not re.fullmatch(r"0x[0-9A-F]{4}", code_text):
                    raise PlgError(f"line {i + 1}: code {code_text!r} is not 0x and four digits")
                code = int(code_text, 16)
            else:
                code = _int(code_text, "surface code", i + 1)
                if not -32768 <= code <= 32767:
                    raise PlgError(f"line {i + 1}: code {code} does not fit 16 bits")
                code &= 0xFFFF
            if len(parts) < 2:
                raise PlgError(f"line {i + 1}: polygon without vertex count")
            n = _int(parts[1], "vertex count", i + 1)
            indices = [_int(p, "index", i + 1) for p in parts[2:]]
            if len(indices) != max(n, 0):
                raise PlgError(f"line {i + 1}: {len(indices)} indices for vertex count {n}")
            for idx in indices:
                if not 0 <= idx < nv:
                    raise PlgError(f"line {i + 1}: index {idx} outside 0..{nv - 1}")
            obj["polygons"].append((code, indices))
            i += 1
        objects.append(obj)
        if max_objects and len(objects) >= max_objects:
            break
    return objects


def drawn(obj):
    """Each polygon of a parsed object as its code and the points it names:
    what a renderer draws of it."""
    return [(code, [obj["vertices"][i] for i in indices]) for code, indices in obj["polygons"]]


def split_message(whole, parts, dropped=0):
    """The words of the warning about an object written as `parts` objects."""
    name = whole["name"]
    names = (f"{parts} objects, {name}_1 and {name}_2" if parts == 2 else
             f"{parts} objects, {name}_1 to {name}_{parts}" if parts > 2 else f"1 object, {name}_1")
    return (f"object {name}: {len(whole['vertices'])} vertices and {len(whole['polygons'])} "
            f"polygons are more than one PLG object holds (32767 of each); written as {names}"
            + (f"; {dropped} vertices that no polygon names are left out" if dropped else ""))


class CliTestCase(unittest.TestCase):
    """Adds a check for one row of a table of cases."""

    TOOL = None

    def run_tool(self, args=(), stdin=b"", files=None, **kw):
        return run(self.TOOL, args, stdin, files, **kw)

    def check(self, result, stdout=None, stderr=None, status=None, files=None):
        """Compares what is given; `stdout`/`stderr` as str are compared after crlf()."""
        if status is not None:
            self.assertEqual(result.status, status, result.stderr)
        if stdout is not None:
            self.assertEqual(result.stdout, crlf(stdout) if isinstance(stdout, str) else stdout)
        if stderr is not None:
            self.assertEqual(result.stderr, crlf(stderr) if isinstance(stderr, str) else stderr)
        for name, content in (files or {}).items():
            if content is None:
                self.assertNotIn(name, result.files)
            else:
                self.assertIn(name, result.files)
                expected = crlf(content) if isinstance(content, str) else content
                self.assertEqual(result.files[name], expected, name)

    def check_parts(self, plg, whole, parts, twins=False):
        """The objects of `plg` are the parts of the parsed object `whole`: each a
        PLG object a strict reader accepts (parse_plg), named NAME_1, NAME_2, ...,
        whose polygons, in order, draw those of the whole object, each part's
        vertices those its polygons name, in their order in the whole object
        (its points do not repeat where the whole object's do not); with
        `twins`, a polygon line and the next one stay in one part. plgview
        reads them all. Returns the parts."""
        objects = parse_plg(plg)
        self.assertEqual([o["name"] for o in objects],
                         [f"{whole['name']}_{k}" for k in range(1, parts + 1)])
        self.assertEqual([p for o in objects for p in drawn(o)], drawn(whole))
        place = {v: k for k, v in enumerate(whole["vertices"])}
        distinct = len(place) == len(whole["vertices"])
        for o in objects:
            named = sorted({i for _, indices in o["polygons"] for i in indices})
            self.assertEqual(named, list(range(len(o["vertices"]))))
            if distinct:
                places = [place[v] for v in o["vertices"]]
                self.assertEqual(places, sorted(set(places)))
            if twins:
                self.assertEqual(len(o["polygons"]) % 2, 0)
        # plgview finds problems in some objects, but reads them as PLG.
        self.assertIn(run("plgview", [], plg).status, (0, 1))
        return objects


def main():
    unittest.main(verbosity=1)
