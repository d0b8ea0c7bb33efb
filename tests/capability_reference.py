#!/usr/bin/env python3
"""Capability worked out again, independently and in exact fractions, from the formulas
alone, and compared with what the program computes for the same grinds. What fractions
cannot hold (a square root, erfc, a logarithm, the chi-square distribution) is worked to
50 digits with Python's decimals from its series, never from the C library the program uses.

Usage: capability_reference.py CAPABILITY_REPORT FIXTURE.csv...
CAPABILITY_REPORT prints, for a fixture, key=value lines (see capability_report.cpp)."""

import math
import subprocess
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 50
FEWEST = 25


def sqrt(f):
    """To 50 digits: the one step that fractions cannot take exactly."""
    return Fraction((Decimal(f.numerator) / Decimal(f.denominator)).sqrt())


D = Decimal
PI = D("3.14159265358979323846264338327950288419716939937510582097494459")
TINY = D(10) ** -45


def dec(f):
    return D(f.numerator) / D(f.denominator)


def erfc(x):
    """erfc to 50 digits: its Taylor series near zero, its continued fraction beyond."""
    x = D(x)
    if x < 0:
        return 2 - erfc(-x)
    if x < 3:
        total, term, n = D(0), x, 0
        while True:
            t = term / (2 * n + 1)
            total += t
            if abs(t) < TINY:
                break
            n += 1
            term = -term * x * x / n
        return 1 - 2 / PI.sqrt() * total
    t = x
    for k in range(400, 0, -1):
        t = x + (D(k) / 2) / t
    return (-(x * x)).exp() / (PI.sqrt() * t)


def normal_cdf(z):
    return erfc(-D(z) / D(2).sqrt()) / 2


def bisect(f, low, high, target, rising=True):
    for _ in range(200):
        mid = (low + high) / 2
        if (f(mid) < target) == rising:
            low = mid
        else:
            high = mid
    return (low + high) / 2


def normal_quantile(p):
    return bisect(normal_cdf, D(-40), D(40), D(p))


def gamma(a):
    """Γ(a) for a whole or half-whole a, exactly as the chi-square distribution needs it."""
    if a == int(a):
        return D(math.factorial(int(a) - 1))
    n = int(a - D("0.5"))
    return D(math.factorial(2 * n)) / (D(4) ** n * math.factorial(n)) * PI.sqrt()


def lower_gamma_ratio(a, x):
    total, term, n = D(0), 1 / a, 0
    while True:
        total += term
        n += 1
        term = term * x / (a + n)
        if term < TINY * total:
            break
    return x ** a * (-x).exp() * total / gamma(a)


def chi_square_quantile(p, dof):
    a = D(dof) / 2
    return bisect(lambda x: lower_gamma_ratio(a, x / 2), D("1e-30"), D(dof * 20 + 200), D(p))


def anderson_darling(xs):
    n = len(xs)
    xs = sorted(xs)
    mean = sum(xs, Fraction(0)) / n
    s = sqrt(sum(((x - mean) ** 2 for x in xs), Fraction(0)) / (n - 1))
    zs = [dec(x - mean) / dec(s) for x in xs]
    total = D(0)
    for i in range(n):
        low = (erfc(-zs[i] / D(2).sqrt()) / 2).ln()
        high = (erfc(zs[n - 1 - i] / D(2).sqrt()) / 2).ln()
        total += (2 * i + 1) * (low + high)
    a2 = -n - total / n
    a = a2 * (1 + D("0.75") / n + D("2.25") / (n * n))
    if a >= D("0.6"):
        p = (D("1.2937") - D("5.709") * a + D("0.0186") * a * a).exp()
    elif a >= D("0.34"):
        p = (D("0.9177") - D("4.279") * a - D("1.38") * a * a).exp()
    elif a >= D("0.2"):
        p = 1 - (D("-8.318") + D("42.796") * a - D("59.938") * a * a).exp()
    else:
        p = 1 - (D("-13.436") + D("101.14") * a - D("223.73") * a * a).exp()
    return a2, min(max(p, D(0)), D(1))


def quantile(sorted_xs, p):
    h = (len(sorted_xs) - 1) * p
    low = int(h)
    if low + 1 >= len(sorted_xs):
        return sorted_xs[-1]
    return sorted_xs[low] + (h - low) * (sorted_xs[low + 1] - sorted_xs[low])


def western_electric(xs, centre, sigma):
    """Each rule's pattern, as the rules define it, counted afresh at every point."""
    flags = []
    for i, x in enumerate(xs):
        side = (x > centre) - (x < centre)
        def beyond(v, k, s=side):
            return v > centre + k * sigma if s > 0 else v < centre - k * sigma
        if abs(x - centre) > 3 * sigma:
            flags.append((i, 1))
        for rule, m, k, zone in ((2, 3, 2, 2), (3, 5, 4, 1)):
            if i + 1 >= m and side != 0 and beyond(x, zone):
                if sum(beyond(v, zone) for v in xs[i + 1 - m:i + 1]) >= k:
                    flags.append((i, rule))
        if i >= 7 and side != 0 and all((v > centre) - (v < centre) == side for v in xs[i - 7:i + 1]):
            flags.append((i, 4))
    return ",".join(f"{i}:{r}" for i, r in flags)


