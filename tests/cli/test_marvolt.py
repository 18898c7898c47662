"""Command-line tests of marvolt, the OFF converter.

Most cases convert an object named "c" in a scratch folder and compare the
messages on standard output, the exit status and the PLG file left behind.
"""

import clitest
from clitest import CliTestCase

# Three vertices whose largest coordinate value is 6, and one triangle.
GEOM = "3 1 0\n1 2 3\n-4 0 6\n0 0 0\n3 1 2 3\n"
# GEOM converted with the default scale 10.
PLG_BODY = "c 3 1\n1 3 5\n-7 0 10\n0 0 0\n1 3 0 1 2\n"
PLG_BODY_CCW = "c 3 1\n1 3 5\n-7 0 10\n0 0 0\n1 3 2 1 0\n"

STEPS = "Scanning vertices...\nScaling and generating vertices...\nProcessing polygon data...\n"


def start(name="c", header=None):
    """Messages up to the header's end; header None means there is no header file."""
    text = f"Processing OFF file '{name}'...\n"
    if header is None:
        return text + f"File '{name}.aoff' not found; using defaults...\n"
    return text + f"Reading '{name}.aoff'...\n" + header


def converted(name="c", header=None, order="clockwise", colours=""):
    return start(name, header) + f"Vertex order = {order}\n" + colours + STEPS + f"All done '{name}'\n"


def header_error(what, line, name="c"):
    return f"{what} in line {line} of file '{name}.aoff'\n"


class CommandLine(CliTestCase):
    TOOL = "marvolt"

    def test_no_arguments_prints_usage(self):
        result = self.run_tool([], files={"c.geom": GEOM})
        self.check(result, stdout="", stderr="Usage: marvolt [-sscale] infile [infile ...]\n",
                   status=1, files={"c.plg": None})

    def test_scale_options(self):
        one_vertex = "1 0 0\n1 0 0\n"
        rows = [
            # arguments, messages before the conversion, x written
            (["c"], "", 10),
            (["-s100", "c"], "", 100),
            (["-s", "100", "c"], "", 100),  # the number in the next argument
            (["-s", "-3", "c"], "", -3),
            (["-s0", "c"], "", 0),
            (["-s2.5e1", "c"], "", 25),
            (["-s16777217", "c"], "", 16777217),  # read in double precision, not single
            (["-s  -3 ", "c"], "", -3),
            (["-S20", "c"], "Ignoring invalid option '-S20'\n", 10),
            (["-x", "c"], "Ignoring invalid option '-x'\n", 10),
            (["-", "c"], "Ignoring invalid option '-'\n", 10),
            (["c", "-s100"], "", 10),  # an option affects only the names after it
        ]
        for args, before, x in rows:
            with self.subTest(args=args):
                result = self.run_tool(args, files={"c.geom": one_vertex, "c.plg": "old\n"})
                self.check(result, stdout=before + converted(), status=0, stderr="",
                           files={"c.plg": f"c 1 0\n{x} 0 0\n"})

    def test_each_name_uses_the_scale_in_force(self):
        result = self.run_tool(["a", "-s100", "b"], files={"a.geom": "1 0 0\n2 0 0\n",
                                                          "b.geom": "1 0 0\n2 0 0\n"})
        self.check(result, stdout=converted("a") + converted("b"), status=0,
                   files={"a.plg": "a 1 0\n10 0 0\n", "b.plg": "b 1 0\n100 0 0\n"})

    def test_names_drop_a_suffix_of_their_files_and_find_them_in_either_case(self):
        rows = [  # argument, files, the object's name, the header read (None: none found)
            ("c.geom", {"c.geom": GEOM}, "c", None),
            ("c.GEOM", {"c.geom": GEOM}, "c", None),
            ("c.aoff", {"c.geom": GEOM}, "c", None),
            ("c.Pcol", {"c.geom": GEOM}, "c", None),
            ("c.ipcol", {"c.geom": GEOM}, "c", None),
            ("CUBE", {"CUBE.GEOM": GEOM}, "CUBE", None),
            ("CUBE.GEOM", {"CUBE.AOFF": "name c\n", "CUBE.GEOM": GEOM}, "CUBE", "CUBE.AOFF"),
            # NAME.ext wins over NAME.EXT; other suffixes stay part of the name.
            ("c", {"c.geom": GEOM, "c.GEOM": "x"}, "c", None),
            ("wimpy.sphere", {"wimpy.sphere.geom": GEOM}, "wimpy.sphere", None),
            ("d/.geom", {"d/.geom.geom": GEOM}, "d/.geom", None),
        ]
        for arg, files, name, header in rows:
            with self.subTest(arg=arg):
                result = self.run_tool([arg], files=files)
                header_lines = (f"File '{name}.aoff' not found; using defaults...\n" if header is None
                                else f"Reading '{header}'...\n")
                self.check(result, status=0, stdout=(
                    f"Processing OFF file '{name}'...\n{header_lines}Vertex order = clockwise\n"
                    f"{STEPS}All done '{name}'\n"))
                object_name = "c" if header else name
                self.assertEqual(result.files[name + ".plg"],
                                 clitest.crlf(PLG_BODY.replace("c 3 1", f"{object_name} 3 1")))

    def test_colour_files_in_capitals(self):
        result = self.run_tool(["CUBE"], files={"CUBE.GEOM": FOUR_POLYGONS,
                                                "CUBE.PCOL": "4\n1 0 0\n0 1 0\n1 0 0\n0 0 0\n"})
        self.check(result, status=0, files={"CUBE.plg": codes_plg([0, 1, 0, 2]).replace(
            "c 1 4", "CUBE 1 4")}, stdout=converted(
            "CUBE", colours="Processing generic color file 'CUBE.PCOL'\n"))

    def test_any_failed_object_makes_status_1_and_the_rest_still_convert(self):
        missing = start("gone") + "Vertex order = clockwise\nCould not open geometry file 'gone.geom'\n"
        for args, stdout in [(["gone", "c"], missing + converted()),
                             (["c", "gone"], converted() + missing)]:
            with self.subTest(args=args):
                result = self.run_tool(args, files={"c.geom": GEOM})
                self.check(result, stdout=stdout, status=1,
                           files={"c.plg": PLG_BODY, "gone.plg": None})

    def test_long_names_are_used_whole(self):
        name = "n" * 150
        result = self.run_tool([name], files={name + ".geom": GEOM})
        self.check(result, stdout=converted(name), status=0,
                   files={name + ".plg": PLG_BODY.replace("c 3 1", f"{name} 3 1")})


