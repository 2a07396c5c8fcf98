"""skip_reasons.py read against a report of ctest's own: a throwaway test
project whose tests skip as each kind of test here does (GoogleTest's
GTEST_SKIP, a Qt Test program whose every case skips, an end-to-end script
with "skipped: ..." and status 77, one that gives no reason) beside a Qt Test
program that passed with one case skipped, a test that passed and one that
failed. Its listing must name each skip with its reason, and nothing else.

Usage: skip_reasons_test.py CTEST SCRIPT FOLDER (a scratch folder, made and
removed here)."""

import os
import shutil
import subprocess
import sys

# name: (what the test prints, its exit status)
TESTS = {
    "gtest_skip": ("[ RUN      ] Files/Case.Lease\n/src/save_cases_test.cpp:236: Skipped\n"
                   "no lease can be taken here: Resource temporarily unavailable\n"
                   "[  SKIPPED ] Files/Case.Lease (0 ms)\n", 0),
    "qt_all_skipped": ("********* Start testing of ScreenTest *********\n"
                       "SKIP   : ScreenTest::changes() no second screen here\n"
                       "   Loc: [/src/screen_test.cpp(40)]\n", 77),
    "e2e_skip": ("skipped: no wayland desktop here: not installed: sway\n", 77),
    "silent_skip": ("nothing to say\n", 77),
    "qt_partly": ("PASS   : BoardTest::clicks()\n"
                  "SKIP   : BoardTest::wide() no font with half-width katakana\n"
                  "   Loc: [/src/board_test.cpp(12)]\nPASS   : BoardTest::keys()\n", 0),
    "passes": ("PASS   : all fine\n", 0),
    "fails": ("SKIP   : not counted, the test failed\n", 1),
}

EXPECTED = """
4 test(s) skipped here, and why:
  gtest_skip: no lease can be taken here: Resource temporarily unavailable
  qt_all_skipped: no second screen here
  e2e_skip: no wayland desktop here: not installed: sway
  silent_skip: (the test gave no reason)

1 case(s) skipped inside tests that passed, and why:
  qt_partly: no font with half-width katakana
"""


def cmake_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def main(ctest, script, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    try:
        lines = []
        for name, (output, status) in TESTS.items():
            with open(os.path.join(folder, name + ".out"), "w") as f:
                f.write(output)
            lines.append(f'add_test({name} "/bin/sh" "-c" {cmake_string(f"cat {name}.out; exit {status}")})')
            lines.append(f"set_tests_properties({name} PROPERTIES SKIP_RETURN_CODE 77 "
                         f"WORKING_DIRECTORY {cmake_string(folder)})")
        # As gtest_discover_tests marks a GoogleTest skip, which exits 0.
        lines.append('set_tests_properties(gtest_skip PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")')
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
            f.write("\n".join(lines) + "\n")
        report = os.path.join(folder, "report.xml")
        subprocess.run([ctest, "--output-junit", report], cwd=folder, capture_output=True)
        listed = subprocess.run([sys.executable, script, report], capture_output=True, text=True)
        if listed.returncode != 0 or listed.stdout != EXPECTED:
            print(f"skip_reasons.py ended with {listed.returncode} and listed:\n{listed.stdout}"
                  f"{listed.stderr}\ninstead of:{EXPECTED}")
            return 1
        print("skip_reasons.py named every skip with its reason")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
