"""The habits of well-kept command-line tools: --help and --version, a hint
when a tool waits for a terminal, a command-line slip that touches nothing,
and usage for a command line that names nothing to convert."""

import os
import re
import select
import subprocess
import unittest

import clitest
from clitest import CliTestCase, crlf

TOOLS = ["kestrio", "marvolt", "jointex", "tuvara", "brenlo", "wickam", "plgview", "plgfit"]
FILTERS = {  # tool: what it reads, its synopsis
    "jointex": ("a PLG object", "jointex [distance] < in.plg > out.plg"),
    "tuvara": ("an SRF surface", "tuvara [scale [name]] < in.srf > out.plg"),
    "brenlo": ("an SHD object", "brenlo [-d] [scale [name]] < in.shd > out.plg"),
    "wickam": ("a Movie.BYU object", "wickam [-d] [scale [name]] < in.byu > out.plg"),
}


def suite_version():
    text = (clitest.SOURCE_DIR / "CMakeLists.txt").read_text()
    return re.search(r"project\([\w-]+ VERSION (\S+)", text).group(1)


class HelpAndVersion(unittest.TestCase):

    def test_help_and_version_as_the_only_argument(self):
        for tool in TOOLS:
            for arg in ("--help", "-h", "--version"):
                with self.subTest(tool=tool, arg=arg):
                    # Standard input stays open: a tool that read it would wait.
                    result = clitest.run(tool, [arg], stdin=b"a 1 0\n0 0 0\n")
                    self.assertEqual((result.status, result.stderr, result.files), (0, b"", {}))
                    if arg == "--version":
                        self.assertEqual(result.stdout, crlf(f"{tool} {suite_version()}\n"))
                    else:
                        self.assertIn(b"sage: ", result.stdout)
                        self.assertTrue(result.stdout.endswith(b"\r\n"))


