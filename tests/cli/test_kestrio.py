"""Command-line tests of kestrio: scenes, names, the material database and its prompts."""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import termios
import unittest
from pathlib import Path

import clitest
from clitest import CliTestCase, crlf, parse_plg

MISSING_DB = "\nNo material database exist - new created!"
COLOUR_LIST = ("\n\n  1 = Red\n  2 = Orange\n  3 = Pink\n  4 = Beige\n  5 = Lt Yellow"
               "\n  6 = Yellow\n  7 = Lt green\n  8 = Green\n  9 = Turqoise\n 10 = Lt Blue"
               "\n 11 = Blue\n 12 = Lt Purple\n 13 = Purple\n 14 = Dk gray\n 15 = Lt Gray\n")
LOAD_LIMIT = ("KerWham!\a Oh no!\a Please!\a Spare me this!\a Oh Oh!\a"
              "MATERIALS.DEF has more than 100 materials!")
ADD_LIMIT = ("KerWham!\a Oh no! Repent!\a The end is near!\a"
             "You have tried to make more than 100 materials!")
# Knows the materials of the scenes that must not prompt.
KNOWN = crlf("RED 1\nNO_MATERIAL 2\n")


def scene(*lines):
    """A scene file with CR LF line ends, as 3D Studio writes them."""
    return crlf("".join(line + "\n" for line in lines))


def unrecognized(word, line, bell=True):
    """The message for a line that begins with no keyword; the first of a run rings the bell."""
    return (f"\nUnrecognized token in 3DS File, line {line}\n'{word}'\n(might be wrong file type)"
            + ("\a" if bell else ""))


def prompt(material):
    return f"\nMaterial {material} Fixed/Cosine/Metal/Glass: "


def numbered_materials(count):
    return crlf("".join(f"M{i} {i}\n" for i in range(count)))


ONE_FACE = scene('Named object: "Box"', "Tri-mesh, Vertices: 1 Faces: 1",
                 "Vertex 0: X: 1 Y: 2 Z: 3", "Face 0: A:0 B:0 C:0 Mtl:NEW")
OLD_PLG = b"old plg\r\n"


def kill_if_running(proc):
    if proc.poll() is None:
        proc.kill()
        proc.wait()


def start_at_prompt(test, folder, answers, material, **popen):
    """Starts `kestrio box` in `folder` with its answers and messages on pipes,
    gives it `answers`, and returns the process once it asks about `material`.
    A process the test leaves running is killed when the test ends."""
    proc = subprocess.Popen([clitest.tool_path("kestrio"), "box"], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, cwd=folder, **popen)

    def end():
        kill_if_running(proc)
        proc.stdin.close()
        proc.stdout.close()
    test.addCleanup(end)
    proc.stdin.write(answers)
    proc.stdin.flush()
    marker, seen = prompt(material).encode(), b""
    while marker not in seen:
        ready, _, _ = select.select([proc.stdout], [], [], 20)
        chunk = os.read(proc.stdout.fileno(), 4096) if ready else b""
        if not chunk:
            test.fail(f"kestrio did not ask about {material}: {seen!r}")
        seen += chunk
    return proc


class CommandLine(CliTestCase):
    TOOL = "kestrio"

    def test_usage_without_arguments(self):
        r = self.run_tool([])
        self.check(r, status=0, stderr=b"",
                   stdout="KESTRIO 1.1 - converts 3D Studio ASCII scenes to PLG objects\n"
                          "\nUsage: KESTRIO <fname> [<scale>]\n"
                          "\n  Where <fname> is the name of the 3D Studio ASCII file without .ASC"
                          "\n  and <scale> is the scalefactor used when transforming floating"
                          "\n  point coordinates to integers. Default = 10.0\n")
        self.assertEqual(r.files, {})

    def test_names_drop_the_suffix_of_the_file_name(self):
        rows = [  # argument, scene files, the scene read, PLG file
            ("box.x.asc", ["box.x.asc"], "box.x.asc", "box.x.plg"),
            ("box.asc", ["box.asc"], "box.asc", "box.plg"),
            ("box.x", ["box.asc"], "box.asc", "box.plg"),
            ("box", ["box.asc"], "box.asc", "box.plg"),
            # A dot in a folder name is no suffix; the PLG file is beside the scene.
            ("d.v/box", ["d.v/box.asc"], "d.v/box.asc", "d.v/box.plg"),
            ("./box", ["box.asc"], "box.asc", "box.plg"),
            ("../m.1/box", ["../m.1/box.asc"], "../m.1/box.asc", "../m.1/box.plg"),
            ("d.v/box.asc", ["d.v/box.asc"], "d.v/box.asc", "d.v/box.plg"),
            (".box", [".box.asc"], ".box.asc", ".box.plg"),
            # NAME.ASC, as DOS named files, when there is no NAME.asc.
            ("TESTI", ["TESTI.ASC"], "TESTI.ASC", "TESTI.plg"),
            ("TESTI.ASC", ["TESTI.ASC"], "TESTI.ASC", "TESTI.plg"),
            ("testi", ["testi.ASC", "testi.asc"], "testi.asc", "testi.plg"),
        ]
        box = ONE_FACE.replace(b"NEW", b"RED")
        for arg, scene_files, scene_read, plg_file in rows:
            with self.subTest(arg=arg):
                folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-names-"))
                self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
                work = folder / "work"
                work.mkdir()
                for name in scene_files:
                    # The scene read holds a face of RED, any other of GOLD.
                    path = work / name
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_bytes(box if name == scene_read else box.replace(b"RED", b"GOLD"))
                r = self.run_tool([arg], files={"material.def": KNOWN}, keep_folder=work)
                self.check(r, status=0)
                self.assertEqual((work / plg_file).read_bytes(),
                                 crlf('"Box" 1 1\n10 30 20\n1 3 0 0 0\n'))

    def test_no_scene_in_either_letter_case(self):
        r = self.run_tool(["TESTI"], files={"material.def": KNOWN, "testi.asc": ONE_FACE})
        self.check(r, status=255, stdout="Could not open file(s): TESTI.asc: No such file or "
                                        "directory\n")

    def test_scale_is_read_only_from_exactly_two_arguments(self):
        rows = [  # arguments, the vertex written, standard error
            (["box"], "10 30 20", ""),
            (["box", "2.5"], "2 7 5", ""),
            (["box", " -1e1 "], "-10 -30 -20", ""),
            (["box", "2.5", "extra"], "10 30 20",
             'kestrio: warning: ignoring the extra arguments "2.5" "extra"\n'),
            (["box", "0.1"], "0 0 0", ""),
        ]
        for args, vertex, stderr in rows:
            with self.subTest(args=args):
                r = self.run_tool(args, files={"box.asc": scene("Tri-mesh, Vertices: 1 Faces: 0",
                                                                "Vertex 0: X: 1.0 Y: 2.0 Z: 3.0"),
                                               "material.def": KNOWN})
                self.check(r, status=0, stdout="", stderr=stderr,
                           files={"box.plg": f"unnamed 1 0\n{vertex}\n"})

    def test_files_that_cannot_be_opened(self):
        no_scene = "Could not open file(s): box.asc: No such file or directory\n"
        rows = [  # files, expected stdout
            # A message without its line end is ended before the next one.
            ({}, MISSING_DB + "\n" + no_scene),
            ({"material.def": KNOWN}, no_scene),
            ({"material.def": KNOWN, "box.asc/x": b""},
             "Could not open file(s): box.asc: Is a directory\n"),
            ({"material.def": KNOWN, "box.asc": ONE_FACE, "box.plg/x": b""},
             "Could not open file(s): box.plg: Is a directory\n"),
        ]
        for files, stdout in rows:
            with self.subTest(files=list(files)):
                r = self.run_tool(["box"], files=files)
                self.check(r, status=255, stdout=stdout, stderr=b"")
                self.assertEqual(set(r.files), set(files))


