#!/usr/bin/env python3
"""Capability worked out again, independently and in exact fractions, from the formulas
alone, and compared with what the program computes for the same grinds.

Usage: capability_reference.py CAPABILITY_REPORT FIXTURE.csv...
CAPABILITY_REPORT prints, for a fixture, key=value lines (see capability_report.cpp)."""

import subprocess
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 50
FEWEST = 25


def sqrt(f):
    """To 50 digits: the one step that fractions cannot take exactly."""
    return Fraction((Decimal(f.numerator) / Decimal(f.denominator)).sqrt())


def read(path):
    grinds = []
    with open(path) as f:
        next(f)
        for line in f:
            time, h, tol, ach, tap = line.rstrip("\n").split(";")
            grinds.append([Fraction(v) if v else None for v in (h, tol, ach, tap)])
    return grinds


def characteristic(prefix, xs):
    out = {}
    n = len(xs)
    mean = sum(xs, Fraction(0)) / n
    mrs = [abs(xs[i] - xs[i - 1]) for i in range(1, n)]
    mr = sum(mrs, Fraction(0)) / len(mrs)
    lcl, ucl = mean - Fraction("2.66") * mr, mean + Fraction("2.66") * mr
    mr_ucl = Fraction("3.267") * mr
    s = sqrt(sum(((x - mean) ** 2 for x in xs), Fraction(0)) / (n - 1))
    out[prefix + "mean"] = mean
    out[prefix + "mr_mean"] = mr
    out[prefix + "lcl"] = lcl
    out[prefix + "ucl"] = ucl
    out[prefix + "mr_ucl"] = mr_ucl
    out[prefix + "s"] = s
    out[prefix + "outside"] = ",".join(str(i) for i, x in enumerate(xs) if x < lcl or x > ucl)
    out[prefix + "ranges_outside"] = ",".join(str(i) for i, r in enumerate(mrs) if r > mr_ucl)
    within = mr / Fraction("1.128")
    for name, sigma in (("cp", within), ("pp", s)):
        k = "cpk" if name == "cp" else "ppk"
        if n < FEWEST or sigma == 0:
            out[prefix + name] = out[prefix + k] = None
        else:
            out[prefix + name] = Fraction(2) / (6 * sigma)
            out[prefix + k] = min(1 - mean, mean + 1) / (3 * sigma)
    return out


def expected(grinds):
    out = {"without_tolerance": 0, "without_fit": 0}
    crown, taper, tolerances = [], [], set()
    for h, tol, ach, tap in grinds:
        if tol is None or tol <= 0:
            out["without_tolerance"] += 1
        elif ach is None or tap is None:
            out["without_fit"] += 1
        else:
            crown.append((ach - h) / tol)
            taper.append(tap / tol)
            tolerances.add(tol)
    out["counted"] = len(crown)
    out["common_tolerance"] = tolerances.pop() if len(tolerances) == 1 else None
    out.update(characteristic("crown_", crown))
    out.update(characteristic("taper_", taper))
    return out


def agrees(want, got):
    if want is None or isinstance(want, (int, str)):
        return ("none" if want is None else str(want)) == got
    if got == "none":
        return False
    value = Fraction(got)
    return abs(value - want) <= Fraction(1, 10**12) * max(1, abs(want))


def main():
    tool, fixtures = sys.argv[1], sys.argv[2:]
    passed = failed = 0
    for fixture in fixtures:
        report = subprocess.run([tool, fixture], capture_output=True, text=True, check=True)
        got = dict(line.split("=", 1) for line in report.stdout.splitlines())
        for key, want in expected(read(fixture)).items():
            if key in got and agrees(want, got[key]):
                passed += 1
            else:
                failed += 1
                shown = want if not isinstance(want, Fraction) else f"{float(want):.17g}"
                print(f"FAIL {fixture}: {key} is {got.get(key, '(missing)')}, worked out {shown}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
