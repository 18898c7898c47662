"""Command-line tests of tuvara, the SRF filter."""

import clitest
from clitest import CliTestCase, parse_plg

HEAD = "# Created by TUVARA\n"


def srf(counts, *lines, head=("first line", "second line")):
    """An SRF text: two free lines, the count line, then the given lines."""
    return "".join(line + "\n" for line in (*head, counts, *lines))


class CommandLineAndRounding(CliTestCase):
    TOOL = "tuvara"

    def test_scale_and_name_by_position(self):
        rows = [
            # args, vertex line, header name, vertex written, standard error
            ([], "-0.5 2.9 0", "surf", "-1 2 0", ""),
            (["10"], "0.7 -1.2 0.1", "surf", "6 -13 1", ""),
            (["2"], "1 -2 3.25", "surf", "2 -4 6", ""),
            (["-1"], "0.5 -0.5 0", "surf", "-1 0 0", ""),
            (["  2.5e0", "shape", "ignored"], "1 1 -1", "shape", "2 2 -3",
             'tuvara: warning: ignoring the extra argument "ignored"\n'),
            (["1"], "-2147483648 1e-30 -1e-30", "surf", "-2147483648 0 -1", ""),
        ]
        for args, vertex, name, written, stderr in rows:
            with self.subTest(args=args, vertex=vertex):
                result = self.run_tool(args, srf("0 1 0 1 1", vertex))
                self.check(result, stdout=f"{HEAD}{name} 1 0\n{written}\n", status=0, stderr=stderr)


class Version2(CliTestCase):
    """A version-2 file: the single integer 2 on line 2 and six counts on the
    count line (skip count, vertices, polygons, a field not used, largest
    polygon, sides). Every other file reads five counts, as before."""

    TOOL = "tuvara"
    BODY = ("skipped", "0 0 0", "1 1 1", "2 1 1 2")
    TWINS = HEAD + "surf 2 2\n0 0 0\n1 1 1\n0x11A8 2 0 1\n0x11A8 2 1 0\n"
    REFUSED = ("", "Couldn't allocate memory\n", 1)  # five counts: the largest polygon 0

    def test_six_counts_only_in_a_version_2_file(self):
        rows = [  # line 2, count line, standard output, standard error, status
            ("2", "1 2 1 0 4 2", self.TWINS, "", 0),
            ("  2 ", "1 2 1 7 4 2 # counts", self.TWINS, "", 0),
            ("2", "1 2 1 4 2", self.TWINS, "", 0),
            ("3", "1 2 1 0 4 2", *self.REFUSED),
            ("2.0", "1 2 1 0 4 2", *self.REFUSED),
            ("2 2", "1 2 1 0 4 2", *self.REFUSED),
            ("2", "1 2 1 0 4 2 5", *self.REFUSED),
        ]
        for line2, counts, stdout, stderr, status in rows:
            with self.subTest(line2=line2, counts=counts):
                result = self.run_tool([], srf(counts, *self.BODY, head=("title", line2)))
                self.check(result, stdout=stdout or HEAD, stderr=stderr, status=status)


class CommentLines(CliTestCase):
    TOOL = "tuvara"

    def test_star_lines_count_as_no_line_wherever_they_stand(self):
        text = ("*a\n*b\n*c\none\ntwo\n1 2 1 3 2\n*x\nskipped\n*y\n1 2 3\n*z\n4 5 6\n"
                "*w\n3 1 1 2 1\n*\n")
        self.check(self.run_tool([], text),
                   stdout=HEAD + "surf 2 2\n1 2 3\n4 5 6\n0x11A8 3 0 1 0\n0x11A8 3 0 1 0\n",
                   status=0)

    def test_blank_before_star_and_empty_lines_are_data(self):
        # Both free lines are here: " *" and an empty line, so the counts come third.
        self.check(self.run_tool([], " * data\n\n0 0 0 1 1\n"), stdout=HEAD + "surf 0 0\n",
                   status=0)


