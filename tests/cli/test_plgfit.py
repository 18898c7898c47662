"""Command-line tests of plgfit: orientation, cleaning, the polygon budget, the
report line, the command line and input that is not sound PLG."""

import math
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from collections import Counter
from pathlib import Path

import clitest
from clitest import CliTestCase, corpus_files, crlf, parse_plg

USAGE_LINE = "usage: plgfit [options] < in.plg > out.plg\n"


def report(name, before, after, turned=0, dropped=0, unoriented=0, error="0", extra=""):
    """The report line: before and after are (polygons, vertices)."""
    def counted(n, one, many):
        return f"{n} {one if n == 1 else many}"
    return (f"plgfit: {name}: {counted(before[0], 'polygon', 'polygons')}, "
            f"{counted(before[1], 'vertex', 'vertices')} -> {counted(after[0], 'polygon', 'polygons')}, "
            f"{counted(after[1], 'vertex', 'vertices')}; {turned} turned, {dropped} dropped, "
            f"{counted(unoriented, 'part', 'parts')} unoriented, error {error}{extra}\n")


def plg_text(name, vertices, polygons):
    """A PLG object as plgfit writes it: polygons are (code, [indices])."""
    lines = [f"{name} {len(vertices)} {len(polygons)}"]
    lines += [f"{x} {y} {z}" for x, y, z in vertices]
    lines += [f"0x{code:04X} {len(ix)}" + "".join(f" {i}" for i in ix) for code, ix in polygons]
    return "\n".join(lines) + "\n"


# A box whose faces go round clockwise seen from outside: their fronts face out.
BOX_VERTICES = [(-100, -100, -100), (100, -100, -100), (100, 100, -100), (-100, 100, -100),
                (-100, -100, 100), (100, -100, 100), (100, 100, 100), (-100, 100, 100)]
BOX_FACES = [[1, 2, 3, 0], [7, 6, 5, 4], [4, 5, 1, 0], [6, 7, 3, 2], [3, 7, 4, 0], [5, 6, 2, 1]]
BOX_CODES = [0x1A80, 0x1A80, 0x1280, 0x1280, 0x8000, 0x8000]


def box(reverse=()):
    """The box with the faces numbered in `reverse` going round the other way."""
    return [(code, face[::-1] if k in reverse else face)
            for k, (code, face) in enumerate(zip(BOX_CODES, BOX_FACES))]


OUTWARD = plg_text("box", BOX_VERTICES, box())
INWARD = plg_text("box", BOX_VERTICES, box(reverse=range(6)))


def signed_volume(obj):
    """The volume an object encloses, positive when its fronts face out (every
    polygon filled as a fan; exact for closed objects)."""
    vs = obj["vertices"]
    total = 0
    for _, ix in obj["polygons"]:
        a = vs[ix[0]]
        for k in range(1, len(ix) - 1):
            b, c = vs[ix[k]], vs[ix[k + 1]]
            total += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                      + a[2] * (b[0] * c[1] - b[1] * c[0]))
    return -total / 6


def directed_edges(obj):
    """Each polygon's edges as pairs of places, in the order it goes along them."""
    vs = obj["vertices"]
    edges = Counter()
    for _, ix in obj["polygons"]:
        for k in range(len(ix)):
            edges[(vs[ix[k]], vs[ix[(k + 1) % len(ix)]])] += 1
    return edges


def is_closed_and_agrees(obj):
    """Every edge is gone along once each way: no crack, no hole, no polygon
    turned against its neighbours."""
    edges = directed_edges(obj)
    return all(n == 1 and edges.get((b, a)) == 1 for (a, b), n in edges.items())


