"""Reads a test log and prints "passed failed" from its closing count line.

CTest ends with "N% tests passed, F tests failed out of T"; our own test hosts end
with "N passed, F failed". The last such line of the log counts.
"""
import re
import sys

passed = failed = 0
with open(sys.argv[1], errors="replace") as log:
    for line in log:
        ctest = re.search(r"tests passed, (\d+) tests failed out of (\d+)", line)
        plain = re.search(r"(\d+) passed, (\d+) failed", line)
        if ctest:
            failed = int(ctest.group(1))
            passed = int(ctest.group(2)) - failed
        elif plain:
            passed, failed = int(plain.group(1)), int(plain.group(2))
print(passed, failed)
