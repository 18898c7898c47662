"""Command-line tests of plgview, the viewer: its report, its problem lines,
its pictures and its exit statuses."""

import base64
import json
import os
import re
import sys
import shutil
import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

import clitest
from clitest import CliTestCase, corpus_files, crlf, run

# One problem of each kind, each on its own line (the line numbers are those
# of the file: 1 is the comment).
BAD = """# every kind of problem, one per line
bad 10 9
0 0 0
100 0 0
100 100 0
0 100 0
50 50 40
0 0 0
500 500 500
50 60 0
50 0 0
0x1100 4 0 3 2 1
0x1100 4 0 3 4 1
0x1100 3 0 1 9
0x1100 3 0 5 1
0x1100 3 0 8 1
0x1100 5 0 1 2 7 3
0x1100 4 0 1 2
7 3 0 2 3
"""

BAD_SUMMARY = """object bad (line 2): 9 vertices, 8 polygons
  polygon sizes: 5 triangles, 2 quads, 1 larger
  bounding box: x 0 to 500, y 0 to 500, z 0 to 500
  surface codes (polygons using each):
    fixed colour: 7 (1)
    cosine: 0x1100 Red (7)
  parts: 4 (1 facing outward, 3 undecided); 6 open edges; 3 edges of three polygons or more
problems: 10
  2 header counts that do not match the lines
  1 polygon whose count does not match its indices
  1 index that names no vertex
  1 polygon with fewer than three distinct vertices
  1 polygon without area
  1 polygon not flat
  1 polygon not convex
  1 vertex used by no polygon
  1 vertex at the same place as an earlier one
"""

BAD_PROBLEMS = [
    (2, "the header announces 10 vertices; 9 vertex lines follow"),
    (2, "the header announces 9 polygons; 8 polygon lines follow"),
    (8, "vertex 5 is at the same place as vertex 0 (line 3)"),
    (9, "vertex 6 is used by no polygon"),
    (13, "polygon 1 is not flat: vertex 0 lies 17.4 units from its plane (more than 3.0)"),
    (14, "polygon 2: index 9 names no vertex (the object has 9 vertices)"),
    (15, "polygon 3 has fewer than three distinct vertices (2)"),
    (16, "polygon 4 has no area: its vertices lie on one line"),
    (17, "polygon 5 is not convex"),
    (18, "polygon 6 announces 4 vertices; its line holds 3 indices"),
]

# A cube two units wide, every face clockwise seen from outside, as marvolt
# writes the bundled example; several objects in one file, as kestrio writes.
CUBE = """# a cube
cube 8 6
-100 -100 -100
100 -100 -100
100 100 -100
-100 100 -100
-100 -100 100
100 -100 100
100 100 100
-100 100 100
0x1A80 4 1 2 3 0
0x1A80 4 7 6 5 4
0x1280 4 4 5 1 0
0x1280 4 6 7 3 2
-32768 4 3 7 4 0
-32768 4 5 6 2 1
 3 1
0 0 0
7 0 0
0 7 0
0x3F 3 0 2 1
"""

CUBE_ONLY = """object cube (line 2): 8 vertices, 6 polygons
  polygon sizes: 0 triangles, 6 quads, 0 larger
  bounding box: x -100 to 100, y -100 to 100, z -100 to 100
  surface codes (polygons using each):
    cosine: 0x1280 Orange (2), 0x1A80 Lt Blue (2)
    shading type 8: 0x8000 grey (2)
  parts: 1 (1 facing outward); closed
"""
UNNAMED_REPORT = """object (no name) (line 17): 3 vertices, 1 polygon
  polygon sizes: 1 triangle, 0 quads, 0 larger
  bounding box: x 0 to 7, y 0 to 7, z 0 to 0
  surface codes (polygons using each):
    fixed colour: 63 (1)
  parts: 1 (1 undecided); 3 open edges
"""
CUBE_REPORT = CUBE_ONLY + UNNAMED_REPORT + "problems: none\n"

USAGE = """usage: plgview [--view V | --from X,Y,Z] [--size N] [--shading S] [--marks on|off]
               [--edges] [--object NAME]... [--max-problems N] [-o PICTURE.png]
               [--html PAGE.html] [FILE.plg | -]
"""

# The colours of the picture that the tests look for.
SIGNAL = (255, 0, 255)
BACK_TONES = {(168, 56, 72), (84, 28, 40)}
EDGE = (20, 24, 32)


def lf(text):
    """The report's bytes: its lines end with a line feed alone."""
    return text.encode("latin-1")


