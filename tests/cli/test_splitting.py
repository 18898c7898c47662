"""An object larger than one PLG object, in every converter: written as parts.

A PLG object counts at most 32,767 vertices and 32,767 polygon lines. Each
converter hands a larger object to the one object writer, which splits it
(the rules themselves are unit-tested there); these cases show that every
converter gets there with its counts, its twins, its surface codes and its
warning, and that the parts draw the whole object.
"""

import clitest
from clitest import CliTestCase, crlf, parse_plg

LIMIT = 32767


def strip(count):
    """`count` triangles along a strip of count + 2 vertices, all distinct."""
    vertices = [(k, k % 2, 0) for k in range(count + 2)]
    return vertices, [[k, k + 1, k + 2] for k in range(count)]


def ring(count, size=1000):
    """`count` triangles around a ring of `size` vertices."""
    vertices = [(k, k % 7, 0) for k in range(size)]
    return vertices, [[k % size, (k + 1) % size, (k + 2) % size] for k in range(count)]


def whole(name, vertices, polygons):
    return {"name": name, "vertices": vertices, "polygons": polygons}


class Filters(CliTestCase):
    def convert(self, tool, args, text):
        result = clitest.run(tool, args, text)
        self.assertEqual(result.status, 0, result.stderr)
        return result

    def test_double_sided_polygons_past_the_limit_keep_their_twins(self):
        # 16,384 polygons written twice: the first part takes 16,383 pairs
        # (32,766 lines), as the next pair would make 32,768.
        vertices, triangles = strip(16384)
        shd = f"{len(vertices)} {len(triangles)}\nfree\n" + "".join(
            f"{x} {y} {z}\n" for x, y, z in vertices) + "".join(
            f"3 {a + 1} {b + 1} {c + 1}\n" for a, b, c in triangles)
        expected = whole("box", vertices, [(0x15A8, indices) for t in triangles
                                           for indices in (t, t[::-1])])
        result = self.convert("brenlo", ["-d", "1", "box"], shd)
        self.check(result, stderr=f"brenlo: warning: {clitest.split_message(expected, 2)}\n")
        comment, plg = result.stdout.split(b"\r\n", 1)
        self.assertEqual(comment, b"# Created by BRENLO")
        parts = self.check_parts(plg, expected, 2, twins=True)
        self.assertEqual([len(p["polygons"]) for p in parts], [LIMIT - 1, 2])

    def test_vertices_past_the_limit_and_vertices_no_polygon_names(self):
        # 40,001 vertices, 13,333 triangles naming all but the last two: a
        # part ends where the next triangle would pass 32,767 vertices.
        # Indices past 32,767 are 16-bit numbers read unsigned.
        vertices = [(k, 0, k % 3) for k in range(40001)]
        triangles = [[3 * k, 3 * k + 1, 3 * k + 2] for k in range(13333)]
        srf = f"title\n1\n0 {len(vertices)} {len(triangles)} 3 1\n" + "".join(
            f"{x} {y} {z}\n" for x, y, z in vertices) + "".join(
            f"3 {k % 16} {a + 1} {b + 1} {c + 1}\n" for k, (a, b, c) in enumerate(triangles))
        expected = whole("surf", vertices, [(0x10A8 | (k % 16) << 8, t)
                                            for k, t in enumerate(triangles)])
        result = self.convert("tuvara", [], srf)
        self.check(result, stderr=f"tuvara: warning: {clitest.split_message(expected, 2, 2)}\n")
        parts = self.check_parts(result.stdout, expected, 2)
        self.assertEqual([len(p["vertices"]) for p in parts], [32766, 39999 - 32766])

    def test_movie_byu_past_the_limit_keeps_its_colours(self):
        # The colours 1 to 15 go on in turn across the parts; one polygon
        # past the limit makes a part of its own.
        vertices, triangles = ring(LIMIT + 1)
        byu = f"1 {len(vertices)} {len(triangles)} 0\n1 {len(triangles)}\n" + "".join(
            f"{x} {y} {z}\n" for x, y, z in vertices) + "".join(
            f"{a + 1} {b + 1} {-(c + 1)}\n" for a, b, c in triangles)
        expected = whole("byuinput", vertices, [(k % 15 + 1, t[::-1])
                                                for k, t in enumerate(triangles)])
        result = self.convert("wickam", [], byu)
        self.check(result, stderr=f"wickam: warning: {clitest.split_message(expected, 2)}\n")
        parts = self.check_parts(result.stdout, expected, 2)
        self.assertEqual([len(p["polygons"]) for p in parts], [LIMIT, 1])


class Converters(CliTestCase):
    def test_off_object_past_the_limit(self):
        vertices, triangles = strip(LIMIT + 1)
        geom = f"{len(vertices)} {len(triangles)} 0\n" + "".join(
            f"{x} {y} {z}\n" for x, y, z in vertices) + "".join(
            f"3 {a + 1} {b + 1} {c + 1}\n" for a, b, c in triangles)
        # The largest coordinate value becomes the scale: LIMIT + 2 here.
        scale = len(vertices) - 1
        result = clitest.run("marvolt", [f"-s{scale}", "c"], files={"c.geom": geom})
        expected = whole("c", vertices, [(1, t) for t in triangles])
        self.check(result, status=0, stderr=b"", stdout=(
            "Processing OFF file 'c'...\nFile 'c.aoff' not found; using defaults...\n"
            "Vertex order = clockwise\nScanning vertices...\nScaling and generating vertices...\n"
            f"Processing polygon data...\nWarning: {clitest.split_message(expected, 2)}\n"
            "All done 'c'\n"))
        self.check_parts(result.files["c.plg"], expected, 2)

    def test_scene_mesh_past_the_limit_and_the_mesh_after_it(self):
        # Each mesh is an object of its own: the large one is split, the
        # small one after it is written as it is.
        vertices, triangles = strip(LIMIT + 1)
        lines = ['Named object: "Big"', f"Tri-mesh, Vertices: {len(vertices)} Faces: {LIMIT + 1}"]
        lines += [f"Vertex {k}: X: {x} Y: {z} Z: {y}" for k, (x, y, z) in enumerate(vertices)]
        lines += [f"Face {k}: A:{a} B:{b} C:{c} Mtl:RED" for k, (a, b, c) in enumerate(triangles)]
        lines += ['Named object: "Small"', "Tri-mesh, Vertices: 3 Faces: 1",
                  "Vertex 0: X: 0 Y: 0 Z: 0", "Vertex 1: X: 1 Y: 0 Z: 0", "Vertex 2: X: 0 Y: 1 Z: 0",
                  "Face 0: A:0 B:1 C:2 Mtl:RED"]
        result = clitest.run("kestrio", ["scene", "1"], files={
            "scene.asc": crlf("".join(line + "\n" for line in lines)),
            "material.def": crlf("RED 4352\n")})
        expected = whole('"Big"', vertices, [(4352, t) for t in triangles])
        self.check(result, status=0, stderr=b"")
        self.assertIn(crlf(f"\nWarning: {clitest.split_message(expected, 2)}\n"), result.stdout)
        plg = result.files["scene.plg"]
        small = parse_plg(plg)[-1]
        self.assertEqual(small, whole('"Small"', [(0, 0, 0), (1, 0, 0), (0, 0, 1)],
                                      [(4352, [0, 1, 2])]))
        big_parts = plg[:plg.rindex(b'"Small"')]
        self.check_parts(big_parts, expected, 2)


if __name__ == "__main__":
    clitest.main()