def read(path):
    grinds = []
    with open(path) as f:
        next(f)
        for line in f:
            fields = line.rstrip("\n").split(";") + [""]
            time, h, tol, ach, tap, largest = fields[:6]
            grinds.append([Fraction(v) if v else None for v in (h, tol, ach, tap, largest)])
    return grinds


def characteristic(prefix, xs, one_sided=False):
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
    no_spread = len({f"{float(x):.3f}" for x in xs}) == 1
    out[prefix + "outside"] = "" if no_spread else ",".join(
        str(i) for i, x in enumerate(xs) if x < lcl or x > ucl)
    out[prefix + "ranges_outside"] = "" if no_spread else ",".join(
        str(i) for i, r in enumerate(mrs) if r > mr_ucl)
    within = mr / Fraction("1.128")
    lower = None if one_sided else Fraction(-1)
    out[prefix + "ppm_observed"] = Fraction(10**6 * sum(
        1 for x in xs if (lower is not None and x < lower) or x > 1), n)
    if no_spread or s == 0:
        out[prefix + "ppm_expected"] = None
    else:
        expected = erfc(dec(1 - mean) / dec(s) / D(2).sqrt()) / 2
        if lower is not None:
            expected += erfc(dec(mean - lower) / dec(s) / D(2).sqrt()) / 2
        out[prefix + "ppm_expected"] = Fraction(expected * 10**6)
    out[prefix + "flags"] = "" if no_spread or within == 0 else western_electric(xs, mean, within)
    for key in ("cp", "cpk", "pp", "ppk", "cp_lower", "cp_upper", "cpk_lower", "ad_a2", "ad_p",
                "p_low", "p_median", "p_high"):
        out[prefix + key] = None
    if n < FEWEST or no_spread:
        return out
    a2, p = anderson_darling(xs)
    out[prefix + "ad_a2"] = Fraction(a2)
    out[prefix + "ad_p"] = Fraction(p)
    if p < D("0.05"):
        ordered = sorted(xs)
        lo, med, hi = (quantile(ordered, Fraction(q)) for q in ("0.00135", "0.5", "0.99865"))
        out[prefix + "p_low"], out[prefix + "p_median"], out[prefix + "p_high"] = lo, med, hi
        upper = (1 - med) / (hi - med)
        if not one_sided:
            out[prefix + "pp"] = Fraction(2) / (hi - lo)
        out[prefix + "ppk"] = upper if one_sided else min(upper, (med + 1) / (med - lo))
        return out
    for name, sigma in (("cp", within), ("pp", s)):
        k = "cpk" if name == "cp" else "ppk"
        upper = (1 - mean) / (3 * sigma)
        out[prefix + name] = None if one_sided else Fraction(2) / (6 * sigma)
        out[prefix + k] = upper if one_sided else min(upper, (mean + 1) / (3 * sigma))
    cp, cpk = out[prefix + "cp"], out[prefix + "cpk"]
    if cp is not None:
        dof = n - 1
        out[prefix + "cp_lower"] = cp * sqrt(Fraction(chi_square_quantile(D("0.025"), dof)) / dof)
        out[prefix + "cp_upper"] = cp * sqrt(Fraction(chi_square_quantile(D("0.975"), dof)) / dof)
    z = normal_quantile(D("0.95"))
    out[prefix + "cpk_lower"] = cpk - Fraction(z) * sqrt(
        Fraction(1, 9 * n) + cpk * cpk / (2 * (n - 1)))
    return out


def expected(grinds):
    out = {"without_tolerance": 0, "without_fit": 0}
    crown, taper, largest, tolerances = [], [], [], set()
    for h, tol, ach, tap, worst in grinds:
        if tol is None or tol <= 0:
            out["without_tolerance"] += 1
        elif ach is None or tap is None:
            out["without_fit"] += 1
        else:
            crown.append((ach - h) / tol)
            taper.append(tap / tol)
            if worst is not None:
                largest.append(abs(worst) / tol)
            tolerances.add(tol)
    out["counted"] = len(crown)
    out["common_tolerance"] = tolerances.pop() if len(tolerances) == 1 else None
    out.update(characteristic("crown_", crown))
    out.update(characteristic("taper_", taper))
    if len(largest) >= 2:
        out.update(characteristic("largest_", largest, one_sided=True))
    return out


def agrees(want, got, key):
    if want is None or isinstance(want, (int, str)):
        return ("none" if want is None else str(want)) == got
    if got == "none":
        return False
    value = Fraction(got)
    # Anderson-Darling's p reads A² through formulas of four digits: near their joins a
    # difference in the last bits of A² shows more; elsewhere twelve digits hold.
    close = Fraction(1, 10**9) if key.endswith("ad_p") else Fraction(1, 10**12)
    return abs(value - want) <= close * max(1, abs(want))


def main():
    tool, fixtures = sys.argv[1], sys.argv[2:]
    passed = failed = 0
    for fixture in fixtures:
        report = subprocess.run([tool, fixture], capture_output=True, text=True, check=True)
        got = dict(line.split("=", 1) for line in report.stdout.splitlines())
        for key, want in expected(read(fixture)).items():
            if key in got and agrees(want, got[key], key):
                passed += 1
            else:
                failed += 1
                shown = want if not isinstance(want, Fraction) else f"{float(want):.17g}"
                print(f"FAIL {fixture}: {key} is {got.get(key, '(missing)')}, worked out {shown}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
