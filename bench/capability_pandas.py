#!/usr/bin/python3
"""A capability study over every grind of a history file in pandas, as a quality office's
own script would make it: the study's columns read into a frame with read_sql_query, the
grinds that count picked, and per characteristic the individuals, moving ranges, limits,
points beyond them and Cp, Cpk, Pp, Ppk. What BM_HistoryCapabilityAll does in Brimtal.

Usage: capability_pandas.py HISTORY_FILE GRINDS [ROUNDS]
Prints "BM_PandasCapabilityAll MEDIAN us", the median of ROUNDS (5) studies on one
connection, as Brimtal's store keeps one.
"""
import math
import sqlite3
import statistics
import sys
import time

import numpy
import pandas

# The store's statement for every grinder's circle grinds of all time (history/capability_sql.cpp,
# its plain columns).
STUDY = (
    "SELECT tolerance, achieved_crown - crown_rise_h AS crown_error, taper, recorded_at, roll_id "
    "FROM grind WHERE recorded_at >= ? AND recorded_at <= ? AND shape = ? "
    "ORDER BY recorded_at, uuid"
)


def characteristic(values):
    ranges = values.diff().abs().iloc[1:]
    mean, mean_range = values.mean(), ranges.mean()
    lower, upper = mean - 2.66 * mean_range, mean + 2.66 * mean_range
    outside = numpy.flatnonzero((values < lower) | (values > upper))
    ranges_outside = numpy.flatnonzero(ranges > 3.267 * mean_range)
    within, overall = mean_range / 1.128, values.std(ddof=1)
    indices = {}
    for name, sigma in (("p", overall), ("c", within)):
        if sigma > 0:
            indices["C" + name] = 2 / (6 * sigma)
            indices["C" + name + "k"] = min(1 - mean, mean + 1) / (3 * sigma)
    return mean, lower, upper, len(outside), len(ranges_outside), indices


def study(db):
    frame = pandas.read_sql_query(STUDY, db, params=(0, 2**63 - 1, "circle"))
    tolerance = frame["tolerance"]
    counts = (
        (tolerance > 0)
        & numpy.isfinite(tolerance)
        & frame["crown_error"].notna()
        & frame["taper"].notna()
    )
    counted, left_out = frame[counts], frame[~counts]
    charts = [characteristic(counted[c] / counted["tolerance"]) for c in ("crown_error", "taper")]
    return len(counted) + len(left_out), charts


def main():
    path, grinds = sys.argv[1], int(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    db = sqlite3.connect(path)
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        read, charts = study(db)
        times.append(time.perf_counter() - start)
        if read != grinds or not all(math.isfinite(c[0]) for c in charts):
            sys.exit(f"capability_pandas: read {read} grinds of {grinds}")
    print(f"BM_PandasCapabilityAll {statistics.median(times) * 1e6:.3f} us")


if __name__ == "__main__":
    main()
