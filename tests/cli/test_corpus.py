"""Every real sample file of the corpus, converted and checked strictly.

asc scenes go through kestrio, OFF objects through marvolt, Movie.BYU objects
through wickam, SRF surfaces through tuvara, and every PLG file so made
through jointex. Each output must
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
    """Welds every PLG object of a file made from a real file and checks the result."""

    def check_welded(self, plg, expected):
        result = clitest.run("jointex", [], plg)
        self.check(result, status=0, stderr=b"")
        self.assertEqual(parse_plg(result.stdout), [welded(o) for o in expected])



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
                self.check_welded(plg, objects)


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
                self.check_welded(plg, [expected])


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
                expected = byu_object(data, path.stem, 1000.0)
                collapsed = clitest.count_collapsed(expected)
                warning = (f"wickam: warning: {clitest.collapsed(collapsed, len(expected['polygons']))}\n"
                           if collapsed else "")
                # vtk_fran.g has 52,260 polygons, more than one PLG object holds:
                # it is written as two objects, and as four double-sided.
                fran = path.name == "vtk_fran.g"
                if fran:
                    self.check(result, status=0, stderr=f"wickam: warning: {clitest.split_message(expected, 2)}\n" + warning)
                    parts = self.check_parts(result.stdout, expected, 2)
                    self.check_welded(result.stdout, parts)
                else:
                    self.check(result, status=0, stderr=warning)
                    self.assertEqual(parse_plg(result.stdout), [expected])
                    self.check_welded(result.stdout, [expected])
                # Double-sided: each front line (reversed) is followed by its back
                # line, in the input order, and the colours go on in turn.
                result = self.run_tool(["-d", "1000", path.stem], data)
                fronts = [indices for _, indices in expected["polygons"]]
                twins = {"name": path.stem, "vertices": expected["vertices"],
                         "polygons": [(k % 15 + 1, indices) for k, indices in enumerate(
                             i for front in fronts for i in (front, front[::-1]))]}
                twins_warning = (f"wickam: warning: {clitest.collapsed(2 * collapsed, 2 * len(fronts))}\n"
                                 if collapsed else "")
                if fran:
                    self.check(result, status=0,
                               stderr=f"wickam: warning: {clitest.split_message(twins, 4)}\n"
                               + twins_warning)
                    self.check_parts(result.stdout, twins, 4, twins=True)
                else:
                    self.check(result, status=0, stderr=twins_warning)
                    self.assertEqual(parse_plg(result.stdout), [twins])


def srf_object(text, name, scale):
    """The PLG object tuvara makes of an SRF file: lines that begin with '*'
    are comments; line 3 gives the counts; each polygon gets the cosine code
    of its colour, and with sides 2 a reversed twin."""
    lines = [line for line in text.splitlines() if not line.startswith("*")]
    skip, nv, np_, _, sides = (int(v) for v in lines[2].split()[:5])
    at = 3 + skip
    vertices = [tuple(math.floor(single(v) * single(scale)) for v in line.split()[:3])
                for line in lines[at:at + nv]]
    polygons = []
    for line in lines[at + nv:at + nv + np_]:
        n, colour, *indices = (int(v) for v in line.split())
        front = (0x10A8 | (colour & 15) << 8, [i - 1 for i in indices[:n]])
        polygons += [front, (front[0], front[1][::-1])] if sides == 2 else [front]
    return {"name": name, "vertices": vertices, "polygons": polygons}


class SrfSurfaces(CliTestCase, JointexOver):
    TOOL = "tuvara"

    def test_real_surfaces(self):
        files = clitest.corpus_files("srf", "*.srf")
        if not files:
            self.skipTest("no SRF corpus")
        for path in files:
            with self.subTest(file=path.name):
                data = path.read_bytes()
                expected = srf_object(data.decode("latin-1"), path.stem, 10.0)
                result = self.run_tool(["10", path.stem], data)
                collapsed = clitest.count_collapsed(expected)
                warning = (f"tuvara: warning: {clitest.collapsed(collapsed, len(expected['polygons']))}\n"
                           if collapsed else "")
                self.check(result, status=0, stderr=warning)
                comment, plg = result.stdout.split(b"\r\n", 1)
                self.assertEqual(comment, b"# Created by TUVARA")
                self.assertEqual(parse_plg(plg), [expected])
                self.check_welded(plg, [expected])


if __name__ == "__main__":
    # Without the real sample files there is nothing to check: the test reports
    # itself skipped (CTest's SKIP_RETURN_CODE) instead of passing.
    if not clitest.CORPUS_DIR.is_dir():
        print(f"skipped: no sample files in {clitest.CORPUS_DIR}")
        raise SystemExit(clitest.SKIPPED_STATUS)
    clitest.main()
