#!/usr/bin/env python3
"""Runs every tool on generated objects at the formats' limit and prints one table.

Usage: run_benchmarks.py [--bin DIR] [--repeat N]

DIR is the folder of the programs (build-release/bin); the benchmark
programs are in the bench folder beside it.

For each tool: the input (generated once into a scratch folder), its size, the
best wall time of N runs, throughput (input MB/s), the peak resident memory of
the run, and the ratio against a baseline: `cat` of the same input for the
converters (the floor of any streaming pass over it), and for jointex the
plain linear-scan weld that the jointex benchmark program measures, and for
plgview (a report and a 1024-pixel picture, of a torus mesh and of a soup of
random triangles that span the picture) the report alone.
"""

import argparse
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

LIMIT = 32767  # vertex and polygon counts are signed 16-bit


def grid_vertices(n, spacing=1.0, seed=1):
    """n vertices on a jittered grid, at least `spacing` apart (nothing welds below it)."""
    rnd = random.Random(seed)
    side = int(round(n ** (1 / 3))) + 1
    out = []
    for i in range(n):
        x, y, z = i % side, (i // side) % side, i // (side * side)
        out.append(tuple(c * spacing * 2 + rnd.uniform(-0.2, 0.2) for c in (x, y, z)))
    return out


def triangles(nv, npoly, seed=2):
    rnd = random.Random(seed)
    return [(rnd.randrange(nv), rnd.randrange(nv), rnd.randrange(nv)) for _ in range(npoly)]


def write_off(folder, verts, polys):
    with open(folder / "obj.geom", "w") as f:
        f.write(f"{len(verts)} {len(polys)} {3 * len(polys)}\n")
        f.writelines(f"{x:.6f} {y:.6f} {z:.6f}\n" for x, y, z in verts)
        f.writelines(f"3 {a + 1} {b + 1} {c + 1}\n" for a, b, c in polys)
    palette = [(1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 0), (0.5, 0.5, 0.5), (0, 1, 1), (1, 0, 1), (1, 1, 1)]
    with open(folder / "obj.pcol", "w") as f:
        f.write(f"{len(polys)}\n")
        f.writelines("%g %g %g\n" % palette[i % len(palette)] for i in range(len(polys)))
    return [folder / "obj.geom", folder / "obj.pcol"]


def write_asc(folder, verts, polys):
    materials = ["RED", "GREEN", "BLUE", "GLASS_1"]
    with open(folder / "scene.asc", "w", newline="") as f:
        f.write("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\n")
        f.write('Named object: "Bench"\r\n')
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


def write_plg(folder, verts, polys, name="obj.plg"):
    with open(folder / name, "w") as f:
        f.write(f"obj {len(verts)} {len(polys)}\n")
        f.writelines(f"{x:.4f} {y:.4f} {z:.4f}\n" for x, y, z in verts)
        f.writelines(f"0x10A8 3 {a} {b} {c}\n" for a, b, c in polys)
    return [folder / name]


def write_srf(folder, verts, polys):
    with open(folder / "obj.srf", "w") as f:
        f.write("* benchmark surface\nsurface\nversion 1\n")
        f.write(f"0 {len(verts)} {len(polys)} 3 1\n")
        f.writelines(f"{x:.6f} {y:.6f} {z:.6f}\n" for x, y, z in verts)
        f.writelines(f"3 {i % 16} {a + 1} {b + 1} {c + 1}\n" for i, (a, b, c) in enumerate(polys))
    return [folder / "obj.srf"]


def write_shd(folder, verts, polys):
    with open(folder / "obj.shd", "w") as f:
        f.write(f"{len(verts)} {len(polys)}\nbenchmark object\n")
        f.writelines(f"{x:.6f} {y:.6f} {z:.6f}\n" for x, y, z in verts)
        f.writelines(f"3 {a + 1} {b + 1} {c + 1}\n" for a, b, c in polys)
    return [folder / "obj.shd"]


def write_byu(folder, verts, polys):
    with open(folder / "obj.byu", "w") as f:
        f.write(f"{1:6d}{len(verts):6d}{len(polys):6d}{3 * len(polys):6d}\n")
        f.write(f"{1:6d}{len(polys):6d}\n")
        f.writelines(f"{x:12.5E}{y:12.5E}{z:12.5E}\n" for x, y, z in verts)
        f.writelines(f"{a + 1:6d}{b + 1:6d}{-(c + 1):6d}\n" for a, b, c in polys)
    return [folder / "obj.byu"]


def write_torus_plg(folder, name="torus.plg"):
    """An integer PLG mesh at the limit: a torus of 128 x 128 vertices and
    32,767 triangles (of its 32,768 one is left out), each clockwise seen
    from outside, in 15 cosine colours: small polygons, as real objects have."""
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
        f.writelines(f"0x1{k % 15 + 1:X}A8 3 {a} {b} {c}\n" for k, (a, b, c) in enumerate(tris))
    return [folder / name]


def write_integer_plg(folder, verts, polys, name="soup.plg"):
    """The random triangles of the other inputs with integer coordinates: each
    one spans much of the picture, the worst case of drawing."""
    with open(folder / name, "w") as f:
        f.write(f"soup {len(verts)} {len(polys)}\n")
        f.writelines(f"{int(x * 1000)} {int(y * 1000)} {int(z * 1000)}\n" for x, y, z in verts)
        f.writelines(f"0x10A8 3 {a} {b} {c}\n" for a, b, c in polys)
    return [folder / name]


def run_once(argv, stdin_path, cwd, launcher):
    """Wall time and peak resident memory (KiB) of one run, measured by the launcher."""
    with open(stdin_path if stdin_path else os.devnull, "rb") as stdin:
        out = subprocess.run([str(launcher), *map(str, argv)], stdin=stdin, capture_output=True,
                             text=True, cwd=cwd, check=True).stdout
    fields = dict(item.split("=") for item in out.split())
    # plgview ends with 1 when it finds problems, which the soup has.
    if fields["status"] != "0" and not (Path(argv[0]).name == "plgview" and fields["status"] == "1"):
        raise RuntimeError(f"{' '.join(map(str, argv))} ended with status {fields['status']}")
    return float(fields["seconds"]), int(fields["max_rss_kib"])


def best_of(repeat, argv, stdin_path, cwd, launcher):
    runs = [run_once(argv, stdin_path, cwd, launcher) for _ in range(repeat)]
    return min(t for t, _ in runs), max(m for _, m in runs)


def jointex_linear_scan_time(bench_dir, work):
    """Seconds of the plain linear-scan weld on the same input, from the jointex benchmark."""
    bench = bench_dir / "bench_jointex"
    if not bench.exists():
        return None
    out = subprocess.run([str(bench), "--linear-scan-seconds", str(work / "obj.plg"), "0.5"],
                         capture_output=True, text=True)
    match = re.search(r"linear_scan_seconds=([0-9.eE+-]+)", out.stdout)
    return float(match.group(1)) if out.returncode == 0 and match else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=str(Path(__file__).resolve().parents[1] / "build-release" / "bin"))
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    bin_dir = Path(args.bin).resolve()
    bench_dir = bin_dir.parent / "bench"
    launcher = bench_dir / "bench_measure_run"
    if not launcher.exists():
        print(f"{launcher} is missing: build the benchmarks first "
              "(cmake --preset release && cmake --build --preset release)", file=sys.stderr)
        return 1

    work = Path(tempfile.mkdtemp(prefix="plg-bench-"))
    try:
        verts = grid_vertices(LIMIT)
        polys = triangles(LIMIT, LIMIT)
        cases = [
            # tool, input description, files, argv, stdin file
            ("kestrio", "scene, 32767 V / 32767 F", write_asc(work, verts, polys), ["kestrio", "scene"], None),
            ("marvolt", "OFF + pcol, 32767 V / 32767 P", write_off(work, verts, polys), ["marvolt", "-s1000", "obj"], None),
            ("jointex", "PLG, 32767 V / 32767 P, none merge", write_plg(work, verts, polys), ["jointex", "0.5"], "obj.plg"),
            ("tuvara", "SRF, 32767 V / 32767 P", write_srf(work, verts, polys), ["tuvara", "100"], "obj.srf"),
            ("brenlo", "SHD, 32767 V / 32767 P", write_shd(work, verts, polys), ["brenlo", "100"], "obj.shd"),
            ("wickam", "Movie.BYU, 32767 V / 32767 P", write_byu(work, verts, polys), ["wickam", "100"], "obj.byu"),
            ("plgview", "PLG torus, 16384 V / 32767 P, 1024 px", write_torus_plg(work),
             ["plgview", "--size", "1024", "-o", "torus.png", "torus.plg"], None),
            ("plgview", "PLG soup, 32767 V / 32767 P, 1024 px", write_integer_plg(work, verts, polys),
             ["plgview", "--size", "1024", "-o", "soup.png", "soup.plg"], None),
        ]
        header = f"{'tool':<8} {'input':<36} {'size':>9} {'time':>9} {'MB/s':>8} {'peak mem':>9} {'baseline':>10} {'ratio':>7}"
        print(header)
        print("-" * len(header))
        for tool, what, files, argv, stdin_name in cases:
            exe = bin_dir / tool
            size = sum(p.stat().st_size for p in files)
            if not exe.exists():
                print(f"{tool:<8} {what:<36} {size / 1e6:>7.2f}MB   (not built)")
                continue
            stdin_path = work / stdin_name if stdin_name else None
            seconds, peak_kib = best_of(args.repeat, [str(exe), *argv[1:]], stdin_path, work, launcher)
            if tool == "jointex":
                base_name, base = "scan", jointex_linear_scan_time(bench_dir, work)
            elif tool == "plgview":
                # The report alone, without the picture.
                base_name = "report"
                base, _ = best_of(args.repeat, [str(exe), argv[-1]], None, work, launcher)
            else:
                base_name = "cat"
                base, _ = best_of(args.repeat, ["cat", *map(str, files)], None, work, launcher)
            ratio = f"{(base / seconds if tool == 'jointex' else seconds / base):.1f}x" if base else "-"
            base_text = f"{base * 1000:.1f}ms {base_name}" if base else "-"
            print(f"{tool:<8} {what:<36} {size / 1e6:>7.2f}MB {seconds * 1000:>7.1f}ms "
                  f"{size / 1e6 / seconds:>8.1f} {peak_kib / 1024:>7.1f}MB {base_text:>10} {ratio:>7}")
        print("\nratio: jointex = linear-scan time / jointex time (higher is better); "
              "plgview = report and picture / report alone; "
              "others = tool time / cat time (the floor is 1).")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
