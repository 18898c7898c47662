"""Command-line tests of jointex, the vertex welder."""

import clitest
from clitest import CliTestCase, parse_plg


def early(phase, line):
    return f"Early end-of-file: {phase} on line {line}\n"


def not_a_header(line):
    return (f"jointex: warning: line {line} is not the header of an object (a name and two "
            "counts); the input ends there\n")


# Several objects: (what, standard input, standard output, standard error, status)
OBJECTS = [
    ("each welded on its own, renumbered from 0",
     "a 2 1\n0 0 0\n0.5 0 0\n1 2 0 1\nb 3 1\n0.2 0 0\n9 9 9\n0 0 0.5\n2 3 0 1 2\n",
     "a 1 1\n0 0 0\n0x0001 2 0 0\nb 2 1\n0 0 0\n9 9 9\n0x0002 3 0 1 0\n", "", 0),
    ("comments, empty lines and blanks between objects",
     "a 1 0\n0 0 0\n# next\n\n   \n* b follows\nb 1 0 # remark\n9 9 9\n\n",
     "a 1 0\n0 0 0\nb 1 0\n9 9 9\n", "", 0),
    ("objects of no vertices among others",
     "a 0 1\n1 0\nb 1 0\n2 2 2\nc 0 0\n", "a 0 1\n0x0001 0\nb 1 0\n2 2 2\nc 0 0\n", "", 0),
    ("a name that is a number is a polygon or vertex line, not a header",
     "a 1 0\n0 0 0\n7 1 0\n", "a 1 0\n0 0 0\n", not_a_header(3), 0),
    ("a real number is no name either", "a 1 0\n0 0 0\n-1.5e1 1 0\n", "a 1 0\n0 0 0\n",
     not_a_header(3), 0),
    # ... and is written so that the strict reader takes it for one too.
    ("a name that begins with digits is a name", "a 1 0\n0 0 0\n3cube 1 0\n1 1 1\n",
     "a 1 0\n0 0 0\n_3cube 1 0\n1 1 1\n", "", 0),
    ("one count is no header", "a 1 0\n0 0 0\n\nb 1\nc 1 0\n1 1 1\n", "a 1 0\n0 0 0\n",
     not_a_header(4), 0),
    ("a fourth word is no header", "a 1 0\n0 0 0\nb 1 0 9\n", "a 1 0\n0 0 0\n",
     not_a_header(3), 0),
    ("an early end in a later object",
     "a 1 0\n0 0 0\nb 2 0\n1 1 1\n", "a 1 0\n0 0 0\n", early("reading vertices", 4), 1),
    ("a bad index in a later object",
     "a 1 0\n0 0 0\nb 2 2\n0 0 0\n5 5 5\n1 2 0 1\n1 2 0 7\n",
     "a 1 0\n0 0 0\nb 2 2\n0 0 0\n5 5 5\n0x0001 2 0 1\n", "Vertex index 7 out of range on line 7\n",
     4),
]