class SceneConversion(CliTestCase):
    TOOL = "kestrio"

    def convert(self, scene_bytes, args=("box",), stdin=b"", db=KNOWN, **files):
        return self.run_tool(list(args), stdin=stdin,
                             files={"box.asc": scene_bytes, "material.def": db, **files})

    def test_keywords_lines_and_look_ahead(self):
        data = (b"\r\nAmbient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n" + scene(
            'Named object: "Lamp"',
            "Direct light",
            "Position:  X: 1 Y: 2 Z: 3",
            "Light color: Red=1 Green=1 Blue=1",
            "Spotlight to:  X: 0 Y: 0 Z: 0",
            "Falloff size: 30",
            'Named object: "Box 01"',
            "Tri-mesh, Vertices: 3     Faces: 3",
            "VERTEX LIST:",
            "Vertex 0:  X: 0.7     Y: -1.25     Z: 123.456",
            "",
            "                                     Page 1",
            "",
            "Vertex 1:  X:-1.25 Y:0 Z:39",
            "\x80Vertex 9: X: 5 Y: 5 Z: 5",
            "\tVertex 9: X: 5 Y: 5 Z: 5",
            "\x00Vertex 9: X: 5 Y: 5 Z: 5",
            "Vertex 2:  X: 1.0     Y: 2.0     Z: 3.0",
            "face list:",
            "Face 0:    A:0 B:2 C:1 AB:1 BC:1 CA:1 Mtl:RED",
            "",
            "                                     Page 2",
            "",
            "Smoothing:  1",
            "Face 1:    A:2 B:1 C:0 AB:1 BC:1 CA:1",
            'Material:"RED"',
            "Smoothing:  1",
            'Named object: "Camera01"',
            "Camera (50.000004mm)",
            "Target:  X:-2557.298828 Y:-3967.84082 Z:120.180984",
            "Bank angle: 0 degrees",
            "Material: X",
            "Face 2: A:1 B:1 C:1 Mtl:RED",
            "Smooth",
        ))
        r = self.convert(data)
        self.check(r, status=0, stderr=b"",
                   stdout='\nProcesssing: "Lamp"...\nProcesssing: "Box 01"...'
                          "\nProcesssing: Vertex list......\nProcesssing: Face list..."
                          + '\nProcesssing: "Camera01"...' + unrecognized("Material:", 35) + "\n",
                   files={"box.plg": '"Box_01" 3 3\n6 1234 -12\n-12 390 0\n10 30 20\n'
                                     "1 3 0 2 1\n1 3 2 1 0\n1 3 1 1 1\n",
                          "material.def": KNOWN})
        self.assertEqual(set(r.files), {"box.asc", "box.plg", "material.def"})

    def test_names_and_counts(self):
        def warning(name, announced):
            return f"\nWarning: object {name} announces {announced}, and holds 0 vertices and 0 faces"
        rows = [  # scene lines, expected PLG, expected stdout
            (["Tri-mesh, Vertices: 1 Faces: 0", "Vertex 0: X: 1 Y: 1 Z: 1"],
             "unnamed 1 0\n10 10 10\n", ""),
            (["Named object:", "Tri-mesh, Vertices: 2"], "unnamed 0 0\n",
             "\nProcesssing: ..." + warning("unnamed", "2 vertices and 0 faces") + "\n"),
            (["Named object:Box\tA 1:2", "Tri-mesh"], "Box_A_1 0 0\n",
             "\nProcesssing: Box\tA 1...\n"),
            # Every blank after the colon is passed over; the counts are those of the lines.
            (["Named object:  \"hide02\"", "Tri-mesh, Vertices:  70000  Faces:  -2"],
             '"hide02" 0 0\n', '\nProcesssing: "hide02"...'
             + warning('"hide02"', "4464 vertices and -2 faces") + "\n"),
            (["Named object: " + "N" * 3000, "Tri-mesh, Vertices: 0 Faces: 0"],
             "N" * 3000 + " 0 0\n", "\nProcesssing: " + "N" * 3000 + "...\n"),
        ]
        for lines, plg, stdout in rows:
            with self.subTest(lines=lines[0][:40]):
                r = self.convert(scene(*lines))
                self.check(r, status=0, stdout=stdout, files={"box.plg": plg})

    def test_fields_missing_or_glued_to_their_colon(self):
        r = self.convert(scene("Tri-mesh, Vertices: 3 Faces: 3",
                               "Vertex 0: Y: 2", "Vertex 1: X:-1.25 Y:0.7 Z:39",
                               "Vertex 2: X: abc Y:+.5e1 Z:-1e", "Face 0: C:2", "Face 1:",
                               "Face 2: A:0 B:65537 C: 2 Mtl:"))
        self.check(r, status=0, files={"box.plg": "unnamed 3 3\n0 0 20\n-12 390 6\n0 -10 50\n"
                                                  "2 3 0 0 2\n2 3 0 0 0\n2 3 0 1 2\n"})

    def test_last_line_and_ctrl_z(self):
        rows = [  # scene bytes after the vertices, PLG polygon line
            (b"Face 0: A:1 B:2 C:3 Mtl:RED", "1 3 1 2 3\n"),
            (b"Face 0: A:1 B:2 C:3 Mtl:RED\r\nSmoothing: 1", "1 3 1 2 3\n"),
            (b"Face 0: A:1 B:2 C:3 Mtl:RED\r\n\x1aFace 1: A:0 B:0 C:0\r\nbad\r\n", "1 3 1 2 3\n"),
            (b"Fa\rce 0: A:1 B:2 C:3 Mtl:R\rED\x1a", "1 3 1 2 3\n"),
            (b"Face 0: A:1 B:2 C:3\r\nMaterial:\"RED\"", "1 3 1 2 3\n"),
        ]
        vertices = scene("Tri-mesh, Vertices: 4 Faces: 1",
                         *[f"Vertex {i}: X: {i} Y: 0 Z: 0" for i in range(4)])
        for data, plg in rows:
            with self.subTest(data=data):
                r = self.convert(vertices + data)
                self.check(r, status=0, stdout="", files={
                    "box.plg": "unnamed 4 1\n0 0 0\n10 0 0\n20 0 0\n30 0 0\n" + plg})

    def test_coordinate_outside_32_bits_fails_and_keeps_earlier_files(self):
        rows = [  # vertex line, scale argument, the coordinate named
            ("Vertex 0: X: 1e30 Y: 0 Z: 0", [], "1.0000000150474662e+31"),
            ("Vertex 0: X: 0 Y: -214748364.9 Z: 0", [], "-2147483680"),
            ("Vertex 0: X: 0 Y: 0 Z: 1e39", [], "inf"),
            ("Vertex 0: X: 0 Y: 0 Z: 1", ["1e39"], "nan"),
        ]
        for vertex, scale, coordinate in rows:
            with self.subTest(vertex=vertex, scale=scale):
                r = self.convert(scene('Named object: "Box"', "Tri-mesh, Vertices: 1 Faces: 0",
                                       "", vertex), args=["box", *scale],
                                 **{"box.plg": OLD_PLG})
                self.check(r, status=1,
                           stdout='\nProcesssing: "Box"...\nvertex 1 of 1 in object "Box": '
                                  f"coordinate {coordinate} does not fit a 32-bit integer\n",
                           files={"box.plg": OLD_PLG, "material.def": KNOWN})
                self.assertEqual(set(r.files), {"box.asc", "box.plg", "material.def"})

    def test_coordinates_at_the_32_bit_limits_fit(self):
        r = self.convert(scene("Tri-mesh, Vertices: 1 Faces: 0",
                               "Vertex 0: X: 2147483520 Y: -2147483648 Z: -0.9"),
                         args=["box", "1"])
        self.check(r, status=0, files={"box.plg": "unnamed 1 0\n2147483520 0 -2147483648\n"})