def cube_with(faces, name="box"):
    """The CUBE's eight vertices with the given faces (lists of indices)."""
    vertices = CUBE.splitlines()[2:10]
    lines = [f"{name} 8 {len(faces)}", *vertices, *(f"0x1A80 {len(f)} " + " ".join(map(str, f)) for f in faces)]
    return "\n".join(lines) + "\n"


CUBE_FACES = [[1, 2, 3, 0], [7, 6, 5, 4], [4, 5, 1, 0], [6, 7, 3, 2], [3, 7, 4, 0], [5, 6, 2, 1]]


def png_size(data):
    """Width and height of a PNG file, after checking its signature and first chunk."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    assert data[12:16] == b"IHDR"
    return struct.unpack(">II", data[16:24])


def png_pixels(data):
    """The pixels of an 8-bit RGB PNG file, as (r, g, b) tuples row by row."""
    width, height = png_size(data)
    at, compressed = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            compressed += data[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride, pixels = zlib.decompress(compressed), width * 3, []
    above = bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left, up, corner = row[i - 3] if i >= 3 else 0, above[i], above[i - 3] if i >= 3 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                row[i] = (row[i] + nearest[2]) & 255
        pixels.extend(tuple(row[i:i + 3]) for i in range(0, stride, 3))
        above = row
    return pixels


class Plgview(CliTestCase):
    TOOL = "plgview"

    def test_report_and_every_kind_of_problem(self):
        for args, stdin, name in [(["bad.plg"], "", "bad.plg"), ([], BAD, "(standard input)"),
                                  (["-"], BAD, "(standard input)")]:
            with self.subTest(name=name, args=args):
                problems = "".join(f"{name}:{line}: {text}\n" for line, text in BAD_PROBLEMS)
                self.check(self.run_tool(args, stdin, {"bad.plg": BAD}),
                           stdout=lf(BAD_SUMMARY + problems), stderr="", status=1)

    def test_problems_on_both_sides_of_their_limits(self):
        def tilted_dent(depth):
            # A pentagon in the plane z = y, 1000 units wide, with a dent of `depth`
            # along y and z: it lies depth * 1.41 units inside the line of its two
            # neighbours, against a tolerance of 12 (2 units and 1% of the size).
            return (f"t 5 1\n0 0 0\n1000 0 0\n1000 1000 1000\n500 {1000 - depth} {1000 - depth}\n"
                    "0 1000 1000\n0x1100 5 0 1 2 3 4\n")
        rows = [  # what, input, problems
            ("as many indices as the count", "a 3 1\n0 0 0\n9 0 0\n0 9 0\n0x1100 3 0 1 2\n", []),
            ("fewer indices than the count", "a 3 1\n0 0 0\n9 0 0\n0 9 0\n0x1100 4 0 1 2\n",
             [(5, "polygon 0 announces 4 vertices; its line holds 3 indices")]),
            # Lines and indices beyond the counts are left out, as a renderer
            # reading by the counts leaves them.
            ("more indices than the count", "a 3 1\n0 0 0\n9 0 0\n0 9 0\n0x1100 2 0 1 2\n",
             [(4, "vertex 2 is used by no polygon"),
              (5, "polygon 0 announces 2 vertices; its line holds 3 indices"),
              (5, "polygon 0 has fewer than three distinct vertices (2)")]),
            ("more vertex lines than the count", "a 2 1\n0 0 0\n9 0 0\n0 9 0\n0x1100 3 0 1 2\n",
             [(1, "the header announces 2 vertices; 3 vertex lines follow"),
              (5, "polygon 0: index 2 names no vertex (the object has 2 vertices)")]),
            ("more polygon lines than the count",
             "a 3 1\n0 0 0\n9 0 0\n0 9 0\n0x1100 3 0 1 2\n" + "0x1100 3 0 1 9\n" * 3,
             [(1, "the header announces 1 polygon; 4 polygon lines follow")]),
            ("three vertices at one place: each is reported against the first",
             "a 5 1\n0 0 0\n9 0 0\n0 9 0\n0 9 0\n0 9 0\n0x1100 5 0 1 2 3 4\n",
             [(5, "vertex 3 is at the same place as vertex 2 (line 4)"),
              (6, "vertex 4 is at the same place as vertex 2 (line 4)")]),
            ("a tilted dent within the tolerance", tilted_dent(8), []),
            ("a tilted dent beyond the tolerance", tilted_dent(10), [(7, "polygon 0 is not convex")]),
        ]
        for what, stdin, problems in rows:
            with self.subTest(what):
                result = self.run_tool([], stdin)
                self.check(result, stderr="", status=1 if problems else 0)
                found = [(int(m.group(1)), m.group(2)) for m in (
                    re.fullmatch(r"\(standard input\):(\d+): (.*)", line)
                    for line in result.stdout.decode("latin-1").splitlines()) if m]
                self.assertEqual(found, problems)

    def test_many_problems_are_all_counted_and_the_first_listed(self):
        # 30,000 indices that name no vertex, found before the three vertices
        # no polygon uses, which stand on earlier lines and are listed first.
        plg = "a 3 1\n0 0 0\n1 0 0\n0 1 0\n1 30000" + " 9" * 30000 + "\n"
        result = self.run_tool(["--max-problems", "4"], plg)
        self.check(result, status=1)
        report = result.stdout.decode()
        self.assertIn("problems: 30003\n  30000 indices that name no vertex\n"
                      "  3 vertices used by no polygon\n"
                      "(standard input):2: vertex 0 is used by no polygon\n", report)
        self.assertTrue(report.endswith(
            "(standard input):4: vertex 2 is used by no polygon\n"
            "(standard input):5: polygon 0: index 9 names no vertex (the object has 3 vertices)\n"
            "29999 more problems not listed (--max-problems 4)\n"), report[-300:])

    def test_clean_objects_and_code_forms(self):
        self.check(self.run_tool(["cube.plg"], files={"cube.plg": CUBE}),
                   stdout=lf(CUBE_REPORT), stderr="", status=0)
        # DOS line ends and a Ctrl-Z change nothing.
        dos = crlf(CUBE) + b"\x1agarbage after the end\n"
        self.check(self.run_tool([], dos), stdout=lf(CUBE_REPORT), status=0)

    def test_winding(self):
        flipped = [list(reversed(f)) if i == 3 else f for i, f in enumerate(CUBE_FACES)]
        rows = [  # what, faces, parts line, problem lines
            ("outward", CUBE_FACES, "1 (1 facing outward); closed", []),
            ("inside out", [list(reversed(f)) for f in CUBE_FACES], "1 (1 facing inward); closed",
             ["10: the part of 6 polygons from polygon 0 is inside out: its faces point inward"]),
            ("one face turned", flipped, "1 (1 inconsistent); closed",
             ["10: the part of 6 polygons from polygon 0 has inconsistent winding: 4 edges are used"
              " twice in the same direction, the first by polygon 0"]),
            # Open, but deep enough to judge: the open side counts as closed.
            ("a box without a lid", CUBE_FACES[:3] + CUBE_FACES[4:], "1 (1 facing outward); 4 open edges", []),
            ("a box without a lid, inside out", [list(reversed(f)) for f in CUBE_FACES[1:]],
             "1 (1 facing inward); 4 open edges",
             ["10: the part of 5 polygons from polygon 0 is inside out: its faces point inward"]),
            # A sheet cannot be judged, and a polygon with its twin joins nothing.
            ("a sheet", CUBE_FACES[:1], "1 (1 undecided); 4 open edges", []),
            ("two-sided", CUBE_FACES[:1] + [list(reversed(CUBE_FACES[0]))], "1 (1 undecided); closed", []),
            ("two-sided twice", CUBE_FACES[:1] + [list(reversed(CUBE_FACES[0]))] * 2,
             "3 (3 undecided); no open edges; 4 edges of three polygons or more", []),
        ]
        for what, faces, parts, problems in rows:
            with self.subTest(what):
                result = self.run_tool(["box.plg"], files={"box.plg": cube_with(faces)})
                self.check(result, stderr="")
                report = result.stdout.decode()
                self.assertIn(f"\n  parts: {parts}\n", report)
                listed = [line.removeprefix("box.plg:") for line in report.splitlines()
                          if line.startswith("box.plg:") and "the part of" in line]
                self.assertEqual(listed, problems)
                if problems:
                    self.assertEqual(result.status, 1)

    def test_counts_by_kind_and_listed_lines(self):
        problems = [f"bad.plg:{line}: {text}\n" for line, text in BAD_PROBLEMS]
        for limit, listed, more in [("0", 0, "10 more problems"), ("1", 1, "9 more problems"),
                                    ("9", 9, "1 more problem"), ("10", 10, None), ("11", 10, None),
                                    ("=100000000000000000000", None, None)]:
            with self.subTest(limit=limit):
                arg = ["--max-problems" + limit] if limit.startswith("=") else ["--max-problems", limit]
                result = self.run_tool(arg + ["bad.plg"], files={"bad.plg": BAD})
                if listed is None:
                    self.check(result, stdout="", status=2, stderr=f"plgview: --max-problems takes a number of"
                               f" lines from 0 up, not '{limit[1:]}'\n{USAGE}")
                    continue
                tail = f"{more} not listed (--max-problems {limit})\n" if more else ""
                self.check(result, stdout=lf(BAD_SUMMARY + "".join(problems[:listed]) + tail), status=1)

    def test_chosen_objects(self):
        rows = [  # the names chosen, what is reported
            (["cube"], CUBE_ONLY),
            ([""], UNNAMED_REPORT),
            (["cube", "", "cube"], CUBE_ONLY + UNNAMED_REPORT),
        ]
        for names, report in rows:
            with self.subTest(names=names):
                args = [arg for name in names for arg in ("--object", name)]
                result = self.run_tool(args + ["-o", "p.png", "c.plg"], files={"c.plg": CUBE})
                self.check(result, stdout=lf(report + "problems: none\n"), stderr="", status=0)
        # The problems and the status are those of the objects chosen.
        two = BAD + CUBE.split("\n", 1)[1]
        self.check(self.run_tool(["--object", "cube", "t.plg"], files={"t.plg": two}),
                   stdout=lf(CUBE_ONLY.replace("(line 2)", "(line 20)") + "problems: none\n"), status=0)
        self.check(self.run_tool(["--object", "bad", "t.plg"], files={"t.plg": two}), status=1)
        self.check(self.run_tool(["--object", "cube", "--object=Cube", "-o", "p.png", "c.plg"],
                                 files={"c.plg": CUBE}),
                   stdout="", stderr="plgview: c.plg holds no object named 'Cube'\n", status=2,
                   files={"p.png": None})

    def test_input_that_is_no_plg(self):
        cases = [
            ("empty", "", "(standard input):0: the input holds no PLG object"),
            ("real coordinate", "a 2 0\n0 0 0\n# c\n1.5 0 0\n",
             "(standard input):4: expected vertex 1 of object a (three integers); '1.5' is not an integer"),
            ("bad code", "a 1 1\n0 0 0\n0x10000 1 0\n",
             "(standard input):3: surface code '0x10000' does not fit 16 bits"),
            ("blank line", "a 1 1\n0 0 0\n  * a remark\n",
             "(standard input):3: a line of blanks where polygon 0 of object a should be"
             " (a surface code, a vertex count and the indices)"),
        ]
        for what, stdin, message in cases:
            with self.subTest(what):
                self.check(self.run_tool(["-o", "p.png"], stdin, {"p.png": "old"}),
                           stdout="", stderr=f"plgview: {message}\n", status=2, files={"p.png": "old"})

    def test_command_line(self):
        usage_errors = [
            (["--view", "fish"], "--view takes iso, front, top, side or all, not 'fish'"),
            (["--size", "8"], "--size takes a number of pixels from 16 to 4096, not '8'"),
            (["--size=12x"], "--size takes a number of pixels from 16 to 4096, not '12x'"),
            (["--shading", "flat"], "--shading takes all or renderer, not 'flat'"),
            (["--marks="], "--marks takes on or off, not ''"),
            (["--max-problems", "-1"], "--max-problems takes a number of lines from 0 up, not '-1'"),
            (["--view", "top", "--from", "1,2,3"], "--view and --from cannot be used together"),
            (["-x"], "unknown option '-x'"),
            (["--edges=on"], "unknown option '--edges=on'"),
            (["a.plg", "b.plg"], "more than one file: 'a.plg' and 'b.plg'"),
            (["-o"], "option -o needs a value"),
            (["--object"], "option --object needs a value"),
            (["-o", "-"], "-o takes the name of a PNG file"),
            (["--html"], "option --html needs a value"),
            (["--html="], "--html takes the name of an HTML file"),
            (["--html", "-"], "--html takes the name of an HTML file"),
            (["-o", "x", "--html=x"], "-o and --html name the same file 'x'"),
        ]
        for direction in ["0,0,0", "1,2", "1,2,3,", "1,,3", "a,b,c", "inf,0,0", "1e999,0,0", " 1,2,3", ""]:
            usage_errors.append((["--from", direction],
                                 f"--from takes a direction X,Y,Z of three numbers, not all 0, not '{direction}'"))
        for args, message in usage_errors:
            with self.subTest(args=args):
                self.check(self.run_tool(args, CUBE), stdout="",
                           stderr=f"plgview: {message}\n{USAGE}", status=2)
        for args in (["--help"], ["-h"], ["--size", "64", "--help"]):
            result = self.run_tool(args)
            self.check(result, stderr="", status=0)
            self.assertTrue(result.stdout.startswith(crlf(USAGE)))
        self.check(self.run_tool(["--version"]), stdout="plgview 1.1.0\n", stderr="", status=0)
        self.check(self.run_tool(["missing.plg"]), stdout="",
                   stderr="plgview: cannot open missing.plg: No such file or directory\n", status=2)
        self.check(self.run_tool(["."]), stdout="", stderr="plgview: cannot open .: Is a directory\n",
                   status=2)
        # "--" ends the options: a file may begin with "-".
        self.check(self.run_tool(["--", "-c.plg"], files={"-c.plg": CUBE}), stdout=lf(CUBE_REPORT), status=0)

    def test_pictures(self):
        for args, size in [([], 512), (["--size", "100"], 100), (["--view=all", "--size=65"], 65),
                           (["--view", "top", "--size", "16"], 16), (["--from", "+1,-2.5,0.5e1"], 512), (["--from=1e300,0,-1e-300"], 512),
                           (["--shading=renderer", "--edges", "--marks", "off"], 512)]:
            with self.subTest(args=args):
                result = self.run_tool(args + ["-o", "out/cube.png", "cube.plg"],
                                       files={"cube.plg": CUBE, "out/old.txt": "x"})
                self.check(result, stdout=lf(CUBE_REPORT), stderr="", status=0)
                self.assertEqual(png_size(result.files["out/cube.png"]), (size, size))
                self.assertEqual(sorted(result.files), ["cube.plg", "out/cube.png", "out/old.txt"])
        # Problems found: the picture is still drawn.
        result = self.run_tool(["-obad.png", "--output", "bad2.png", "bad.plg"], files={"bad.plg": BAD})
        self.check(result, status=1)
        self.assertNotIn("bad.png", result.files)
        self.assertEqual(png_size(result.files["bad2.png"]), (512, 512))

    def test_a_picture_never_replaces_the_file_read(self):
        refused = "plgview: {} names the file read: the {} would replace '{}'\n" + USAGE
        rows = [  # arguments, standard input from cube.plg, the name in the message
            (["-o", "cube.plg", "cube.plg"], False, "cube.plg"),
            (["-o", "./cube.plg", "cube.plg"], False, "cube.plg"),
            (["-o", "link.plg", "cube.plg"], False, "cube.plg"),
            (["-o", "cube.plg", "sub/../cube.plg"], False, "sub/../cube.plg"),
            (["-o", "cube.plg"], True, "cube.plg"),
            (["-o", "cube.plg", "-"], True, "cube.plg"),
            (["--html", "link.plg", "cube.plg"], False, "cube.plg"),
            (["--html", "cube.plg"], True, "cube.plg"),
        ]
        for args, piped, name in rows:
            option, output = ("-o", "picture") if args[0] == "-o" else ("--html", "page")
            with self.subTest(args=args, piped=piped):
                folder = Path(tempfile.mkdtemp(prefix="plg-plgview-"))
                self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
                (folder / "cube.plg").write_text(CUBE)
                (folder / "sub").mkdir()
                (folder / "link.plg").symlink_to("cube.plg")
                with open(folder / "cube.plg", "rb") as stdin:
                    proc = subprocess.run([clitest.tool_path("plgview"), *args], cwd=folder,
                                          stdin=stdin if piped else subprocess.DEVNULL,
                                          capture_output=True, timeout=60)
                self.assertEqual((proc.returncode, proc.stdout), (2, b""))
                self.assertEqual(proc.stderr, crlf(refused.format(option, output, name)))
                self.assertEqual((folder / "cube.plg").read_text(), CUBE)
        # Another file, or a picture of standard input from elsewhere, is written.
        result = self.run_tool(["-o", "cube.png", "cube.plg"], files={"cube.plg": CUBE})
        self.check(result, status=0)
        self.assertEqual(png_size(result.files["cube.png"]), (512, 512))
        result = self.run_tool(["-o", "cube.plg"], CUBE, files={"cube.plg": CUBE})
        self.check(result, status=0)
        self.assertEqual(png_size(result.files["cube.plg"]), (512, 512))

    def picture(self, args, plg):
        result = self.run_tool(args + ["--size", "128", "-o", "p.png", "in.plg"], files={"in.plg": plg})
        self.assertIn(result.status, (0, 1), result.stderr)
        return png_pixels(result.files["p.png"])

    def test_what_the_picture_shows(self):
        inside_out = cube_with([list(reversed(f)) for f in CUBE_FACES])
        one_colour = cube_with(CUBE_FACES).replace("0x1A80", "1")
        # What the report names is marked, unless marks are off.
        self.assertGreater(self.picture([], BAD).count(SIGNAL), 20)
        self.assertEqual(self.picture(["--marks", "off"], BAD).count(SIGNAL), 0)
        self.assertEqual(self.picture([], CUBE).count(SIGNAL), 0)
        # A box with its top turned: the top and its four neighbours marked, the bottom not.
        turned_top = cube_with([list(reversed(f)) if i == 3 else f for i, f in enumerate(CUBE_FACES)])
        self.assertGreater(self.picture([], turned_top).count(SIGNAL), 3000)
        self.assertEqual(self.picture(["--from", "0,-1,0"], turned_top).count(SIGNAL), 0)
        # An inside-out box: back tones, and its first polygon (the -z face) marked.
        self.assertGreater(sum(p in BACK_TONES for p in self.picture([], inside_out)), 1000)
        self.assertGreater(self.picture(["--from", "0,0,-1"], inside_out).count(SIGNAL), 1000)
        # One fixed colour: shaded, its three faces in the iso view differ; as the renderer draws
        # it, one flat colour.
        for args, colours in [([], 3), (["--shading", "renderer"], 1)]:
            pixels = self.picture(args + ["--marks", "off"], one_colour)
            faces = {p for p in set(pixels) if pixels.count(p) > 500} - {(196, 208, 224)}
            self.assertEqual(len(faces), colours, args)
        self.assertGreater(self.picture(["--edges"], one_colour).count(EDGE), 200)
        self.assertLess(self.picture([], one_colour).count(EDGE), 40)  # the letters of the label
        # Looking at the inside-out box from any side shows back tones only; looking at the box,
        # none at all.
        for direction in ["0,0,1", "0,-1,0", "-1,0.5,-2"]:
            for plg, backs in [(inside_out, True), (cube_with(CUBE_FACES), False)]:
                pixels = self.picture(["--marks=off", "--from", direction], plg)
                drawn = [p for p in pixels if p not in {(196, 208, 224), EDGE}]
                self.assertEqual(sum(p in BACK_TONES for p in drawn) > len(drawn) * 0.9, backs, direction)
                if not backs:
                    self.assertFalse(any(p in BACK_TONES for p in drawn), direction)

    def test_writing_fails(self):
        result = self.run_tool(["-o", "no/such/folder/p.png"], CUBE)
        self.check(result, stdout=lf(CUBE_REPORT), status=74,
                   stderr="plgview: could not write no/such/folder/p.png: No such file or directory\n")
        with open("/dev/full", "wb") as full:
            proc = subprocess.run([clitest.tool_path("plgview")], input=CUBE.encode(), stdout=full,
                                  stderr=subprocess.PIPE)
        self.assertEqual(proc.returncode, 74)
        self.assertEqual(proc.stderr, crlf("plgview: could not write standard output: No space left on device\n"))

    def test_every_real_conversion_reads(self):
        """Each real file, converted, reads as PLG (status 0 or 1, never 2) and gives a picture."""
        cases = []
        for geom in corpus_files("off", "*.geom"):
            cases.append((geom.stem, {p.name: p.read_bytes() for p in geom.parent.glob(geom.stem + ".*")},
                          f"marvolt -s1000 {geom.stem} > /dev/null", geom.stem + ".plg"))
        for byu in corpus_files("byu", "*.g"):
            cases.append((byu.stem, {"in.g": byu.read_bytes()},
                          "wickam 100 obj < in.g | jointex 0.5 > obj.plg || true", "obj.plg"))
        for scene in corpus_files("asc", "*.asc"):
            cases.append((scene.stem, {"s.asc": scene.read_bytes(), "material.def": "NO_MATERIAL 4552\n"},
                          "kestrio s > /dev/null", "s.plg"))
        if not cases:
            self.skipTest("no corpus")
        for name, files, command, plg in cases:
            with self.subTest(name):
                result = run_shell(f"{command}; plgview --size 64 -o p.png {plg} > report.txt", files)
                if result.files.get(plg, b"") == b"":
                    continue  # a file the converter refuses (too many polygons for PLG)
                self.assertIn(result.status, (0, 1), result.stderr)
                self.assertEqual(png_size(result.files["p.png"]), (64, 64))

    def test_which_way_real_objects_face(self):
        """Movie.BYU objects, converted as wickam writes them: the teapot and the aircraft
        inside out, the cow facing out; an OFF teapot, converted by marvolt, facing out."""
        rows = [
            ("byu/vtk_teapot.g", "wickam 100 obj < in > obj.plg", "7 (7 facing inward); 307 open edges",
             "  7 parts inside out\n"),
            ("byu/vtk_x29.g", "wickam 100 obj < in > obj.plg",
             "11 (9 facing inward, 1 inconsistent, 1 undecided); 95 open edges; 29 edges of three polygons or more",
             "  9 parts inside out\n"),
            ("byu/vtk_cow.g", "wickam 100 obj < in > obj.plg", "1 (1 facing outward); closed", None),
            ("off/kesteloot_teapot.geom", "cp in obj.geom; marvolt -s1000 obj > /dev/null",
             "7 (7 facing outward); 307 open edges", None),
        ]
        for path, command, parts, counted in rows:
            source = clitest.CORPUS_DIR / path
            if not source.exists():
                continue
            with self.subTest(path):
                result = run_shell(f"{command}; plgview obj.plg", {"in": source.read_bytes()})
                report = result.stdout.decode()
                self.assertIn(f"\n  parts: {parts}\n", report)
                if counted:
                    self.assertIn(counted, report)
                    self.assertEqual(result.status, 1)
                self.assertNotIn("inside out", report if counted is None else "")


def page_data(page):
    """The data a page of plgview holds."""
    found = re.search(rb'<script type="application/json" id="plgview-data">(.*?)</script>', page, re.S)
    return json.loads(found.group(1))


def unpacked(packed):
    """The integers of a packed list of the page's data."""
    raw = base64.b64decode(packed["data"])
    kind = {1: "B", 2: "H", 4: "i" if packed["signed"] else "I"}[packed["width"]]
    return list(struct.unpack(f"<{len(raw) // packed['width']}{kind}", raw))


