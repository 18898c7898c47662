"""What happens around the conversion, for all six tools.

One class per kind of fault, one table per class, one row per tool: standard
output that cannot be written, output files and folders that cannot be
written, kestrio's material database under faults, missing, empty and
unreadable inputs, hostile bytes, input cut short at every byte, and a locale
with a decimal comma. Every row gives the exit status and the message it gets.
"""

import concurrent.futures
import errno
import os
import random
import resource
import shutil
import signal
import sys
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import clitest
from clitest import CliTestCase, crlf, parse_plg

# The statuses each tool documents; any other status is a fault.
STATUSES = {
    "kestrio": {0, 1, 255, 74},
    "marvolt": {0, 1, 74},
    "jointex": {0, 1, 2, 3, 4, 5, 6, 74},
    "tuvara": {0, 1, 2, 3, 74},
    "brenlo": {0, 2, 3, 74},
    "wickam": {0, 2, 3, 4, 74},
    "plgfit": {0, 1, 2, 74},
}
TOOLS = list(STATUSES)

# kestrio knows these materials, so the small scene converts without a prompt.
KNOWN = crlf("RED 1\nNO_MATERIAL 2\n")
def cannot_save(reason):
    return f"KerWham! Could not save material database!!??!! (material.def: {reason})\n"

# A small valid input of each tool's main format.
SMALL = {
    "kestrio": crlf('Named object: "Box"\nTri-mesh, Vertices: 3 Faces: 2\n'
                    "Vertex 0: X: 1 Y: 2 Z: 3\nVertex 1: X: 4.5 Y: 5 Z: 6\nVertex 2: X: 7 Y: 8 Z: 9\n"
                    "Face 0: A:0 B:1 C:2 Mtl:RED\nFace 1: A:2 B:1 C:0\n"),
    "marvolt": b"3 2 0\n0 0 0\n1.5 2 3\n4 5 6\n3 1 2 3\n3 3 2 1\n",
    "jointex": b"a 3 2\n0 0 0\n1.5 2 3\n4 5 6\n1 3 0 1 2\n2 3 2 1 0\n",
    "tuvara": b"one\ntwo\n0 3 2 3 1\n0 0 0\n1.5 2 3\n4 5 6\n3 1 1 2 3\n3 2 3 2 1\n",
    "brenlo": b"3 2\nfree\n0 0 0\n1.5 2 3\n4 5 6\n3 1 2 3\n3 3 2 1\n",
    "wickam": b"1 3 2 6\n1 2\n0 0 0\n1.5 2 3\n4 5 6\n1 2 -3\n3 2 -1\n",
    # A tetrahedron inside out.
    "plgfit": b"t 4 4\n0 0 0\n10 0 0\n0 10 0\n0 0 10\n1 3 2 1 0\n2 3 1 3 0\n3 3 3 2 0\n4 3 2 3 1\n",
}
PLGFIT_REPORT = ("plgfit: t: 4 polygons, 4 vertices -> 4 polygons, 4 vertices; 4 turned, 0 dropped, "
                 "0 parts unoriented, error 0\n")

MARVOLT_STEPS = "Scanning vertices...\nScaling and generating vertices...\nProcessing polygon data...\n"


def marvolt_done(name="c"):
    return (f"Processing OFF file '{name}'...\nFile '{name}.aoff' not found; using defaults...\n"
            f"Vertex order = clockwise\n{MARVOLT_STEPS}All done '{name}'\n")


def marvolt_failed(message, steps=""):
    return ("Processing OFF file 'c'...\nFile 'c.aoff' not found; using defaults...\n"
            f"Vertex order = clockwise\n{steps}{message}")


def convert(tool, data, args=None, stdin=b"", files=None, **kw):
    """Runs `tool` on `data` as its main input: the scene box.asc, the geometry
    c.geom, or standard input for the filters."""
    if tool == "kestrio":
        given = {"box.asc": data, "material.def": KNOWN, **(files or {})}
        return clitest.run(tool, args or ["box"], stdin, given, **kw)
    if tool == "marvolt":
        return clitest.run(tool, args or ["c"], stdin, {"c.geom": data, **(files or {})}, **kw)
    return clitest.run(tool, args or [], data, files, **kw)


def plg_of(tool, result):
    """The PLG text a run wrote (None when it wrote no file)."""
    if tool == "kestrio":
        return result.files.get("box.plg")
    if tool == "marvolt":
        return result.files.get("c.plg")
    return result.stdout


def messages_of(tool, result):
    """Where a tool's messages go: kestrio and marvolt write them to standard output."""
    return result.stdout if tool in ("kestrio", "marvolt") else result.stderr


def run_in_folder(folder, tool, args, stdin=b"", stdout=subprocess.PIPE, env=None, **kw):
    """Runs a tool in an existing folder with any standard output; returns
    (status, stdout or None, stderr) after checking for sanitizer reports."""
    proc = subprocess.run([clitest.tool_path(tool), *args], input=stdin, stdout=stdout,
                          stderr=subprocess.PIPE, cwd=folder, timeout=60, env=env, **kw)
    for mark in clitest.SANITIZER_MARKS:
        if mark in proc.stderr or (proc.stdout and mark in proc.stdout):
            raise AssertionError(f"sanitizer report from {tool}:\n"
                                 + (proc.stderr + (proc.stdout or b"")).decode("latin-1"))
    return proc.returncode, proc.stdout, proc.stderr


def scratch(test, files, mode=0o700):
    folder = Path(tempfile.mkdtemp(prefix="plg-faults-"))
    test.addCleanup(shutil.rmtree, folder, ignore_errors=True)
    for name, content in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
    folder.chmod(mode)
    return folder


def folder_files(folder):
    return {str(p.relative_to(folder)): p.read_bytes()
            for p in sorted(folder.rglob("*")) if p.is_file() and not p.is_symlink()}


def temporaries(folder):
    return [p.name for p in folder.rglob("*") if p.name.startswith(clitest.TEMPORARY_PREFIX)]


def unprivileged_user():
    """subprocess arguments that run a tool where permission bits apply.

    Root may write any file whatever its mode, so as root the tool runs as
    the user nobody; another user runs it as itself. None when neither works
    (root without the right to change user, or a build nobody may run)."""
    if os.geteuid() != 0:
        return {}
    ids = {"user": 65534, "group": 65534, "extra_groups": []}
    try:
        proc = subprocess.run([clitest.tool_path("jointex")], input=b"", capture_output=True,
                              timeout=60, **ids)
    except (OSError, subprocess.SubprocessError):
        return None
    return ids if proc.returncode == 1 else None


UNPRIVILEGED = unprivileged_user()
NO_UNPRIVILEGED = ("running as root, and neither the user nobody can be taken nor can it run "
                   "the build: permission bits do not stop root")

