"""Command-line tests of wickam, the Movie.BYU filter."""

import unittest

import clitest
from clitest import CliTestCase, parse_plg

# One part, three vertices, one triangle.
TRIANGLE = "1 3 1 3\n1 1\n0.5 1.5 -0.25\n2.5 0.3 -1\n0 0 0\n1 2 -3\n"
TRIANGLE_AT = {  # scale -> the vertex lines
    "1": "0 1 -1\n2 0 -1\n0 0 0\n",
    "2": "1 3 -1\n5 0 -2\n0 0 0\n",
    "10": "5 15 -3\n25 3 -10\n0 0 0\n",
    "0": "0 0 0\n0 0 0\n0 0 0\n",
}
FRONT = "1 3 2 1 0\n"
BACK = "2 3 0 1 2\n"


def byu(vertices, polygons, parts=((1, 1),), edges=0):
    """Movie.BYU text: vertices as (x, y, z) texts, polygons as lists of numbers."""
    lines = [f"{len(parts)} {len(vertices)} {len(polygons)} {edges}"]
    lines += [f"{a} {b}" for a, b in parts]
    lines += [" ".join(str(c) for c in v) for v in vertices]
    lines += [" ".join(str(n) for n in p) for p in polygons]
    return "\n".join(lines) + "\n"


def polygon_codes(stdout):
    """The surface codes of the polygon lines of a PLG object with decimal codes."""
    obj = parse_plg(stdout)[0]
    return [code for code, _ in obj["polygons"]]


class CommandLine(CliTestCase):
    TOOL = "wickam"

    def test_options_scale_and_name(self):
        single = lambda name, scale: f"{name} 3 1\n" + TRIANGLE_AT[scale] + FRONT
        double = lambda name, scale: f"{name} 3 2\n" + TRIANGLE_AT[scale] + FRONT + BACK
        unknown = "Ignoring unknown option '{}'\n".format
        # A scale of 0 collapses the triangle to a point, which is pointed out.
        flat = f"wickam: warning: {clitest.collapsed(1, 1)}\n"
        rows = [
            ([], single("byuinput", "1"), ""),
            (["-d", "10", "cube"], double("cube", "10"), ""),
            (["-x", "2"], single("byuinput", "2"), unknown("-x")),
            (["-2"], single("byuinput", "1"), unknown("-2")),
            (["2", "-d"], single("-d", "2"), ""),
            # Options are whole words: only -d asks for twins.
            (["-dx", "10"], single("byuinput", "10"), unknown("-dx")),
            (["-d10"], single("byuinput", "1"), unknown("-d10")),
            (["-", "-q", "-d", "2"], double("byuinput", "2"), unknown("-") + unknown("-q")),
            (["-D", "1"], single("byuinput", "1"), unknown("-D")),
            (["0"], single("byuinput", "0"), flat),
            (["10", "cube", "more", "-d"], single("cube", "10"),
             'wickam: warning: ignoring the extra arguments "more" "-d"\n'),
            (["  +1e1 "], single("byuinput", "10"), ""),
        ]
        for args, stdout, stderr in rows:
            with self.subTest(args=args):
                self.check(self.run_tool(args, TRIANGLE), stdout=stdout, stderr=stderr, status=0)


