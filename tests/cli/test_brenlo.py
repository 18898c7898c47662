"""Command-line tests of brenlo, the SHD filter."""

import clitest
from clitest import CliTestCase, parse_plg

HEAD = "# Created by BRENLO\n"


def shd(counts, *lines, second="free line"):
    """An SHD text: the count line, a free line, then the given lines."""
    return "".join(line + "\n" for line in (counts, second, *lines))


ONE_TRIANGLE = shd("3 1", "0.7 -1.2 0.1", "-0.5 2.9 0", "1 2 3", "3 1 2 3")


class CommandLine(CliTestCase):
    TOOL = "brenlo"

    def test_options_scale_and_name(self):
        extra = 'brenlo: warning: ignoring the extra argument "extra"\n'
        rows = [
            # args, name, the three vertices written, twins, standard error
            ([], "surf", "0 -2 0\n-1 2 0\n1 2 3\n", False, ""),
            (["-d"], "surf", "0 -2 0\n-1 2 0\n1 2 3\n", True, ""),
            (["10"], "surf", "6 -13 1\n-5 29 0\n10 20 30\n", False, ""),  # 2.9f is above 2.9
            (["-d", "2", "box"], "box", "1 -3 0\n-1 5 0\n2 4 6\n", True, ""),
            (["2", "-d"], "-d", "1 -3 0\n-1 5 0\n2 4 6\n", False, ""),
            (["-x", "3"], "surf", "2 -4 0\n-2 8 0\n3 6 9\n", False, ""),
            # Options are whole words: only -d asks for twins.
            (["-double"], "surf", "0 -2 0\n-1 2 0\n1 2 3\n", False, ""),
            (["-d2"], "surf", "0 -2 0\n-1 2 0\n1 2 3\n", False, ""),
            (["-D"], "surf", "0 -2 0\n-1 2 0\n1 2 3\n", False, ""),
            (["-2", "5"], "surf", "3 -7 0\n-3 14 0\n5 10 15\n", False, ""),
            (["-2"], "surf", "0 -2 0\n-1 2 0\n1 2 3\n", False, ""),
            (["-", "-d", "-d", "0.5", "n", "extra"], "n", "0 -1 0\n-1 1 0\n0 1 1\n", True, extra),
            (["-d", "-1"], "surf", "0 -2 0\n-1 2 0\n1 2 3\n", True, ""),  # "-1" is an option
            (["0"], "surf", "0 0 0\n0 0 0\n0 0 0\n", False,
             f"brenlo: warning: {clitest.collapsed(1, 1)}\n"),
        ]
        for args, name, vertices, twins, stderr in rows:
            with self.subTest(args=args):
                polygons = "0x15A8 3 0 1 2\n" + ("0x15A8 3 2 1 0\n" if twins else "")
                self.check(self.run_tool(args, ONE_TRIANGLE),
                           stdout=f"{HEAD}{name} 3 {2 if twins else 1}\n{vertices}{polygons}",
                           stderr=stderr, status=0)


class PolygonLines(CliTestCase):
    TOOL = "brenlo"

    def test_fields_and_twins(self):
        first_120 = " ".join(str(i + 1) for i in range(120))
        rows = [
            # polygon line, indices written
            ("3 1 2 3", [0, 1, 2]),
            ("0x3 0x1 0x2 0x3", [0, 1, 2]),
            ("3 010 2 1", [7, 1, 0]),            # octal
            ("3 65537 +3 +2", [0, 2, 1]),        # low 16 bits; signs
            ("x 1 2 3", []),
            ("0", []),
            ("100 " + first_120, list(range(100))),
            ("120 " + first_120, list(range(100))),  # cut to the first 100
        ]
        vertices = "".join(f"{i} 0 0\n" for i in range(120))
        for line, indices in rows:
            for twins in (False, True):
                with self.subTest(line=line[:30], twins=twins):
                    text = " ".join(str(i) for i in [len(indices), *indices])
                    written = f"0x15A8 {text}\n"
                    if twins:
                        back = " ".join(str(i) for i in [len(indices), *reversed(indices)])
                        written += f"0x15A8 {back}\n"
                    result = self.run_tool(["-d"] if twins else [],
                                           shd("120 1", *[f"{i} 0 0" for i in range(120)], line))
                    self.check(result, stdout=f"{HEAD}surf 120 {2 if twins else 1}\n"
                               + vertices + written, stderr=b"", status=0)

    def test_index_that_names_no_vertex_stops_before_its_line(self):
        missing = "polygon 1 lists fewer vertices than its vertex count"
        rows = [  # polygon line, message
            ("4 1 2 3", missing),
            ("3 1 x 3", missing),        # a field that is no number ends the line's fields
            ("101", missing),
            # "08" reads 0, then 8.
            ("3 010 08 1", "polygon 1 refers to vertex 0, which is not one of the 9 vertices"),
            ("1 -32768", "polygon 1 refers to vertex -32768, which is not one of the 9 vertices"),
            ("1 10", "polygon 1 refers to vertex 10, which is not one of the 9 vertices"),
        ]
        for line, message in rows:
            with self.subTest(line=line):
                result = self.run_tool(["-d"], shd("9 1", *["0 0 0"] * 9, line))
                self.check(result, stdout=f"{HEAD}surf 9 2\n" + "0 0 0\n" * 9,
                           stderr=f"brenlo: {message}\n", status=2)