class Header(CliTestCase):
    TOOL = "marvolt"

    def test_lines_that_are_kept(self):
        long_description = "description " + "x" * 87 + "y" * 50 + "\n"  # 150 characters
        rows = [
            # header text, header messages, vertex order, PLG file
            ("name big box\n", "", "clockwise", PLG_BODY.replace("c 3", "big 3")),
            ("NaMe Big\nname later\n", "", "clockwise", PLG_BODY.replace("c 3", "later 3")),
            ("type polygon\nTYPE POLYGON\n", "", "clockwise", PLG_BODY),
            ("author someone at home\n", "", "clockwise", "# author someone at home\n\n" + PLG_BODY),
            ("copyright (c) me\ndescription a thing\nauthor\tme\ndescription the thing\n", "",
             "clockwise",
             "# description the thing\n\n# author\tme\n\n# copyright (c) me\n\n" + PLG_BODY),
            ("description no line end", "", "clockwise", "# description no line end\n" + PLG_BODY),
            ("description dos\r\n", "", "clockwise", "# description dos\n\n" + PLG_BODY),
            # A line longer than 99 characters is read in pieces, each counted as a line.
            (long_description, header_error("Syntax error", 2), "clockwise",
             "# " + long_description[:99] + "\n" + PLG_BODY),
            ("description " + "x" * 87 + "name tail\n", "", "clockwise",
             "# description " + "x" * 87 + "\n" + PLG_BODY.replace("c 3", "tail 3")),
            ("VERTEX_ORDER default S Counter-Clockwise\n", "", "counter-clockwise", PLG_BODY_CCW),
            ("vertex_order x s counterclockwise extra\n", "", "counter-clockwise", PLG_BODY_CCW),
            ("vertex_order x s counterclockwise\nvertex_order x s clockwise\n", "", "clockwise",
             PLG_BODY),
            ("vertex_order s clockwise\n", header_error("Syntax error", 1), "clockwise", PLG_BODY),
            ("vertex_order x t counterclockwise\n",
             header_error("Unknown format for vertex_order", 1), "clockwise", PLG_BODY),
            ("vertex_order x s widdershins\n", header_error("Unknown vertex ordering", 1),
             "clockwise", PLG_BODY),
            ("polygon_colors generic ff c.pcol\n", header_error("Color format not 'fff'", 1),
             "clockwise", PLG_BODY),
            ("polygon_colors rgb fff c.pcol\n",
             "Unknown color type 'rgb' in line 1 of file 'c.aoff'\n", "clockwise", PLG_BODY),
            ("polygon_colors generic\n", header_error("Syntax error", 1), "clockwise", PLG_BODY),
            ("geometry indexed_poly fff\n", header_error("Syntax error", 1), "clockwise", PLG_BODY),
            ("geometry indexed_poly fff none.geom\nGeometry Indexed_Poly FFF c.geom\n", "",
             "clockwise", PLG_BODY),
            # Comments, empty lines, blank lines, unknown keywords, line numbers.
            ("# a comment\n\n   # two words\nfrobnicate x\n   #\n", header_error("Syntax error", 5),
             "clockwise", PLG_BODY),
            ("   \nname\n\nvertex_order x s sideways\n",
             header_error("Syntax error", 1) + header_error("Syntax error", 2)
             + header_error("Unknown vertex ordering", 4), "clockwise", PLG_BODY),
            # Line numbers count on past what 16 bits hold.
            ("# x\n" * 32767 + "name\n" + "# x\n" * 32768 + "name\n",
             header_error("Syntax error", 32768) + header_error("Syntax error", 65537),
             "clockwise", PLG_BODY),
        ]
        for aoff, messages, order, plg in rows:
            with self.subTest(aoff=aoff[:60]):
                result = self.run_tool(["c"], files={"c.aoff": aoff, "c.geom": GEOM})
                self.check(result, stdout=converted(header=messages, order=order), status=0,
                           files={"c.plg": plg})

    def test_lines_that_stop_the_object(self):
        skipping = "Skipping file 'c'\n"
        rows = [
            ("type line\ngeometry mesh fff c.geom\n", "skipping 'c': not type 'polygon'\n"),
            ("name x\ngeometry indexed_poly ffff c.geom\n",
             header_error("Geometry format not 'fff'", 2) + skipping),
            ("geometry mesh fff c.geom\ntype line\n",
             header_error("Geometry type not 'indexed_poly'", 1) + skipping),
        ]
        for aoff, messages in rows:
            with self.subTest(aoff=aoff):
                result = self.run_tool(["c"], files={"c.aoff": aoff, "c.geom": GEOM,
                                                     "c.plg": b"earlier\n"})
                self.check(result, stdout=start(header=messages), status=1,
                           files={"c.plg": b"earlier\n"})
                self.assertEqual(sorted(result.files), ["c.aoff", "c.geom", "c.plg"])