# Two users who share a group, as in a folder a team works in.
SHARED_GROUP, USER_A, USER_B = 61000, 61001, 61002


def two_users():
    """Command prefixes that run a program as USER_A and as USER_B, both in
    SHARED_GROUP (setpriv, as root), and None; or None and why not."""
    if os.geteuid() != 0:
        return None, "running as another user needs root"
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        return None, "setpriv is not installed"
    users = [[setpriv, f"--reuid={uid}", f"--regid={uid}", f"--groups={SHARED_GROUP}", "--"]
             for uid in (USER_A, USER_B)]
    try:
        proc = subprocess.run(users[0] + [clitest.tool_path("jointex")], input=b"",
                              capture_output=True, timeout=60)
    except (OSError, subprocess.SubprocessError) as error:
        return None, f"setpriv cannot be run: {error}"
    if proc.returncode != 1:
        return None, "another user cannot run the build"
    return users, None


TWO_USERS, NO_TWO_USERS = two_users()


def file_size_limit(size):
    """A preexec function that makes every file write past `size` bytes fail
    with EFBIG, as a full disk would fail it."""
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return limit


class StandardOutputThatCannotBeWritten(unittest.TestCase):
    """Every tool reports a failed write to standard output with status 74."""

    # tool, arguments, standard input, files, PLG file the tool still writes,
    # the message of a conversion that fails as well
    ROWS = [
        ("kestrio", ["box"], b"", {"box.asc": SMALL["kestrio"], "material.def": KNOWN},
         ("box.plg", '"Box" 3 2\n10 30 20\n45 60 50\n70 90 80\n1 3 0 1 2\n2 3 2 1 0\n'), ""),
        ("kestrio", ["box"], b"f\n7\nf\n2\n", {"box.asc": SMALL["kestrio"].replace(b"RED", b"NEW")},
         ("box.plg", '"Box" 3 2\n10 30 20\n45 60 50\n70 90 80\n7 3 0 1 2\n2 3 2 1 0\n'), ""),
        ("marvolt", ["c"], b"", {"c.geom": SMALL["marvolt"]},
         ("c.plg", "c 3 2\n0 0 0\n2 3 5\n6 8 10\n1 3 0 1 2\n1 3 2 1 0\n"), ""),
        ("jointex", [], SMALL["jointex"], {}, None, ""),
        ("tuvara", [], SMALL["tuvara"], {}, None, ""),
        ("brenlo", [], SMALL["brenlo"], {}, None, ""),
        ("wickam", [], SMALL["wickam"], {}, None, ""),
        ("plgfit", [], SMALL["plgfit"], {}, None, PLGFIT_REPORT),
        # Output far beyond one buffer: the write fails while the conversion goes on.
        ("jointex", [], b"a 20000 0\n" + b"".join(b"%d 0 0\n" % (i * 2) for i in range(20000)),
         {}, None, ""),
        ("wickam", [], b"1 20000 1 1\n1 1\n" + b"1 2 3\n" * 20000 + b"-1\n", {}, None, ""),
        # A conversion that fails after writing: the failed write decides the status.
        ("tuvara", [], b"one\ntwo\n0 2 0 3 1\n1 1 1\n", {}, None,
         "tuvara: the input ends before vertex 2 of 2\n"),
        ("wickam", [], b"1 2 1 1\n1 1\n1 2 3\n", {}, None, ""),
        ("marvolt", ["c"], b"", {}, None, ""),
    ]

    def closed_pipe(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        return write_end

    def full_device(self):
        return os.open("/dev/full", os.O_WRONLY)

    def test_every_tool_reports_the_failed_write(self):
        sinks = [("a full disk", self.full_device, errno.ENOSPC),
                 ("a closed pipe", self.closed_pipe, errno.EPIPE)]
        for tool, args, stdin, files, plg, failure in self.ROWS:
            for what, open_sink, error in sinks:
                with self.subTest(tool=tool, stdin=stdin[:30], sink=what):
                    folder = scratch(self, files)
                    fd = open_sink()
                    try:
                        status, _, stderr = run_in_folder(folder, tool, args, stdin, stdout=fd)
                    finally:
                        os.close(fd)
                    self.assertEqual(status, 74)
                    self.assertEqual(stderr, crlf(f"{failure}{tool}: could not write standard "
                                                  f"output: {os.strerror(error)}\n"))
                    if plg:
                        # The PLG file is a file of its own and is written whole.
                        name, text = plg
                        self.assertEqual((folder / name).read_bytes(), crlf(text))
                    self.assertEqual(temporaries(folder), [])


class OutputFiles(unittest.TestCase):
    """kestrio and marvolt write PLG files: when one cannot be written, the run
    fails, an earlier file stays as it was and no temporary file is left."""

    OLD = b"earlier\r\n"
    KESTRIO_FILES = {"box.asc": SMALL["kestrio"], "material.def": KNOWN}
    MARVOLT_FILES = {"c.geom": SMALL["marvolt"]}

    def check_row(self, folder, before, status, stdout, expected_status, expected_stdout):
        self.assertEqual(status, expected_status)
        self.assertEqual(stdout, crlf(expected_stdout))
        self.assertEqual(folder_files(folder), before)
        self.assertEqual(temporaries(folder), [])

    def test_plg_name_that_is_a_folder_or_below_a_file(self):
        rows = [
            # tool, arguments, files, status, standard output
            ("kestrio", ["box"], {**self.KESTRIO_FILES, "box.plg/x": b""}, 255,
             "Could not open file(s): box.plg: Is a directory\n"),
            ("marvolt", ["c"], {**self.MARVOLT_FILES, "c.plg/x": b""}, 1,
             "Processing OFF file 'c'...\nCould not create PLG output file 'c.plg'\n"),
            ("marvolt", ["f/c"], {"f": b"a file, not a folder\n"}, 1,
             "Processing OFF file 'f/c'...\nCould not create PLG output file 'f/c.plg'\n"),
        ]
        for tool, args, files, expected_status, expected_stdout in rows:
            with self.subTest(tool=tool, files=list(files)):
                folder = scratch(self, files)
                before = folder_files(folder)
                status, stdout, _ = run_in_folder(folder, tool, args)
                self.check_row(folder, before, status, stdout, expected_status, expected_stdout)

    @unittest.skipIf(UNPRIVILEGED is None, NO_UNPRIVILEGED)
    def test_folder_that_cannot_be_written(self):
        rows = [
            ("kestrio", ["box"], self.KESTRIO_FILES, 255,
             "Could not open file(s): box.plg: Permission denied\n"),
            ("marvolt", ["c"], self.MARVOLT_FILES, 1,
             "Processing OFF file 'c'...\nCould not create PLG output file 'c.plg'\n"),
        ]
        for tool, args, files, expected_status, expected_stdout in rows:
            for earlier in (False, True):
                with self.subTest(tool=tool, earlier_plg=earlier):
                    plg = "box.plg" if tool == "kestrio" else "c.plg"
                    given = {**files, **({plg: self.OLD} if earlier else {})}
                    folder = scratch(self, given, mode=0o755)
                    status, stdout, _ = run_in_folder(folder, tool, args, **UNPRIVILEGED)
                    self.check_row(folder, given, status, stdout, expected_status,
                                   expected_stdout)

    def test_disk_full_while_writing_the_plg_file(self):
        # 200 vertex lines need more than the 1000 bytes a file may hold here.
        scene = crlf("Tri-mesh, Vertices: 200 Faces: 0\n"
                     + "Vertex 0: X: 123456 Y: 1 Z: 1\n" * 200)
        geometry = b"200 0 0\n" + b"123456.5 1 1\n" * 200
        rows = [
            ("kestrio", {"box.asc": scene, "material.def": KNOWN, "box.plg": self.OLD}, 1,
             "\nCould not write box.plg: File too large\n"),
            ("marvolt", {"c.geom": geometry, "c.plg": self.OLD}, 1,
             marvolt_failed("Could not write PLG output file 'c.plg': File too large\n",
                            MARVOLT_STEPS)),
        ]
        for tool, files, expected_status, expected_stdout in rows:
            with self.subTest(tool=tool):
                folder = scratch(self, files)
                status, stdout, _ = run_in_folder(folder, tool, ["box" if tool == "kestrio" else "c"],
                                                  preexec_fn=file_size_limit(1000))
                self.check_row(folder, files, status, stdout, expected_status, expected_stdout)

    def test_plg_name_that_is_a_symbolic_link(self):
        # The file the link names is replaced; the link stays a link.
        rows = [
            ("kestrio", ["box"], self.KESTRIO_FILES, "box.plg",
             '"Box" 3 2\n10 30 20\n45 60 50\n70 90 80\n1 3 0 1 2\n2 3 2 1 0\n'),
            ("marvolt", ["c"], self.MARVOLT_FILES, "c.plg",
             "c 3 2\n0 0 0\n2 3 5\n6 8 10\n1 3 0 1 2\n1 3 2 1 0\n"),
        ]
        for tool, args, files, plg, expected in rows:
            with self.subTest(tool=tool):
                folder = scratch(self, {**files, "kept/object.plg": self.OLD})
                (folder / plg).symlink_to(Path("kept") / "object.plg")
                status, _, _ = run_in_folder(folder, tool, args)
                self.assertEqual(status, 0)
                self.assertTrue((folder / plg).is_symlink())
                self.assertEqual((folder / "kept" / "object.plg").read_bytes(), crlf(expected))
                self.assertEqual(temporaries(folder), [])


ONE_NEW_MATERIAL = crlf("Tri-mesh, Vertices: 1 Faces: 1\nVertex 0: X: 1 Y: 2 Z: 3\n"
                        "Face 0: A:0 B:0 C:0 Mtl:NEW\n")
ONE_NEW_PLG = crlf("unnamed 1 1\n10 30 20\n5 3 0 0 0\n")


class MaterialDatabase(unittest.TestCase):
    """kestrio's material.def is replaced whole or not at all."""

    def test_killed_at_any_moment_leaves_the_old_or_the_new_file(self):
        # 98 materials with long names: a database of 2 MB takes a while to read.
        old = crlf("".join(f"M{i}_{'x' * 20_000} {i}\n" for i in range(98)))
        new = old + crlf("NEW 5\n")
        folder = scratch(self, {"box.asc": ONE_NEW_MATERIAL})
        database = folder / "material.def"

        def run():
            database.write_bytes(old)
            (folder / "box.plg").unlink(missing_ok=True)
            proc = subprocess.Popen([clitest.tool_path("kestrio"), "box"], cwd=folder,
                                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            proc.stdin.write(b"f\n5\n")
            proc.stdin.close()
            return proc

        # How long a whole run takes.
        began = time.monotonic()
        self.assertEqual(run().wait(timeout=60), 0)
        length = time.monotonic() - began
        self.assertEqual(database.read_bytes(), new)

        # The line is added in one write to the file itself: killed before it,
        # the run leaves the old file, after it the new one, never a copy
        # renamed into place nor a part of the line.
        rng = random.Random(6)
        outcomes = {"old": 0, "new": 0, "killed": 0}
        for attempt in range(20):
            proc = run()
            time.sleep(rng.uniform(0, length))
            proc.kill()
            outcomes["killed"] += proc.wait(timeout=60) == -signal.SIGKILL
            saved = database.read_bytes()
            self.assertTrue(saved in (old, new),
                            f"attempt {attempt}: a database of {len(saved)} bytes, neither "
                            f"the old ({len(old)}) nor the new ({len(new)})")
            outcomes["new" if saved == new else "old"] += 1
            # SIGKILL cannot be caught: the PLG file's temporary file may stay.
            for name in temporaries(folder):
                (folder / name).unlink()
            if (folder / "box.plg").exists():
                self.assertEqual((folder / "box.plg").read_bytes(), ONE_NEW_PLG)
        self.assertGreater(outcomes["killed"], 0, outcomes)

    def database_rows(self):
        """(what, folder mode, user to run as, status, end of standard output,
        material.def after)"""
        rows = []
        if UNPRIVILEGED is not None:
            rows.append(("read-only for an unprivileged user", 0o777, UNPRIVILEGED, 1,
                         cannot_save("Permission denied"), KNOWN))
        # Root may write any file: the database is extended and keeps its mode.
        if os.geteuid() == 0:
            rows.append(("read-only, run by root", 0o700, {}, 0,
                         "\nResulting cidx = 5 (5)\n", KNOWN + crlf("NEW 5\n")))
        return rows

    def test_read_only_database(self):
        for what, folder_mode, user, expected_status, stdout_end, saved in self.database_rows():
            with self.subTest(what):
                folder = scratch(self, {"box.asc": ONE_NEW_MATERIAL, "material.def": KNOWN},
                                 mode=folder_mode)
                (folder / "material.def").chmod(0o444)
                status, stdout, _ = run_in_folder(folder, "kestrio", ["box"], b"f\n5\n", **user)
                self.assertEqual(status, expected_status)
                self.assertTrue(stdout.endswith(crlf(stdout_end)), stdout)
                self.assertEqual((folder / "material.def").read_bytes(), saved)
                self.assertEqual((folder / "material.def").stat().st_mode & 0o777, 0o444)
                # The PLG file is complete either way.
                self.assertEqual((folder / "box.plg").read_bytes(), ONE_NEW_PLG)
                self.assertEqual(temporaries(folder), [])

    def test_disk_full_while_saving(self):
        old = crlf(f"R{'x' * 992} 1\n")
        folder = scratch(self, {"box.asc": ONE_NEW_MATERIAL, "material.def": old})
        status, stdout, _ = run_in_folder(folder, "kestrio", ["box"], b"f\n5\n",
                                          preexec_fn=file_size_limit(1000))
        self.assertEqual(status, 1)
        self.assertTrue(stdout.endswith(crlf("\nResulting cidx = 5 (5)\n"
                                             + cannot_save("File too large"))), stdout)
        # The part of the line that fitted is cut off again.
        self.assertEqual((folder / "material.def").read_bytes(), old)
        self.assertEqual((folder / "box.plg").read_bytes(), ONE_NEW_PLG)
        self.assertEqual(temporaries(folder), [])

    def test_database_that_is_a_symbolic_link(self):
        folder = scratch(self, {"box.asc": ONE_NEW_MATERIAL, "shared/material.def": KNOWN})
        (folder / "material.def").symlink_to(Path("shared") / "material.def")
        status, _, _ = run_in_folder(folder, "kestrio", ["box"], b"f\n5\n")
        self.assertEqual(status, 0)
        self.assertTrue((folder / "material.def").is_symlink())
        self.assertEqual((folder / "shared" / "material.def").read_bytes(),
                         KNOWN + crlf("NEW 5\n"))


class MaterialDatabaseExtendedInPlace(unittest.TestCase):
    """material.def is extended where it stands: whoever saves, it keeps its
    owner, group, mode, ACLs and links, and needs no right to its folder."""

    @unittest.skipIf(TWO_USERS is None, NO_TWO_USERS)
    def test_two_users_of_a_shared_folder_keep_every_answer(self):
        scenes = {f"{name}.asc": crlf("Tri-mesh, Vertices: 1 Faces: 1\nVertex 0: X: 0 Y: 0 Z: 0\n"
                                      f"Face 0: A:0 B:0 C:0 Mtl:{name.upper()}\n")
                  for name in ("first", "second", "third")}
        # The group's folder, without the setgid bit: a new file in it would
        # belong to its maker's own group.
        folder = scratch(self, scenes, mode=0o770)
        os.chown(folder, 0, SHARED_GROUP)
        database = folder / "material.def"
        database.write_bytes(KNOWN)
        os.chown(database, USER_A, SHARED_GROUP)
        database.chmod(0o664)
        user_a, user_b = TWO_USERS
        for user, name, answer in [(user_a, "first", b"f\n1\n"), (user_b, "second", b"f\n2\n"),
                                   (user_a, "third", b"f\n3\n")]:
            proc = subprocess.run(user + [clitest.tool_path("kestrio"), name], cwd=folder,
                                  input=answer, capture_output=True, timeout=60)
            self.assertEqual(proc.returncode, 0, proc.stdout)
        after = database.stat()
        self.assertEqual((after.st_uid, after.st_gid, after.st_mode & 0o7777),
                         (USER_A, SHARED_GROUP, 0o664))
        self.assertEqual(database.read_bytes(), KNOWN + crlf("FIRST 1\nSECOND 2\nTHIRD 3\n"))

    @unittest.skipIf(UNPRIVILEGED is None, NO_UNPRIVILEGED)
    def test_a_writable_database_in_a_folder_that_cannot_be_written(self):
        # The scene and its PLG file in a folder of their own.
        folder = scratch(self, {"work/box.asc": ONE_NEW_MATERIAL, "material.def": KNOWN},
                         mode=0o755)
        (folder / "work").chmod(0o777)
        (folder / "material.def").chmod(0o666)
        status, stdout, _ = run_in_folder(folder, "kestrio", ["work/box"], b"f\n5\n",
                                          **UNPRIVILEGED)
        self.assertEqual(status, 0, stdout)
        self.assertEqual((folder / "material.def").read_bytes(), KNOWN + crlf("NEW 5\n"))
        self.assertEqual((folder / "work" / "box.plg").read_bytes(), ONE_NEW_PLG)

    def test_links_and_acls_stay(self):
        folder = scratch(self, {"box.asc": ONE_NEW_MATERIAL, "shared/material.def": KNOWN})
        database = folder / "material.def"
        os.link(folder / "shared" / "material.def", database)
        acl = None
        if shutil.which("setfacl") and shutil.which("getfacl"):
            subprocess.run(["setfacl", "-m", f"u:{USER_A}:rw", database], check=True)
            acl = subprocess.run(["getfacl", "-c", database], capture_output=True).stdout
        status, _, _ = run_in_folder(folder, "kestrio", ["box"], b"f\n5\n")
        self.assertEqual(status, 0)
        # Both names still name one file, which gained the line.
        self.assertTrue(os.path.samefile(database, folder / "shared" / "material.def"))
        self.assertEqual(database.read_bytes(), KNOWN + crlf("NEW 5\n"))
        if acl is None:
            self.skipTest("setfacl is not installed: the ACL is not checked")
        self.assertIn(f"user:{USER_A}:rw-".encode(), acl)
        self.assertEqual(subprocess.run(["getfacl", "-c", database], capture_output=True).stdout,
                         acl)


class MissingEmptyAndUnreadableInputs(CliTestCase):
    """An input that is not there or cannot be read fails the run; an empty one
    is read as empty."""

    EMPTY_FILTER_RUNS = {
        # tool: (status, standard output, standard error)
        "jointex": (1, "", "Early end-of-file: reading header on line 0\n"),
        "tuvara": (2, "# Created by TUVARA\n", "tuvara: the input ends before line 1\n"),
        "brenlo": (2, "# Created by BRENLO\n", "brenlo: the input ends before the count line\n"),
        "wickam": (2, "Early EOF!\n", ""),
        "plgfit": (2, "", "plgfit: (standard input):0: the input holds no PLG object\n"),
    }

    def test_files(self):
        def open_failed(reason):
            return f"Could not open file(s): box.asc: {reason}\n"
        no_geometry = marvolt_failed("Could not open geometry file 'c.geom'\n")
        with_steps = marvolt_done().replace("File 'c.aoff' not found; using defaults...\n",
                                            "Reading 'c.aoff'...\n")
        rows = [
            # tool, files (None: the name is a folder), status, standard output, PLG file
            ("kestrio", {"material.def": KNOWN}, 255, open_failed("No such file or directory"), None),
            # An empty scene holds no triangle mesh: no PLG file is written.
            ("kestrio", {"material.def": KNOWN, "box.asc": b""}, 1,
             '\nNo triangle mesh (no "Tri-mesh" line) in box.asc\n', None),
            ("kestrio", {"material.def": KNOWN, "box.asc": None}, 255, open_failed("Is a directory"),
             None),
            ("marvolt", {}, 1, no_geometry, None),
            ("marvolt", {"c.geom": b""}, 1,
             marvolt_failed("Syntax error in line 1 of file 'c.geom'\n"), None),
            ("marvolt", {"c.geom": None}, 1, no_geometry, None),
            # The header and the colour file are optional: one that is a folder is absent.
            ("marvolt", {"c.geom": SMALL["marvolt"], "c.aoff": b""}, 0, with_steps, True),
            ("marvolt", {"c.geom": SMALL["marvolt"], "c.aoff": None}, 0, marvolt_done(), True),
            ("marvolt", {"c.geom": SMALL["marvolt"], "c.pcol": None}, 0, marvolt_done(), True),
            ("marvolt", {"c.geom": SMALL["marvolt"], "c.pcol": b""}, 0, marvolt_done().replace(
                "Scanning", "Processing generic color file 'c.pcol'\n"
                "Could not read the count of color file 'c.pcol'\nScanning"), True),
        ]
        for tool, files, expected_status, stdout, plg in rows:
            with self.subTest(tool=tool, files=files):
                given = {name: content for name, content in files.items() if content is not None}
                given.update({f"{name}/x": b"" for name, content in files.items()
                              if content is None})
                result = clitest.run(tool, ["box" if tool == "kestrio" else "c"], b"", given)
                self.check(result, status=expected_status, stdout=stdout, stderr=b"")
                written = plg_of(tool, result)
                if plg is True:
                    self.assertEqual(len(parse_plg(written)), 1)
                else:
                    self.assertEqual(written, plg)

    @unittest.skipIf(UNPRIVILEGED is None, NO_UNPRIVILEGED)
    def test_files_without_read_permission(self):
        rows = [
            ("kestrio", "box.asc", {"box.asc": SMALL["kestrio"], "material.def": KNOWN}, 255,
             "Could not open file(s): box.asc: Permission denied\n"),
            # A database that cannot be read ends the run before any question,
            # whose answer could not be saved.
            ("kestrio", "material.def", {"box.asc": SMALL["kestrio"], "material.def": KNOWN}, 1,
             "\nCould not read material database material.def: Permission denied\n"),
            ("marvolt", "c.geom", {"c.geom": SMALL["marvolt"]}, 1,
             marvolt_failed("Could not open geometry file 'c.geom'\n")),
            ("marvolt", "c.aoff", {"c.geom": SMALL["marvolt"], "c.aoff": b"name other\n"}, 0,
             marvolt_done()),
        ]
        for tool, locked, files, expected_status, stdout in rows:
            with self.subTest(tool=tool, locked=locked):
                folder = scratch(self, files, mode=0o777)
                (folder / locked).chmod(0)
                status, out, err = run_in_folder(folder, tool, ["box" if tool == "kestrio" else "c"],
                                                 b"f\n1\nf\n2\n", **UNPRIVILEGED)
                self.assertEqual((status, out, err), (expected_status, crlf(stdout), b""))
                self.assertEqual(temporaries(folder), [])

    def test_standard_input_empty_closed_or_a_folder(self):
        # A standard input that cannot be read reads as an empty one.
        folder = scratch(self, {"d/x": b""})
        stdins = [("empty", lambda: os.open(os.devnull, os.O_RDONLY)),
                  ("a folder", lambda: os.open(folder / "d", os.O_RDONLY)),
                  ("write-only", lambda: os.open(os.devnull, os.O_WRONLY))]
        for tool, (expected_status, stdout, stderr) in self.EMPTY_FILTER_RUNS.items():
            for what, open_stdin in stdins:
                with self.subTest(tool=tool, stdin=what):
                    fd = open_stdin()
                    try:
                        proc = subprocess.run([clitest.tool_path(tool)], stdin=fd,
                                              capture_output=True, timeout=60)
                    finally:
                        os.close(fd)
                    self.assertEqual((proc.returncode, proc.stdout, proc.stderr),
                                     (expected_status, crlf(stdout), crlf(stderr)))


MB = 1 << 20
HUGE = b"99999999999999999999999"  # far beyond 64 bits; read as its value modulo 2^64
WRAPPED = str(int(HUGE) % 2**64)


def row(tool, data, status, plg, message, args=None, files=None):
    return (tool, data, status, plg, message, args, files)


# Each kind of hostile input, with a row per tool: the main input, the status,
# the PLG text written (None: none written), and the message (the end of
# standard output for kestrio and marvolt, standard error for the filters).
HOSTILE = {
    "NUL bytes": [
        # kestrio keeps a NUL as a character of the line; numbers end at it.
        row("kestrio", crlf('Named object: "B\0x"\nTri-mesh, Vertices: 1 Faces: 0\n'
                            "Vertex 0: X: 1 Y: 2\0 Z: 3\n"),
            0, '"B_x" 1 0\n10 30 20\n', '\nProcesssing: "B\0x"...\n'),
        row("marvolt", b"1 1 0\n1\0 1 1\n1 1\n", 1, None,
            marvolt_failed("Unexpected end or bad number in geometry file 'c.geom'\n",
                           "Scanning vertices...\n")),
        # jointex reads a line as a C string: the rest of the line after a NUL is not there.
        row("jointex", b"a 2 0\n1 2 3\n4\0 5 6\n", 0, "a 2 0\n1 2 3\n4 2 3\n", ""),
        row("tuvara", b"one\ntwo\n0 1 0 3 1\n1 2\0 3\n", 2, "# Created by TUVARA\nsurf 1 0\n",
            "tuvara: vertex 1 has fewer than three coordinates\n"),
        row("brenlo", b"1 0\nfree\n1 2\0 3\n", 2, "# Created by BRENLO\nsurf 1 0\n",
            "brenlo: vertex 1 has fewer than three coordinates\n"),
        row("wickam", b"1 1 0 0\n1 0\n1 2\0 3\n", 3, "byuinput 1 0\n",
            "wickam: not a number in vertex 1\n"),
        # The message stops at the NUL, as the reader's messages are C strings.
        row("plgfit", b"a 3 1\n0 0 0\n0 1 0\n1\0 0 0\n1 3 0 1 2\n", 2, "",
            "plgfit: (standard input):4: expected vertex 2 of object a (three integers); '1\n"),
    ],
    "a 1 MB line": [
        row("kestrio", crlf('Named object: "' + "N" * MB + '"\nTri-mesh, Vertices: 1 Faces: 0\n'
                            "Vertex 0: X: 1 Y: 2" + " " * MB + "Z: 3\n"),
            0, '"' + "N" * MB + '" 1 0\n10 30 20\n', '\nProcesssing: "' + "N" * MB + '"...\n'),
        row("marvolt", b"1 1 0\n1" + b" " * MB + b"1 1\n1 1\n", 0, "c 1 1\n10 10 10\n1 1 0\n",
            marvolt_done()),
        row("jointex", b"#" + b"c" * MB + b"\nn" + b"n" * MB + b" 1 0\n1" + b" " * MB + b"2 3\n",
            0, "n" + "n" * MB + " 1 0\n1 2 3\n", ""),
        row("tuvara", b"o" * MB + b"\ntwo\n0 1 1 3 1\n1 2 3\n3 1" + b" " * MB + b"1 1 1\n", 0,
            "# Created by TUVARA\nsurf 1 1\n1 2 3\n0x11A8 3 0 0 0\n", ""),
        row("brenlo", b"1 1\n" + b"f" * MB + b"\n1 2" + b" " * MB + b"3\n3 1 1 1\n", 0,
            "# Created by BRENLO\nsurf 1 1\n1 2 3\n0x15A8 3 0 0 0\n", ""),
        row("wickam", b"1 1 1 1\n1 1\n1 2" + b" " * MB + b"3\n-1\n", 0,
            "byuinput 1 1\n1 2 3\n1 1 0\n", ""),
        row("plgfit", b"#" + b"c" * MB + b"\nn" + b"n" * MB + b" 3 1\n0 0 0\n0 1" + b" " * MB
            + b"0\n1 0 0\n1 3 0 1 2\n", 0, "n" + "n" * MB + " 3 1\n0 0 0\n0 1 0\n1 0 0\n0x0001 3 0 1 2\n",
            "plgfit: n" + "n" * MB + ": 1 polygon, 3 vertices -> 1 polygon, 3 vertices; 0 turned, "
            "0 dropped, 0 parts unoriented, error 0\n"),
    ],
    "a Ctrl-Z byte in mid-line": [
        # The input ends there; kestrio writes the counts as read.
        row("kestrio", crlf("Tri-mesh, Vertices: 2 Faces: 0\nVertex 0: X: 1 Y: 2 Z: 3\n"
                            "Vertex 1: X: 4 Y: 5\x1a Z: 6\n"), 0, "unnamed 2 0\n10 30 20\n40 0 50\n", ""),
        row("marvolt", b"2 0 0\n1 1 1\n1 1\x1a 1\n", 1, None,
            marvolt_failed("Unexpected end or bad number in geometry file 'c.geom'\n",
                           "Scanning vertices...\n")),
        row("jointex", b"a 2 0\n1 2 3\n4 5\x1a 6\n", 0, "a 2 0\n1 2 3\n4 5 3\n", ""),
        row("tuvara", b"one\ntwo\n0 2 0 3 1\n1 2 3\n4 5\x1a 6\n", 2,
            "# Created by TUVARA\nsurf 2 0\n1 2 3\n",
            "tuvara: vertex 2 has fewer than three coordinates\n"),
        row("brenlo", b"2 0\nfree\n1 2 3\n4 5\x1a 6\n", 2, "# Created by BRENLO\nsurf 2 0\n1 2 3\n",
            "brenlo: vertex 2 has fewer than three coordinates\n"),
        row("wickam", b"1 2 0 0\n1 0\n1 2 3\n4 5\x1a 6\n", 2, "byuinput 2 0\n1 2 3\nEarly EOF!\n",
            ""),
        # An object cut short is no object to fit: nothing is written.
        row("plgfit", b"a 3 1\n0 0 0\n0 1 0\n1 0 0\n1 3 0 1\x1a 2\n", 2, "",
            "plgfit: (standard input):5: polygon 0 announces 3 vertices; its line holds 2 indices\n"),
    ],
    "numbers outside 16 and 32 bits": [
        # Counts and indices keep their low 16 bits where the tool says so.
        row("kestrio", crlf("Tri-mesh, Vertices: 70000 Faces: 4294967297\nVertex 0: X: 1 Y: 2 Z: 3\n"
                            "Face 0: A:4294967296 B:-4294967296 C:65536\n"),
            0, "unnamed 1 1\n10 30 20\n2 3 0 0 0\n", "\nWarning: object unnamed announces 4464 vertices and 1 "
            "faces, and holds 1 vertices and 1 faces\n"),
        row("kestrio", crlf("Tri-mesh, Vertices: 1 Faces: 1\nVertex 0: X: 1 Y: 2 Z: 3\n"
                            "Face 0: A:0 B:0 C:" + HUGE.decode() + "\n"),
            1, None, "\nFace 0 of object unnamed refers to vertex " + WRAPPED + ", which is not one of "
            "its 1 vertices, in line 3 of box.asc\n"),
        row("kestrio", crlf("Tri-mesh, Vertices: 1 Faces: 0\nVertex 0: X: 1e300 Y: 2 Z: 3\n"),
            1, None, "\nvertex 1 of 1 in object unnamed: coordinate inf does not fit a 32-bit"
            " integer\n"),
        row("marvolt", b"65537 4294967297 0\n1 1 1\n3 4294967297 65537 -65535\n", 0,
            "c 1 1\n10 10 10\n1 3 0 0 0\n", marvolt_done()),
        # A count of 2^64 + ... - 1 keeps the low 16 bits of its value: 65535.
        row("marvolt", HUGE + b" 1 0\n1 1\n", 1, None,
            marvolt_failed("Unexpected end or bad number in geometry file 'c.geom'\n",
                           "Scanning vertices...\n")),
        row("marvolt", b"-" + HUGE + b" 1 0\n1 1\n", 1, None,
            marvolt_failed("Syntax error in line 1 of file 'c.geom'\n")),
        row("marvolt", b"2 0 0\n1 1 1\n-1e300 0 0\n", 1, None, marvolt_failed(
            "vertex 2 of 2 in object c: coordinate -1e+301 does not fit a 32-bit integer\n",
            "Scanning vertices...\nScaling and generating vertices...\n")),
        row("jointex", b"a 4294967297 1\n1 1 1\n" + HUGE + b" 2 4294967296 65536\n", 0,
            "a 1 1\n1 1 1\n0xFFFF 2 0 0\n", ""),
        row("jointex", b"a " + HUGE + b" 0\n", 2, "",
            "Could not allocate memory for -1 vertices!\n"),
        row("jointex", b"a 1 0\n1e300 0 0\n", 5, "",
            "jointex: vertex 1 of 1 in object a: coordinate inf does not fit a 32-bit integer\n"),
        # An index keeps its low 16 bits: 2^32 + 1 names vertex 1, HUGE none; the
        # message gives the number as read (modulo 2^64).
        row("tuvara", b"one\ntwo\n0 4294967297 1 3 1\n1 1 1\n3 1 1 4294967297 " + HUGE + b"\n", 2,
            "# Created by TUVARA\nsurf 1 1\n1 1 1\n",
            "tuvara: polygon 1 refers to vertex " + WRAPPED + ", which is not one of the 1 "
            "vertices\n"),
        # A count keeps its low 16 bits, read unsigned: 65535 vertices, more than one
        # PLG object holds, so the object is held until it is whole.
        row("tuvara", b"one\ntwo\n0 " + HUGE + b" 1 3 1\n", 2, "# Created by TUVARA\n",
            "tuvara: the input ends before vertex 1 of 65535\n"),
        row("tuvara", b"one\ntwo\n0 1 0 3 1\n1e300 0 0\n", 3, "# Created by TUVARA\nsurf 1 0\n",
            "tuvara: vertex 1 of 1 in object surf: coordinate inf does not fit a 32-bit integer\n"),
        row("brenlo", b"4294967297 1\nfree\n1 1 1\n3 1 4294967297 " + HUGE + b"\n", 2,
            "# Created by BRENLO\nsurf 1 1\n1 1 1\n",
            "brenlo: polygon 1 refers to vertex " + WRAPPED + ", which is not one of the 1 "
            "vertices\n"),
        row("brenlo", HUGE + b" 1\nfree\n", 2, "# Created by BRENLO\n",
            "brenlo: the input ends before vertex 1 of 65535\n"),
        row("brenlo", b"1 0\nfree\n0 -1e300 0\n", 3, "# Created by BRENLO\nsurf 1 0\n",
            "brenlo: vertex 1 of 1 in object surf: coordinate -inf does not fit a 32-bit integer\n"),
        row("wickam", b"1 4294967297 1 3\n1 1\n", 3, "",
            "wickam: the vertex count 4294967297 is outside 0 to 65535\n"),
        row("wickam", b"1 1 1 " + HUGE + b"\n1 1\n1 1 1\n4294967297 -" + HUGE + b"\n", 3,
            "byuinput 1 1\n1 1 1\n",
            "wickam: polygon 1 refers to vertex " + WRAPPED + ", which is not one of the 1 "
            "vertices\n"),
        row("wickam", b"1 1 0 0\n1 0\n1e300 0 0\n", 4, "byuinput 1 0\n",
            "wickam: vertex 1 of 1 in object byuinput: coordinate inf does not fit a 32-bit "
            "integer\n"),
        # plgfit keeps no low bits: a number that does not fit is refused.
        row("plgfit", b"a 3 1\n0 0 0\n0 1 0\n2147483648 0 0\n1 3 0 1 2\n", 2, "",
            "plgfit: (standard input):4: coordinate '2147483648' does not fit 32 bits\n"),
        row("plgfit", b"a 70000 1\n0 0 0\n", 2, "",
            "plgfit: (standard input):1: the header's vertex count '70000' is not 0 to 32767\n"),
        row("plgfit", b"a 3 1\n0 0 0\n0 1 0\n1 0 0\n65536 3 0 1 2\n", 2, "",
            "plgfit: (standard input):5: surface code '65536' does not fit 16 bits\n"),
        row("plgfit", b"a 3 1\n0 0 0\n0 1 0\n1 0 0\n1 3 0 1 " + HUGE + b"\n", 2, "",
            "plgfit: (standard input):5: polygon 0: index 1099511627776 names no vertex (the object has "
            "3 vertices)\n"),
    ],
    "far more announced than given": [
        # kestrio writes the counts of the lines found, and says how they differ.
        row("kestrio", crlf("Tri-mesh, Vertices: 30000 Faces: 30000\nVertex 0: X: 1 Y: 2 Z: 3\n"
                            "Face 0: A:0 B:0 C:0\n"), 0, "unnamed 1 1\n10 30 20\n2 3 0 0 0\n",
            "\nWarning: object unnamed announces 30000 vertices and 30000 faces, and holds 1 vertices "
            "and 1 faces\n"),
        row("marvolt", b"30000 30000 0\n1 1 1\n1 1\n", 1, None,
            marvolt_failed("Unexpected end or bad number in geometry file 'c.geom'\n",
                           "Scanning vertices...\n")),
        row("jointex", b"a 30000 30000\n1 1 1\n", 1, "",
            "Early end-of-file: reading vertices on line 2\n"),
        row("jointex", b"a 1 30000\n1 1 1\n1 1 0\n", 1, "a 1 30000\n1 1 1\n0x0001 1 0\n",
            "Early end-of-file: reading polys on line 3\n"),
        row("tuvara", b"one\ntwo\n0 30000 30000 3 1\n1 1 1\n", 2,
            "# Created by TUVARA\nsurf 30000 30000\n1 1 1\n",
            "tuvara: the input ends before vertex 2 of 30000\n"),
        row("brenlo", b"30000 30000\nfree\n1 1 1\n", 2,
            "# Created by BRENLO\nsurf 30000 30000\n1 1 1\n",
            "brenlo: the input ends before vertex 2 of 30000\n"),
        row("wickam", b"1 30000 30000 3\n1 1\n1 1 1\n", 2,
            "byuinput 30000 30000\n1 1 1\nEarly EOF!\n", ""),
        row("plgfit", b"a 30000 30000\n1 1 1\n", 2, "",
            "plgfit: (standard input):1: the header announces 30000 vertices; 1 vertex line follows\n"),
    ],
    "fewer announced than given": [
        # Data beyond the counts is not read (kestrio has no counts to obey: it
        # writes every line and the counts as read).
        row("kestrio", crlf("Tri-mesh, Vertices: 1 Faces: 1\nVertex 0: X: 1 Y: 2 Z: 3\n"
                            "Vertex 1: X: 1 Y: 2 Z: 3\nFace 0: A:0 B:0 C:0\nFace 1: A:0 B:0 C:0\n"),
            0, "unnamed 2 2\n10 30 20\n10 30 20\n2 3 0 0 0\n2 3 0 0 0\n",
            "\nWarning: object unnamed announces 1 vertices and 1 faces, and holds 2 vertices and 2 faces\n"),
        row("marvolt", b"1 1 0\n1 1 1\n1 1\n2 2 2\n3 1 1 1\n", 0, "c 1 1\n10 10 10\n1 1 0\n",
            marvolt_done()),
        row("jointex", b"a 1 1\n1 1 1\n1 1 0\n2 2 2\n1 1 0\n", 0, "a 1 1\n1 1 1\n0x0001 1 0\n",
            "jointex: warning: line 4 is not the header of an object (a name and two counts); the "
            "input ends there\n"),
        row("tuvara", b"one\ntwo\n0 1 1 3 1\n1 1 1\n3 1 1 1 1\n2 2 2\n3 1 1 1 1\n", 0,
            "# Created by TUVARA\nsurf 1 1\n1 1 1\n0x11A8 3 0 0 0\n", ""),
        row("brenlo", b"1 1\nfree\n1 1 1\n3 1 1 1\n2 2 2\n3 1 1 1\n", 0,
            "# Created by BRENLO\nsurf 1 1\n1 1 1\n0x15A8 3 0 0 0\n", ""),
        row("wickam", b"1 1 1 3\n1 1\n1 1 1\n1 -1\n2 2 2\n", 0, "byuinput 1 1\n1 1 1\n1 2 0 0\n",
            ""),
        # plgfit reads every line: counts that do not match them are refused.
        row("plgfit", b"a 3 1\n0 0 0\n0 1 0\n1 0 0\n1 3 0 1 2\n1 3 0 1 2\n", 2, "",
            "plgfit: (standard input):1: the header announces 1 polygon; 2 polygon lines follow\n"),
    ],
}


class HostileBytes(CliTestCase):
    """Whatever the bytes, a documented status, the message that says why, and
    a PLG text that is written as the tool's rules say."""

    def test_hostile_inputs(self):
        for kind, rows in HOSTILE.items():
            for tool, data, expected_status, plg, message, args, files in rows:
                with self.subTest(kind=kind, tool=tool, data=data[:40]):
                    result = convert(tool, data, args, files=files)
                    self.assertIn(result.status, STATUSES[tool])
                    self.assertEqual(result.status, expected_status, result.stderr[-300:])
                    written = plg_of(tool, result)
                    self.assertEqual(written, None if plg is None else crlf(plg))
                    messages = messages_of(tool, result)
                    if tool in ("kestrio", "marvolt"):
                        self.assertTrue(messages.endswith(crlf(message)), messages[-300:])
                        self.assertEqual(result.stderr, b"")
                    else:
                        self.assertEqual(messages, crlf(message))
                    self.assertEqual([n for n in result.files
                                      if Path(n).name.startswith(clitest.TEMPORARY_PREFIX)], [])


class CutShort(unittest.TestCase):
    """A small valid input cut at every byte: no hang, no crash, a documented
    status; a run that ends with status 0 writes, line for line, what the whole
    input gives, up to the line the cut falls in."""

    def test_every_prefix_of_a_small_file(self):
        for tool in TOOLS:
            data = SMALL[tool]
            whole = convert(tool, data)
            self.assertEqual(whole.status, 0, (tool, whole.stdout, whole.stderr))
            full = plg_of(tool, whole)
            parse_plg(full)
            full_lines = full.split(b"\r\n")
            with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
                results = list(pool.map(lambda cut: convert(tool, data[:cut]), range(len(data))))
            for cut, result in enumerate(results):
                with self.subTest(tool=tool, cut=cut, input=data[:cut][-30:]):
                    self.assertIn(result.status, STATUSES[tool], result.stderr)
                    if result.status != 0:
                        continue
                    written = plg_of(tool, result)
                    lines = written.split(b"\r\n")
                    self.assertTrue(written == b"" or written.endswith(b"\r\n"))
                    # Every line but the last matches the whole input's (but
                    # kestrio's header, which gives the counts of the lines found).
                    first = 1 if tool == "kestrio" else 0
                    self.assertEqual(lines[first:-2], full_lines[first:max(len(lines) - 2, first)])
                    # What a run that succeeds writes is always sound PLG.
                    parse_plg(written)


class DecimalCommaLocale(unittest.TestCase):
    """No tool reads or writes numbers by the locale: a German locale, whose
    decimal separator is a comma, gives the same bytes as the C locale."""

    @classmethod
    def setUpClass(cls):
        cls.locale_dir = tempfile.mkdtemp(prefix="plg-locale-")
        env = dict(os.environ)
        env.pop("LC_NUMERIC", None)
        env.pop("LANG", None)
        env["LC_ALL"] = "de_DE.UTF-8"
        if "de_DE.utf8" not in subprocess.run(["locale", "-a"], capture_output=True,
                                               text=True).stdout:
            try:
                made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                                       os.path.join(cls.locale_dir, "de_DE.UTF-8")],
                                      capture_output=True, timeout=120)
            except (OSError, subprocess.SubprocessError) as error:
                raise unittest.SkipTest(f"localedef cannot be run: {error}")
            if made.returncode not in (0, 1):  # 1: made, with warnings
                raise unittest.SkipTest("the de_DE.UTF-8 locale could not be generated: "
                                        + made.stderr.decode("latin-1", "replace")[-300:])
            env["LOCPATH"] = cls.locale_dir
        probe = subprocess.run(
            [sys.executable, "-c", "import locale; locale.setlocale(locale.LC_ALL, '');"
             "print(locale.localeconv()['decimal_point'])"], env=env, capture_output=True,
            text=True)
        if probe.stdout.strip() != ",":
            raise unittest.SkipTest("the de_DE.UTF-8 locale does not take effect: "
                                    + probe.stderr[-300:])
        cls.german = env
        cls.c = {**env, "LC_ALL": "C"}
        cls.c.pop("LOCPATH", None)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locale_dir, ignore_errors=True)

    ROWS = [
        # tool, arguments, main input, a vertex line the C locale writes
        ("kestrio", ["box", "2.5"], crlf("Tri-mesh, Vertices: 2 Faces: 0\n"
                                         "Vertex 0: X: 1.5 Y: -2.25 Z: 0.125e1\n"
                                         "Vertex 1: X: 1,5 Y: 2 Z: 3\n"), b"3 3 -5"),
        ("marvolt", ["-s2.5", "c"], b"2 0 0\n1.5 -2.25 0.125e1\n3.0 1.5 2\n", b"1 -2 1"),
        ("jointex", ["0.5"], b"a 3 0\n1.25 2.5 3.75\n1.5 2.5 3.75\n1,5 2 3\n", b"1 2 3"),
        ("tuvara", ["2.5", "s"], b"one\ntwo\n0 2 0 3 1\n1.5 -2.25 0.125e1\n1,5 2 3\n",
         b"3 -6 3"),
        ("brenlo", ["2.5", "s"], b"2 0\nfree\n1.5 -2.25 0.125e1\n1,5 2 3\n", b"3 -6 3"),
        ("wickam", ["2.5", "s"], b"1 2 0 0\n1 0\n1.5 -2.25 0.125E+01 1,5 2 3\n", b"3 -6 3"),
        ("plgfit", ["--ratio", "0.5", "--error", "1e0"], SMALL["plgfit"], b"0 0 0"),
    ]

    def test_same_bytes_as_in_the_c_locale(self):
        for tool, args, data, vertex in self.ROWS:
            with self.subTest(tool=tool):
                in_c = convert(tool, data, args, env=self.c)
                in_german = convert(tool, data, args, env=self.german)
                self.assertIn(vertex, plg_of(tool, in_c).split(b"\r\n"))
                self.assertEqual((in_german.status, in_german.stdout, in_german.stderr,
                                  in_german.files),
                                 (in_c.status, in_c.stdout, in_c.stderr, in_c.files))


if __name__ == "__main__":
    clitest.main()
