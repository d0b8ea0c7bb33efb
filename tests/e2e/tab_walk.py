#!/usr/bin/env python3
"""Checks one Tab walk of a window from the focus trace the program writes with
BRIMTAL_FOCUS_TRACE set: Tab must reach every control the window offers to the keyboard,
each once, in the order they are drawn, and Shift+Tab must walk the same cycle back.

Usage: tab_walk.py TRACE FORWARD_FROM BACKWARD_FROM [UNORDERED]
  FORWARD_FROM: the trace's line count before the Tab presses;
  BACKWARD_FROM: its line count before the Shift+Tab presses;
  UNORDERED: controls, comma-separated, whose place in the walk is kept as operators
  have long known it rather than as drawn (they must still be reached).
Prints what is wrong and exits 1, or prints the cycle and exits 0."""

import sys

# Pixels of slack in telling where a control lies against another.
SLACK = 4
# The tallest control that is one line of a form (a field, a button, a choice); lists and
# tables beside one another are columns, not rows.
LINE_HEIGHT = 48


class Control:
    def __init__(self, name, place, panel=""):
        self.name = name
        self.x, self.y, self.w, self.h = (int(v) for v in place.split(","))
        self.panel = panel  # the widget it is laid out in

    def __repr__(self):
        return f"{self.name}@{self.x},{self.y}"


def read(trace):
    events = []
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 6 or parts[0] != "focus":
                continue
            reachable = []
            for item in filter(None, parts[4].split(";")):
                name, place, panel = item.rsplit("@", 2)
                reachable.append(Control(name, place, panel))
            events.append((Control(parts[1], parts[2], parts[5]), parts[3], reachable))
    return events


def cycle(events):
    """The names from the first focus until it comes round again."""
    if not events:
        return None
    names = [e[0].name for e in events]
    first = names[0]
    for i in range(1, len(names)):
        if names[i] == first:
            return events[:i]
    return None


def share(a, b, start, length):
    """Whether a and b share a column (start "x", length "w") or a row ("y", "h"): each
    one's middle lies within the other's extent."""
    def within(c, d):
        middle = getattr(c, start) + getattr(c, length) / 2
        return getattr(d, start) - SLACK <= middle <= getattr(d, start) + getattr(d, length) + SLACK
    return within(a, b) and within(b, a)


def climbs(a, b):
    """Whether b, reached after a, is drawn above it in their column."""
    return share(a, b, "x", "w") and not share(a, b, "y", "h") and b.y + b.h <= a.y + SLACK


def steps_left(a, b):
    """Whether b, reached right after a, is drawn left of it in their row. Only the next
    step counts: panels side by side have rows at the same heights."""
    return share(a, b, "y", "h") and not share(a, b, "x", "w") and b.x + b.w <= a.x + SLACK


def below(a, b):
    """Whether a is drawn wholly below b."""
    return a.y + SLACK >= b.y + b.h


def row_left_behind(c, a, b):
    """Whether Tab, having left c's row of a panel for a row below it (a), comes back up
    to b in c's row: a row is walked whole before the next."""
    return (c.panel == a.panel == b.panel and max(c.h, b.h) <= LINE_HEIGHT and
            share(c, b, "y", "h") and
            b.x + SLACK >= c.x + c.w and below(a, c) and below(a, b))


def rows_left_behind(controls):
    """The rows Tab leaves before their end, read from the control drawn first (top, then
    left): where the keyboard meets the window as a reader does."""
    if not controls:
        return []
    first = min(range(len(controls)), key=lambda i: (controls[i].y, controls[i].x))
    ring = controls[first:] + controls[:first]
    found = []
    for i, c in enumerate(ring):
        for k in range(i + 2, len(ring)):
            a = next((a for a in ring[i + 1:k] if row_left_behind(c, a, ring[k])), None)
            if a is not None:
                found.append(f"Tab comes back up to {ring[k]} in the row of {c} after {a}, "
                             "a row below it")
    return found


def order_problems(controls):
    """The drawn-order faults of the cycle read from its best starting point: the walk is
    a ring, and the window decides where on it the keyboard starts."""
    best = None
    for start in range(len(controls)):
        ring = controls[start:] + controls[:start]
        found = [f"Tab reaches {b} after {a}, but it is drawn above it in their column"
                 for i, a in enumerate(ring) for b in ring[i + 1:] if climbs(a, b)]
        found += [f"Tab goes from {a} to {b}, drawn left of it in their row"
                  for a, b in zip(ring, ring[1:]) if steps_left(a, b)]
        found += rows_left_behind(controls)
        if best is None or len(found) < len(best):
            best = found
    return best or []


def main():
    trace, forward_from, backward_from = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    events = read(trace)
    problems = []
    forward = cycle(events[forward_from:backward_from])
    if forward is None:
        names = [e[0].name for e in events[forward_from:backward_from]]
        print("FAIL: Tab does not come round to where it started: " + " > ".join(names))
        return 1
    controls = [e[0] for e in forward]
    names = [c.name for c in controls]
    title = forward[0][1]
    offered = {c.name for e in forward for c in e[2]}
    missed = sorted(offered - set(names))
    if missed:
        problems.append("Tab never reaches " + ", ".join(missed))
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        problems.append("Tab reaches twice " + ", ".join(twice))
    unordered = set(sys.argv[4].split(",")) if len(sys.argv) > 4 else set()
    problems += order_problems([c for c in controls if c.name not in unordered])
    backward = [e[0].name for e in events[backward_from:]]
    expected_back = [names[(-1 - i) % len(names)] for i in range(len(backward))]
    if backward != expected_back:
        problems.append("Shift+Tab walks " + " > ".join(backward) + ", not back along " +
                        " > ".join(expected_back))
    if problems:
        print(f"FAIL in \"{title}\":")
        for p in problems:
            print("  " + p)
        return 1
    print(f"   Tab in \"{title}\": " + " > ".join(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