class Conversion(CliTestCase):
    TOOL = "wickam"

    def test_coordinates_are_scaled_exactly_and_rounded_down(self):
        rows = [  # coordinate text, scale, written value
            ("-0.25", "1", -1),
            ("2.5", "2", 5),
            ("0.3", "10", 3),       # 0.3 as a float lies just above 0.3
            ("-0.3", "10", -4),
            ("0.7", "10", 6),       # the float product would round up to 7
            ("0.1", "10", 1),
            ("-0", "5", 0),
            ("1.5e2", "1", 150),
            ("0.69850E-01", "1000", 69),
            ("-2147483648", "1", -2147483648),
            ("16777217", "1", 16777216),  # rounded to single precision first
            ("1e-50", "1", 0),
            ("-1e-50", "1", 0),     # rounds to -0
            ("-1e-45", "1", -1),    # rounds to the smallest negative float
            ("7", "0.5", 3),
        ]
        for text, scale, value in rows:
            with self.subTest(coordinate=text, scale=scale):
                result = self.run_tool([scale], byu([(text, text, text)], [[-1]]))
                self.check(result, stdout=f"byuinput 1 1\n{value} {value} {value}\n1 1 0\n",
                           status=0)

    def test_connectivity(self):
        rows = [  # polygons as the input lists them, polygon lines written
            ([[-5]], "1 1 4\n"),
            ([[1, 2, 3, -4], [4, 3, -2]], "1 4 3 2 1 0\n2 3 1 2 3\n"),
            ([[2, 1, 1, -2]], "1 4 1 0 0 1\n"),       # degenerate, as some files have
            ([[-65636]], "1 1 99\n"),                  # a vertex number keeps 16 bits
            ([list(range(1, 101)), [-7]],
             "1 100 " + " ".join(str(i) for i in range(99, -1, -1)) + "\n2 1 6\n"),
            ([list(range(1, 100)) + [-100]],
             "1 100 " + " ".join(str(i) for i in range(99, -1, -1)) + "\n"),
        ]
        vertices = [("0", "0", "0")] * 100
        for polygons, lines in rows:
            with self.subTest(polygons=polygons):
                result = self.run_tool([], byu(vertices, polygons))
                self.check(result, stdout=f"byuinput 100 {len(polygons)}\n" + "0 0 0\n" * 100
                           + lines, status=0)

    def test_vertex_number_that_names_no_vertex(self):
        rows = [  # polygons, lines written before the failure, the vertex number in the message
            ([[0, -1]], "", 0),
            ([[1, -2], [3, -4]], "1 2 1 0\n", 4),
            # The message gives the number as the file writes it, without its sign.
            ([[1, 2, -32768]], "", 32768),
            ([[1, 2, -65540]], "", 65540),
        ]
        for polygons, written, number in rows:
            with self.subTest(polygons=polygons):
                result = self.run_tool([], byu([("0", "0", "0")] * 3, polygons))
                self.check(result, status=3,
                           stdout=f"byuinput 3 {len(polygons)}\n" + "0 0 0\n" * 3 + written,
                           stderr=f"wickam: polygon {len(written.splitlines()) + 1} refers to "
                                  f"vertex {number}, which is not one of the 3 vertices\n")

    def test_double_sided_writes_the_input_order_second(self):
        result = self.run_tool(["-d"], byu([("0", "0", "0")] * 5, [[1, 2, 3, -4], [-5]]))
        self.check(result, stdout="byuinput 5 4\n" + "0 0 0\n" * 5 +
                   "1 4 3 2 1 0\n2 4 0 1 2 3\n3 1 4\n4 1 4\n", status=0)

    def test_codes_cycle_through_1_to_15(self):
        rows = [  # polygon count, double-sided
            (16, False),
            (8, True),
            (31, True),
            (32767, False),
            (16383, True),
        ]
        for count, double_sided in rows:
            with self.subTest(count=count, double_sided=double_sided):
                args = ["-d"] if double_sided else []
                result = self.run_tool(args, byu([("0", "0", "0")], [[-1]] * count))
                self.assertEqual(result.status, 0, result.stderr)
                lines = count * (2 if double_sided else 1)
                codes = polygon_codes(result.stdout)
                wrong = [(k, code) for k, code in enumerate(codes) if code != k % 15 + 1]
                self.assertEqual((len(codes), wrong[:3]), (lines, []))

    def test_layout_of_the_numbers_does_not_matter(self):
        expected = clitest.crlf("byuinput 3 1\n0 0 -1\n0 -1 0\n2 0 0\n1 3 2 1 0\n")
        rows = {
            "one number a line": "1\n3\n1\n3\n1\n1\n0\n0\n-0.1\n0\n-0.1\n0\n2\n0\n0\n1\n2\n-3\n",
            "all on one line": "1 3 1 3 1 1 0 0 -0.1 0 -0.1 0 2 0 0 1 2 -3",
            "FORTRAN columns, negatives glued":
                "    1    3    1    3\n    1    1\n 0.00000E+00 0.00000E+00-0.10000E+00"
                " 0.00000E+00-0.10000E+00 0.00000E+00\n 0.20000E+01 0.00000E+00 0.00000E+00\n"
                "    1    2-3\n",
            "tabs, CR LF and blank lines": "1\t3 1 3\r\n\r\n1 1\r\n0 0 -0.1\r\n0 -0.1 0\r\n"
                                           "2 0 0\r\n\r\n1\t2\t-3\r\n",
            "carriage returns inside numbers": "1 3 1 3\n1 1\n0 0 -0.\r1\n0 -0.1 0\n2 0 0\n1 2 -\r3\n",
            "numbers after the last polygon": "1 3 1 3\n1 1\n0 0 -0.1\n0 -0.1 0\n2 0 0\n1 2 -3\n"
                                              "4 5 6 junk\n",
            "Ctrl-Z ends the input": "1 3 1 3\n1 1\n0 0 -0.1\n0 -0.1 0\n2 0 0\n1 2 -3\n\x1ajunk",
            "no line end at the end": "1 3 1 3\n1 1\n0 0 -0.1\n0 -0.1 0\n2 0 0\n1 2 -3",
            "several part records": "2 3 1 3\n1 1 2 3\n0 0 -0.1\n0 -0.1 0\n2 0 0\n1 2 -3\n",
            "no part records": "0 3 1 3\n0 0 -0.1\n0 -0.1 0\n2 0 0\n1 2 -3\n",
            "edge count not used": "1 3 1 -99999\n1 1\n0 0 -0.1\n0 -0.1 0\n2 0 0\n1 2 -3\n",
        }
        for name, text in rows.items():
            with self.subTest(name):
                self.check(self.run_tool([], text), stdout=expected, stderr="", status=0)