class HeaderCounts(CliTestCase):
    TOOL = "brenlo"

    def test_header_matches_the_lines_written(self):
        rows = [
            # vertices, polygons, twins
            (8, 6, False),
            (8, 6, True),
            (0, 0, True),
            (3, 16383, True),   # the largest count that still fits doubled
            (3, 32767, False),
        ]
        for nv, np_, twins in rows:
            with self.subTest(nv=nv, np=np_, twins=twins):
                lines = [f"{i} {-i} 0.5" for i in range(nv)] + [f"3 1 {nv} 2"] * np_
                result = self.run_tool(["-d"] if twins else [], shd(f"{nv} {np_}", *lines))
                self.assertEqual(result.status, 0, result.stderr)
                [obj] = parse_plg(result.stdout)
                count = np_ * (2 if twins else 1)
                self.assertEqual(result.stdout.split(b"\r\n")[1], f"surf {nv} {count}".encode())
                self.assertEqual(len(obj["polygons"]), count)

    def test_count_line_is_decimal(self):
        self.check(self.run_tool([], shd("010 0", *["0 0 0"] * 10)),
                   stdout=HEAD + "surf 10 0\n" + "0 0 0\n" * 10, status=0)

    def test_star_lines_are_data(self):
        self.check(self.run_tool([], shd("1 0", "* 1 2 3", second="* free")),
                   stdout=HEAD + "surf 1 0\n", stderr="brenlo: vertex 1 has fewer than three "
                   "coordinates\n", status=2)


class Failures(CliTestCase):
    TOOL = "brenlo"

    def test_messages_and_statuses(self):
        rows = [
            # input, args, standard output after the comment line, standard error, status
            ("", [], "", "brenlo: the input ends before the count line\n", 2),
            ("8\n", [], "", "brenlo: the count line holds fewer than two numbers\n", 2),
            ("8 x6\n", [], "", "brenlo: the count line holds fewer than two numbers\n", 2),
            ("-1 0\n", [], "", "brenlo: the count line gives a negative vertex count (-1)\n", 2),
            ("0 -40000\n", [], "",
             "brenlo: the count line gives a negative polygon count (-40000)\n", 2),
            # An object to be split is written once it is whole: nothing of it before.
            (shd("1 16384", "1 2 3", "1 1"), ["-d"], "",
             "brenlo: the input ends before polygon 2 of 16384\n", 2),
            ("1 2\n", [], "surf 1 2\n", "brenlo: the input ends before line 2\n", 2),
            (shd("2 0", "1 2 3"), [], "surf 2 0\n1 2 3\n",
             "brenlo: the input ends before vertex 2 of 2\n", 2),
            (shd("1 2", "1 2 3", "1 1"), ["-d"], "surf 1 4\n1 2 3\n0x15A8 1 0\n0x15A8 1 0\n",
             "brenlo: the input ends before polygon 2 of 2\n", 2),
            (shd("2 0", "1 2 3", "4 5"), [], "surf 2 0\n1 2 3\n",
             "brenlo: vertex 2 has fewer than three coordinates\n", 2),
            (shd("1 2", "0 0 0", "1 1", "-3 1 1"), [], "surf 1 2\n0 0 0\n0x15A8 1 0\n",
             "brenlo: polygon 2 announces a negative vertex count (-3)\n", 2),
            (shd("1 1", "0 0 0", "0xFFFF 1"), [], "surf 1 1\n0 0 0\n",
             "brenlo: polygon 1 announces a negative vertex count (-1)\n", 2),
            (shd("1 0", "0 -2.2e9 0"), [], "surf 1 0\n", "brenlo: vertex 1 of 1 in object surf: "
             "coordinate -2.2e+09 does not fit a 32-bit integer\n", 3),
            (shd("1 0", "1e30 0 0"), ["1e10"], "surf 1 0\n", "brenlo: vertex 1 of 1 in object surf: "
             "coordinate 1.0000000150474662e+40 does not fit a 32-bit integer\n", 3),
        ]
        for text, args, out, err, status in rows:
            with self.subTest(text=text[:40], args=args):
                self.check(self.run_tool(args, text), stdout=HEAD + out, stderr=err,
                           status=status)


class TextInput(CliTestCase):
    TOOL = "brenlo"

    def test_lines_of_any_length_are_read_whole(self):
        spread = "   ".join(str(i % 2 + 1) for i in range(150))  # well over 1000 characters
        text = shd("2 1", " " * 3000 + "1 2 3", "4 5 6" + " " * 3000, f"150   {spread}",
                   second="x" * 5000)
        expected = "0x15A8 100 " + " ".join(str(i % 2) for i in range(100)) + "\n"
        self.check(self.run_tool([], text), stdout=HEAD + "surf 2 1\n1 2 3\n4 5 6\n" + expected,
                   status=0)

    def test_dos_line_ends_and_ctrl_z(self):
        text = shd("1 1", "1 2 3", "1 1").replace("\n", "\r\n")
        self.check(self.run_tool([], text), stdout=HEAD + "surf 1 1\n1 2 3\n0x15A8 1 0\n",
                   status=0)
        cut = shd("1 1", "1 2 3\x1a", "1 1")
        self.check(self.run_tool([], cut), stdout=HEAD + "surf 1 1\n1 2 3\n",
                   stderr="brenlo: the input ends before polygon 1 of 1\n", status=2)


class Samples(CliTestCase):
    TOOL = "brenlo"

    def test_samples_convert_with_the_counts_of_their_header(self):
        files = [clitest.SOURCE_DIR / "examples" / "box.shd", *clitest.corpus_files("shd")]
        for path in files:
            for args in ([], ["-d", "10"]):
                with self.subTest(file=path.name, args=args):
                    result = self.run_tool(args, path.read_bytes())
                    self.assertEqual(result.status, 0, result.stderr)
                    self.assertEqual(result.stderr, b"")
                    parse_plg(result.stdout)


if __name__ == "__main__":
    clitest.main()