class RealSceneForms(CliTestCase):
    """What scenes written by 3D Studio hold beyond the face line's Mtl:."""

    TOOL = "kestrio"
    VERTICES = ["Tri-mesh, Vertices: 3 Faces: 1", "Vertex 0: X: 0 Y: 0 Z: 0",
                "Vertex 1: X: 1 Y: 0 Z: 0", "Vertex 2: X: 0 Y: 1 Z: 0"]
    PLG_VERTICES = " 3 1\n0 0 0\n10 0 0\n0 0 10\n"  # X, Z, Y, after the name

    def convert(self, lines, stdin=b"", db=crlf("RED 1\nNO_MATERIAL 2\nGOLD 3\n"), **files):
        return self.run_tool(["box"], stdin=stdin, files={
            "box.asc": scene(*lines), "material.def": db, **files})

    def test_lines_that_belong_to_a_face(self):
        rows = [  # lines after the face line (line 5), the face's code, the message
            (['Material:"RED"', "Smoothing:  1"], 1, ""),
            (["Smoothing:  1, 10", 'Material:"RED"'], 1, ""),
            (["", "                                     Page 1", "", 'Material:"RED"'], 1, ""),
            (['Material:  "RED"  '], 1, ""),
            (["Material:RED"], 1, ""),
            (["MATERIAL:gold"], 3, ""),
            (['Material:""'], 2, ""),
            (["Smoothing: 1", "Smoothing: 2"], 2, unrecognized("Smoothing:", 7) + "\n"),
            (['Material:"RED"', 'Material:"GOLD"'], 1, unrecognized('Material:"GOLD"', 7) + "\n"),
            ([], 2, ""),
        ]
        for after, code, message in rows:
            with self.subTest(after=after):
                r = self.convert([*self.VERTICES, "Face 0: A:0 B:1 C:2", *after])
                self.check(r, status=0, stderr=b"", stdout=message,
                           files={"box.plg": "unnamed" + self.PLG_VERTICES + f"{code} 3 0 1 2\n"})

    def test_material_names_from_their_own_line(self):
        rows = [  # face line, material line, the name asked for
            ("Face 0: A:0 B:1 C:2", 'Material:"RED PLASTIC"', "RED_PLASTIC"),
            ("Face 0: A:0 B:1 C:2 Mtl:STEEL", 'Material:"RED PLASTIC"', "STEEL"),
            ("Face 0: A:0 B:1 C:2", 'Material:"NEW"', "NEW"),
        ]
        for face, material, asked in rows:
            with self.subTest(face=face, material=material):
                r = self.convert([*self.VERTICES, face, material], b"f\n7\n", db=crlf("# none\n"))
                self.check(r, status=0, files={"box.plg": "unnamed" + self.PLG_VERTICES + "7 3 0 1 2\n",
                                               "material.def": f"# none\n{asked} 7\n"})
                # The question names the material the face really has.
                self.assertIn(crlf(prompt(asked)), r.stdout)

    def test_material_line_without_a_face_before_it(self):
        r = self.convert([*self.VERTICES, 'Material:"RED"', "Face 0: A:0 B:1 C:2"])
        self.check(r, status=0, stdout=unrecognized('Material:"RED"', 5) + "\n",
                   files={"box.plg": "unnamed" + self.PLG_VERTICES + "2 3 0 1 2\n"})

    def test_lines_passed_over_without_a_message(self):
        r = self.convert(['Named object: "Camera01"', "Camera (50.000004mm)",
                          "Near 10.0  Far 1000.0", 'Named object: "Tex"', *self.VERTICES[:1],
                          "Mapped", "Vertex 0: X: 0 Y: 0 Z: 0 U: 0.5 V: 0.5",
                          "Vertex 1: X: 1 Y: 0 Z: 0 U: 1 V: 0", "Vertex 2: X: 0 Y: 1 Z: 0 U: 0 V: 1",
                          "Face 0: A:0 B:1 C:2"])
        self.check(r, status=0, stdout='\nProcesssing: "Camera01"...\nProcesssing: "Tex"...\n',
                   files={"box.plg": '"Tex"' + self.PLG_VERTICES + "2 3 0 1 2\n"})

    def test_face_that_names_no_vertex_fails_and_keeps_the_answers(self):
        rows = [  # the lines after the vertices, the message's end
            (["Face 0: A:0 B:1 C:2 Mtl:NEW", "Face 1: A:0 B:3 C:2"],
             '\nFace 1 of object "Box" refers to vertex 3, which is not one of its 3 vertices, '
             "in line 7 of box.asc\n"),
            (["Face 0: A:0 B:1 C:2 Mtl:NEW", "Face 1: A:-1 B:1 C:2"],
             '\nFace 1 of object "Box" refers to vertex -1, which is not one of its 3 vertices, '
             "in line 7 of box.asc\n"),
        ]
        for after, message in rows:
            with self.subTest(after=after):
                # Answers for the face after it too, which must never be asked for.
                r = self.convert(['Named object: "Box"', *self.VERTICES, *after],
                                 b"f\n9\nf\n2\n", db=b"", **{"box.plg": OLD_PLG})
                self.check(r, status=1, files={"box.plg": OLD_PLG, "material.def": "NEW 9\n"})
                self.assertTrue(r.stdout.endswith(crlf(message)), r.stdout[-200:])

    def test_vertex_after_a_face_of_its_object_fails_before_any_question(self):
        # PLG lists an object's vertices before its polygons: such a vertex
        # would stand among the polygon lines.
        rows = [  # the lines after the vertices, the line of the vertex
            (["Face 0: A:0 B:1 C:2 Mtl:NEW", "Vertex 3: X: 1 Y: 1 Z: 0"], 7),
            (["Face 0: A:0 B:1 C:2 Mtl:NEW", "Smoothing: 1", "Face 1: A:0 B:3 C:2",
              "Vertex 3: X: 1 Y: 1 Z: 0", "Face 2: A:0 B:1 C:2"], 9),
        ]
        for after, line in rows:
            with self.subTest(after=after):
                r = self.convert(['Named object: "Box"', *self.VERTICES, *after],
                                 b"f\n9\n", db=b"", **{"box.plg": OLD_PLG})
                self.check(r, status=1, files={"box.plg": OLD_PLG, "material.def": b""}, stdout=(
                    f"\nThe vertex in line {line} of box.asc comes after a face of its object; a "
                    "PLG object lists all its vertices before its faces\n"))
        # The vertices of the next object may follow the faces of one.
        r = self.convert([*self.VERTICES, "Face 0: A:0 B:1 C:2", "Tri-mesh, Vertices: 1 Faces: 0",
                          "Vertex 0: X: 1 Y: 1 Z: 0"])
        self.check(r, status=0, files={"box.plg": "unnamed" + self.PLG_VERTICES
                                       + "2 3 0 1 2\nunnamed 1 0\n10 0 10\n"})

    def test_object_of_more_vertices_than_faces_can_name(self):
        # A face names a vertex in 16 bits; an object of 65,535 is split (test_splitting.py).
        lines = ['Named object: "Big"', "Tri-mesh, Vertices: 65536 Faces: 0",
                 *(["Vertex 0: X: 0 Y: 0 Z: 0"] * 65536)]
        r = self.convert(lines, **{"box.plg": OLD_PLG})
        self.check(r, status=1, files={"box.plg": OLD_PLG})
        self.assertTrue(r.stdout.endswith(crlf('\nObject "Big" has more than 65535 vertices, '
                                               "more than its faces can name\n")))

    def test_scene_without_a_triangle_mesh(self):
        rows = [
            ["Ambient light color: Red=0.3 Green=0.3 Blue=0.3", 'Named object: "Light01"',
             "Direct light", "Position:  X: 1 Y: 2 Z: 3"],
            ["1 4 2 5", "1 2", "0 0 0", "1 0 0"],   # a Movie.BYU file, say
        ]
        for lines in rows:
            with self.subTest(first=lines[0]):
                r = self.convert(lines, **{"box.plg": OLD_PLG})
                self.check(r, status=1, files={"box.plg": OLD_PLG})
                self.assertTrue(r.stdout.endswith(
                    crlf('\nNo triangle mesh (no "Tri-mesh" line) in box.asc\n')))


    def test_file_of_another_format_rings_once_and_counts_the_rest(self):
        # Lines 1 and 2 are skipped (empty, indented); every other line is unrecognized.
        for count in (10, 11, 5000):
            with self.subTest(count=count):
                lines = ["", "  indented", *(f"{i + 1} 0 0" for i in range(count))]
                r = self.convert(lines, **{"box.plg": OLD_PLG})
                shown = "".join(unrecognized(str(i + 1), i + 3, bell=i == 0)
                                for i in range(min(count, 10)))
                rest = (f"\nUnrecognized tokens in {count - 10} more lines (not shown)"
                        if count > 10 else "")
                self.check(r, status=1, files={"box.plg": OLD_PLG}, stdout=shown + rest
                           + '\nNo triangle mesh (no "Tri-mesh" line) in box.asc\n')