class BadInput(CliTestCase):
    TOOL = "wickam"

    def test_early_end_in_every_section(self):
        header = "byuinput 3 1\n"
        vertices = TRIANGLE_AT["1"]
        rows = [  # args, input, the lines written before "Early EOF!"
            ([], "", ""),
            ([], "  \n\n", ""),
            ([], "1 3 1", ""),
            ([], "1 3 1 3\n", header),
            ([], "1 3 1 3\n1", header),
            ([], "1 3 1 3\n1 1\n0.5 1.5", header),
            ([], "1 3 1 3\n1 1\n0.5 1.5 -0.25\n2.5 0.3 -1\n", header + vertices[:14]),
            ([], "1 3 1 3\n1 1\n0.5 1.5 -0.25\n2.5 0.3 -1\n0 0 0\n", header + vertices),
            ([], "1 3 1 3\n1 1\n0.5 1.5 -0.25\n2.5 0.3 -1\n0 0 0\n1 2", header + vertices),
            ([], "1 3 1 3\n1 1\n0.5 1.5 -0.25\n2.5\x1a 0.3 -1\n0 0 0\n1 2 -3\n",
             header + vertices[:7]),
            (["-d"], "1 1 2 3\n1 1\n0 0 0\n-1\n1", "byuinput 1 4\n0 0 0\n1 1 0\n2 1 0\n"),
            # With no polygons to read, vertices that are missing still end the run.
            ([], "1 2 0 0\n1 1\n0 0 0\n", "byuinput 2 0\n0 0 0\n"),
        ]
        for args, text, written in rows:
            with self.subTest(input=text):
                self.check(self.run_tool(args, text), stdout=written + "Early EOF!\n",
                           stderr="", status=2)

    def test_not_a_number_names_what_was_being_read(self):
        head = "1 3 2 3\n1 1\n"
        vertex_lines = "0.5 1.5 -0.25\n2.5 0.3 -1\n0 0 0\n"
        written = "byuinput 3 2\n" + TRIANGLE_AT["1"]
        rows = [  # input, stdout, what the message names
            ("x", "", "header number 1"),
            ("1 3 two 3\n", "", "header number 3"),
            ("1 3 1 x3\n", "", "header number 4"),
            ("2 3 2 3\n1 1\n1 -x\n", "byuinput 3 2\n", "part record 2"),
            (head + "0.5 1.5 -0.25\n2.5 abc\n", "byuinput 3 2\n0 1 -1\n", "vertex 2"),
            (head + "0.5 1.5 inf\n", "byuinput 3 2\n", "vertex 1"),
            (head + "nan 0 0\n", "byuinput 3 2\n", "vertex 1"),
            (head + "0x10 0 0\n", "byuinput 3 2\n", "vertex 1"),  # reads 0, then x
            (head + vertex_lines + "1 x -3\n", written, "polygon 1"),
            (head + vertex_lines + "1 2 -3 1.5 -2\n", written + FRONT, "polygon 2"),
            (head + vertex_lines + "1 2 -3 1 -\n", written + FRONT, "polygon 2"),
            (head + vertex_lines + "1 2 -3 1 -", written + FRONT, "polygon 2"),
        ]
        for text, stdout, place in rows:
            with self.subTest(input=text):
                self.check(self.run_tool([], text), stdout=stdout,
                           stderr=f"wickam: not a number in {place}\n", status=3)

    def test_counts_outside_16_bits(self):
        # Counts are 16-bit numbers read unsigned; objects larger than a PLG
        # object are split (test_splitting.py).
        rows = [  # args, header line, message
            ([], "1 3 65536 0", "the polygon count 65536 is outside 0 to 65535"),
            ([], "1 3 -1 0", "the polygon count -1 is outside 0 to 65535"),
            ([], "1 -3 1 3", "the vertex count -3 is outside 0 to 65535"),
            (["-d"], "1 65536 1 3", "the vertex count 65536 is outside 0 to 65535"),
            ([], "-1 3 1 3", "the part count -1 is outside 0 to 65535"),
        ]
        for args, header, message in rows:
            with self.subTest(args=args, header=header):
                text = header + "\n1 1\n0 0 0\n0 0 0\n0 0 0\n1 2 -3\n"
                self.check(self.run_tool(args, text), stdout="",
                           stderr=f"wickam: {message}\n", status=3)

    def test_counts_at_the_limits(self):
        rows = [  # args, polygon count, header line written
            (["-d"], 16383, "byuinput 1 32766"),
            ([], 32767, "byuinput 1 32767"),
            ([], 0, "byuinput 1 0"),
        ]
        for args, count, header in rows:
            with self.subTest(args=args, count=count):
                result = self.run_tool(args, byu([(0, 0, 0)], [[-1]] * count))
                self.assertEqual(result.status, 0, result.stderr)
                self.assertTrue(result.stdout.startswith(clitest.crlf(header + "\n")))

    def test_scaled_coordinate_out_of_32_bits(self):
        rows = [  # scale, second vertex, message's vertex number, the coordinate it names
            ("1", ("1e10", "0", "0"), 2, "1e+10"),
            ("1", ("0", "0", "2147483647"), 2, "2147483648"),   # the float is 2^31
            ("1000", ("0", "-2147484", "0"), 2, "-2147484000"),
            ("0", ("1e39", "0", "0"), 2, "nan"),                # infinity times 0
            ("1e39", ("0", "0", "0"), 1, "inf"),                # an infinite scale
        ]
        for scale, vertex, number, coordinate in rows:
            with self.subTest(scale=scale, vertex=vertex):
                result = self.run_tool([scale], byu([("1", "1", "1"), vertex], [[1, -2]]))
                written = "byuinput 2 1\n" + ("" if number == 1 else f"{scale} {scale} {scale}\n")
                self.check(result, stdout=written, status=4,
                           stderr=f"wickam: vertex {number} of 2 in object byuinput: coordinate "
                                  f"{coordinate} does not fit a 32-bit integer\n")


class HouseExample(CliTestCase):
    TOOL = "wickam"

    def test_house_example_has_vertices_to_weld(self):
        house = clitest.SOURCE_DIR / "examples" / "house.byu"
        result = self.run_tool(["-d", "10", "house"], house.read_bytes())
        self.check(result, stderr="", status=0)
        obj, = parse_plg(result.stdout)
        self.assertEqual((len(obj["vertices"]), len(obj["polygons"])), (14, 18))
        # The roof's eaves lie 0.01 from the walls' top corners: equal once scaled.
        self.assertEqual(len(set(obj["vertices"])), 10)


if __name__ == "__main__":
    clitest.main()