class Page(CliTestCase):
    TOOL = "plgview"

    def page(self, args, plg, status=(0, 1)):
        result = self.run_tool(args + ["--html", "p.html", "in.plg"], files={"in.plg": plg})
        self.assertIn(result.status, status, result.stderr)
        return result, result.files["p.html"]

    def test_a_self_contained_page_beside_the_report(self):
        result, page = self.page([], CUBE)
        self.check(result, stdout=lf(CUBE_REPORT), stderr="", status=0)
        self.assertTrue(page.startswith(b"<!DOCTYPE html>\n") and page.endswith(b"</html>\n"))
        # Nothing is fetched: no address, no file named, and only its own two scripts.
        for outside in (b"http:", b"https:", b"file:", b" src=", b"<link", b"url(", b"@import", b"fetch("):
            self.assertNotIn(outside, page)
        self.assertEqual(page.count(b"</script>"), 2)
        self.assertIn(b"default-src 'none'", page)
        self.assertTrue(all(byte < 128 for byte in page))

    def test_what_the_page_holds(self):
        data = page_data(self.page([], CUBE)[1])
        cube, unnamed = data["objects"]
        self.assertEqual([cube["name"], cube["label"], unnamed["name"], unnamed["label"]],
                         ["cube", "cube", "", "(no name)"])
        self.assertEqual(unpacked(cube["vertices"])[:6], [-100, -100, -100, 100, -100, -100])
        # Each quad in two triangles with two outline sides each, the triangle in one with three.
        self.assertEqual(unpacked(cube["polygonTriangles"]), [2] * 6)
        self.assertEqual([bin(sides).count("1") for sides in unpacked(cube["outlines"])], [2] * 12)
        self.assertEqual(unpacked(unnamed["triangles"]), [0, 2, 1])
        self.assertEqual(unpacked(unnamed["outlines"]), [7])
        triangles = unpacked(cube["triangles"])
        for face, quad in enumerate(CUBE_FACES):
            self.assertEqual(set(triangles[6 * face:6 * face + 6]), set(quad))
        codes = [data["looks"][i]["code"] for i in unpacked(cube["looks"])]
        self.assertEqual(codes, [0x1A80, 0x1A80, 0x1280, 0x1280, 0x8000, 0x8000])
        self.assertEqual(data["looks"][unpacked(unnamed["looks"])[0]],
                         {"code": 0x3F, "all": {"base": [250, 150, 185], "lit": True},
                          "renderer": {"base": [250, 150, 185], "lit": False}})
        self.assertEqual(data["problems"], {"total": 0, "kinds": [], "listed": [], "notListed": ""})
        self.assertEqual([v["name"] for v in data["views"]], ["top", "front", "side", "iso"])
        self.assertEqual(data["views"][1]["camera"], [1, 0, 0, 0, 1, 0, 0, 0, 1])

    def test_the_page_starts_from_the_settings(self):
        rows = [  # arguments, what the page starts from
            ([], {"size": 512, "labelScale": 2, "markRadius": 3, "shading": "all", "marks": True,
                  "edges": False, "start": "iso"}),
            (["--size", "96", "--view", "all", "--shading", "renderer", "--marks", "off", "--edges"],
             {"size": 96, "labelScale": 1, "markRadius": 2, "shading": "renderer", "marks": False,
              "edges": True, "start": "iso"}),
            (["--size", "95", "--view", "top"], {"size": 95, "labelScale": 0, "start": "top"}),
            (["--from", "0,-1,0"], {"start": "from 0,-1,0"}),
        ]
        for args, expected in rows:
            with self.subTest(args=args):
                data = page_data(self.page(args, CUBE)[1])
                data["start"] = data["start"]["label"]
                self.assertEqual({key: data[key] for key in expected}, expected)

    def test_the_problems_and_what_each_is_about(self):
        for limit, listed in [("100", 10), ("3", 3), ("0", 0)]:
            with self.subTest(limit=limit):
                result, page = self.page(["--max-problems", limit], BAD)
                problems = page_data(page)["problems"]
                self.assertEqual(problems["total"], 10)
                counted = BAD_SUMMARY.split("problems: 10\n")[1].splitlines()
                self.assertEqual(problems["kinds"], [line.strip() for line in counted])
                self.assertEqual(len(problems["listed"]), listed)
                self.assertEqual(problems["notListed"],
                                 "" if listed == 10 else f"{10 - listed} more problems not listed (--max-problems {limit})")
        listed = page_data(self.page([], BAD)[1])["problems"]["listed"]
        self.assertEqual([(p["line"], p["text"]) for p in listed], BAD_PROBLEMS)
        about = [{key: p[key] for key in ("polygon", "vertex", "corners") if key in p} for p in listed]
        self.assertEqual(about, [
            {}, {},  # the header's counts: the object
            {"vertex": 5}, {"vertex": 6},
            {"polygon": 1, "corners": [0, 1, 3, 4]},
            {"polygon": 2, "corners": [0, 1]},  # index 9 names no vertex
            {"polygon": 3, "corners": [0, 1, 5]},
            {"polygon": 4, "corners": [0, 1, 8]},
            {"polygon": 5, "corners": [0, 1, 2, 3, 7]},
            {"polygon": 6, "corners": [0, 1, 2]},
        ])
        # Inconsistent winding is about the first polygon at such an edge.
        turned = cube_with([list(reversed(f)) if i == 3 else f for i, f in enumerate(CUBE_FACES)])
        listed = page_data(self.page([], turned)[1])["problems"]["listed"]
        self.assertEqual([p.get("polygon") for p in listed], [0])

    def test_names_cannot_change_the_page(self):
        hostile = '</script><!--<b>&"\\\x80\x01'
        plg = CUBE.replace("cube 8 6", hostile + " 8 6")
        page = self.page([], plg)[1]
        self.assertEqual(page.count(b"</script>"), 2)
        self.assertNotIn(b"<!--", page)
        self.assertEqual(page_data(page)["objects"][0]["name"], hostile)
        named = self.run_tool(["--html", "p.html", "a<b>&.plg"], files={"a<b>&.plg": CUBE})
        self.assertIn(b"<title>a&#60;b&#62;&#38;.plg - plgview</title>", named.files["p.html"])

    def test_writing_the_page_fails(self):
        self.check(self.run_tool(["--html", "no/such/folder/p.html"], CUBE), stdout=lf(CUBE_REPORT), status=74,
                   stderr="plgview: could not write no/such/folder/p.html: No such file or directory\n")
        # Input that is no PLG leaves an earlier page as it was.
        self.check(self.run_tool(["--html", "p.html"], "no plg\n", {"p.html": "old"}), status=2,
                   files={"p.html": "old"})

    def test_a_page_at_the_limit_stays_small(self):
        sys.path.insert(0, str(clitest.SOURCE_DIR / "bench"))
        import run_benchmarks
        folder = Path(tempfile.mkdtemp(prefix="plg-plgview-"))
        try:
            run_benchmarks.write_torus_plg(folder)
            result = self.run_tool(["--html", "p.html", "torus.plg"], keep_folder=folder)
            self.assertEqual(result.status, 0, result.stderr)
            self.assertLess(len(result.files["p.html"]), 2_000_000)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def run_shell(script, files):
    """Runs a shell command line with the built tools on the PATH in a scratch folder."""
    folder = Path(tempfile.mkdtemp(prefix="plg-plgview-"))
    try:
        for name, content in files.items():
            (folder / name).write_bytes(content.encode("latin-1") if isinstance(content, str) else content)
        env = dict(os.environ, PATH=f"{clitest.BIN_DIR}:{os.environ.get('PATH', '')}")
        proc = subprocess.run(["sh", "-c", script], cwd=folder, capture_output=True, timeout=120, env=env)
        left = {str(p.relative_to(folder)): p.read_bytes() for p in folder.rglob("*") if p.is_file()}
        return clitest.Result(proc.stdout, proc.stderr, proc.returncode, left, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    clitest.main()
