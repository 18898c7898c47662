"""Every real sample file of the corpus, converted and checked strictly.

asc scenes go through kestrio, OFF objects through marvolt, Movie.BYU objects
through wickam, and every PLG object so made through jointex. Each output must
parse strictly (counts that match the lines, indices in range, 16-bit codes)
and hold exactly what the input says: the expected vertices and polygons are
worked out here from the input files themselves. A real file that a tool
refuses, or that makes a malformed object, is a row of its own that says what
happens and why.
"""

import math
import re
import struct

import clitest
from clitest import CliTestCase, crlf, parse_plg

# Every face of the real scenes uses NO_MATERIAL: none has "Mtl:" on its face
# line (their materials stand on separate "Material:" lines, which kestrio
# does not read), so this database keeps kestrio from asking anything.
NO_MATERIAL_CODE = 4552
DATABASE = crlf(f"NO_MATERIAL {NO_MATERIAL_CODE}\n")


def single(value):
    """The nearest single-precision value, as the tools read a float."""
    return struct.unpack("f", struct.pack("f", float(value)))[0]


def truncated(value, scale=10.0):
    """A coordinate as kestrio writes it: float times float scale, toward zero."""
    return math.trunc(single(value) * single(scale))


MESH = re.compile(r"Tri-mesh, Vertices:\s*(\d+)\s+Faces:\s*(\d+)", re.I)
NAMED = re.compile(r"Named object: ?(.*)", re.I)
VERTEX = re.compile(r"Vertex\s+\d+:\s*X:\s*(\S+)\s+Y:\s*(\S+)\s+Z:\s*(\S+)")
FACE = re.compile(r"Face\s+\d+:\s*A:\s*(\d+)\s+B:\s*(\d+)\s+C:\s*(\d+)")


def scene_objects(text):
    """The meshes of a scene: name, announced counts, vertices (X, Z, Y scaled)
    and faces, from the lines that begin with their keyword."""
    objects, name = [], ""
    for line in text.splitlines():
        if m := NAMED.match(line):
            name = m.group(1).replace(" ", "_")
        elif m := MESH.match(line):
            objects.append({"name": name, "counts": (int(m.group(1)), int(m.group(2))),
                            "vertices": [], "polygons": []})
        elif m := VERTEX.match(line):
            x, y, z = (truncated(v) for v in m.groups())
            objects[-1]["vertices"].append((x, z, y))
        elif m := FACE.match(line):
            objects[-1]["polygons"].append((NO_MATERIAL_CODE, [int(i) for i in m.groups()]))
    return objects


def without_counts(objects):
    return [{k: o[k] for k in ("name", "vertices", "polygons")} for o in objects]


def welded(obj):
    """What jointex makes of an object with integer vertices at distance 1:
    only equal vertices merge, each into the first of them."""
    kept, first = [], {}
    mapping = []
    for v in obj["vertices"]:
        if v not in first:
            first[v] = len(kept)
            kept.append(v)
        mapping.append(first[v])
    return {"name": obj["name"], "vertices": kept,
            "polygons": [(code, [mapping[i] for i in indices])
                         for code, indices in obj["polygons"]]}


class JointexOver:
    """Welds each PLG object made from a real file and checks the result."""

    def check_welded(self, plg, expected, objects=1):
        result = clitest.run("jointex", [], plg)
        # jointex welds the first object and points out the next one.
        next_line = 2 + len(expected["vertices"]) + len(expected["polygons"])
        warning = ("" if objects == 1 else "Warning: only the first object was welded; "
                   f"the input holds another from line {next_line} on\n")
        self.check(result, status=0, stderr=warning)
        self.assertEqual(parse_plg(result.stdout), [welded(expected)])


class Scenes(CliTestCase, JointexOver):
    TOOL = "kestrio"

    def test_real_scenes(self):
        files = clitest.corpus_files("asc", "*.asc")
        if not files:
            self.skipTest("no asc corpus")
        for path in files:
            with self.subTest(scene=path.name):
                data = path.read_bytes()
                result = self.run_tool([path.stem], files={path.name: data,
                                                           "material.def": DATABASE})
                self.check(result, status=0, stderr=b"", files={"material.def": DATABASE})
                self.assertNotIn(b"Fixed/Cosine/Metal/Glass", result.stdout)
                # Only the material and smoothing lines are not understood.
                words = re.findall(rb"Unrecognized token in 3DS File\r\n'([^']*)'", result.stdout)
                self.assertTrue(all(w.split(b":")[0] in (b"Material", b"Smoothing")
                                    for w in words), set(words))
                plg = result.files[path.stem + ".plg"]
                expected = scene_objects(data.decode("latin-1"))
                if path.stem == "imagendigital_tetrahed":
                    self.check_tetrahedron(plg, expected)
                    continue
                # Every other real scene announces the counts it holds.
                self.assertTrue(all(o["counts"] == (len(o["vertices"]), len(o["polygons"]))
                                    for o in expected))
                self.assertEqual(parse_plg(plg), without_counts(expected))
                self.check_welded(plg, without_counts(expected)[0], len(expected))

    def check_tetrahedron(self, plg, expected):
        # The file announces 2 faces and lists 4. kestrio writes the counts as
        # read and every face line it finds, so the object is malformed: a
        # reader that trusts the counts takes the last two faces for a header.
        tetrahedron, = expected
        self.assertEqual(tetrahedron["counts"], (4, 2))
        self.assertEqual(len(tetrahedron["polygons"]), 4)
        lines = plg.split(b"\r\n")
        self.assertEqual(lines[0], b'"Tetrahed" 4 2')
        self.assertEqual(lines[5:], [b"4552 3 0 1 2", b"4552 3 0 1 3", b"4552 3 1 2 3",
                                     b"4552 3 0 2 3", b""])
        with self.assertRaisesRegex(clitest.PlgError, "does not have three fields"):
            parse_plg(plg)
        # jointex trusts the counts: it welds the object as announced.
        announced = dict(without_counts(expected)[0])
        announced["polygons"] = announced["polygons"][:2]
        self.check_welded(plg, announced)