def sphere(rings=10, segments=16, radius=1000, code=lambda ring, segment: 0x11A8):
    """A closed ball of quads with a fan of triangles at each pole, every face
    clockwise seen from outside; `code` colours each face."""
    vertices = [(0, radius, 0)]
    for r in range(1, rings):
        theta = math.pi * r / rings
        for s in range(segments):
            phi = 2 * math.pi * s / segments
            vertices.append((round(radius * math.sin(theta) * math.cos(phi)), round(radius * math.cos(theta)),
                             round(radius * math.sin(theta) * math.sin(phi))))
    vertices.append((0, -radius, 0))
    bottom = len(vertices) - 1

    def at(r, s):
        return 1 + (r - 1) * segments + s % segments
    polygons = []
    for s in range(segments):
        polygons.append((code(0, s), [0, at(1, s), at(1, s + 1)]))
    for r in range(1, rings - 1):
        for s in range(segments):
            polygons.append((code(r, s), [at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1)]))
    for s in range(segments):
        polygons.append((code(rings - 1, s), [at(rings - 1, s), bottom, at(rings - 1, s + 1)]))
    obj = {"name": "ball", "vertices": vertices, "polygons": polygons}
    if signed_volume(obj) < 0:
        obj["polygons"] = [(c, ix[::-1]) for c, ix in polygons]
    return obj


def text_of(obj):
    return plg_text(obj["name"], obj["vertices"], obj["polygons"])


def grid(n=4, spacing=100, height=lambda i, j: 0, code=0x11A8):
    """An open square sheet of n x n quads."""
    vertices = [(i * spacing, height(i, j), j * spacing) for i in range(n + 1) for j in range(n + 1)]
    polygons = [(code, [i * (n + 1) + j, (i + 1) * (n + 1) + j, (i + 1) * (n + 1) + j + 1, i * (n + 1) + j + 1])
                for i in range(n) for j in range(n)]
    return {"name": "sheet", "vertices": vertices, "polygons": polygons}


