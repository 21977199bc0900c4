#!/usr/bin/python3
"""The fault generator of tests/mutate.py on a small source of its own: which faults it
makes, that each one changes exactly its operator, literal or statement, that a fault's
name does not change when the code moves, and that the changed lines select only theirs."""
import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("mutate", HERE.parent / "mutate.py")
mutate = importlib.util.module_from_spec(spec)
spec.loader.exec_module(mutate)

SOURCE = """\
#include <cstdint>

namespace sample {

int clamp(int value, int limit) {
    int result = value;
    if (value > limit) result = limit;
    result += 0x10;
    note(result);
    return result * 2 - 1;
}

}  // namespace sample
"""
HEADER = "#pragma once\nvoid note(int);\n"


def generated(source, root=None):
    """The mutants of one file console/src/sample.cpp holding source."""
    with tempfile.TemporaryDirectory() as d:
        tree = Path(d)
        (tree / "console/src").mkdir(parents=True)
        (tree / "console/src/sample.cpp").write_text(source.replace("#include <cstdint>", '#include <cstdint>\n#include "note.h"'))
        (tree / "console/src/note.h").write_text(HEADER)
        unit = str((tree / "console/src/sample.cpp").resolve())
        mutants = mutate.generate(tree, {unit: ["-std=c++20", f"-I{tree / 'console/src'}"]})
        data = (tree / "console/src/sample.cpp").read_bytes()
        return mutants, data


class Generator(unittest.TestCase):
    def setUp(self):
        self.mutants, self.data = generated(SOURCE)
        self.by_name = {m.name.split(": ", 2)[2]: m for m in self.mutants}

    def test_each_operator_gives_its_faults(self):
        expected = {
            "value > limit -> value >= limit": "comparison",
            "result * 2 -> result / 2": "arithmetic",
            "result * 2 - 1 -> result * 2 + 1": "arithmetic",
            "result += 0x10 -> result -= 0x10": "arithmetic",
            "result += 0x10 -> result += 0x11": "constant",
            "result * 2 -> result * 3": "constant",
            "result * 2 - 1 -> result * 2 - 0": "constant",
            "note(result) -> (deleted)": "statement",
            "result += 0x10 -> (deleted)": "statement",
            "result = limit -> (deleted)": "statement",
        }
        for name, operator in expected.items():
            self.assertIn(name, self.by_name, sorted(self.by_name))
            self.assertEqual(self.by_name[name].operator, operator, name)

    def test_nothing_outside_a_statement_deleted(self):
        # A declaration and a return are not expression statements: deleting them would not compile.
        for m in self.mutants:
            if m.operator == "statement":
                self.assertNotIn("return", m.name)
                self.assertNotIn("int result", m.name)

    def test_a_fault_changes_only_its_place(self):
        for m in self.mutants:
            changed = m.apply(self.data)
            self.assertNotEqual(changed, self.data, m.name)
            self.assertEqual(changed[:m.start], self.data[:m.start], m.name)
            self.assertEqual(changed[m.start + len(m.replacement):], self.data[m.end:], m.name)

    def test_names_name_the_function_and_not_the_line(self):
        self.assertTrue(all(m.name.startswith("console/src/sample.cpp: clamp: ") for m in self.mutants))
        moved, _ = generated(SOURCE.replace("namespace sample {\n", "namespace sample {\n\nint other();\n\n\n"))
        self.assertEqual(sorted(m.name for m in moved), sorted(m.name for m in self.mutants))
        self.assertNotEqual(sorted(m.line for m in moved), sorted(m.line for m in self.mutants))

    def test_the_header_outside_the_unit_is_mutated_once(self):
        self.assertFalse([m for m in self.mutants if m.file.endswith("note.h")])  # a declaration: nothing to mutate
        self.assertEqual(len({(m.file, m.start, m.replacement) for m in self.mutants}), len(self.mutants))


class ChangedLines(unittest.TestCase):
    def test_a_diff_selects_its_lines(self):
        diff = ("diff --git a/console/src/x.cpp b/console/src/x.cpp\n--- a/console/src/x.cpp\n+++ b/console/src/x.cpp\n"
                "@@ -3 +3,2 @@\n-a\n+b\n+c\n@@ -10,0 +12 @@\n+d\n")
        self.assertEqual(mutate.lines_of_diff(diff), {"console/src/x.cpp": {3, 4, 12}})


if __name__ == "__main__":
    sys.exit(unittest.main())