class PolygonLines(CliTestCase):
    TOOL = "tuvara"

    def test_codes_fields_and_twins(self):
        rows = [
            # polygon line, maximum polygon size, lines written with sides 1
            ("3 2 1 2 3", 3, ["0x12A8 3 0 1 2"]),
            ("3 16 1 2 3", 3, ["0x10A8 3 0 1 2"]),
            ("3 31 1 2 3", 3, ["0x1FA8 3 0 1 2"]),
            ("3 -1 1 2 3", 3, ["0x1FA8 3 0 1 2"]),
            ("3 0x1F 1 2 3", 3, ["0x1FA8 3 0 1 2"]),
            ("0x3 1 0x1 0x2 0x3", 3, ["0x11A8 3 0 1 2"]),
            ("3 1 010 2 1", 3, ["0x11A8 3 7 1 0"]),       # octal
            ("3 08 1 2", 3, ["0x10A8 3 7 0 1"]),          # "08" reads 0, then 8
            ("3 1 65537 +3 +2", 3, ["0x11A8 3 0 2 1"]),   # low 16 bits; signs
            ("65539 1 1 2 3", 3, ["0x11A8 3 0 1 2"]),
            ("0x10003 1 1 2 3", 3, ["0x11A8 3 0 1 2"]),
            ("0 5", 3, ["0x15A8 0"]),
            ("5 1 1 2 3 4 5", 2, ["0x11A8 5 0 1 2 3 4"]),  # longer than the maximum: whole
        ]
        for line, max_size, written in rows:
            for sides in (1, 2):
                with self.subTest(line=line, sides=sides):
                    expected = list(written)
                    if sides == 2:
                        code, n, *indices = written[0].split(" ")
                        expected.append(" ".join([code, n, *reversed(indices)]))
                    result = self.run_tool([], srf(f"0 9 1 {max_size} {sides}",
                                                   *[f"{i} 0 0" for i in range(9)], line))
                    self.check(result, stdout=HEAD + f"surf 9 {sides}\n" +
                               "".join(f"{i} 0 0\n" for i in range(9)) +
                               "".join(w + "\n" for w in expected), stderr=b"", status=0)

    def test_index_that_names_no_vertex_stops_before_its_line(self):
        missing = "polygon 2 lists fewer vertices than its vertex count"
        rows = [  # second polygon line, message
            ("4 1 1 2 3", missing),
            ("3 1 1 x 3", missing),   # a field that is no number ends the line's fields
            ("3 x 1 2 3", missing),
            ("3 1 0 1 2", "polygon 2 refers to vertex 0, which is not one of the 9 vertices"),
            ("1 1 10", "polygon 2 refers to vertex 10, which is not one of the 9 vertices"),
            ("2 1 1 -1", "polygon 2 refers to vertex -1, which is not one of the 9 vertices"),
            ("1 1 -32768", "polygon 2 refers to vertex -32768, which is not one of the 9 vertices"),
        ]
        for line, message in rows:
            with self.subTest(line=line):
                result = self.run_tool([], srf("0 9 2 4 2", *["0 0 0"] * 9, "1 1 9", line))
                self.check(result, stdout=HEAD + "surf 9 4\n" + "0 0 0\n" * 9 +
                           "0x11A8 1 8\n0x11A8 1 8\n", stderr=f"tuvara: {message}\n", status=2)

    def test_reversed_twin_follows_each_polygon(self):
        text = srf("0 4 2 4 2", "0 0 0", "1 0 0", "1 1 0", "0 1 0", "4 3 1 2 3 4", "3 9 4 3 1")
        self.check(self.run_tool(["1", "sq"], text),
                   stdout=HEAD + "sq 4 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
                   "0x13A8 4 0 1 2 3\n0x13A8 4 3 2 1 0\n0x19A8 3 3 2 0\n0x19A8 3 0 2 3\n",
                   status=0)