# (what, arguments, standard input, standard output, standard error, status)
CASES = [
    # The distance and its threshold.
    ("default distance 1: exactly 1 apart stays", [],
     "a 3 0\n0 0 0\n1 0 0\n0.5 0.5 0.5\n", "a 2 0\n0 0 0\n1 0 0\n", "", 0),
    ("chain 0, 0.8, 1.6: the third stays", [],
     "a 3 1\n0 0 0\n0.8 0 0\n1.6 0 0\n1 3 0 1 2\n", "a 2 1\n0 0 0\n1 0 0\n0x0001 3 0 0 1\n", "", 0),
    ("distance 0: identical vertices stay", ["0"],
     "a 2 0\n1 1 1\n1 1 1\n", "a 2 0\n1 1 1\n1 1 1\n", "", 0),
    ("not a number: nothing read or written", ["2xyz"],
     "a 2 0\n1 1 1\n1 1 1\n", "",
     'jointex: the distance "2xyz" is not a number\nUsage: jointex [distance] < in.plg > out.plg\n',
     64),
    ("-2 welds like 2", ["-2"],
     "a 3 0\n0 0 0\n1.9 0 0\n0 2 0\n", "a 2 0\n0 0 0\n0 2 0\n", "", 0),
    ("extra arguments named and ignored", [" 2 ", "ignored", "too"],
     "a 2 0\n0 0 0\n1.9 0 0\n", "a 1 0\n0 0 0\n",
     'jointex: warning: ignoring the extra arguments "ignored" "too"\n', 0),
    ("huge distance: everything into the first", ["1e30"],
     "a 3 1\n5 5 5\n-1e6 0 0\n3e9 0 0\n1 3 0 1 2\n", "a 1 1\n5 5 5\n0x0001 3 0 0 0\n", "", 0),
    ("first kept wins over the nearer", ["2"],
     "a 3 1\n0 0 0\n3 0 0\n1.6 0 0\n1 1 2\n", "a 2 1\n0 0 0\n3 0 0\n0x0001 1 0\n", "", 0),
    # Coordinates.
    ("rounded down", [],
     "a 1 0\n2.7 -0.5 -3.0\n", "a 1 0\n2 -1 -3\n", "", 0),
    ("partial line keeps the previous values", ["0"],
     "a 2 0\n4 5 6\n1 2\n", "a 2 0\n4 5 6\n1 2 6\n", "", 0),
    ("first partial line starts from 0", ["0"],
     "a 1 0\n7\n", "a 1 0\n7 0 0\n", "", 0),
    ("blank vertex line repeats the previous", ["0"],
     "a 2 0\n4 5 6\n   \n", "a 2 0\n4 5 6\n4 5 6\n", "", 0),
    # Comments, blank lines and the line counter.
    ("comments and remarks", [],
     "# c\n* star\n\nobj 2 1 # rem\n1 2 3 # v\n\n4 5 6*x\n0x11 2 0 1\n",
     "obj 2 1\n1 2 3\n4 5 6\n0x0011 2 0 1\n", "", 0),
    ("blank polygon line", [],
     "a 1 1\n0 0 0\n \t \n", "a 1 1\n0 0 0\n0x0000 0\n", "", 0),
    ("DOS line ends and Ctrl-Z", [],
     "a 1 1\r\n0 0 0\r\n1 1 0\r\n\x1a9 9 9\n", "a 1 1\n0 0 0\n0x0001 1 0\n", "", 0),
    # Surface codes and indices.
    ("code forms", [],
     "a 1 4\n0 0 0\n17 1 0\n0x11 1 0\n021 1 0\n65553 1 0\n",
     "a 1 4\n0 0 0\n0x0011 1 0\n0x0011 1 0\n0x0011 1 0\n0x0011 1 0\n", "", 0),
    ("negative code keeps its low 16 bits", [],
     "a 3 2\n0 0 0\n5 0 0\n9 0 0\n-3 3 0 1 2\n-32768 1 2\n",
     "a 3 2\n0 0 0\n5 0 0\n9 0 0\n0xFFFD 3 0 1 2\n0x8000 1 2\n", "", 0),
    ("renumbered indices", [],
     "a 3 1\n0 0 0\n0.5 0 0\n5 0 0\n0x10A8 3 0 1 2\n", "a 2 1\n0 0 0\n5 0 0\n0x10A8 3 0 0 1\n", "", 0),
    ("octal and hexadecimal indices, 08 is 0 then 8", ["0"],
     "a 9 2\n" + "".join(f"{i} 0 0\n" for i in range(9)) + "1 2 010 0x3\n2 2 08\n",
     "a 9 2\n" + "".join(f"{i} 0 0\n" for i in range(9)) + "0x0001 2 8 3\n0x0002 2 0 8\n", "", 0),
    ("missing indices are input vertex 0", ["0"],
     "a 2 1\n3 3 3\n4 4 4\n1 3 1\n", "a 2 1\n3 3 3\n4 4 4\n0x0001 3 1 0 0\n", "", 0),
    ("comma stops the line", ["0"],
     "a 2 1\n3 3 3\n4 4 4\n1 2 1,1\n", "a 2 1\n3 3 3\n4 4 4\n0x0001 2 1 0\n", "", 0),
    ("zero and negative vertex counts", [],
     "a 1 2\n0 0 0\n1 0 5\n1 -3 5\n", "a 1 2\n0 0 0\n0x0001 0\n0x0001 -3\n", "", 0),
    # After an object comes another, or a line that ends the input.
    ("a line after the object that is no header", [],
     "a 1 1\n0 0 0\n1 1 0\n1 1 0\n", "a 1 1\n0 0 0\n0x0001 1 0\n", not_a_header(4), 0),
    ("header counts keep their low 16 bits", [],
     "a 65537 0\n1 1 1\n", "a 1 0\n1 1 1\n", "", 0),
    # Index out of range: the line is not written, what came before stays.
    ("index out of range", [],
     "a 2 2\n0 0 0\n9 9 9\n1 2 0 1\n# c\n1 3 0 2 1\n",
     "a 2 2\n0 0 0\n9 9 9\n0x0001 2 0 1\n", "Vertex index 2 out of range on line 6\n", 4),
    ("negative index", [],
     "a 1 1\n0 0 0\n1 1 -1\n", "a 1 1\n0 0 0\n", "Vertex index -1 out of range on line 3\n", 4),
    # Early ends, with the phase and the number of the last line read.
    ("empty input", [], "", "", early("reading header", 0), 1),
    ("only comments", [], "# a\n\n*b", "", early("reading header", 3), 1),
    ("vertices missing", [], "a 3 0\n1 1 1\n# c\n", "", early("reading vertices", 3), 1),
    ("polygons missing", [],
     "a 1 3\n0 0 0\n1 1 0\n\n", "a 1 3\n0 0 0\n0x0001 1 0\n", early("reading polys", 4), 1),
    # An object of no vertices is written as it stands.
    ("vertex count 0", [], "a 0 0\n", "a 0 0\n", "", 0),
    ("vertex count 0, polygons without vertices", [], "a 0 2\n1 0\n0x10A8 0\n",
     "a 0 2\n0x0001 0\n0x10A8 0\n", "", 0),
    ("vertex count negative", [], "a -5 0\n", "", "Could not allocate memory for -5 vertices!\n", 2),
    # A header without a name and both counts would drop polygons without a word.
    ("header without counts", [], "# c\nlonely\n", "",
     "The header on line 2 does not give a name and two counts\n", 6),
    ("header without the polygon count", [], "name 3\n0 0 0\n1 1 1\n2 2 2\n0x11 3 0 1 2\n", "",
     "The header on line 1 does not give a name and two counts\n", 6),
    ("header of blanks", [], "   \n", "", "The header on line 1 does not give a name and two counts\n", 6),
    # No header announces a negative count of polygons; 0 is the least.
    ("negative polygon count", [], "a 1 -1\n0 0 0\n", "",
     "The header on line 1 does not give a name and two counts\n", 6),
    ("no polygons", [], "a 1 0\n0 0 0\n", "a 1 0\n0 0 0\n", "", 0),
    # A kept vertex that no 32-bit integer can hold: nothing is written.
    ("coordinate too large", [],
     "a 2 0\n0 0 0\n0 3e9 0\n", "",
     "jointex: vertex 2 of 2 in object a: coordinate 3e+09 does not fit a 32-bit integer\n", 5),
    ("coordinate infinite", [],
     "a 1 0\n1e39 0 0\n", "",
     "jointex: vertex 1 of 1 in object a: coordinate inf does not fit a 32-bit integer\n", 5),
    ("large coordinate merged away is fine", ["200"],
     "a 2 0\n2147483520 0 0\n2147483648 0 0\n", "a 1 0\n2147483520 0 0\n", "", 0),
]


