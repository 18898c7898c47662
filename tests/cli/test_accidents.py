"""Everyday accidents that must lose nothing: closed standard streams, outputs
that are not regular files, links, long names, limits, signals and running
out of memory."""

import os
import signal
import stat
import subprocess
import threading
import time
import unittest
from pathlib import Path

import clitest
from clitest import crlf
from test_faults import (KNOWN, MARVOLT_STEPS, ONE_NEW_MATERIAL, ONE_NEW_PLG, SMALL, UNPRIVILEGED,
                         marvolt_done, run_in_folder, scratch, temporaries)
from test_kestrio import start_at_prompt

C_PLG = crlf("c 3 2\n0 0 0\n2 3 5\n6 8 10\n1 3 0 1 2\n1 3 2 1 0\n")
BOX_PLG = crlf('"Box" 3 2\n10 30 20\n45 60 50\n70 90 80\n1 3 0 1 2\n2 3 2 1 0\n')
OLD = b"earlier\r\n"


def closing(*fds):
    """A preexec function that closes the given standard streams."""
    def close():
        for fd in fds:
            os.close(fd)
    return close


def in_background(work):
    """Starts `work` in a thread that cannot keep the tests from ending: one
    that blocks opening a FIFO that no tool opens is reported, not waited for."""
    thread = threading.Thread(target=work, daemon=True)
    thread.start()
    return thread


class ClosedStandardStreams(unittest.TestCase):
    """A closed standard stream is opened on /dev/null, so no file takes its place."""

    def test_marvolt_with_standard_output_closed_writes_its_file_whole(self):
        folder = scratch(self, {"c.geom": SMALL["marvolt"], "c.plg": OLD})
        proc = subprocess.run([clitest.tool_path("marvolt"), "c"], cwd=folder, stdout=None,
                              stderr=subprocess.PIPE, preexec_fn=closing(1), timeout=60)
        self.assertEqual((proc.returncode, proc.stderr), (0, b""))
        self.assertEqual((folder / "c.plg").read_bytes(), C_PLG)

    def test_kestrio_with_standard_input_closed_reads_no_answer_from_the_scene(self):
        rows = [  # files, status, PLG file
            ({"box.asc": SMALL["kestrio"], "material.def": KNOWN}, 0, BOX_PLG),
            ({"box.asc": ONE_NEW_MATERIAL, "box.plg": OLD}, 1, OLD),
        ]
        for files, status, plg in rows:
            with self.subTest(files=list(files)):
                folder = scratch(self, files)
                proc = subprocess.run([clitest.tool_path("kestrio"), "box"], cwd=folder,
                                      capture_output=True, preexec_fn=closing(0), timeout=60)
                self.assertEqual(proc.returncode, status, proc.stdout)
                self.assertEqual((folder / "box.plg").read_bytes(), plg)

    def test_kestrio_with_standard_error_closed_keeps_it_on_dev_null(self):
        # At its prompt kestrio holds the scene and its new PLG file open:
        # neither may stand where a message to standard error would go.
        folder = scratch(self, {"box.asc": ONE_NEW_MATERIAL})
        proc = start_at_prompt(self, folder, b"", "NEW", preexec_fn=closing(2))
        self.assertEqual(os.readlink(f"/proc/{proc.pid}/fd/2"), "/dev/null")
        proc.stdin.write(b"f\n5\n")
        proc.stdin.close()
        self.assertEqual(proc.wait(timeout=20), 0)
        self.assertEqual((folder / "box.plg").read_bytes(), ONE_NEW_PLG)

    def test_every_filter_with_all_three_closed(self):
        for tool in ("jointex", "tuvara", "brenlo", "wickam", "plgfit"):
            with self.subTest(tool=tool):
                proc = subprocess.run([clitest.tool_path(tool)], preexec_fn=closing(0, 1, 2),
                                      timeout=60)
                self.assertIn(proc.returncode, (1, 2))


