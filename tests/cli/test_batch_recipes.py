"""The README's recipes for converting a whole folder, run as written in a
shell on a folder that holds names with blanks, quotes and a leading '-',
files in subfolders (the ./ paths of find), and files that fail: every good
file is converted as a single run converts it, every failed one is named on
standard error and leaves no output behind, and the status tells."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import clitest
from clitest import crlf

EXAMPLES = clitest.SOURCE_DIR / "examples"
OLD_PLG = crlf("old 1 0\n1 2 3\n")


def readme_recipes():
    """The indented blocks between the batch recipe markers of the README."""
    text = (clitest.SOURCE_DIR / "README.md").read_text()
    block = re.search(r"^<!-- batch recipes -->\n(.*?)^<!-- end of batch recipes -->$", text,
                      re.M | re.S)
    if not block:
        raise AssertionError("README.md: no batch recipe markers")
    recipes = re.split(r"\n\s*\n", block.group(1).strip("\n"))
    for recipe in recipes:
        if not all(line.startswith("    ") for line in recipe.splitlines()):
            raise AssertionError(f"README.md: a batch recipe line is not indented:\n{recipe}")
    return ["\n".join(line[4:] for line in recipe.splitlines()) for recipe in recipes]


def recipe_for(tool):
    found = [recipe for recipe in readme_recipes() if re.search(rf"\b{tool}\b", recipe)]
    if len(found) != 1:
        raise AssertionError(f"README.md: expected one batch recipe that runs {tool}")
    return found[0]


class BatchRecipe(unittest.TestCase):

    def run_recipe(self, tool, files):
        """Runs the recipe in a folder holding `files`; returns the result with the
        files left there."""
        folder = Path(tempfile.mkdtemp(prefix="plg-batch-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for name, content in files.items():
            path = folder / name
            path.parent.mkdir(parents=True, exist_ok=True)
            if content is None:
                path.mkdir()
            else:
                path.write_bytes(content)
        env = dict(os.environ, PATH=f"{clitest.BIN_DIR}{os.pathsep}{os.environ['PATH']}")
        proc = subprocess.run(["sh", "-c", recipe_for(tool)], cwd=folder, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
        for mark in clitest.SANITIZER_MARKS:
            self.assertNotIn(mark, proc.stderr + proc.stdout)
        left = {str(p.relative_to(folder)): p.read_bytes()
                for p in folder.rglob("*") if p.is_file()}
        return proc, left

    def test_wickam_loop(self):
        house = (EXAMPLES / "house.byu").read_bytes()
        good = {"house.byu": house, "my house.byu": house, "-d.byu": house, "it's.byu": house}
        bad = {"broken.byu": house[:len(house) // 2],  # ends early: Early EOF, status 2
               "empty.byu": b""}
        for files, failed in [(good, []), ({**good, **bad, "broken.plg": OLD_PLG}, list(bad))]:
            with self.subTest(failed=failed):
                proc, left = self.run_recipe("wickam", files)
                self.assertEqual(proc.returncode != 0, bool(failed), proc.stderr)
                for name in good:
                    base = name[:-len(".byu")]
                    single = clitest.run("wickam", ["10", base.replace(" ", "_")], house)
                    self.assertEqual(left[base + ".plg"], single.stdout, name)
                for name in failed:
                    self.assertIn(f"wickam failed on {name}\n".encode(), proc.stderr)
                self.assertNotIn("empty.plg", left)
                if failed:
                    self.assertEqual(left["broken.plg"], OLD_PLG)
                self.assertEqual(sorted(n for n in left if n.endswith(".plg")),
                                 sorted(n[:-4] + ".plg" for n in [*good, *failed] if n != "empty.byu"))

    def test_kestrio_with_find_and_xargs(self):
        scene = (EXAMPLES / "scene.asc").read_bytes()
        database = (EXAMPLES / "material.def").read_bytes()
        good = {"scene.asc": scene, "my scene.asc": scene, "sub dir/it's.asc": scene,
                "-x.asc": scene}
        bad = {"house.asc": (EXAMPLES / "house.byu").read_bytes(),  # no mesh: status 1
               "blocked.asc": scene}                                # cannot write: status 255
        for files, failed in [(good, []), ({**good, **bad}, list(bad))]:
            with self.subTest(failed=failed):
                proc, left = self.run_recipe("kestrio", {**files, "material.def": database,
                                                        "blocked.plg": None})
                self.assertEqual(proc.returncode != 0, bool(failed), proc.stderr)
                single = clitest.run("kestrio", ["scene"], files={"scene.asc": scene,
                                                                  "material.def": database})
                for name in good:
                    self.assertEqual(left[name[:-4] + ".plg"], single.files["scene.plg"], name)
                for name in failed:
                    self.assertIn(f"kestrio failed on ./{name}\n".encode(), proc.stderr)
                self.assertNotIn("house.plg", left)
                self.assertEqual(left["material.def"], database)


if __name__ == "__main__":
    clitest.main()