class Jointex(CliTestCase):
    TOOL = "jointex"

    def test_cases(self):
        for what, args, stdin, stdout, stderr, status in CASES:
            with self.subTest(what):
                self.check(self.run_tool(args, stdin), stdout=stdout, stderr=stderr, status=status)

    def test_every_object_in_turn(self):
        for what, stdin, stdout, stderr, status in OBJECTS:
            with self.subTest(what):
                self.check(self.run_tool([], stdin), stdout=stdout, stderr=stderr, status=status)

    def test_a_scene_of_several_meshes_keeps_every_object(self):
        scene = clitest.crlf(
            'Named object: "Cube"\nTri-mesh, Vertices: 3 Faces: 1\nVertex 0: X: 0 Y: 0 Z: 0\n'
            "Vertex 1: X: 1 Y: 0 Z: 0\nVertex 2: X: 0.01 Y: 0 Z: 0\nFace 0: A:0 B:1 C:2\n"
            'Named object: "Floor"\nTri-mesh, Vertices: 2 Faces: 1\nVertex 0: X: 0 Y: 0 Z: 0\n'
            "Vertex 1: X: 2 Y: 2 Z: 2\nFace 0: A:1 B:0 C:1\n"
            'Named object: "Lamp"\nTri-mesh, Vertices: 1 Faces: 0\nVertex 0: X: 5 Y: 5 Z: 5\n')
        converted = clitest.run("kestrio", ["scene"], b"f\n7\n", files={"scene.asc": scene})
        self.check(converted, status=0)
        result = self.run_tool([], converted.files["scene.plg"])
        self.check(result, status=0, stderr="")
        self.assertEqual(parse_plg(result.stdout), [
            {"name": '"Cube"', "vertices": [(0, 0, 0), (10, 0, 0)], "polygons": [(7, [0, 1, 0])]},
            {"name": '"Floor"', "vertices": [(0, 0, 0), (20, 20, 20)],
             "polygons": [(7, [1, 0, 1])]},
            {"name": '"Lamp"', "vertices": [(50, 50, 50)], "polygons": []},
        ])

    def test_long_lines_and_names_are_whole(self):
        name = "n" * 5000
        pad = " " * 3000
        stdin = f"{name} 2 1\n{pad}1 2 3{pad}\n{pad}1.5 2 3\n{pad}7 2 {pad}0 1\n"
        self.check(self.run_tool([], stdin), stdout=f"{name} 1 1\n1 2 3\n0x0007 2 0 0\n",
                   stderr="", status=0)

    def test_line_numbers_past_16_bits(self):
        stdin = "a 1 1\n0 0 0\n" + "#\n" * 40000
        self.check(self.run_tool([], stdin), status=1, stderr=early("reading polys", 40002))

    def test_largest_object(self):
        # 32,767 vertices in pairs 0.25 apart: every second one merges.
        n = 32767
        lines = [f"big {n} 2\n"]
        lines += [f"{(i // 2) * 3 + (i % 2) * 0.25} {(i // 2) % 7} 0\n" for i in range(n)]
        lines += [f"0x10A8 3 0 1 {n - 1}\n", "1 2 2 3\n"]
        result = self.run_tool([], "".join(lines))
        self.check(result, status=0, stderr="")
        obj = parse_plg(result.stdout)[0]
        self.assertEqual(len(obj["vertices"]), (n + 1) // 2)
        self.assertEqual(obj["polygons"], [(0x10A8, [0, 0, n // 2]), (1, [1, 1])])


if __name__ == "__main__":
    clitest.main()
