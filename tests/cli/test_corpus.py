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

# A face without a material line uses NO_MATERIAL.
NO_MATERIAL = "NO_MATERIAL"


def single(value):
    """The nearest single-precision value, as the tools read a float."""
    return struct.unpack("f", struct.pack("f", float(value)))[0]


def truncated(value, scale=10.0):
    """A coordinate as kestrio writes it: float times float scale, toward zero."""
    return math.trunc(single(value) * single(scale))


MESH = re.compile(r"Tri-mesh, Vertices:\s*(\d+)\s+Faces:\s*(\d+)", re.I)
NAMED = re.compile(r"Named object: *(.*)", re.I)
VERTEX = re.compile(r"Vertex\s+\d+:\s*X:\s*(\S+)\s+Y:\s*(\S+)\s+Z:\s*(\S+)")
FACE = re.compile(r"Face\s+\d+:\s*A:\s*(\d+)\s+B:\s*(\d+)\s+C:\s*(\d+)")
MATERIAL = re.compile(r'Material:"(.*)"')


def scene_objects(text):
    """The meshes of a scene: name, announced counts, vertices (X, Z, Y scaled)
    and faces with their material names, from the lines that begin with their
    keyword; a face's material line follows it."""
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
            objects[-1]["polygons"].append((NO_MATERIAL, [int(i) for i in m.groups()]))
        elif m := MATERIAL.match(line):
            objects[-1]["polygons"][-1] = (m.group(1), objects[-1]["polygons"][-1][1])
    return objects


def materials_in_order(objects):
    names = []
    for o in objects:
        for material, _ in o["polygons"]:
            if material not in names:
                names.append(material)
    return names


def with_codes(objects, codes):
    return [{"name": o["name"], "vertices": o["vertices"],
             "polygons": [(codes[m], indices) for m, indices in o["polygons"]]} for o in objects]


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
                expected = scene_objects(data.decode("latin-1"))
                # Each material is asked for once, in the order of its first face.
                materials = materials_in_order(expected)
                codes = {m: 100 + k for k, m in enumerate(materials)}
                answers = "".join(f"f\n{codes[m]}\n" for m in materials).encode()
                result = self.run_tool([path.stem], answers, files={path.name: data})
                self.check(result, status=0, stderr=b"", files={"material.def": "".join(
                    f"{m} {codes[m]}\n" for m in materials)})
                asked = re.findall(rb"\r\nMaterial (\S*) Fixed/Cosine/Metal/Glass: ", result.stdout)
                self.assertEqual(asked, [m.encode() for m in materials])
                self.assertNotIn(b"Unrecognized token", result.stdout)
                self.assertTrue(result.stdout.endswith(b"\r\n"))
                # The header gives the counts of the lines that follow; where the
                # scene announced others (the tetrahedron), a warning says so.
                wrong = [o for o in expected if o["counts"] != (len(o["vertices"]), len(o["polygons"]))]
                self.assertEqual([o["name"] for o in wrong],
                                 ['"Tetrahed"'] if path.stem == "imagendigital_tetrahed" else [])
                for o in wrong:
                    self.assertIn(crlf(f"\nWarning: object {o['name']} announces {o['counts'][0]} "
                                       f"vertices and {o['counts'][1]} faces, and holds "
                                       f"{len(o['vertices'])} vertices and {len(o['polygons'])} "
                                       "faces"), result.stdout)
                plg = result.files[path.stem + ".plg"]
                objects = with_codes(expected, codes)
                self.assertEqual(parse_plg(plg), objects)
                self.check_welded(plg, objects[0], len(objects))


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
                expected = off_object(geometry.read_text(), colour_file and colour_file.decode(),
                                      name, 1000.0)
                # Rounding to integers at this scale collapses some polygons of some
                # objects (1,532 of peyes' 5,186): marvolt says so.
                collapsed = clitest.count_collapsed(expected)
                warning = (f"Warning: {clitest.collapsed(collapsed, len(expected['polygons']))}\n"
                           if collapsed else "")
                self.check(result, status=0, stderr=b"", stdout=(
                    f"Processing OFF file '{name}'...\nFile '{name}.aoff' not found; using "
                    f"defaults...\nVertex order = clockwise\n{colours}Scanning vertices...\n"
                    "Scaling and generating vertices...\nProcessing polygon data...\n"
                    f"{warning}All done '{name}'\n"))
                plg = result.files[name + ".plg"]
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
                expected = byu_object(data, path.stem, 1000.0)
                collapsed = clitest.count_collapsed(expected)
                warning = (f"wickam: warning: {clitest.collapsed(collapsed, len(expected['polygons']))}\n"
                           if collapsed else "")
                self.check(result, status=0, stderr=warning)
                self.assertEqual(parse_plg(result.stdout), [expected])
                self.check_welded(result.stdout, expected)
                # Double-sided: each front line (reversed) is followed by its back line.
                result = self.run_tool(["-d", "1000", path.stem], data)
                twins_warning = (f"wickam: warning: "
                                 f"{clitest.collapsed(2 * collapsed, 2 * len(expected['polygons']))}\n"
                                 if collapsed else "")
                self.check(result, status=0, stderr=twins_warning)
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
