"""Command-line tests of plgview, the viewer: its report, its problem lines,
its pictures and its exit statuses."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
from pathlib import Path

import clitest
from clitest import CliTestCase, corpus_files, crlf, run

# One problem of each kind, each on its own line (the line numbers are those
# of the file: 1 is the comment).
BAD = """# every kind of problem, one per line
bad 8 7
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
problems: 10
"""

BAD_PROBLEMS = [
    (2, "the header announces 8 vertices; 9 vertex lines follow"),
    (2, "the header announces 7 polygons; 8 polygon lines follow"),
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

CUBE_REPORT = """object cube (line 2): 8 vertices, 6 polygons
  polygon sizes: 0 triangles, 6 quads, 0 larger
  bounding box: x -100 to 100, y -100 to 100, z -100 to 100
  surface codes (polygons using each):
    cosine: 0x1280 Orange (2), 0x1A80 Lt Blue (2)
    shading type 8: 0x8000 grey (2)
object (no name) (line 17): 3 vertices, 1 polygon
  polygon sizes: 1 triangle, 0 quads, 0 larger
  bounding box: x 0 to 7, y 0 to 7, z 0 to 0
  surface codes (polygons using each):
    fixed colour: 63 (1)
problems: none
"""

USAGE_LINE = "usage: plgview [--view V] [--size N] [-o PICTURE.png] [FILE.plg | -]\n"


def png_size(data):
    """Width and height of a PNG file, after checking its signature and first chunk."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    assert data[12:16] == b"IHDR"
    return struct.unpack(">II", data[16:24])


class Plgview(CliTestCase):
    TOOL = "plgview"

    def test_report_and_every_kind_of_problem(self):
        for args, stdin, name in [(["bad.plg"], "", "bad.plg"), ([], BAD, "(standard input)"),
                                  (["-"], BAD, "(standard input)")]:
            with self.subTest(name=name, args=args):
                problems = "".join(f"{name}:{line}: {text}\n" for line, text in BAD_PROBLEMS)
                self.check(self.run_tool(args, stdin, {"bad.plg": BAD}),
                           stdout=BAD_SUMMARY + problems, stderr="", status=1)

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
            ("more indices than the count", "a 3 1\n0 0 0\n9 0 0\n0 9 0\n0x1100 2 0 1 2\n",
             [(5, "polygon 0 announces 2 vertices; its line holds 3 indices")]),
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

    def test_clean_objects_and_code_forms(self):
        self.check(self.run_tool(["cube.plg"], files={"cube.plg": CUBE}),
                   stdout=CUBE_REPORT, stderr="", status=0)
        # DOS line ends and a Ctrl-Z change nothing.
        dos = crlf(CUBE) + b"\x1agarbage after the end\n"
        self.check(self.run_tool([], dos), stdout=CUBE_REPORT, status=0)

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
            (["-x"], "unknown option '-x'"),
            (["a.plg", "b.plg"], "more than one file: 'a.plg' and 'b.plg'"),
            (["-o"], "option -o needs a value"),
            (["-o", "-"], "-o takes the name of a PNG file"),
        ]
        for args, message in usage_errors:
            with self.subTest(args=args):
                self.check(self.run_tool(args, CUBE), stdout="",
                           stderr=f"plgview: {message}\n{USAGE_LINE}", status=2)
        for args in (["--help"], ["-h"], ["--size", "64", "--help"]):
            result = self.run_tool(args)
            self.check(result, stderr="", status=0)
            self.assertTrue(result.stdout.startswith(crlf(USAGE_LINE)))
        self.check(self.run_tool(["--version"]), stdout="plgview 1.1.0\n", stderr="", status=0)
        self.check(self.run_tool(["missing.plg"]), stdout="",
                   stderr="plgview: cannot open missing.plg: No such file or directory\n", status=2)
        self.check(self.run_tool(["."]), stdout="", stderr="plgview: cannot open .: Is a directory\n",
                   status=2)
        # "--" ends the options: a file may begin with "-".
        self.check(self.run_tool(["--", "-c.plg"], files={"-c.plg": CUBE}), stdout=CUBE_REPORT, status=0)

    def test_pictures(self):
        for args, size in [([], 512), (["--size", "100"], 100), (["--view=all", "--size=65"], 65),
                           (["--view", "top", "--size", "16"], 16)]:
            with self.subTest(args=args):
                result = self.run_tool(args + ["-o", "out/cube.png", "cube.plg"],
                                       files={"cube.plg": CUBE, "out/old.txt": "x"})
                self.check(result, stdout=CUBE_REPORT, stderr="", status=0)
                self.assertEqual(png_size(result.files["out/cube.png"]), (size, size))
                self.assertEqual(sorted(result.files), ["cube.plg", "out/cube.png", "out/old.txt"])
        # Problems found: the picture is still drawn.
        result = self.run_tool(["-obad.png", "--output", "bad2.png", "bad.plg"], files={"bad.plg": BAD})
        self.check(result, status=1)
        self.assertNotIn("bad.png", result.files)
        self.assertEqual(png_size(result.files["bad2.png"]), (512, 512))

    def test_writing_fails(self):
        result = self.run_tool(["-o", "no/such/folder/p.png"], CUBE)
        self.check(result, stdout=CUBE_REPORT, status=74,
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
