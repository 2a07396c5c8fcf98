"""Prints each test that ctest skipped with the one-line reason the test gave,
read from ctest's JUnit report (ctest --output-junit FILE), so a skip is never
silent. Understands the reasons of GoogleTest (GTEST_SKIP), Qt Test (QSKIP)
and the end-to-end scripts ("skipped: …" and exit status 77)."""

import re
import sys
import xml.etree.ElementTree as ElementTree

GTEST = re.compile(r":\d+: Skipped\n(.+)")
QTEST = re.compile(r"^SKIP\s+: \S+ (.+)$", re.M)
OURS = re.compile(r"^skipped: (.+)$", re.M)


def reason(output):
    for pattern in (GTEST, QTEST, OURS):
        found = pattern.search(output)
        if found:
            return found.group(1).strip()
    return "(the test gave no reason)"


def main(report):
    skipped, partly = [], []
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        output = case.findtext("system-out") or ""
        if case.find("skipped") is not None:
            skipped.append((case.get("name"), reason(output)))
        elif case.get("status") == "run":
            # A Qt Test program runs as one test: a case it skipped leaves the
            # program passed, so the case is named here.
            partly += [(case.get("name"), why) for why in QTEST.findall(output)]
    if skipped:
        print(f"\n{len(skipped)} test(s) skipped here, and why:")
        for name, why in skipped:
            print(f"  {name}: {why}")
    if partly:
        print(f"\n{len(partly)} case(s) skipped inside tests that passed, and why:")
        for name, why in partly:
            print(f"  {name}: {why}")


if __name__ == "__main__":
    main(sys.argv[1])