class Fitting(CliTestCase):
    TOOL = "plgfit"

    def fit(self, args, obj, status=0):
        result = self.run_tool(args, text_of(obj) if isinstance(obj, dict) else obj)
        self.assertEqual(result.status, status, result.stderr)
        return result, (parse_plg(result.stdout)[0] if status == 0 else None)

    def test_orientation_and_the_options_that_change_it(self):
        rows = [
            # what, arguments, input, output, turned
            ("an inside-out box turns", [], INWARD, OUTWARD, 6),
            ("a box facing out stays", [], OUTWARD, OUTWARD, 0),
            ("one face against the others turns alone",
             [], plg_text("box", BOX_VERTICES, box(reverse=[2])), OUTWARD, 1),
            ("--keep-winding leaves it", ["--keep-winding"], INWARD, INWARD, 0),
            ("--flip makes it face in", ["--flip"], OUTWARD, INWARD, 6),
            ("--flip after turning", ["--flip"], INWARD, INWARD, 0),
            ("--flip and --keep-winding reverse the input", ["--keep-winding", "--flip"], OUTWARD, INWARD, 6),
        ]
        for what, args, given, expected, turned in rows:
            with self.subTest(what):
                self.check(self.run_tool(args, given), stdout=expected, status=0,
                           stderr=report("box", (6, 8), (6, 8), turned=turned))

    def test_output_as_the_suite_writes_it(self):
        # Decimal, octal and negative decimal codes and comments in; four
        # hexadecimal digits, CR LF and no comment out.
        given = ("# a remark\n 3 2\n0 0 0\n0 10 0\n10 0 0  * star\n"
                 "4264 3 0 1 2\n-32768 3 0 2 1 # the back\n")
        self.check(self.run_tool([], crlf(given) + b"\x1aafter the end"),
                   stdout="unnamed 3 2\n0 0 0\n0 10 0\n10 0 0\n0x10A8 3 0 1 2\n0x8000 3 0 2 1\n",
                   stderr=report("unnamed", (2, 3), (2, 3)), status=0)

    def test_cleaning(self):
        # Vertex 4 stands where vertex 0 does; vertex 5 is used by no polygon.
        given = plg_text("c", [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0), (0, 0, 0), (7, 7, 7)],
                         [(1, [0, 1, 2]),
                          (2, [0, 1, 1, 0]),      # two distinct vertices
                          (3, [0, 4, 1]),         # three indices, two places
                          (4, [2, 3]),            # a line
                          (5, []),                # nothing
                          (6, [0, 2, 3, 3, 4])])  # three places, a corner repeated: kept as it is
        expected = plg_text("c", [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0), (0, 0, 0)],
                            [(1, [0, 1, 2]), (6, [0, 2, 3, 3, 4])])
        self.check(self.run_tool(["--keep-winding"], given), stdout=expected, status=0,
                   stderr=report("c", (6, 6), (2, 5), dropped=4))

    def test_every_object_in_turn(self):
        second = plg_text("tri", [(0, 0, 0), (5, 5, 5), (0, 10, 0), (10, 0, 0)], [(7, [0, 2, 3])])
        result = self.run_tool([], INWARD + second)
        self.check(result, status=0, stderr=report("box", (6, 8), (6, 8), turned=6)
                   + report("tri", (1, 4), (1, 3)))
        self.assertEqual(result.stdout, crlf(OUTWARD + plg_text("tri", [(0, 0, 0), (0, 10, 0), (10, 0, 0)],
                                                              [(7, [0, 1, 2])])))

    def test_input_that_is_not_sound_plg(self):
        cases = [
            ("empty", "", 0, "the input holds no PLG object"),
            ("a real coordinate", "a 2 0\n0 0 0\n1.5 0 0\n", 3,
             "expected vertex 1 of object a (three integers); '1.5' is not an integer"),
            ("fewer vertex lines", "a 3 1\n0 0 0\n1 0 0\n1 3 0 1 1\n", 1,
             "the header announces 3 vertices; 2 vertex lines follow"),
            ("more polygon lines", "a 3 1\n0 0 0\n1 0 0\n0 1 0\n1 3 0 1 2\n1 3 2 1 0\n", 1,
             "the header announces 1 polygon; 2 polygon lines follow"),
            ("cut in a polygon line", "a 3 1\n0 0 0\n1 0 0\n0 1 0\n1 3 0 1\n", 5,
             "polygon 0 announces 3 vertices; its line holds 2 indices"),
            ("an index past the end", "a 3 1\n0 0 0\n1 0 0\n0 1 0\n1 3 0 1 3\n", 5,
             "polygon 0: index 3 names no vertex (the object has 3 vertices)"),
            ("a negative index", "a 3 1\n0 0 0\n1 0 0\n0 1 0\n1 3 0 -1 2\n", 5,
             "polygon 0: index -1 names no vertex (the object has 3 vertices)"),
            # A sound first object writes nothing when a later one is not.
            ("a second object that is not", OUTWARD + "b 1 1\n0 0 0\n1 3 0 0 1\n", 18,
             "polygon 0: index 1 names no vertex (the object has 1 vertex)"),
        ]
        for what, given, line, message in cases:
            with self.subTest(what):
                self.check(self.run_tool(["--polygons", "4"], given), stdout="", status=2,
                           stderr=f"plgfit: (standard input):{line}: {message}\n")

    def test_command_line(self):
        usage_errors = [
            (["--polygons", "0"], "--polygons takes a whole number of polygons from 1 up, not '0'"),
            (["--polygons=-5"], "--polygons takes a whole number of polygons from 1 up, not '-5'"),
            (["--polygons", "1e3"], "--polygons takes a whole number of polygons from 1 up, not '1e3'"),
            (["--ratio", "0"], "--ratio takes a fraction of the polygons above 0 and at most 1, not '0'"),
            (["--ratio=1.01"], "--ratio takes a fraction of the polygons above 0 and at most 1, not '1.01'"),
            (["--ratio", "0,5"], "--ratio takes a fraction of the polygons above 0 and at most 1, not '0,5'"),
            (["--ratio", "nan"], "--ratio takes a fraction of the polygons above 0 and at most 1, not 'nan'"),
            (["--error", "-0.01"], "--error takes a fraction of the object's size from 0 up, not '-0.01'"),
            (["--error", "inf"], "--error takes a fraction of the object's size from 0 up, not 'inf'"),
            (["--polygons"], "option --polygons needs a value"),
            (["--flop"], "unknown option '--flop'"),
            (["-x"], "unknown option '-x'"),
            (["in.plg"], "a file name ('in.plg'): plgfit reads standard input, as in 'plgfit < in.plg'"),
        ]
        for args, message in usage_errors:
            with self.subTest(args=args):
                self.check(self.run_tool(args, OUTWARD), stdout="",
                           stderr=f"plgfit: {message}\n{USAGE_LINE}", status=1)
        for args in (["--help"], ["-h"], ["--flip", "--help", "--frob"]):
            result = self.run_tool(args)
            self.check(result, stderr="", status=0)
            self.assertTrue(result.stdout.startswith(crlf(USAGE_LINE)))
        self.check(self.run_tool(["--version"]), stdout="plgfit 1.1.0\n", stderr="", status=0)
        # "-" is standard input; the last of a repeated option counts.
        self.check(self.run_tool(["-", "--polygons", "2", "--polygons=6"], OUTWARD), stdout=OUTWARD,
                   status=0)