class Materials(CliTestCase):
    TOOL = "kestrio"

    def convert(self, scene_bytes, stdin=b"", db=None, **files):
        all_files = {"box.asc": scene_bytes, **files}
        if db is not None:
            all_files["material.def"] = db
        return self.run_tool(["box"], stdin=stdin, files=all_files)

    def test_piped_answers_for_two_new_materials(self):
        r = self.convert(scene('Named object: "Box"', "Tri-mesh, Vertices: 1 Faces: 3",
                               "Vertex 0: X: 1 Y: 2 Z: 3", "Face list:",
                               "Face 0: A:0 B:0 C:0 Mtl:RED PLASTIC",
                               "Face 1: A:0 B:0 C:0 Mtl:Blue",
                               "Face 2: A:0 B:0 C:0 Mtl:red plastic"),
                         stdin=b"m\n4\n7\nF\n300\n")
        self.check(r, status=0, stderr=b"",
                   stdout=MISSING_DB + '\nProcesssing: "Box"...\nProcesssing: Face list...'
                          + prompt("RED_PLASTIC") + COLOUR_LIST
                          + "\nMetal base color: (1 - 15) ->\nColor cycle offset (0 - 255) ->"
                            "\nResulting cidx = 9223 (9223)\n"
                          + prompt("Blue") + "\nFixed color index ->"
                            "\nResulting cidx = 300 (300)\n",
                   files={"box.plg": '"Box" 1 3\n10 30 20\n9223 3 0 0 0\n300 3 0 0 0\n'
                                     "9223 3 0 0 0\n",
                          "material.def": "RED_PLASTIC 9223\nBlue 300\n"})

    def test_prompts_once_per_name_ignoring_letter_case(self):
        faces = [f"Face {i}: A:0 B:0 C:0 Mtl:{m}"
                 for i, m in enumerate(["RED", "red", "Red", "BLUE", "rED", "NEW\tONE", "new_one"])]
        rows = [  # material.def, answers, expected prompts, expected material.def
            (None, b"x\n20\n1\n\n\ng 1 2\nF\n-1\n", ["RED", "BLUE", "NEW_ONE"],
             "RED 5121\nBLUE 12546\nNEW_ONE -1\n"),
            (crlf("Blue 5\nGLASS_1 12543\nred 7\n"), b"f\n8\n", ["NEW_ONE"],
             "Blue 5\nGLASS_1 12543\nred 7\nNEW_ONE 8\n"),
        ]
        for db, answers, prompted, saved in rows:
            with self.subTest(db=db):
                r = self.convert(scene("Tri-mesh, Vertices: 1 Faces: 7",
                                       "Vertex 0: X: 0 Y: 0 Z: 0", *faces), answers, db)
                self.check(r, status=0, files={"material.def": saved})
                asked = [line.split(" ")[1] for line in r.stdout.decode().split("\r\n")
                         if line.startswith("Material ")]
                self.assertEqual(asked, prompted)
                codes = [c for c, _ in parse_plg(r.files["box.plg"])[0]["polygons"]]
                self.assertEqual(len(set(codes[:3] + codes[4:5])), 1)

    def test_material_def_keeps_every_byte_and_gains_only_new_lines(self):
        faces = scene("Tri-mesh, Vertices: 1 Faces: 3", "Vertex 0: X: 0 Y: 0 Z: 0",
                      "Face 0: A:0 B:0 C:0 Mtl:gold", "Face 1: A:0 B:0 C:0 Mtl:LOST",
                      "Face 2: A:0 B:0 C:0 Mtl:NEW")
        warning = ("\nWarning: line {} of material.def: a material name without a decimal code "
                   "after it; the rest of the line is passed over")
        rows = [  # material.def, warnings for lines, what is appended
            (crlf("RED 1\n# metals\nGOLD 8200\nBROKEN abc\nHEX 0x10\n") + b"LOST 3",
             [4, 5], b"\r\nNEW 5\r\n"),
            (crlf("  # all\n\nGOLD 8200\nLOST 3\n"), [], b"NEW 5\r\n"),
            # Pairs: any number on a line, a code on the line after its name.
            (crlf("GOLD 8200 LOST 3\n"), [], b"NEW 5\r\n"),
            (crlf("GOLD\n8200 LOST\n3\n"), [], b"NEW 5\r\n"),
            # What follows a Ctrl-Z is not read; new lines go before it.
            (crlf("GOLD 8200\nLOST 3\n") + b"\x1aold notes", [], b"NEW 5\r\n"),
        ]
        for db, warned, appended in rows:
            with self.subTest(db=db):
                r = self.convert(faces, b"f\n5\n", db)
                self.check(r, status=0, files={"box.plg": "unnamed 1 3\n0 0 0\n8200 3 0 0 0\n"
                                                          "3 3 0 0 0\n5 3 0 0 0\n"})
                self.assertTrue(r.stdout.startswith(crlf("".join(warning.format(n)
                                                                 for n in warned))))
                end = db.find(b"\x1a") if b"\x1a" in db else len(db)
                self.assertEqual(r.files["material.def"], db[:end] + appended + db[end:])

    def test_run_that_adds_nothing_does_not_write_material_def(self):
        folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-ro-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        (folder / "box.asc").write_bytes(ONE_FACE)
        database = folder / "material.def"
        database.write_bytes(crlf("NEW 5\n# keep\n"))
        database.chmod(0o444)
        before = database.stat()
        r = self.run_tool(["box"], keep_folder=folder)
        self.check(r, status=0, stderr=b"")
        after = database.stat()
        self.assertEqual((after.st_ino, after.st_mtime_ns), (before.st_ino, before.st_mtime_ns))

    def test_answers_are_kept_when_the_run_fails(self):
        two_new = ["Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
                   "Face 0: A:0 B:0 C:0 Mtl:FIRST", "Face 1: A:0 B:0 C:0 Mtl:SECOND"]
        rows = [  # scene, answers, what ends the run
            (scene(*two_new), b"f\n1\n", "\nEnd of input: no surface given for material SECOND\n"),
            (scene(*two_new, "Tri-mesh, Vertices: 1 Faces: 0", "Vertex 0: X: 1e30 Y: 0 Z: 0"),
             b"f\n1\nf\n2\n", "\nvertex 1 of 1 in object unnamed: coordinate "
             "1.0000000150474662e+31 does not fit a 32-bit integer\n"),
        ]
        for data, answers, ending in rows:
            with self.subTest(ending=ending):
                r = self.convert(data, answers, crlf("OLD 9\n"), **{"box.plg": OLD_PLG})
                self.check(r, status=1, files={"box.plg": OLD_PLG})
                self.assertTrue(r.stdout.endswith(crlf(ending)))
                saved = crlf("OLD 9\nFIRST 1\n" + ("SECOND 2\n" if b"2" in answers else ""))
                self.assertEqual(r.files["material.def"], saved)

    def test_runs_saving_at_once_lose_no_answer(self):
        folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-many-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        (folder / "material.def").write_bytes(crlf("# shared\n"))
        names = [f"M{i}" for i in range(12)]
        for name in names:
            (folder / f"{name}.asc").write_bytes(
                scene("Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
                      f"Face 0: A:0 B:0 C:0 Mtl:{name}", "Face 1: A:0 B:0 C:0 Mtl:BOTH"))
        runs = [subprocess.Popen([clitest.tool_path("kestrio"), name], cwd=folder,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
                for name in names]
        for i, run in enumerate(runs):
            run.stdin.write(f"f\n{i}\nf\n99\n".encode())
            run.stdin.close()
        self.assertEqual([run.wait(timeout=60) for run in runs], [0] * len(runs))
        lines = (folder / "material.def").read_bytes().split(b"\r\n")
        self.assertEqual(lines[0], b"# shared")
        self.assertEqual(sorted(lines[1:]),
                         sorted([b""] + [f"M{i} {i}".encode() for i in range(12)] + [b"BOTH 99"]))

    def test_name_saved_by_another_run_while_this_one_waits(self):
        # This run keeps the code it used, so its PLG file is one whole, and
        # says that material.def keeps the other.
        meanwhile = "\nWood was saved meanwhile as 5; this run used 7 and did not save it"
        rows = [  # the name the other run saves, its answer, material.def afterwards, message
            ("Wood", b"f\n5\n", "Wood 5\n", meanwhile),
            ("WOOD", b"f\n5\n", "WOOD 5\n", meanwhile),  # the same name, in other letters
            ("Wood", b"f\n7\n", "Wood 7\n", ""),  # the same code: nothing to say
            ("WOODS", b"f\n5\n", "WOODS 5\nWood 7\n", ""),
        ]
        for other, answer, saved, message in rows:
            with self.subTest(other=other, answer=answer):
                folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-two-"))
                self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
                for name, material in (("box", "Wood"), ("other", other)):
                    (folder / f"{name}.asc").write_bytes(scene(
                        "Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
                        f"Face 0: A:0 B:0 C:0 Mtl:{material}",
                        f"Face 1: A:0 B:0 C:0 Mtl:{material}"))
                waiting = start_at_prompt(self, folder, b"", "Wood")
                self.check(self.run_tool(["other"], answer, keep_folder=folder), status=0)
                waiting.stdin.write(b"f\n7\n")
                waiting.stdin.close()
                self.assertEqual(waiting.wait(timeout=20), 0)
                self.assertTrue(waiting.stdout.read().endswith(crlf(
                    "\nResulting cidx = 7 (7)\n" + message + ("\n" if message else ""))))
                self.assertEqual((folder / "material.def").read_bytes(), crlf(saved))
                self.assertEqual([c for c, _ in parse_plg((folder / "box.plg").read_bytes())[0]
                                  ["polygons"]], [7, 7])

    def test_the_limit_counts_the_names_other_runs_saved_meanwhile(self):
        # Two runs each add a material to a file of 98: the second would make
        # it 100, which no run could load, and is refused.
        folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-limit-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        (folder / "material.def").write_bytes(numbered_materials(98))
        for name in ("box", "other"):
            (folder / f"{name}.asc").write_bytes(scene(
                "Tri-mesh, Vertices: 1 Faces: 1", "Vertex 0: X: 0 Y: 0 Z: 0",
                f"Face 0: A:0 B:0 C:0 Mtl:{name.upper()}"))
        waiting = start_at_prompt(self, folder, b"", "BOX")
        self.check(self.run_tool(["other"], b"f\n5\n", keep_folder=folder), status=0)
        waiting.stdin.write(b"f\n7\n")
        waiting.stdin.close()
        self.assertEqual(waiting.wait(timeout=20), 1)
        self.assertTrue(waiting.stdout.read().endswith(crlf(
            "\nResulting cidx = 7 (7)\n" + ADD_LIMIT + "\n")))
        self.assertEqual((folder / "material.def").read_bytes(),
                         numbered_materials(98) + crlf("OTHER 5\n"))
        self.assertNotIn("box.plg", os.listdir(folder))
        # 99 names load; a name given many times counts once.
        db = numbered_materials(98) + crlf("OTHER 5\n") + crlf("M1 1\n") * 200
        self.check(self.convert(scene("Tri-mesh, Vertices: 1 Faces: 1", "Vertex 0: X: 0 Y: 0 Z: 0",
                                      "Face 0: A:0 B:0 C:0 Mtl:M3"), db=db), status=0, stdout="",
                   files={"material.def": db})

    def test_names_that_would_begin_a_comment_are_asked_once(self):
        faces = scene("Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
                      "Face 0: A:0 B:0 C:0 Mtl:#PAINT", "Face 1: A:0 B:0 C:0 Mtl:A#B")
        r = self.convert(faces, b"f\n5\nf\n6\n", db=b"")
        self.check(r, status=0, files={"material.def": "_PAINT 5\nA#B 6\n"})
        self.assertIn(crlf(prompt("_PAINT")), r.stdout)
        again = self.convert(faces, b"", db=r.files["material.def"])
        self.check(again, status=0, stdout="", files={"material.def": r.files["material.def"],
                                                     "box.plg": r.files["box.plg"]})

    def test_a_line_cut_short_by_a_crash_is_read_with_a_warning(self):
        # A run stopped while it wrote (the machine crashed) may leave the
        # last line cut short: the next run says so, reads what it can, and
        # begins its own line on a new line.
        faces = scene("Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
                      "Face 0: A:0 B:0 C:0 Mtl:GOLD", "Face 1: A:0 B:0 C:0 Mtl:SILVER")
        unended = ("\nWarning: line 2 of material.def, the last, has no line end: a run stopped "
                   "while it wrote may have cut it short; it is read as it stands")
        rows = [  # material.def, warnings, the codes of the faces, material.def after
            (b"GOLD 8200\r\nSIL", "\nWarning: line 2 of material.def: a material name without a "
             "decimal code after it; the rest of the line is passed over" + unended,
             [8200, 9], b"GOLD 8200\r\nSIL\r\nSILVER 9\r\n"),
            (b"SILVER 9\r\nGOLD 82", unended, [82, 9], None),
        ]
        for db, warnings, codes, after in rows:
            with self.subTest(db=db):
                r = self.convert(faces, b"f\n9\n", db=db)
                self.check(r, status=0, files={"material.def": after or db})
                self.assertTrue(r.stdout.startswith(crlf(warnings + "\n")), r.stdout)
                self.assertEqual([c for c, _ in parse_plg(r.files["box.plg"])[0]["polygons"]],
                                 codes)

    def test_answer_that_is_not_a_number_is_asked_again(self):
        r = self.convert(ONE_FACE, b"c\nabc\n-\n4\nhello world\n+x 1\n200\n")
        colour = "\nCosine base color: (1 - 15) ->"
        brightness = "\nBase color brightness (0 - 255) ->"
        self.check(r, status=0, files={"material.def": "NEW 5320\n"})
        self.assertTrue(r.stdout.endswith(crlf(
            COLOUR_LIST + colour * 3 + brightness * 3 + "\nResulting cidx = 5320 (5320)\n")))

    def test_end_of_input_at_a_prompt_keeps_earlier_files(self):
        old_db = crlf("OLD 1\n")
        for answers in [b"", b"\n\n", b"m\n", b"m\n4\n", b"g\n4\nzz\n", b"F\n", b"F\n\x1a300\n"]:
            with self.subTest(answers=answers):
                r = self.convert(ONE_FACE, answers, old_db, **{"box.plg": OLD_PLG})
                self.check(r, status=1, files={"box.plg": OLD_PLG, "material.def": old_db})
                self.assertTrue(r.stdout.endswith(
                    crlf("\nEnd of input: no surface given for material NEW\n")))
                self.assertEqual(set(r.files), {"box.asc", "box.plg", "material.def"})

    def test_load_limit(self):
        r = self.convert(ONE_FACE, db=numbered_materials(99), stdin=b"f\n1\n")
        self.check(r, status=1, files={"material.def": numbered_materials(99)})
        db = numbered_materials(100) + b"M100 100\r\n"
        r = self.convert(ONE_FACE, db=db, **{"box.plg": OLD_PLG})
        self.check(r, status=1, stdout=LOAD_LIMIT + "\n",
                   files={"box.plg": OLD_PLG, "material.def": db})
        self.assertEqual(set(r.files), {"box.asc", "box.plg", "material.def"})
        r = self.convert(ONE_FACE, db=numbered_materials(98), stdin=b"f\n1\n")
        self.check(r, status=0, files={"material.def": numbered_materials(98) + b"NEW 1\r\n"})

    def test_add_limit_keeps_the_answers_given_before_it(self):
        data = scene("Tri-mesh, Vertices: 1 Faces: 3", "Vertex 0: X: 0 Y: 0 Z: 0",
                     "Face 0: A:0 B:0 C:0 Mtl:M5", "Face 1: A:0 B:0 C:0 Mtl:FIRST",
                     "Face 2: A:0 B:0 C:0 Mtl:SECOND", "Face 3: A:0 B:0 C:0 Mtl:M6")
        r = self.convert(data, b"f\n1\nf\n2\n", numbered_materials(98), **{"box.plg": OLD_PLG})
        self.check(r, status=1, files={
            "box.plg": OLD_PLG, "material.def": numbered_materials(98) + b"FIRST 1\r\n"})
        self.assertTrue(r.stdout.endswith(crlf(
            prompt("SECOND") + "\nFixed color index ->\nResulting cidx = 2 (2)\n" + ADD_LIMIT + "\n")))
        self.assertEqual(set(r.files), {"box.asc", "box.plg", "material.def"})

    def test_database_that_cannot_be_read_ends_the_run_before_any_question(self):
        # Only a database that is not there is a new one.
        rows = [  # how material.def is made, the reason
            (lambda f: (f / "material.def").mkdir(), "Is a directory"),
            (lambda f: (f / "material.def").symlink_to("material.def"),
             "Too many levels of symbolic links"),
            (lambda f: (f / "material.def").symlink_to("missing/material.def"),
             "No such file or directory"),
        ]
        for make, reason in rows:
            with self.subTest(reason=reason):
                folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-db-"))
                self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
                (folder / "box.asc").write_bytes(ONE_FACE)
                make(folder)
                r = self.run_tool(["box"], b"f\n9\n", keep_folder=folder)
                if reason == "No such file or directory":
                    # A link to a file not made yet: it is made, through a
                    # folder that is not there it cannot be.
                    self.check(r, status=1, stdout=MISSING_DB + '\nProcesssing: "Box"...'
                               + prompt("NEW") + "\nFixed color index ->\nResulting cidx = 9 (9)\n"
                               "KerWham! Could not save material database!!??!! (material.def: "
                               "No such file or directory)\n")
                    continue
                self.check(r, status=1, stderr=b"",
                           stdout=f"\nCould not read material database material.def: {reason}\n")
                self.assertEqual(sorted(r.files), ["box.asc"])

    def test_material_names_of_any_length_and_white_space(self):
        long_name = "L" * 2500
        r = self.convert(scene("Tri-mesh, Vertices: 1 Faces: 4", "Vertex 0: X: 0 Y: 0 Z: 0",
                               f"Face 0: A:0 B:0 C:0 Mtl:{long_name} x",
                               "Face 1: A:0 B:0 C:0 Mtl: \tRED\x0bPLASTIC\x0c",
                               "Face 2: A:0 B:0 C:0 Mtl:", "Face 3: A:0 B:0 C:0"),
                         b"f\n1\nf\n2\nf\n3\n")
        self.check(r, status=0, files={
            "material.def": f"{long_name}_x 1\n__RED_PLASTIC_ 2\nNO_MATERIAL 3\n"})


class Terminal(unittest.TestCase):
    """The key is read from a terminal without echo and without Enter."""

    def read_until(self, fd, marker, timeout=20):
        while marker not in self.output[self.seen:]:
            ready, _, _ = select.select([fd], [], [], timeout)
            if not ready:
                self.fail(f"no {marker!r} in {self.output[self.seen:]!r}")
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                chunk = b""
            if not chunk:
                self.fail(f"output ended before {marker!r}: {self.output[self.seen:]!r}")
            self.output += chunk
        start = self.seen
        self.seen = self.output.index(marker, self.seen) + len(marker)
        return self.output[start:self.seen]

    def start_on_terminal(self, scene_bytes, stderr):
        """Starts kestrio box in a scratch folder with standard input and output
        on a pseudo-terminal; returns the process, the folder and the master end.
        A process the test leaves running is killed when the test ends."""
        folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-pty-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        (folder / "box.asc").write_bytes(scene_bytes)
        master, slave = os.openpty()
        proc = subprocess.Popen([clitest.tool_path("kestrio"), "box"], stdin=slave, stdout=slave,
                                stderr=stderr, cwd=folder, start_new_session=True)
        os.close(slave)
        self.addCleanup(os.close, master)
        self.addCleanup(kill_if_running, proc)
        self.output, self.seen = b"", 0
        return proc, folder, master

    def test_key_press_without_echo_then_numbers_with_enter(self):
        proc, folder, master = self.start_on_terminal(scene(
            "Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
            "Face 0: A:0 B:0 C:0 Mtl:RED", "Face 1: A:0 B:0 C:0 Mtl:BLUE"), subprocess.PIPE)
        self.read_until(master, b"Material RED Fixed/Cosine/Metal/Glass: ")
        os.write(master, b"m")
        after_key = self.read_until(master, b"  1 = Red")
        self.assertEqual(after_key.strip(b"\r\n"), b"  1 = Red", "the key was echoed")
        self.read_until(master, b"Metal base color: (1 - 15) ->")
        os.write(master, b"4\n")
        self.read_until(master, b"Color cycle offset (0 - 255) ->")
        # The 5 left on this line must not answer the next material's prompts.
        os.write(master, b"7 5\n")
        self.read_until(master, b"Material BLUE Fixed/Cosine/Metal/Glass: ")
        os.write(master, b"f")
        self.read_until(master, b"Fixed color index ->")
        lflag = termios.tcgetattr(master)[3]
        self.assertTrue(lflag & termios.ECHO and lflag & termios.ICANON,
                        "terminal mode not restored after the key")
        os.write(master, b"300\n")
        self.read_until(master, b"Resulting cidx = 300 (300)")
        status = proc.wait(timeout=20)
        stderr = proc.stderr.read()
        proc.stderr.close()
        self.assertEqual(stderr, b"")
        self.assertEqual(status, 0)
        self.assertEqual((folder / "material.def").read_bytes(), crlf("RED 9223\nBLUE 300\n"))

    def test_ctrl_d_at_the_key_ends_the_input(self):
        proc, folder, master = self.start_on_terminal(ONE_FACE, subprocess.DEVNULL)
        self.read_until(master, b"Material NEW Fixed/Cosine/Metal/Glass: ")
        os.write(master, b"\x04")
        self.read_until(master, b"no surface given for material NEW")
        status = proc.wait(timeout=20)
        self.assertEqual(status, 1)
        self.assertEqual(sorted(p.name for p in folder.iterdir()), ["box.asc"])

    def test_ctrl_c_at_the_key_restores_the_terminal_and_keeps_the_answers(self):
        import signal
        proc, folder, master = self.start_on_terminal(scene(
            "Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
            "Face 0: A:0 B:0 C:0 Mtl:FIRST", "Face 1: A:0 B:0 C:0 Mtl:SECOND"), subprocess.DEVNULL)
        (folder / "box.plg").write_bytes(OLD_PLG)
        self.read_until(master, b"Material FIRST Fixed/Cosine/Metal/Glass: ")
        os.write(master, b"f")
        self.read_until(master, b"Fixed color index ->")
        os.write(master, b"1\n")
        self.read_until(master, b"Material SECOND Fixed/Cosine/Metal/Glass: ")
        lflag = termios.tcgetattr(master)[3]
        self.assertFalse(lflag & termios.ECHO, "the key is not read without echo")
        proc.send_signal(signal.SIGINT)
        status = proc.wait(timeout=20)
        self.assertEqual(status, -signal.SIGINT)
        lflag = termios.tcgetattr(master)[3]
        self.assertTrue(lflag & termios.ECHO and lflag & termios.ICANON,
                        "terminal mode not restored by the signal")
        self.assertEqual(sorted(p.name for p in folder.iterdir()),
                         ["box.asc", "box.plg", "material.def"])
        self.assertEqual((folder / "box.plg").read_bytes(), OLD_PLG)
        self.assertEqual((folder / "material.def").read_bytes(), crlf("FIRST 1\n"))


class Interrupted(unittest.TestCase):
    """An interrupted run leaves no temporary file and no partial output behind,
    and keeps the answers given before it."""

    TWO_NEW = scene("Tri-mesh, Vertices: 1 Faces: 2", "Vertex 0: X: 0 Y: 0 Z: 0",
                    "Face 0: A:0 B:0 C:0 Mtl:FIRST", "Face 1: A:0 B:0 C:0 Mtl:SECOND")

    def folder(self):
        folder = Path(tempfile.mkdtemp(prefix="plg-kestrio-sig-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        (folder / "box.asc").write_bytes(self.TWO_NEW)
        (folder / "box.plg").write_bytes(OLD_PLG)
        return folder

    def test_signal_at_a_prompt_keeps_the_answers_and_removes_the_temporary_files(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1, signal.SIGPWR,
                    signal.SIGSTKFLT):
            with self.subTest(signal=sig.name):
                folder = self.folder()
                proc = start_at_prompt(self, folder, b"f\n1\n", "SECOND")
                proc.send_signal(sig)
                self.assertEqual(proc.wait(timeout=20), -sig)
                self.assertEqual(sorted(p.name for p in folder.iterdir()),
                                 ["box.asc", "box.plg", "material.def"])
                self.assertEqual((folder / "box.plg").read_bytes(), OLD_PLG)
                self.assertEqual((folder / "material.def").read_bytes(), crlf("FIRST 1\n"))

    def test_signal_the_run_was_told_to_ignore_does_not_end_it(self):
        # nohup ignores SIGHUP; a shell ignores SIGINT and SIGQUIT for a job it
        # starts in the background.
        for sig in (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig.name):
                folder = self.folder()
                proc = start_at_prompt(self, folder, b"f\n1\n", "SECOND",
                                       preexec_fn=lambda: signal.signal(sig, signal.SIG_IGN))
                proc.send_signal(sig)
                proc.stdin.write(b"f\n2\n")
                proc.stdin.close()
                self.assertEqual(proc.wait(timeout=20), 0)
                self.assertEqual((folder / "box.plg").read_bytes(),
                                 crlf("unnamed 1 2\n0 0 0\n1 3 0 0 0\n2 3 0 0 0\n"))
                self.assertEqual((folder / "material.def").read_bytes(),
                                 crlf("FIRST 1\nSECOND 2\n"))


if __name__ == "__main__":
    clitest.main()