class TerminalHint(unittest.TestCase):
    """A tool that reads standard input says what it waits for at a terminal."""

    # tool, arguments, what it reads, its synopsis: the filters given a file name instead of
    # standard input (where the scale goes a file name is a wrong command line, so after it),
    # plgview given no file.
    ROWS = [(tool, ["1"] if tool == "jointex" else ["1", "house.byu"], reads, synopsis)
            for tool, (reads, synopsis) in FILTERS.items()] + [
        ("plgview", [], "a PLG file", "plgview [OPTION]... [FILE.plg | -]"),
        ("plgview", ["-o", "p.png", "-"], "a PLG file", "plgview [OPTION]... [FILE.plg | -]"),
    ]

    def test_on_a_terminal_a_tool_says_it_reads_standard_input(self):
        for tool, args, reads, synopsis in self.ROWS:
            with self.subTest(tool=tool, args=args):
                master, slave = os.openpty()
                proc = subprocess.Popen([clitest.tool_path(tool), *args], stdin=slave,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                os.close(slave)
                try:
                    # A tool that says nothing would wait at the terminal for ever.
                    said, _, _ = select.select([proc.stderr], [], [], 20)
                    hint = proc.stderr.readline() if said else b"(nothing within 20 seconds)"
                    os.write(master, b"\x04")  # Ctrl-D: the end of the input
                    proc.wait(timeout=20)
                finally:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
                    os.close(master)
                    proc.stderr.close()
                self.assertEqual(hint, crlf(f"{tool}: reading {reads} from standard input (end "
                                            f"it with Ctrl-D; usage: {synopsis})\n"))

    def test_no_hint_when_standard_input_is_not_a_terminal(self):
        for tool, args, _, _ in self.ROWS:
            with self.subTest(tool=tool, args=args):
                result = clitest.run(tool, args, stdin=b"")
                self.assertNotIn(b"from standard input", result.stderr)


class CommandLineSlips(unittest.TestCase):
    """A scale or distance that is not a number stops the run before anything is
    read or written: the problem and the usage line on standard error, the
    tool's usage status, every file as it was."""

    USAGE = {"kestrio": "Usage: KESTRIO <fname> [<scale>]\n",
             "marvolt": "Usage: marvolt [-sscale] infile [infile ...]\n",
             **{tool: f"Usage: {synopsis}\n" for tool, (_, synopsis) in FILTERS.items()}}
    STDIN = {"jointex": "cube.plg", "tuvara": "shape.srf", "brenlo": "box.shd", "wickam": "house.byu"}

    def test_nothing_is_read_written_or_replaced(self):
        examples = clitest.SOURCE_DIR / "examples"
        files = {p.name: p.read_bytes() for p in examples.iterdir() if p.suffix != ".sh"}
        # Good results of earlier runs, which a slip once replaced.
        files.update({"cube.plg": crlf("cube 1 0\n1 2 3\n"), "scene.plg": crlf("a 1 0\n4 5 6\n")})
        rows = [  # tool, arguments, standard error before the usage line, status
            ("kestrio", ["scene", "abc"], 'kestrio: the scale "abc" is not a number\n', 64),
            ("kestrio", ["scene", "10x"], 'kestrio: the scale "10x" is not a number\n', 64),
            ("kestrio", ["scene", ""], 'kestrio: the scale "" is not a number\n', 64),
            # The whole command line is read first: cube, before the slip, is not converted.
            ("marvolt", ["cube", "-s", "cube"], 'marvolt: the scale "cube" is not a number\n', 1),
            ("marvolt", ["cube", "-s7cm", "cube"], 'marvolt: the scale "7cm" is not a number\n', 1),
            ("marvolt", ["cube", "-s"], "marvolt: the option -s needs a scale\n", 1),
            ("jointex", ["0,5"], 'jointex: the distance "0,5" is not a number\n', 64),
            ("jointex", ["--help", "2"], 'jointex: the distance "--help" is not a number\n', 64),
            ("tuvara", ["-x", "10"], 'tuvara: the scale "-x" is not a number\n', 64),
            ("tuvara", ["shape.srf"], 'tuvara: the scale "shape.srf" is not a number\n', 64),
            ("brenlo", ["-d10", "box"], 'brenlo: the scale "box" is not a number\n', 64),
            ("wickam", ["-d10", "house"], "Ignoring unknown option '-d10'\n"
             'wickam: the scale "house" is not a number\n', 64),
        ]
        for tool, args, problem, status in rows:
            with self.subTest(tool=tool, args=args):
                stdin = files[self.STDIN[tool]] if tool in self.STDIN else b""
                result = clitest.run(tool, args, stdin, files)
                self.assertEqual((result.status, result.stdout), (status, b""), result.stderr)
                self.assertEqual(result.stderr, crlf(problem + self.USAGE[tool]))
                self.assertEqual(result.files, files)


class ObjectNames(unittest.TestCase):
    """Every tool writes each object name so that the suite's own readers read
    it back: white space, "#", "*" and control characters as "_", an empty
    name as "unnamed", a name that is a number with "_" in front; a typed name
    follows the same rule as one read from a file."""

    TRIANGLE = {
        "kestrio": "Named object: {}\nTri-mesh, Vertices: 3 Faces: 1\nVertex 0: X: 0 Y: 0 Z: 0\n"
                   "Vertex 1: X: 1 Y: 0 Z: 0\nVertex 2: X: 0 Y: 1 Z: 0\nFace 0: A:0 B:1 C:2 Mtl:RED\n",
        "marvolt": "3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n",
        "jointex": "{} 3 1\n0 0 0\n1 0 0\n0 1 0\n1 3 0 1 2\n",
        "plgfit": "{} 3 1\n0 0 0\n10 0 0\n0 10 0\n1 3 0 1 2\n",
        "tuvara": "one\ntwo\n0 3 1 3 1\n0 0 0\n1 0 0\n0 1 0\n3 1 1 2 3\n",
        "brenlo": "3 1\nfree\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n",
        "wickam": "1 3 1 3\n1 1\n0 0 0\n1 0 0\n0 1 0\n1 2 -3\n",
    }
    NAMES = [("my cube", "my_cube"), ("Box#1", "Box_1"), ("a*b", "a_b"), ("", "unnamed"),
             ("tab\tand\x01", "tab_and_"), ("7", "_7"), ("-1.5", "_-1.5"), ("3cube", "_3cube")]
    # The names each tool can be given: typed, in a scene, as a file name (and
    # so marvolt's object name) or, read from a header, one word.
    GIVEN = {"tuvara": NAMES, "brenlo": NAMES, "wickam": NAMES, "kestrio": NAMES,
             "marvolt": [row for row in NAMES if row[0] and not row[0].startswith("-")],
             "jointex": [("7", "_7"), ("-1.5", "_-1.5"), ("3cube", "_3cube"), ("x\x01y", "x_y")],
             "plgfit": [("7", "_7"), ("x\x01y", "x_y")]}

    def plg_of(self, tool, name):
        """The PLG text a tool writes for an object of `name`."""
        text = self.TRIANGLE[tool]
        if tool == "kestrio":
            result = clitest.run(tool, ["box"], files={"box.asc": crlf(text.format(name)),
                                                       "material.def": crlf("RED 1\n")})
            plg = result.files.get("box.plg")
        elif tool == "marvolt":
            result = clitest.run(tool, [name], files={f"{name}.geom": text})
            plg = result.files.get(f"{name}.plg")
        elif tool in ("jointex", "plgfit"):
            result = clitest.run(tool, [], text.format(name))
            plg = result.stdout
        else:
            result = clitest.run(tool, ["1", name], text)
            plg = result.stdout
        self.assertEqual(result.status, 0, result.stdout + result.stderr)
        return plg

    def test_every_tool_writes_names_that_read_back(self):
        for tool, names in self.GIVEN.items():
            for name, written in names:
                with self.subTest(tool=tool, name=name):
                    plg = self.plg_of(tool, name)
                    header = [line for line in plg.split(b"\r\n") if not line.startswith(b"#")][0]
                    self.assertEqual(header.split(b" ")[0], written.encode())
                    # The suite's readers take the whole output back.
                    self.assertEqual(clitest.run("jointex", ["0"], plg).status, 0)
                    self.assertIn(clitest.run("plgview", [], plg).status, (0, 1))

    def test_a_scene_keeps_its_objects_through_the_pipeline(self):
        # A second mesh named like a number once ended jointex's input there.
        scene = crlf("".join(self.TRIANGLE["kestrio"].format(name) for name in ("Box", "2", "")))
        result = clitest.run("kestrio", ["s"], files={"s.asc": scene, "material.def": crlf("RED 1\n")})
        welded = clitest.run("jointex", ["0"], result.files["s.plg"])
        self.assertEqual((welded.status, welded.stderr), (0, b""))
        self.assertEqual([o["name"] for o in clitest.parse_plg(welded.stdout)],
                         ["Box", "_2", "unnamed"])


class CollapsedPolygons(unittest.TestCase):
    """A scale that rounds a polygon's vertices onto fewer than three points is
    pointed out once per object; output and status stay as they are."""

    # Five points: the first three round onto one point at scale 1 (marvolt:
    # the largest coordinate becomes 1), the last two are apart. The polygons
    # 1 2 3 (collapses onto one point), 1 4 5 (stays), 1 2 (two vertices to
    # begin with) and 4 2 3 (collapses onto two points, the second one twice).
    POINTS = ["0 0 0", "0.1 0 0", "0 0.1 0", "5 5 0", "0 5 0"]

    def test_each_converter_warns_once_at_the_end_of_the_object(self):
        warning = clitest.collapsed(2, 4)
        scene = crlf('Named object: "Tiny"\nTri-mesh, Vertices: 5 Faces: 4\n'
                     + "".join(f"Vertex {i}: X: {p.split()[0]} Y: {p.split()[1]} Z: {p.split()[2]}\n"
                               for i, p in enumerate(self.POINTS))
                     + "Face 0: A:0 B:1 C:2\nFace 1: A:0 B:3 C:4\nFace 2: A:0 B:1 C:1\n"
                     + "Face 3: A:3 B:1 C:2\n")
        rows = [  # tool, arguments, files, standard input, where the warning stands, the warning
            ("tuvara", ["1"], {}, "one\ntwo\n0 5 4 3 1\n" + "\n".join(self.POINTS)
             + "\n3 1 1 2 3\n3 1 1 4 5\n2 1 1 2\n3 1 4 2 3\n", "stderr",
             f"tuvara: warning: {warning}\n"),
            ("brenlo", ["1"], {}, "5 4\nfree\n" + "\n".join(self.POINTS)
             + "\n3 1 2 3\n3 1 4 5\n2 1 2\n3 4 2 3\n", "stderr", f"brenlo: warning: {warning}\n"),
            ("wickam", ["-d", "1"], {}, "1 5 4 0\n1 4\n" + "\n".join(self.POINTS)
             + "\n1 2 -3\n1 4 -5\n1 -2\n4 2 -3\n", "stderr",
             f"wickam: warning: {clitest.collapsed(4, 8)}\n"),  # twins count too
            ("marvolt", ["-s1", "c"], {"c.geom": "5 4 0\n" + "\n".join(self.POINTS)
                                       + "\n3 1 2 3\n3 1 4 5\n2 1 2\n3 4 2 3\n"}, "",
             "stdout", f"Warning: {warning}\nAll done 'c'\n"),
            ("kestrio", ["box", "1"], {"box.asc": scene, "material.def": "NO_MATERIAL 1\n"}, "",
             "stdout", f'\nWarning: object "Tiny": {warning}\n'),
        ]
        for tool, args, files, stdin, where, expected in rows:
            with self.subTest(tool=tool):
                result = clitest.run(tool, args, stdin, files)
                self.assertEqual(result.status, 0, result.stdout + result.stderr)
                text = result.stderr if where == "stderr" else result.stdout
                self.assertTrue(text.endswith(crlf(expected)), text)
                self.assertEqual(text.count(b"collapse"), 1)


class NothingToConvert(CliTestCase):
    TOOL = "marvolt"

    def test_options_without_an_object_name_show_the_usage(self):
        for args, stdout in [(["-s100"], ""), (["-s2", "-x"], "Ignoring invalid option '-x'\n")]:
            with self.subTest(args=args):
                self.check(self.run_tool(args), status=1, stdout=stdout,
                           stderr="Usage: marvolt [-sscale] infile [infile ...]\n")


if __name__ == "__main__":
    clitest.main()