class Geometry(CliTestCase):
    TOOL = "marvolt"

    def convert(self, geom, args=("c",), order="clockwise", files=None):
        aoff = "vertex_order x s counter-clockwise\n" if order != "clockwise" else None
        given = {"c.geom": geom, **({"c.aoff": aoff} if aoff else {}), **(files or {})}
        return self.run_tool(list(args), files=given)

    def test_vertices_scale_and_round_down(self):
        rows = [
            # scale, vertices, lines written
            ("10", "2.0 -1.3 0.0\n0.5 0.25 0.1\n", "10 -7 0\n2 1 0\n"),
            ("100", "1 2 3\n-4 0 6\n", "16 33 50\n-67 0 100\n"),
            ("10", "1e1 -2.5E+0 .5\n", "10 -3 0\n"),
            # No coordinate positive: the largest magnitude divides, keeping the signs.
            ("100", "-1 -2 -4\n-0.5 0 -3\n", "-25 -50 -100\n-13 0 -75\n"),
            ("100", "0 0 0\n-0 0 0\n", "0 0 0\n0 0 0\n"),
        ]
        for scale, vertices, lines in rows:
            with self.subTest(vertices=vertices):
                count = vertices.count("\n")
                result = self.convert(f"{count} 0 0\n{vertices}", args=[f"-s{scale}", "c"])
                self.check(result, stdout=converted(), status=0,
                           files={"c.plg": f"c {count} 0\n{lines}"})

    def test_counts_and_polygons(self):
        rows = [
            # geometry, order, PLG file
            ("0 0 0\n", "clockwise", "c 0 0\n"),
            ("1 2 0\n1 1 1\n0\n2 1 1\n", "clockwise", "c 1 2\n10 10 10\n1 0\n1 2 0 0\n"),
            # Line breaks carry no meaning; a missing third count is taken from the vertices.
            ("2 1\n2.5 1 1 1 1 1\n3\n1\n2 2", "clockwise", "c 2 1\n5 10 10\n10 10 10\n1 3 0 1 1\n"),
            ("2\t1\t9\t1 0 0\t0 1 0\t3 1 2 2 ", "counter-clockwise",
             "c 2 1\n10 0 0\n0 10 0\n1 3 1 1 0\n"),
            # Counts, vertex counts and indices keep their low 16 bits.
            ("65538 65537 0\n1 0 0\n2 0 0\n65539 65537 2 65538\n", "clockwise",
             "c 2 1\n5 0 0\n10 0 0\n1 3 0 1 1\n"),
            # As DOS editors wrote it: CR LF and a Ctrl-Z at the end, in both readings.
            (GEOM.replace("\n", "\r\n") + "\x1a", "clockwise", PLG_BODY),
            (GEOM + "\x1a9 9 9\n", "clockwise", PLG_BODY),
        ]
        for geom, order, plg in rows:
            with self.subTest(geom=geom):
                result = self.convert(geom, order=order)
                header = None if order == "clockwise" else ""
                self.check(result, stdout=converted(header=header, order=order), status=0,
                           files={"c.plg": plg})

    def test_99_vertices_is_the_limit(self):
        indices = " ".join(["1"] * 99)
        result = self.convert(f"1 1 0\n1 1 1\n99 {indices}\n")
        self.check(result, stdout=converted(), status=0,
                   files={"c.plg": "c 1 1\n10 10 10\n1 99" + " 0" * 99 + "\n"})

    def test_failures_leave_no_file_and_keep_an_earlier_one(self):
        before_geometry = start() + "Vertex order = clockwise\n"
        rows = [
            # geometry (None: missing), messages after the vertex order
            (None, "Could not open geometry file 'c.geom'\n"),
            ("", "Syntax error in line 1 of file 'c.geom'\n"),
            ("3\n", "Syntax error in line 1 of file 'c.geom'\n"),
            ("x 1 0\n", "Syntax error in line 1 of file 'c.geom'\n"),
            ("-1 1 0\n1 1\n", "Syntax error in line 1 of file 'c.geom'\n"),
            ("1 -40000 0\n1 1 1\n", "Syntax error in line 1 of file 'c.geom'\n"),
            ("1 2 0\n1 1 1\n3 1 1 1\n100 " + "1 " * 100 + "\n",
             STEPS + "Too many vertices in poly 2 in file 'c.geom'\n"),
            ("1 1 0\n1 0 0\n65636\n", STEPS + "Too many vertices in poly 1 in file 'c.geom'\n"),
            # A negative count would read its indices as the next polygons.
            ("1 2 0\n1 1 1\n-1 1\n1 1\n",
             STEPS + "Negative vertex count -1 in poly 1 in file 'c.geom'\n"),
            ("1 2 0\n1 1 1\n1 1\n65535\n",
             STEPS + "Negative vertex count 65535 in poly 2 in file 'c.geom'\n"),
        ]
        rows += [(geom, STEPS + f"Vertex index {index} out of range in poly {poly} in file 'c.geom'\n")
                 for geom, index, poly in [
                     ("2 2 0\n1 1 1\n2 2 2\n2 1 2\n3 1 2 3\n", 3, 2),
                     ("1 1 0\n1 1 1\n1 0\n", 0, 1),
                     ("1 1 0\n1 0 0\n1 -32768\n", -32768, 1),
                 ]]
        bad_number = "Unexpected end or bad number in geometry file 'c.geom'\n"
        rows += [(geom, steps + bad_number) for geom, steps in [
            ("2 0 0\n1 1 1\n1 1\n", "Scanning vertices...\n"),
            ("1 0 0\n1 one 1\n", "Scanning vertices...\n"),
            ("1 1 0\n1 1 1\n3 1 1\n", STEPS),
            ("1 1 0\n1 1 1\n3 1 x 2\n", STEPS),
            ("1 2 0\n1 1 1\n1 1\n", STEPS),
            ("1 1 0\n1 1 1\nthree 1 1 1\n", STEPS),
        ]]
        out_of_range = "vertex 1 of {} in object c: coordinate {} does not fit a 32-bit integer\n"
        for geom, messages in rows:
            for earlier in (None, b"earlier\n"):
                with self.subTest(geom=geom, earlier=earlier):
                    files = {"c.plg": earlier} if earlier else {}
                    if geom is not None:
                        files["c.geom"] = geom
                    result = self.run_tool(["c"], files=files)
                    self.check(result, stdout=before_geometry + messages, status=1,
                               files={"c.plg": earlier})
                    self.assertEqual(len(result.files), len(files))
        for args, geom, count, coordinate in [(["-s1e10", "c"], "1 0 0\n1 0 0\n", 1, "1e+10"),
                                              (["c"], "2 0 0\n1e999 0 0\n1 1 1\n", 2, "nan")]:
            with self.subTest(args=args):
                result = self.run_tool(args, files={"c.geom": geom})
                self.check(result, stdout=before_geometry + "Scanning vertices...\n"
                           "Scaling and generating vertices...\n" + out_of_range.format(count, coordinate),
                           status=1,
                           files={"c.plg": None})

    def test_a_successful_run_replaces_an_earlier_file(self):
        result = self.run_tool(["c"], files={"c.geom": GEOM, "c.plg": b"earlier\n"})
        self.check(result, status=0, files={"c.plg": PLG_BODY})
        self.assertEqual(sorted(result.files), ["c.geom", "c.plg"])

    def test_output_that_cannot_be_created_stops_before_any_other_file(self):
        result = self.run_tool(["c", "d"], files={"c.plg/x": "", "c.aoff": "type line\n",
                                                  "c.geom": GEOM, "d.geom": GEOM})
        self.check(result, stdout="Processing OFF file 'c'...\n"
                   "Could not create PLG output file 'c.plg'\n" + converted("d"), status=1,
                   files={"d.plg": PLG_BODY.replace("c 3", "d 3")})

    def test_geometry_named_by_the_header(self):
        result = self.run_tool(["c"], files={"c.aoff": "geometry indexed_poly fff sub/g\n",
                                             "sub/g": GEOM})
        self.check(result, stdout=converted(header=""), status=0, files={"c.plg": PLG_BODY})
        result = self.run_tool(["c"], files={"c.aoff": "geometry indexed_poly fff g.geom\n",
                                             "c.geom": GEOM})
        self.check(result, stdout=start(header="") + "Vertex order = clockwise\n"
                   "Could not open geometry file 'g.geom'\n", status=1, files={"c.plg": None})