class OutputsThatAreNotRegularFiles(unittest.TestCase):
    """Only a regular file is replaced; anything else is written as it stands."""

    def test_fifo_is_written_and_stays_a_fifo(self):
        for tool, args, files, plg, expected in [
                ("kestrio", ["box"], {"box.asc": SMALL["kestrio"], "material.def": KNOWN},
                 "box.plg", BOX_PLG),
                ("marvolt", ["c"], {"c.geom": SMALL["marvolt"]}, "c.plg", C_PLG)]:
            with self.subTest(tool=tool):
                folder = scratch(self, files)
                os.mkfifo(folder / plg)
                received = []
                reader = in_background(lambda: received.append((folder / plg).read_bytes()))
                status, _, _ = run_in_folder(folder, tool, args)
                reader.join(timeout=10)
                self.assertFalse(reader.is_alive(), "nothing was written to the FIFO")
                self.assertEqual(status, 0)
                self.assertEqual(received, [expected])
                self.assertTrue(stat.S_ISFIFO(os.lstat(folder / plg).st_mode))
                self.assertEqual(temporaries(folder), [])

    def test_scene_that_is_a_fifo(self):
        # kestrio reads a scene twice (to count each mesh's lines first); one
        # that cannot go back to its start is held in memory for that.
        folder = scratch(self, {"material.def": KNOWN})
        os.mkfifo(folder / "box.asc")
        writer = in_background(lambda: (folder / "box.asc").write_bytes(SMALL["kestrio"]))
        status, _, _ = run_in_folder(folder, "kestrio", ["box"])
        writer.join(timeout=10)
        self.assertFalse(writer.is_alive(), "the scene was not read from the FIFO")
        self.assertEqual(status, 0)
        self.assertEqual((folder / "box.plg").read_bytes(), BOX_PLG)

    @unittest.skipUnless(os.geteuid() == 0, "needs root to make a device")
    def test_link_to_a_device_is_written_through(self):
        # A null device of the test's own, so that a fault cannot replace /dev/null.
        folder = scratch(self, {"c.geom": SMALL["marvolt"]})
        os.mknod(folder / "null", 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        (folder / "c.plg").symlink_to("null")
        status, _, _ = run_in_folder(folder, "marvolt", ["c"])
        self.assertEqual(status, 0)
        self.assertTrue((folder / "c.plg").is_symlink())
        self.assertTrue(stat.S_ISCHR(os.lstat(folder / "null").st_mode))
        self.assertEqual(temporaries(folder), [])

    def test_link_to_no_file_yet_creates_the_file(self):
        rows = [  # geometry, status, what the link names afterwards
            (SMALL["marvolt"], 0, C_PLG),
            (b"1 1 0\n1 1 1\n3 1 2 3\n", 1, None),  # a failed object leaves no file behind
        ]
        for geometry, expected_status, content in rows:
            with self.subTest(status=expected_status):
                folder = scratch(self, {"c.geom": geometry, "out/keep": b""})
                (folder / "c.plg").symlink_to(Path("out") / "c.plg")
                status, _, _ = run_in_folder(folder, "marvolt", ["c"])
                self.assertEqual(status, expected_status)
                self.assertTrue((folder / "c.plg").is_symlink())
                target = folder / "out" / "c.plg"
                self.assertEqual(target.read_bytes() if target.exists() else None, content)
                self.assertEqual(temporaries(folder), [])

    @unittest.skipUnless(os.geteuid() == 0, "needs root to give a link to another user")
    def test_link_that_an_open_would_not_follow_is_not_followed(self):
        try:
            protected = Path("/proc/sys/fs/protected_symlinks").read_text().strip() == "1"
        except OSError:
            protected = False
        if not protected:
            self.skipTest("the kernel does not protect symbolic links here")
        # A sticky folder that anyone may write, like /tmp, and in it another
        # user's link: the kernel refuses to follow it, and so does the tool.
        folder = scratch(self, {"c.geom": SMALL["marvolt"], "target/c.plg": OLD}, mode=0o1777)
        (folder / "c.plg").symlink_to(folder / "target" / "c.plg")
        os.lchown(folder / "c.plg", 65534, 65534)
        status, stdout, _ = run_in_folder(folder, "marvolt", ["c"])
        self.assertEqual(status, 1)
        self.assertTrue(stdout.endswith(crlf("Could not create PLG output file 'c.plg'\n")))
        self.assertEqual((folder / "target" / "c.plg").read_bytes(), OLD)

    @unittest.skipUnless(os.geteuid() == 0, "only root can keep another user's file theirs")
    def test_replaced_file_keeps_its_mode_owner_and_group(self):
        # Owners and groups beyond 2^31 - 1 too: they are unsigned.
        for owner, group in [(65534, 65534), (3_000_000_000, 3_000_000_001)]:
            with self.subTest(owner=owner):
                folder = scratch(self, {"c.geom": SMALL["marvolt"], "c.plg": OLD})
                os.chown(folder / "c.plg", owner, group)
                os.chmod(folder / "c.plg", 0o640)
                status, _, _ = run_in_folder(folder, "marvolt", ["c"])
                self.assertEqual(status, 0)
                after = os.stat(folder / "c.plg")
                self.assertEqual((after.st_uid, after.st_gid, stat.S_IMODE(after.st_mode)),
                                 (owner, group, 0o640))
                self.assertEqual((folder / "c.plg").read_bytes(), C_PLG)

    def test_long_base_names(self):
        # A name of 250 bytes makes a 255-byte geometry file name, the most a
        # file name may have; the temporary file's name must still fit.
        name = "n" * 250
        folder = scratch(self, {name + ".geom": SMALL["marvolt"]})
        status, stdout, _ = run_in_folder(folder, "marvolt", [name])
        self.assertEqual(status, 0, stdout)
        self.assertEqual((folder / (name + ".plg")).read_bytes(), C_PLG.replace(b"c 3", name.encode() + b" 3"))


class LimitsAndSignals(unittest.TestCase):

    def test_file_size_limit_is_a_failed_write(self):
        # The limit alone, as `ulimit -f` sets it: SIGXFSZ keeps its default.
        def limit():
            import resource
            resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
        big_scene = crlf("Tri-mesh, Vertices: 200 Faces: 0\n" + "Vertex 0: X: 123 Y: 1 Z: 1\n" * 200)
        for tool, args, files, stdin in [
                ("kestrio", ["box"], {"box.asc": big_scene, "material.def": KNOWN, "box.plg": OLD}, b""),
                ("wickam", [], {}, b"1 200 0 0\n1 1\n" + b"1 2 3\n" * 200)]:
            with self.subTest(tool=tool):
                folder = scratch(self, files)
                with open(folder / "out", "wb") as out:
                    proc = subprocess.run([clitest.tool_path(tool), *args], cwd=folder,
                                          input=stdin, stdout=out, stderr=subprocess.PIPE,
                                          preexec_fn=limit, timeout=60)
                if tool == "kestrio":
                    self.assertEqual(proc.returncode, 1)
                    self.assertTrue((folder / "out").read_bytes().endswith(
                        crlf("\nCould not write box.plg: File too large\n")))
                    self.assertEqual((folder / "box.plg").read_bytes(), OLD)
                else:
                    self.assertEqual(proc.returncode, 74)
                    self.assertEqual(proc.stderr, crlf(
                        "wickam: could not write standard output: File too large\n"))
                self.assertEqual(temporaries(folder), [])

    def test_signal_while_writing_removes_the_temporary_file(self):
        # A large object takes long enough to catch marvolt while it writes.
        geometry = b"30000 0 0\n" + b"".join(b"%d.5 1 1\n" % i for i in range(30000))
        signals = (signal.SIGUSR1, signal.SIGALRM, signal.SIGXCPU, signal.SIGPWR,
                   signal.SIGSTKFLT, signal.SIGRTMIN + 3, signal.SIGABRT)
        # The PLG file: an earlier one, or a link that names no file yet, for
        # which an empty file is made at the start: it goes with the run.
        for sig, target in [(sig, "file") for sig in signals] + [(signal.SIGTERM, "link")]:
            with self.subTest(signal=int(sig), target=target):
                folder = scratch(self, {"c.geom": geometry})
                if target == "file":
                    (folder / "c.plg").write_bytes(OLD)
                else:
                    (folder / "c.plg").symlink_to("made.plg")
                proc = subprocess.Popen([clitest.tool_path("marvolt"), "c"], cwd=folder,
                                        stdout=subprocess.DEVNULL)
                deadline = time.monotonic() + 30
                while not temporaries(folder) and proc.poll() is None \
                        and time.monotonic() < deadline:
                    pass
                proc.send_signal(sig)
                status = proc.wait(timeout=60)
                if status == 0:  # the conversion won the race: nothing to check
                    continue
                self.assertEqual(status, -sig)
                self.assertEqual(temporaries(folder), [])
                if target == "file":
                    self.assertEqual((folder / "c.plg").read_bytes(), OLD)
                else:
                    self.assertTrue((folder / "c.plg").is_symlink())
                    self.assertFalse((folder / "made.plg").exists())

    def test_signal_during_the_save_of_an_answer_waits_until_it_is_saved(self):
        old = crlf("".join(f"M{i}_{'x' * 20_000} {i}\n" for i in range(90)))
        folder = scratch(self, {"box.asc": ONE_NEW_MATERIAL, "material.def": old})
        proc = subprocess.Popen([clitest.tool_path("kestrio"), "box"], cwd=folder,
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        proc.stdin.write(b"f\n5\n")
        proc.stdin.close()
        deadline = time.monotonic() + 30
        # The answer is saved while the PLG file is written under its
        # temporary name: two temporary files at once.
        while len(temporaries(folder)) < 2 and proc.poll() is None \
                and time.monotonic() < deadline:
            pass
        proc.send_signal(signal.SIGUSR1)
        status = proc.wait(timeout=60)
        self.assertIn(status, (0, -signal.SIGUSR1))
        self.assertEqual((folder / "material.def").read_bytes(), old + crlf("NEW 5\n"))
        self.assertEqual(temporaries(folder), [])
        self.assertEqual((folder / "box.plg").exists(), status == 0)

    @unittest.skipIf(os.environ.get("PLG_SANITIZED"), "the sanitizers need more address space")
    def test_out_of_memory(self):
        number = b"1" * (30 * (1 << 20))

        def limit():
            import resource
            resource.setrlimit(resource.RLIMIT_AS, (20_000 * 1024, 20_000 * 1024))
        rows = [  # tool, arguments, files, standard input
            ("wickam", [], {}, b"1 1 1 1\n1 1\n" + number),
            ("jointex", [], {}, b"a 1 0\n" + number),
            ("plgfit", [], {}, b"a 1 0\n" + number),
            ("marvolt", ["c"], {"c.geom": b"1 0 0\n" + number, "c.plg": OLD}, b""),
            ("kestrio", ["box"], {"box.asc": b"Tri-mesh, Vertices: 1 Faces: 0\nVertex 0: X: "
                                  + number, "box.plg": OLD, "material.def": KNOWN}, b""),
        ]
        for tool, args, files, stdin in rows:
            with self.subTest(tool=tool):
                folder = scratch(self, files)
                proc = subprocess.run([clitest.tool_path(tool), *args], cwd=folder, input=stdin,
                                      capture_output=True, preexec_fn=limit, timeout=120)
                self.assertEqual(proc.returncode, 71, proc.stderr[-300:])
                self.assertEqual(proc.stderr, crlf(f"{tool}: out of memory\n"))
                self.assertEqual(temporaries(folder), [])
                for name in ("c.plg", "box.plg"):
                    if name in files:
                        self.assertEqual((folder / name).read_bytes(), OLD)


if __name__ == "__main__":
    clitest.main()
