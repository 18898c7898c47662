#!/usr/bin/env python3
"""Runs every tool on generated objects at the formats' limit and prints three tables.

Usage: run_benchmarks.py [--bin DIR] [--repeat N] [--long-line-mb N] [--only TABLES]

DIR is the folder of the programs (build-release/bin); the benchmark programs
are in the bench folder beside it.

Times: each tool on its input (generated into a scratch folder), run N times,
each run followed by a run of its baseline, so that both see the same load on
the machine; the table gives the median time of each and the median of the
ratios of the pairs:

- every tool against `cat` of the same input, the floor of any pass over it
  (target: at most 2.0 times);
- jointex against a linear-scan jointex, the same program with a weld that
  tests every kept vertex in turn (bench_jointex --linear-scan-process),
  both whole processes reading and writing the same text (target: at least
  50 times faster);
- jointex with a distance of 1e-6 on coordinates between 3e6 and 4e6, where
  a weld grid with clamped cell numbers turned quadratic, against the
  ordinary case (target: at most 2.0 times);
- plgfit reducing a torus of 32,767 triangles in one surface code to 10% of
  its polygons, against cat of the input plus meshoptimizer's simplify call
  alone on the same triangles, timed within bench_simplify (target: at most
  2.0 times);
- jointex on whole scenes, every object welded in turn, against the
  linear-scan jointex: the corpus city scene (25 objects, converted by
  kestrio; skipped with a message where the corpus is absent) alone, where
  both are mostly the start of a process, and followed by the object of
  32,767 vertices (target: at least 50 times faster).

plgview: a report and a 1024-pixel picture of a torus mesh of 32,767 triangles
and of a soup of 32,767 random triangles that span the picture, against the
report alone; and a report and a 512-pixel picture of files that hold more
than their headers announce (a soup of 100,000 large triangles after a count
of one, a line of 3 million indices after a count of three), whose lines and
indices beyond the counts plgview must neither keep nor draw (target: at
most 1 s for each MB, peak memory a small multiple of the file).

Memory: the peak resident memory of each tool on a small object and on the
one at the limit (target: the same), and on an input with one line of
--long-line-mb megabytes that the tool must read whole (target: at most
about twice the line); and jointex's on a scene of several objects at the
limit against one (target: the same, memory follows the largest object).

The corpus is found through PLG_CORPUS_DIR, else in ../shared/corpus beside
the source tree.
"""

import argparse
import math
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

LIMIT = 32767  # vertex and polygon counts are signed 16-bit
SOURCE_DIR = Path(__file__).resolve().parents[1]
CORPUS_DIR = Path(os.environ.get("PLG_CORPUS_DIR", SOURCE_DIR.parent / "shared" / "corpus"))
CITY_SCENE = "asc/secondreality_city.asc"
SMALL = 100