def numbers(text):
    return text.split()


def off_object(geometry, colours, name, scale):
    """The PLG object marvolt makes of an OFF geometry (and generic colour)
    file, with clockwise order and no header."""
    tokens = numbers(geometry)
    nv, np_ = int(tokens[0]), int(tokens[1])
    coordinates = [float(t) for t in tokens[3:3 + 3 * nv]]
    divisor = max(coordinates)
    assert divisor > 0  # true of every real object
    vertices = [tuple(math.floor(c * scale / divisor) for c in coordinates[i:i + 3])
                for i in range(0, len(coordinates), 3)]
    codes = [1] * np_
    if colours is not None:
        values = numbers(colours)
        rgb = [tuple(single(v) for v in values[1 + 3 * i:4 + 3 * i]) for i in range(int(values[0]))]
        distinct = list(dict.fromkeys(rgb))
        codes = [distinct.index(c) for c in rgb]
    polygons, at = [], 3 + 3 * nv
    for p in range(np_):
        n = int(tokens[at])
        polygons.append((codes[min(p, len(codes) - 1)],
                         [int(t) - 1 for t in tokens[at + 1:at + 1 + n]]))
        at += 1 + n
    return {"name": name, "vertices": vertices, "polygons": polygons}


class OffObjects(CliTestCase, JointexOver):
    TOOL = "marvolt"

    def test_real_objects(self):
        geometries = clitest.corpus_files("off", "*.geom")
        if not geometries:
            self.skipTest("no OFF corpus")
        for geometry in geometries:
            name = geometry.name[: -len(".geom")]
            with self.subTest(name=name):
                files = {p.name: p.read_bytes() for p in clitest.corpus_files("off", name + ".*")
                         if p.name[len(name):].count(".") == 1}
                result = self.run_tool(["-s1000", name], files=files)
                colour_file = files.get(name + ".pcol")
                colours = (f"Processing generic color file '{name}.pcol'\n"
                           if colour_file is not None else "")
                self.check(result, status=0, stderr=b"", stdout=(
                    f"Processing OFF file '{name}'...\nFile '{name}.aoff' not found; using "
                    f"defaults...\nVertex order = clockwise\n{colours}Scanning vertices...\n"
                    "Scaling and generating vertices...\nProcessing polygon data...\n"
                    f"All done '{name}'\n"))
                plg = result.files[name + ".plg"]
                expected = off_object(geometry.read_text(), colour_file and colour_file.decode(),
                                      name, 1000.0)
                self.assertEqual(parse_plg(plg), [expected])
                self.check_welded(plg, expected)


BYU_NUMBER = re.compile(rb"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def byu_object(data, name, scale):
    """The PLG object wickam makes of a Movie.BYU file: vertices scaled and
    rounded down, each polygon's vertex list reversed, colours 1 to 15 in turn."""
    values = BYU_NUMBER.findall(data)
    parts, nv, np_ = (int(v) for v in values[:3])
    at = 4 + 2 * parts
    coordinates = [math.floor(single(v) * single(scale)) for v in values[at:at + 3 * nv]]
    vertices = [tuple(coordinates[i:i + 3]) for i in range(0, len(coordinates), 3)]
    polygons, polygon = [], []
    for v in values[at + 3 * nv:]:
        number = int(v)
        polygon.append(abs(number) - 1)
        if number < 0:
            polygons.append((len(polygons) % 15 + 1, polygon[::-1]))
            polygon = []
    assert len(polygons) == np_ and not polygon
    return {"name": name, "vertices": vertices, "polygons": polygons}


class ByuObjects(CliTestCase, JointexOver):
    TOOL = "wickam"

    def test_real_objects(self):
        files = clitest.corpus_files("byu")
        if not files:
            self.skipTest("no Movie.BYU corpus")
        for path in files:
            with self.subTest(file=path.name):
                data = path.read_bytes()
                result = self.run_tool(["1000", path.stem], data)
                if path.name == "vtk_fran.g":
                    # 52,260 polygons: sound Movie.BYU, but more than the signed
                    # 16-bit polygon count of a PLG object can hold.
                    self.assertEqual(BYU_NUMBER.findall(data)[:3], [b"1", b"26460", b"52260"])
                    self.check(result, status=3, stdout=b"",
                               stderr="wickam: the polygon count 52260 is outside 0 to 32767\n")
                    continue
                self.check(result, status=0, stderr=b"")
                expected = byu_object(data, path.stem, 1000.0)
                self.assertEqual(parse_plg(result.stdout), [expected])
                self.check_welded(result.stdout, expected)
                # Double-sided: each front line (reversed) is followed by its back line.
                result = self.run_tool(["-d", "1000", path.stem], data)
                self.check(result, status=0, stderr=b"")
                obj, = parse_plg(result.stdout)
                self.assertEqual(obj["vertices"], expected["vertices"])
                self.assertEqual([indices for _, indices in obj["polygons"]],
                                 [i for _, front in expected["polygons"] for i in (front, front[::-1])])


if __name__ == "__main__":
    # Without the real sample files there is nothing to check: the test reports
    # itself skipped (CTest's SKIP_RETURN_CODE) instead of passing.
    if not clitest.CORPUS_DIR.is_dir():
        print(f"skipped: no sample files in {clitest.CORPUS_DIR}")
        raise SystemExit(clitest.SKIPPED_STATUS)
    clitest.main()