# One vertex and four one-vertex polygons: the PLG polygon lines show the codes.
FOUR_POLYGONS = "1 4 0\n1 1 1\n1 1\n1 1\n1 1\n1 1\n"


def codes_plg(codes):
    return "c 1 4\n10 10 10\n" + "".join(f"{code} 1 0\n" for code in codes)


class Colours(CliTestCase):
    TOOL = "marvolt"

    def test_colour_files(self):
        indexed = "Processing indexed color file 'c.ipcol'\n"
        generic = "Processing generic color file 'c.pcol'\n"
        rows = [
            # files, colour messages, codes
            ({"c.ipcol": "2 3\n1 0 0\n0 1 0\n2 1 2\n"}, indexed, [1, 0, 1, 1]),
            ({"c.ipcol": "0 4 1 0 2 40000"}, indexed, [0, -1, 1, -25537]),
            ({"c.ipcol": "0 2\n6 8\n"}, indexed, [5, 7, 7, 7]),
            # Missing indices keep the zero fill; so do indices after text.
            ({"c.ipcol": "1 3\n1 0 0\n2\n"}, indexed, [1, -1, -1, -1]),
            ({"c.ipcol": "0 3\n2 x 3\n"}, indexed, [1, -1, -1, -1]),
            ({"c.pcol": "4\n1 0 0\n0 1 0\n1 0 0\n0 0 0\n"}, generic, [0, 1, 0, 2]),
            ({"c.pcol": "4\n0 0 0\n0.5 0 0\n0.50 0 0\n-0 0 0.0\n"}, generic, [0, 1, 1, 0]),
            ({"c.pcol": "4\n0.5 0 0\n0.51 0 0\n0.5 0 0.0000000001\n0.5 0 1e-50\n"}, generic,
             [0, 1, 2, 0]),
            # A file that ends early repeats its last colour.
            ({"c.pcol": "4\n1 0 0\n0 1 0\n"}, generic, [0, 1, 1, 1]),
            ({"c.pcol": "65539\n1 0 0\n0 1 0\n0 0 1\n"}, generic, [0, 1, 2, 2]),
            # The indexed file wins when both exist.
            ({"c.ipcol": "0 1 3\n", "c.pcol": "1\n1 1 1\n"}, indexed, [2, 2, 2, 2]),
        ]
        for files, messages, codes in rows:
            with self.subTest(files=files):
                result = self.run_tool(["c"], files={"c.geom": FOUR_POLYGONS, **files})
                self.check(result, stdout=converted(colours=messages), status=0,
                           files={"c.plg": codes_plg(codes)})

    def test_unusable_colour_files_leave_code_1(self):
        rows = [
            ({"c.ipcol": "2 0\n"}, "indexed", "Could not allocate 0 colors in colormap\n"),
            ({"c.ipcol": "2 -5\n"}, "indexed", "Could not allocate -5 colors in colormap\n"),
            ({"c.ipcol": "2 65536\n"}, "indexed", "Could not allocate 0 colors in colormap\n"),
            ({"c.pcol": "0\n"}, "generic", "Could not allocate 0 colors in colormap\n"),
            ({"c.ipcol": ""}, "indexed", "Could not read the counts of color file 'c.ipcol'\n"),
            ({"c.ipcol": "2\n"}, "indexed", "Could not read the counts of color file 'c.ipcol'\n"),
            ({"c.pcol": "many\n"}, "generic", "Could not read the count of color file 'c.pcol'\n"),
            ({"c.pcol": "2\n"}, "generic", "Could not read the first color of color file 'c.pcol'\n"),
            ({"c.pcol": "2\n1 red 0\n"}, "generic",
             "Could not read the first color of color file 'c.pcol'\n"),
        ]
        for files, kind, message in rows:
            with self.subTest(files=files):
                name = next(iter(files))
                result = self.run_tool(["c"], files={"c.geom": FOUR_POLYGONS, **files})
                processing = f"Processing {kind} color file '{name}'\n"
                self.check(result, stdout=converted(colours=processing + message), status=0,
                           files={"c.plg": codes_plg([1] * 4)})

    def test_header_chooses_the_colour_file(self):
        both = {"c.ipcol": "0 1 3\n", "c.pcol": "1\n1 1 1\n", "x.pcol": "2 1 1 1 2 2 2"}
        rows = [
            ("polygon_colors generic fff c.pcol\n", "Processing generic color file 'c.pcol'\n",
             [0, 0, 0, 0]),
            ("polygon_colors GENERIC fff x.pcol\n", "Processing generic color file 'x.pcol'\n",
             [0, 1, 1, 1]),
            ("polygon_colors indexed fff c.ipcol\n", "Processing indexed color file 'c.ipcol'\n",
             [2, 2, 2, 2]),
            ("polygon_colors default fff c.ipcol\n", "", [1, 1, 1, 1]),
            ("polygon_colors indexed fff none.ipcol\n",
             "Processing indexed color file 'none.ipcol'\nCould not open 'none.ipcol'\n",
             [1, 1, 1, 1]),
            ("polygon_colors generic fff c.pcol\npolygon_colors default fff x\n", "", [1, 1, 1, 1]),
        ]
        for aoff, messages, codes in rows:
            with self.subTest(aoff=aoff):
                result = self.run_tool(["c"], files={"c.aoff": aoff, "c.geom": FOUR_POLYGONS,
                                                     **both})
                self.check(result, stdout=converted(header="", colours=messages), status=0,
                           files={"c.plg": codes_plg(codes)})

    def test_no_colour_file_found_is_silent(self):
        result = self.run_tool(["c"], files={"c.geom": FOUR_POLYGONS, "c.ipcol/x": ""})
        self.check(result, stdout=converted(), status=0, files={"c.plg": codes_plg([1] * 4)})


if __name__ == "__main__":
    clitest.main()