def grid_vertices(n, spacing=1.0, seed=1):
    """n vertices on a jittered grid, at least `spacing` apart (nothing welds below it)."""
    rnd = random.Random(seed)
    side = int(round(n ** (1 / 3))) + 1
    out = []
    for i in range(n):
        x, y, z = i % side, (i // side) % side, i // (side * side)
        out.append(tuple(c * spacing * 2 + rnd.uniform(-0.2, 0.2) for c in (x, y, z)))
    return out


def large_vertices(n, seed=3):
    """n vertices with coordinates between 3e6 and 4e6, where floats lie 0.25 apart."""
    rnd = random.Random(seed)
    return [tuple(rnd.uniform(3e6, 4e6) for _ in range(3)) for _ in range(n)]


def triangles(nv, npoly, seed=2):
    rnd = random.Random(seed)
    return [(rnd.randrange(nv), rnd.randrange(nv), rnd.randrange(nv)) for _ in range(npoly)]


def write_off(folder, verts, polys, long_line=0):
    with open(folder / "obj.geom", "w") as f:
        f.write(f"{len(verts)} {len(polys)} {3 * len(polys)}\n")
        if long_line:
            f.write(" " * long_line + "\n")
        f.writelines(f"{x:.6f} {y:.6f} {z:.6f}\n" for x, y, z in verts)
        f.writelines(f"3 {a + 1} {b + 1} {c + 1}\n" for a, b, c in polys)
    palette = [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (0.5, 0.5, 0.5), (0, 1, 1), (1, 0, 1), (1, 1, 1)]
    with open(folder / "obj.pcol", "w") as f:
        f.write(f"{len(polys)}\n")
        f.writelines("%g %g %g\n" % palette[i % len(palette)] for i in range(len(polys)))
    return [folder / "obj.geom", folder / "obj.pcol"]


def write_asc(folder, verts, polys, long_line=0):
    materials = ["RED", "GREEN", "BLUE", "GLASS_1"]
    name = "N" * long_line if long_line else '"Bench"'
    with open(folder / "scene.asc", "w", newline="") as f:
        f.write("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n")
        f.write(f"Named object: {name}\r\n")
        f.write(f"Tri-mesh, Vertices: {len(verts)}     Faces: {len(polys)}\r\nVertex list:\r\n")
        for i, (x, y, z) in enumerate(verts):
            f.write(f"Vertex {i}:  X: {x:.6f}     Y: {y:.6f}     Z: {z:.6f}\r\n")
        f.write("Face list:\r\n")
        for i, (a, b, c) in enumerate(polys):
            f.write(f"Face {i}:    A:{a} B:{b} C:{c} AB:1 BC:1 CA:1 Mtl:{materials[i % 4]}\r\n")
            f.write("Smoothing:  1\r\n")
    with open(folder / "material.def", "w", newline="") as f:
        f.write("RED 4352\r\nGREEN 6144\r\nBLUE 6912\r\nGLASS_1 12543\r\n")
    return [folder / "scene.asc"]


def write_plg(folder, verts, polys, name="obj.plg", long_line=0):
    with open(folder / name, "w") as f:
        f.write(f"obj {len(verts)} {len(polys)}\n")
        if long_line:
            f.write("# " + "c" * long_line + "\n")
        f.writelines(f"{x:.4f} {y:.4f} {z:.4f}\n" for x, y, z in verts)
        f.writelines(f"0x10A8 3 {a} {b} {c}\n" for a, b, c in polys)
    return [folder / name]


def write_srf(folder, verts, polys, long_line=0):
    with open(folder / "obj.srf", "w") as f:
        f.write("* benchmark surface\n" + ("s" * long_line if long_line else "surface") + "\nversion 1\n")
        f.write(f"0 {len(verts)} {len(polys)} 3 1\n")
        f.writelines(f"{x:.6f} {y:.6f} {z:.6f}\n" for x, y, z in verts)
        f.writelines(f"3 {i % 16} {a + 1} {b + 1} {c + 1}\n" for i, (a, b, c) in enumerate(polys))
    return [folder / "obj.srf"]


def write_shd(folder, verts, polys, long_line=0):
    with open(folder / "obj.shd", "w") as f:
        f.write(f"{len(verts)} {len(polys)}\n" + ("b" * long_line if long_line else "benchmark object") + "\n")
        f.writelines(f"{x:.6f} {y:.6f} {z:.6f}\n" for x, y, z in verts)
        f.writelines(f"3 {a + 1} {b + 1} {c + 1}\n" for a, b, c in polys)
    return [folder / "obj.shd"]


def write_byu(folder, verts, polys, long_line=0):
    with open(folder / "obj.byu", "w") as f:
        f.write(f"{1:6d}{len(verts):6d}{len(polys):6d}{3 * len(polys):6d}\n")
        f.write(f"{1:6d}{len(polys):6d}" + " " * long_line + "\n")
        f.writelines(f"{x:12.5E}{y:12.5E}{z:12.5E}\n" for x, y, z in verts)
        f.writelines(f"{a + 1:6d}{b + 1:6d}{-(c + 1):6d}\n" for a, b, c in polys)
    return [folder / "obj.byu"]


def write_torus_plg(folder, name="torus.plg", colours=15):
    """An integer PLG mesh at the limit: a torus of 128 x 128 vertices and
    32,767 triangles (of its 32,768 one is left out), each clockwise seen
    from outside, in 15 cosine colours taken in turn (or in one): small
    polygons, as real objects have."""
    u = v = 128
    big, small = 10000, 3500
    verts = []
    for i in range(u):
        for j in range(v):
            a, b = 2 * math.pi * i / u, 2 * math.pi * j / v
            ring = big + small * math.cos(b)
            verts.append((int(ring * math.cos(a)), int(small * math.sin(b)), int(ring * math.sin(a))))
    tris = []
    for i in range(u):
        for j in range(v):
            p, q = i * v + j, ((i + 1) % u) * v + j
            s, t = i * v + (j + 1) % v, ((i + 1) % u) * v + (j + 1) % v
            tris += [(p, t, s), (p, q, t)]
    tris = tris[:LIMIT]
    with open(folder / name, "w") as f:
        f.write(f"torus {len(verts)} {len(tris)}\n")
        f.writelines(f"{x} {y} {z}\n" for x, y, z in verts)
        f.writelines(f"0x1{k % colours + 1:X}A8 3 {a} {b} {c}\n" for k, (a, b, c) in enumerate(tris))
    return [folder / name]


def write_integer_plg(folder, verts, polys, name="soup.plg"):
    """The random triangles of the other inputs with integer coordinates: each
    one spans much of the picture, the worst case of drawing."""
    with open(folder / name, "w") as f:
        f.write(f"soup {len(verts)} {len(polys)}\n")
        f.writelines(f"{int(x * 1000)} {int(y * 1000)} {int(z * 1000)}\n" for x, y, z in verts)
        f.writelines(f"0x10A8 3 {a} {b} {c}\n" for a, b, c in polys)
    return [folder / name]


# tool, input description, writer, arguments, standard input file (None: none)
TOOLS = [
    ("kestrio", "scene, {v} V / {p} F", write_asc, ["scene"], None),
    ("marvolt", "OFF + pcol, {v} V / {p} P", write_off, ["-s1000", "obj"], None),
    ("jointex", "PLG, {v} V / {p} P, none merge", write_plg, ["0.5"], "obj.plg"),
    ("tuvara", "SRF, {v} V / {p} P", write_srf, ["100"], "obj.srf"),
    ("brenlo", "SHD, {v} V / {p} P", write_shd, ["100"], "obj.shd"),
    ("wickam", "Movie.BYU, {v} V / {p} P", write_byu, ["100"], "obj.byu"),
]


class Runner:
    def __init__(self, bin_dir, work):
        self.bin_dir = bin_dir
        # The benchmark programs are built into the bench folder beside bin.
        self.bench_dir = bin_dir.parent / "bench"
        self.work = work
        self.launcher = self.bench_dir / "bench_measure_run"

    def program(self, name):
        return str((self.bench_dir if name.startswith("bench_") else self.bin_dir) / name)

    def run(self, argv, stdin_name=None):
        """Wall time and peak resident memory (KiB) of one run, measured by the launcher."""
        stdin_path = self.work / stdin_name if stdin_name else os.devnull
        with open(stdin_path, "rb") as stdin:
            out = subprocess.run([str(self.launcher), *map(str, argv)], stdin=stdin, capture_output=True,
                                 text=True, cwd=self.work, check=True).stdout
        fields = dict(item.split("=") for item in out.split())
        # plgview ends with 1 when it finds problems, which the soup has.
        if fields["status"] != "0" and not (Path(argv[0]).name == "plgview" and fields["status"] == "1"):
            raise RuntimeError(f"{' '.join(map(str, argv))} ended with status {fields['status']}")
        return float(fields["seconds"]), int(fields["max_rss_kib"])

    def simplify_seconds(self, stdin_name):
        """The time of meshoptimizer's simplify call alone, to 10% of the triangles, measured
        within bench_simplify (one run)."""
        with open(self.work / stdin_name, "rb") as stdin:
            out = subprocess.run([self.program("bench_simplify"), "0.1", "none", "1"], stdin=stdin,
                                 capture_output=True, text=True, cwd=self.work, check=True).stdout
        return float(dict(item.split("=") for item in out.split())["seconds"])

    def pair(self, repeat, first, second):
        """`repeat` runs of two commands (argv, stdin name), one right after the other: the
        median time of each, the median ratio first / second of the pairs, and the peak
        memory of the first."""
        times = ([], [])
        peak = 0
        for _ in range(repeat):
            for k, (argv, stdin_name) in enumerate((first, second)):
                seconds, kib = self.run(argv, stdin_name)
                times[k].append(seconds)
                if k == 0:
                    peak = max(peak, kib)
        ratio = statistics.median(a / b for a, b in zip(*times))
        return statistics.median(times[0]), statistics.median(times[1]), ratio, peak


def write_city_plg(runner):
    """The corpus city scene converted by kestrio (scale 10), one PLG object
    per mesh, every material answered by a material.def written here; None
    when the corpus is absent."""
    scene = CORPUS_DIR / CITY_SCENE
    if not scene.is_file():
        return None
    text = scene.read_bytes()
    (runner.work / "city.asc").write_bytes(text)
    names = dict.fromkeys(["NO_MATERIAL", *(m.decode("latin-1") for m in re.findall(
        rb'Material:\s*"([^"\r\n]*)"', text))])
    with open(runner.work / "material.def", "w", newline="") as f:
        f.writelines(f"{name} {4352 + k}\r\n" for k, name in enumerate(names))
    subprocess.run([runner.program("kestrio"), "city"], cwd=runner.work, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    return runner.work / "city.plg"


def concatenate(work, name, paths):
    with open(work / name, "wb") as out:
        for path in paths:
            out.write(path.read_bytes())
    return work / name


def write_inputs(work, writer, verts, polys, long_line=0):
    return writer(work, verts, polys, long_line=long_line) if long_line else writer(work, verts, polys)


def time_table(runner, args):
    work = runner.work
    verts, polys = grid_vertices(LIMIT), triangles(LIMIT, LIMIT)
    header = (f"{'tool':<8} {'input':<40} {'size':>8} {'time':>8} {'MB/s':>7} {'peak mem':>8} "
              f"{'baseline':>15} {'ratio':>7} {'target':>8}")
    print(header)
    print("-" * len(header))

    def row(tool, what, size, seconds, peak_kib, base_name, base, ratio, target, met):
        print(f"{tool:<8} {what:<40} {size / 1e6:>6.2f}MB {seconds * 1000:>6.1f}ms {size / 1e6 / seconds:>7.1f} "
              f"{peak_kib / 1024:>6.1f}MB {base * 1000:>9.1f}ms {base_name:<4}"
              f" {ratio:>6.1f}x {target:>8} {'' if met is None else 'met' if met else 'NOT MET'}")

    for tool, what, writer, tool_args, stdin_name in TOOLS:
        files = write_inputs(work, writer, verts, polys)
        size = sum(p.stat().st_size for p in files)
        what = what.format(v=LIMIT, p=LIMIT)
        seconds, base, ratio, peak = runner.pair(args.repeat, ([runner.program(tool), *tool_args], stdin_name),
                                                 (["cat", *map(str, files)], None))
        row(tool, what, size, seconds, peak, "cat", base, ratio, "<= 2.0x", ratio <= 2.0)
        if tool != "jointex":
            continue
        jointex = [runner.program("jointex"), *tool_args]
        seconds, scan, ratio, peak = runner.pair(max(5, args.repeat // 2), (jointex, stdin_name),
                                                 ([runner.program("bench_jointex"), "--linear-scan-process",
                                                   *tool_args], stdin_name))
        row(tool, what, size, seconds, peak, "scan", scan, 1 / ratio, ">= 50x", 1 / ratio >= 50)
        tiny = write_plg(work, large_vertices(LIMIT), polys, name="tiny.plg")
        tiny_size = tiny[0].stat().st_size
        seconds, ordinary, ratio, peak = runner.pair(args.repeat, ([runner.program("jointex"), "1e-6"], "tiny.plg"),
                                                     (jointex, stdin_name))
        row(tool, "distance 1e-6, coordinates 3e6 to 4e6", tiny_size, seconds, peak, "ord.", ordinary,
            ratio, "<= 2.0x", ratio <= 2.0)
        city = write_city_plg(runner)
        if city is None:
            print(f"jointex  whole scenes: skipped, no corpus city scene at {CORPUS_DIR / CITY_SCENE}")
            continue
        scenes = [(city, "city scene, 25 objects", "none", None),
                  (concatenate(work, "scene.plg", [city, files[0]]),
                   "city scene and the 32767 V object", ">= 50x", 50)]
        for path, what, target, least in scenes:
            seconds, scan, ratio, peak = runner.pair(
                max(5, args.repeat // 2), ([runner.program("jointex"), "0.5"], path.name),
                ([runner.program("bench_jointex"), "--linear-scan-process", "0.5"], path.name))
            row(tool, what, path.stat().st_size, seconds, peak, "scan", scan, 1 / ratio, target,
                None if least is None else 1 / ratio >= least)
    plgfit_row(runner, args, row)
    print("\ntime, baseline: medians of runs alternating with each other. ratio: the median of the\n"
          "ratios of each run to the baseline run right after it: time / baseline, except against the\n"
          "linear-scan jointex (scan), baseline / time. Baselines: cat of the same input; the linear-\n"
          "scan jointex on the same input; ord. = jointex on the input above (the ordinary case);\n"
          "c+s = cat of the input plus meshoptimizer's simplify alone on the same triangles.")


def plgfit_row(runner, args, row):
    """plgfit reducing a torus of 32,767 triangles to 10% of its polygons, against cat of the
    input plus meshoptimizer's simplify alone on the same triangles (bench_simplify, which
    times the call within its process)."""
    work = runner.work
    path = write_torus_plg(work, "torus-one-code.plg", colours=1)[0]
    size = path.stat().st_size
    plgfit = [runner.program("plgfit"), "--ratio", "0.1"]
    times, bases, ratios, peak = [], [], [], 0
    for _ in range(args.repeat):
        seconds, kib = runner.run(plgfit, path.name)
        cat, _ = runner.run(["cat", path.name])
        simplify = runner.simplify_seconds(path.name)
        times.append(seconds)
        bases.append(cat + simplify)
        ratios.append(seconds / (cat + simplify))
        peak = max(peak, kib)
    ratio = statistics.median(ratios)
    row("plgfit", "PLG torus, 32767 P, to 10% (one code)", size, statistics.median(times), peak,
        "c+s", statistics.median(bases), ratio, "<= 2.0x", ratio <= 2.0)


def plgview_table(runner, args):
    """plgview's report and a 1024-pixel picture against the report alone."""
    work = runner.work
    header = f"{'input':<44} {'report and picture':>18} {'report':>8} {'peak mem':>9}"
    print(header)
    print("-" * len(header))
    inputs = [("PLG torus, 16384 V / 32767 P", write_torus_plg(work)[0]),
              ("PLG soup of large triangles, 32767 V / 32767 P",
               write_integer_plg(work, grid_vertices(LIMIT), triangles(LIMIT, LIMIT))[0])]
    for what, path in inputs:
        seconds, report, _, peak = runner.pair(
            max(3, args.repeat // 3),
            ([runner.program("plgview"), "--size", "1024", "-o", "picture.png", path.name], None),
            ([runner.program("plgview"), path.name], None))
        print(f"{what:<44} {seconds * 1000:>16.1f}ms {report * 1000:>6.1f}ms {peak / 1024:>7.1f}MB")


def write_hostile_plg(folder):
    """Files of which plgview must do no more than the header announces: a
    soup of 100,000 full-size triangles after a header that announces one
    (1 MB); one polygon line of 3 million indices
    that name no vertex, after a count of 3 (6 MB); and, for comparison, a
    file of the same size whose headers announce what follows: three objects
    of 32,767 full-size triangles each, every one of which is drawn; and
    20,000 parallel full-size triangles across the iso view, listed farthest
    first (each nearer than all before it) and nearest first (1.2 MB)."""
    corners = "0 0 0\n1000 0 0\n0 1000 0\n"
    beyond = folder / "beyond.plg"
    beyond.write_text("soup 3 1\n" + corners + "1 3 0 1 2\n" * 100_000)
    indices = folder / "indices.plg"
    indices.write_text("bad 3 1\n" + corners + "1 3 0 1 2" + " 9" * 3_000_000 + "\n")
    announced = folder / "announced.plg"
    announced.write_text("".join(f"o{k} 3 {LIMIT}\n" + corners + "1 3 0 1 2\n" * LIMIT
                                 for k in range(3)))
    planes = {}
    for order, depths in (("farthest", range(20_000)), ("nearest", range(19_999, -1, -1))):
        depths = list(depths)
        text = []
        for k in range(0, len(depths), 2_500):  # 7,500 vertices an object
            part = depths[k:k + 2_500]
            text.append(f"planes{k // 2_500} {3 * len(part)} {len(part)}\n")
            text += [f"0 0 {z}\n100000 0 {z}\n0 100000 {z}\n" for z in part]
            text += [f"0x10A8 3 {3 * t} {3 * t + 2} {3 * t + 1}\n" for t in range(len(part))]
        planes[order] = folder / f"planes-{order}-first.plg"
        planes[order].write_text("".join(text))
    return [("100,000 triangles beyond a count of 1", beyond, True),
            ("a line of 3 million indices beyond 3", indices, True),
            ("3 objects of 32767 triangles, as counted", announced, False),
            ("20,000 large planes, farthest first", planes["farthest"], True),
            ("20,000 large planes, nearest first", planes["nearest"], True)]


def plgview_bound_table(runner, args):
    """plgview's report and a 512-pixel picture of files that announce less
    than they hold, or hold many large polygons: at most 1 s for a file of
    1 MB, memory a small multiple."""
    header = (f"{'input':<42} {'size':>7} {'report and picture':>18} {'peak mem':>9} "
              f"{'mem/size':>8} {'target':>8}")
    print(header)
    print("-" * len(header))
    for what, path, bounded in write_hostile_plg(runner.work):
        size = path.stat().st_size
        runs = [runner.run([runner.program("plgview"), "-o", "picture.png", path.name])
                for _ in range(max(3, args.repeat // 3))]
        seconds = statistics.median(r[0] for r in runs)
        peak = max(r[1] for r in runs)
        target = "<= 1 s" if bounded else "none"
        met = "" if not bounded else "met" if seconds * 1e6 / size <= 1.0 else "NOT MET"
        print(f"{what:<42} {size / 1e6:>5.2f}MB {seconds * 1000:>16.1f}ms {peak / 1024:>7.1f}MB "
              f"{peak * 1024 / size:>7.1f}x {target:>8} {met}")
    print("\ntarget: at most 1 s for each MB of input; the row without a target draws every polygon\n"
          "it announces, for comparison.")


def memory_table(runner, args):
    work = runner.work
    long_line = args.long_line_mb * 1000 * 1000
    header = (f"{'tool':<8} {'peak, ' + str(SMALL) + ' V / P':>16} {'peak, ' + str(LIMIT) + ' V / P':>18} "
              f"{'peak, one ' + str(args.long_line_mb) + ' MB line':>22} {'line ratio':>11}")
    print(header)
    print("-" * len(header))
    small = (grid_vertices(SMALL), triangles(SMALL, SMALL))
    limit = (grid_vertices(LIMIT), triangles(LIMIT, LIMIT))
    for tool, _, writer, tool_args, stdin_name in TOOLS:
        argv = [runner.program(tool), *tool_args]
        peaks = []
        for verts, polys, line in (small + (0,), limit + (0,), small + (long_line,)):
            files = write_inputs(work, writer, verts, polys, line)
            peaks.append(runner.run(argv, stdin_name)[1])
            for p in files:
                p.unlink()
        ratio = peaks[2] * 1024 / long_line
        print(f"{tool:<8} {peaks[0] / 1024:>14.1f}MB {peaks[1] / 1024:>16.1f}MB {peaks[2] / 1024:>20.1f}MB "
              f"{ratio:>10.2f}x")
    print("\nline ratio: peak memory with the long line / the line's length (target: about 2 at most).\n"
          "The long line: kestrio an object name, jointex a comment, tuvara and brenlo a free-text\n"
          "line, marvolt and wickam blanks between two numbers.")
    # jointex holds one object at a time: a scene of many objects at the limit
    # takes what one takes.
    one = write_plg(work, *limit, name="one.plg")[0]
    several = concatenate(work, "several.plg", [one] * 8)
    peaks = [runner.run([runner.program("jointex"), "0.5"], path.name)[1] for path in (one, several)]
    print(f"\njointex, peak memory: one object at the limit {peaks[0] / 1024:.1f}MB, a scene of 8 "
          f"such objects {peaks[1] / 1024:.1f}MB (target: the same).")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=str(Path(__file__).resolve().parents[1] / "build-release" / "bin"))
    parser.add_argument("--repeat", type=int, default=11)
    parser.add_argument("--long-line-mb", type=int, default=200)
    parser.add_argument("--only", choices=["times", "plgview", "memory"],
                        help="run one group of tables: the times, plgview's two tables, or memory")
    args = parser.parse_args()
    bin_dir = Path(args.bin).resolve()
    missing = [name for name in ["bench_measure_run", "bench_jointex", "bench_simplify", "plgview", "plgfit",
                                 *(t[0] for t in TOOLS)]
               if not Path(Runner(bin_dir, None).program(name)).exists()]
    if missing:
        print(f"missing from {bin_dir} and its bench folder: {' '.join(missing)}; build the benchmarks first "
              "(cmake --preset release && cmake --build --preset release)", file=sys.stderr)
        return 1
    work = Path(tempfile.mkdtemp(prefix="plg-bench-"))
    try:
        runner = Runner(bin_dir, work)
        if args.only in (None, "times"):
            time_table(runner, args)
            print()
        if args.only in (None, "plgview"):
            plgview_table(runner, args)
            print()
            plgview_bound_table(runner, args)
            print()
        if args.only in (None, "memory"):
            memory_table(runner, args)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