class HeaderCounts(CliTestCase):
    TOOL = "tuvara"

    def test_header_matches_the_lines_written(self):
        rows = [
            # vertices, polygons, sides, skip count
            (5, 7, 1, 0),
            (5, 7, 2, 3),
            (0, 0, 1, 0),
            (3, 16383, 2, 0),  # the largest count that still fits doubled
            (3, 32767, 1, 1),
        ]
        for nv, np_, sides, skip in rows:
            with self.subTest(nv=nv, np=np_, sides=sides, skip=skip):
                lines = ["skip"] * skip + [f"{i} {-i} 0.5" for i in range(nv)]
                lines += [f"3 {i} 1 {nv} 2" for i in range(np_)]
                result = self.run_tool([], srf(f"{skip} {nv} {np_} 3 {sides}", *lines))
                self.assertEqual(result.status, 0, result.stderr)
                [obj] = parse_plg(result.stdout)
                self.assertEqual(result.stdout.split(b"\r\n")[1],
                                 f"surf {nv} {np_ * sides}".encode())
                self.assertEqual(len(obj["polygons"]), np_ * sides)

    def test_count_line_is_decimal(self):
        text = srf("0 010 0 1 1", *["0 0 0"] * 10)
        self.check(self.run_tool([], text), stdout=HEAD + "surf 10 0\n" + "0 0 0\n" * 10,
                   status=0)


class Failures(CliTestCase):
    TOOL = "tuvara"

    def test_messages_and_statuses(self):
        rows = [
            # input, args, standard output after the comment line, standard error, status
            (srf("0 0 0 0 1"), [], "", "Couldn't allocate memory\n", 1),
            (srf("0 2 5 -1 2"), [], "", "Couldn't allocate memory\n", 1),
            (srf("0 0 0 1 3"), [], "", "tuvara: the sides value is 3; it must be 1 or 2\n", 2),
            (srf("0 0 0 1 0"), [], "", "tuvara: the sides value is 0; it must be 1 or 2\n", 2),
            # An object to be split is written once it is whole: nothing of it before.
            (srf("0 1 16384 3 2", "0 0 0", "1 1 1"), [], "",
             "tuvara: the input ends before polygon 2 of 16384\n", 2),
            ("", [], "", "tuvara: the input ends before line 1\n", 2),
            ("a\n*b\n", [], "", "tuvara: the input ends before line 2\n", 2),
            ("a\nb\n*only a comment\n", [], "", "tuvara: the input ends before the count line\n",
             2),
            (srf("1 2 3 4"), [], "", "tuvara: the count line holds fewer than five numbers\n", 2),
            (srf("1 0x2 0 1 1"), [], "",
             "tuvara: the count line holds fewer than five numbers\n", 2),
            (srf("0 -1 0 1 1"), [], "",
             "tuvara: the count line gives a negative vertex count (-1)\n", 2),
            (srf("0 0 -40000 1 1"), [], "",
             "tuvara: the count line gives a negative polygon count (-40000)\n", 2),
            (srf("-2 0 0 1 1"), [], "",
             "tuvara: the count line gives a negative skip count (-2)\n", 2),
            (srf("2 0 0 1 1", "skipped", "*comment"), [], "surf 0 0\n",
             "tuvara: the input ends before skipped line 2 of 2\n", 2),
            (srf("0 2 0 1 1", "1 2 3"), [], "surf 2 0\n1 2 3\n",
             "tuvara: the input ends before vertex 2 of 2\n", 2),
            (srf("0 1 2 3 2", "1 2 3", "1 1 1"), [], "surf 1 4\n1 2 3\n0x11A8 1 0\n0x11A8 1 0\n",
             "tuvara: the input ends before polygon 2 of 2\n", 2),
            (srf("0 2 0 1 1", "1 2 3", "4 5"), [], "surf 2 0\n1 2 3\n",
             "tuvara: vertex 2 has fewer than three coordinates\n", 2),
            (srf("0 1 0 1 1", "1 x 3"), [], "surf 1 0\n",
             "tuvara: vertex 1 has fewer than three coordinates\n", 2),
            (srf("0 1 2 3 1", "0 0 0", "1 1 1", "-1 1 1"), [], "surf 1 2\n0 0 0\n0x11A8 1 0\n",
             "tuvara: polygon 2 announces a negative vertex count (-1)\n", 2),
            (srf("0 1 1 3 1", "0 0 0", "65535 1 1"), [], "surf 1 1\n0 0 0\n",
             "tuvara: polygon 1 announces a negative vertex count (-1)\n", 2),
            (srf("0 2 0 1 1", "1 2 3", "0 0 2147483647"), [], "surf 2 0\n1 2 3\n", "tuvara: vertex 2 "
             "of 2 in object surf: coordinate 2147483648 does not fit a 32-bit integer\n", 3),
            (srf("0 1 0 1 1", "1e39 0 0"), [], "surf 1 0\n", "tuvara: vertex 1 of 1 in object surf: "
             "coordinate inf does not fit a 32-bit integer\n", 3),
            (srf("0 1 0 1 1", "0 0 5e9"), ["0.5"], "surf 1 0\n", "tuvara: vertex 1 of 1 in object "
             "surf: coordinate 2.5e+09 does not fit a 32-bit integer\n", 3),
        ]
        for text, args, out, err, status in rows:
            with self.subTest(text=text[:60], args=args):
                self.check(self.run_tool(args, text), stdout=HEAD + out, stderr=err,
                           status=status)