class Budget(CliTestCase):
    TOOL = "plgfit"

    def fit(self, args, obj):
        result = self.run_tool(args, text_of(obj))
        self.assertEqual(result.status, 0, result.stderr)
        out = parse_plg(result.stdout)
        self.assertEqual(len(out), 1)
        return out[0], result.stderr.decode("latin-1")

    def assert_only_input_vertices(self, before, after):
        self.assertLessEqual(set(after["vertices"]), set(before["vertices"]))
        self.assertEqual(len(set(after["vertices"])), len(after["vertices"]))

    def test_an_object_within_its_budget_is_left_as_it_is(self):
        ball = sphere()
        n = len(ball["polygons"])
        plain = self.run_tool([], text_of(ball))
        for args in (["--polygons", str(n)], ["--polygons", "100000"], ["--ratio", "1"]):
            with self.subTest(args=args):
                result = self.run_tool(args, text_of(ball))
                self.assertEqual((result.status, result.stdout, result.stderr),
                                 (0, plain.stdout, plain.stderr))

    def test_a_ball_reduced_stays_closed_and_outward(self):
        ball = sphere()
        n = len(ball["polygons"])
        for args, budget in [(["--polygons", str(n - 1)], n - 1), (["--polygons", "40"], 40),
                             (["--ratio", "0.25"], n // 4), (["--ratio", "0.5", "--polygons", "60"], 60)]:
            with self.subTest(args=args):
                out, message = self.fit(args, ball)
                self.assertLessEqual(len(out["polygons"]), budget)
                self.assertGreater(len(out["polygons"]), budget * 0.9)
                self.assert_only_input_vertices(ball, out)
                self.assertTrue(is_closed_and_agrees(out))
                self.assertGreater(signed_volume(out), 0.5 * signed_volume(ball))
                error = float(re.search(r"error ([0-9.e-]+)\r\n$", message).group(1))
                self.assertGreater(error, 0)
                self.assertLess(error, 0.2)
                self.assertNotIn("budget", message)

    def test_the_borders_between_codes_stay_where_they_are(self):
        # The upper half one colour, the lower another: the equator is kept.
        rings = 10
        ball = sphere(rings=rings, code=lambda ring, segment: 0x11A8 if ring < rings // 2 else 0x12A8)
        equator = {v for v in ball["vertices"] if v[1] == 0}
        out, message = self.fit(["--polygons", "60"], ball)
        self.assertLessEqual(len(out["polygons"]), 60)
        self.assertTrue(is_closed_and_agrees(out))
        self.assertLessEqual(equator, set(out["vertices"]))
        self.assertEqual({code for code, _ in out["polygons"]}, {0x11A8, 0x12A8})
        for code, ix in out["polygons"]:
            ys = [out["vertices"][i][1] for i in ix]
            self.assertTrue(all(y >= 0 for y in ys) if code == 0x11A8 else all(y <= 0 for y in ys))
        self.assertNotIn("moved", message)

    def test_codes_that_change_from_polygon_to_polygon(self):
        # Every border locked leaves nothing to merge: the borders give way to
        # the budget, unless they are to be kept.
        ball = sphere(code=lambda ring, segment: 1 + (ring + segment) % 15)
        n = len(ball["polygons"])
        out, message = self.fit(["--polygons", "50"], ball)
        self.assertLessEqual(len(out["polygons"]), 50)
        self.assertTrue(is_closed_and_agrees(out))
        self.assert_only_input_vertices(ball, out)
        self.assertEqual({code for code, _ in out["polygons"]}, set(range(1, 16)))
        self.assertTrue(message.endswith("; the borders between surface codes moved for the budget\r\n"),
                        message)

        out, message = self.fit(["--polygons", "50", "--keep-seams"], ball)
        self.assertEqual(len(out["polygons"]), n)
        self.assertEqual(out, parse_plg(self.run_tool([], text_of(ball)).stdout)[0])
        self.assertTrue(message.endswith(
            "; over the budget of 50 polygons: the borders between surface codes allow no fewer\r\n"), message)

    def test_the_error_bound(self):
        # A flat sheet loses its inner vertices at no error; a ball loses nothing.
        sheet = grid()
        border = {v for v in sheet["vertices"] if v[0] in (0, 400) or v[2] in (0, 400)}
        out, message = self.fit(["--error", "0", "--keep-winding"], sheet)
        self.assertEqual(set(out["vertices"]), border)
        self.assertLess(len(out["polygons"]), len(sheet["polygons"]))
        self.assertTrue(message.endswith(", error 0\r\n"), message)

        ball = sphere()
        plain = self.run_tool([], text_of(ball))
        result = self.run_tool(["--error", "0"], text_of(ball))
        self.assertEqual((result.stdout, result.stderr), (plain.stdout, plain.stderr))

        # The budget gives way to the bound, on both sides of it.
        loose, message = self.fit(["--polygons", "20", "--error", "0.5"], ball)
        self.assertLessEqual(len(loose["polygons"]), 20)
        tight, message = self.fit(["--polygons", "20", "--error", "0.01"], ball)
        self.assertGreater(len(tight["polygons"]), 20)
        self.assertLess(len(tight["polygons"]), len(ball["polygons"]))
        self.assertLessEqual(float(re.search(r"error ([0-9.e-]+);", message).group(1)), 0.01)
        self.assertTrue(message.endswith(
            "; over the budget of 20 polygons: the error bound allows no fewer\r\n"), message)

    def test_an_object_of_quads_stays_one_of_quads(self):
        # A sheet with a bump: the quads around the bump stay whole, and the
        # triangles of the flat rest join into flat convex quads again. An
        # object of triangles stays one of triangles.
        sheet = grid(n=8, height=lambda i, j: 300 if (i, j) == (2, 2) else 0)
        n = len(sheet["polygons"])
        given = {tuple(sheet["vertices"][i] for i in ix) for _, ix in sheet["polygons"]}
        for budget in (n - 4, n // 4):
            with self.subTest(budget=budget):
                out, _ = self.fit(["--polygons", str(budget), "--keep-winding"], sheet)
                self.assertLessEqual(len(out["polygons"]), budget)
                quads = [tuple(out["vertices"][i] for i in ix) for _, ix in out["polygons"] if len(ix) == 4]
                self.assertGreater(len(quads), len(out["polygons"]) // 2)
                for quad in quads:
                    self.assertTrue(quad in given or all(y == 0 for _, y, _ in quad), quad)
                self.assertTrue(all(len(ix) in (3, 4) for _, ix in out["polygons"]))
        triangles = {"name": "t", "vertices": sheet["vertices"],
                     "polygons": [(c, t) for c, ix in sheet["polygons"] for t in (ix[:3], [ix[0], ix[2], ix[3]])]}
        out, _ = self.fit(["--polygons", "40", "--keep-winding"], triangles)
        self.assertTrue(all(len(ix) == 3 for _, ix in out["polygons"]))

    def test_the_budget_of_a_ratio_and_of_both_options(self):
        # Borders everywhere, kept: the report names the budget it misses.
        ball = sphere(code=lambda ring, segment: 1 + (ring + segment) % 15)
        assert len(ball["polygons"]) == 160
        rows = [(["--ratio", "0.5"], 80), (["--ratio", "0.4999"], 79), (["--ratio", "0.0001"], 1),
                (["--ratio", "0.5", "--polygons", "81"], 80), (["--ratio", "0.5", "--polygons", "79"], 79)]
        for args, budget in rows:
            with self.subTest(args=args):
                _, message = self.fit(args + ["--keep-seams"], ball)
                self.assertIn(f"; over the budget of {budget} polygon{'s' if budget > 1 else ''}: the borders",
                              message)
        # A budget of one polygon still leaves something of a closed ball.
        out, _ = self.fit(["--polygons", "1"], sphere())
        self.assertGreaterEqual(len(out["polygons"]), 2)


def run_shell(script, files):
    """Runs a shell command line with the built tools on the PATH in a scratch folder."""
    folder = Path(tempfile.mkdtemp(prefix="plg-plgfit-"))
    try:
        for name, content in files.items():
            (folder / name).write_bytes(content)
        env = dict(os.environ, PATH=f"{clitest.BIN_DIR}:{os.environ.get('PATH', '')}")
        proc = subprocess.run(["sh", "-c", script], cwd=folder, capture_output=True, timeout=300, env=env)
        left = {str(p.relative_to(folder)): p.read_bytes() for p in folder.rglob("*") if p.is_file()}
        return clitest.Result(proc.stdout, proc.stderr, proc.returncode, left, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class RealObjects(unittest.TestCase):
    """wickam's inside-out teapot and aircraft come out facing outward, and the
    cow fits a budget of 1000 polygons."""

    def byu(self, name):
        files = corpus_files("byu", f"vtk_{name}.g")
        if not files:
            self.skipTest("no corpus")
        return files[0].read_bytes()

    def test_the_teapot_and_the_aircraft_face_outward(self):
        for name in ("teapot", "x29"):
            with self.subTest(name):
                result = run_shell("wickam 100 obj < in.g > in.plg && plgfit < in.plg > out.plg 2> report.txt"
                                   " && plgfit < out.plg > again.plg 2> again.txt", {"in.g": self.byu(name)})
                self.assertEqual(result.status, 0, result.stderr)
                before, after = parse_plg(result.files["in.plg"])[0], parse_plg(result.files["out.plg"])[0]
                self.assertLess(signed_volume(before), 0)
                self.assertGreater(signed_volume(after), 0)
                self.assertIn(b" 0 parts unoriented", result.files["report.txt"])
                # Fitted once, nothing more to turn.
                self.assertIn(b"; 0 turned, 0 dropped", result.files["again.txt"])
                self.assertEqual(result.files["again.plg"], result.files["out.plg"])

    def test_the_cow_in_1000_polygons(self):
        result = run_shell("wickam 100 cow < in.g > in.plg && plgfit --polygons 1000 < in.plg > out.plg",
                           {"in.g": self.byu("cow")})
        self.assertEqual(result.status, 0, result.stderr)
        before, after = parse_plg(result.files["in.plg"])[0], parse_plg(result.files["out.plg"])[0]
        self.assertLessEqual(len(after["polygons"]), 1000)
        self.assertGreater(len(after["polygons"]), 950)
        self.assertEqual({c for c, _ in after["polygons"]}, {c for c, _ in before["polygons"]})
        self.assertLessEqual(set(after["vertices"]), set(before["vertices"]))
        # As large, and as much of it: it still looks like the cow.
        size = max(max(v[axis] for v in before["vertices"]) - min(v[axis] for v in before["vertices"])
                   for axis in range(3))
        for axis in range(3):
            for extreme in (min, max):
                self.assertAlmostEqual(extreme(v[axis] for v in after["vertices"]),
                                       extreme(v[axis] for v in before["vertices"]), delta=0.01 * size)
        self.assertAlmostEqual(signed_volume(after) / signed_volume(before), 1, delta=0.05)


if __name__ == "__main__":
    clitest.main()
