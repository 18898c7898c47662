"""Checks the strict PLG parser that the other command-line tests rely on."""

import clitest
from clitest import PlgError, crlf, parse_plg
import unittest


class ParsePlg(unittest.TestCase):
    def test_accepts_well_formed_objects(self):
        data = crlf("# c\n\na 3 1\n0 0 0\n1 -2 3\n4 5 6\n0x15A8 3 0 1 2\nb 1 1\n9 9 9\n-3 1 0\n")
        objects = parse_plg(data)
        self.assertEqual([o["name"] for o in objects], ["a", "b"])
        self.assertEqual(objects[0]["polygons"], [(0x15A8, [0, 1, 2])])
        self.assertEqual(objects[1]["polygons"], [(0xFFFD, [0])])

    def test_rejects_faults(self):
        bad = [
            "a 1 0\n0 0 0",              # no final line end
            "a 2 0\n0 0 0\n",            # fewer vertices than announced
            "a 1 1\n0 0 0\n1 3 0 0\n",   # fewer indices than the count
            "a 1 1\n0 0 0\n1 1 1\n",     # index out of range
            "a 1 1\n0 0 0\n0x15a8 1 0\n",  # lower-case hex digits
            "a 1 1\n0 0 0\n40000 1 0\n",   # code wider than 16 bits
            "a 1 0\n0 0 2147483648\n",     # coordinate wider than 32 bits
        ]
        for text in bad:
            with self.subTest(text=text):
                data = crlf(text)
                with self.assertRaises(PlgError):
                    parse_plg(data)
        with self.assertRaises(PlgError):
            parse_plg(b"a 0 0\n")  # bare line feed


if __name__ == "__main__":
    clitest.main()