class TextInput(CliTestCase):
    TOOL = "tuvara"

    def test_lines_of_any_length_are_read_whole(self):
        indices = " ".join(str(i % 3 + 1) for i in range(4000))
        text = srf("1 3 1 2 1", "*" + "c" * 5000, "x" * 3000, " " * 2000 + "1 2 3",
                   "4 5 6", "7 8 9", f"4000 1 {indices}")
        result = self.run_tool([], text)
        expected = "0x11A8 4000 " + " ".join(str(i % 3) for i in range(4000)) + "\n"
        self.check(result, stdout=HEAD + "surf 3 1\n1 2 3\n4 5 6\n7 8 9\n" + expected,
                   status=0)

    def test_dos_line_ends_and_ctrl_z(self):
        text = srf("0 1 1 3 1", "1 2 3", "1 1 1").replace("\n", "\r\n")
        self.check(self.run_tool([], text), stdout=HEAD + "surf 1 1\n1 2 3\n0x11A8 1 0\n",
                   status=0)
        cut = srf("0 1 1 3 1", "1 2 3\x1a", "1 1 1")
        self.check(self.run_tool([], cut), stdout=HEAD + "surf 1 1\n1 2 3\n",
                   stderr="tuvara: the input ends before polygon 1 of 1\n", status=2)


class Samples(CliTestCase):
    TOOL = "tuvara"

    def test_samples_convert_with_the_counts_of_their_header(self):
        files = [clitest.SOURCE_DIR / "examples" / "shape.srf", *clitest.corpus_files("srf")]
        for path in files:
            with self.subTest(file=path.name):
                result = self.run_tool(["10"], path.read_bytes())
                self.assertEqual(result.status, 0, result.stderr)
                obj = parse_plg(result.stdout)[0]
                # Small coordinates may collapse a few polygons at this scale,
                # which the one warning counts.
                collapsed = clitest.count_collapsed(obj)
                warning = (f"tuvara: warning: {clitest.collapsed(collapsed, len(obj['polygons']))}\n"
                           if collapsed else "")
                self.assertEqual(result.stderr, clitest.crlf(warning))


if __name__ == "__main__":
    clitest.main()
