#!/usr/bin/env python3
"""compare_traces.py LINUX WINDOWS TOLERANCE: compares two arena-sim traces of one scenario.

Exit 0 when they are byte for byte the same; 3 when they differ only in viewMatrix elements,
each by at most TOLERANCE (the C libraries' sines and cosines differ in the last bit); 1 on any
other difference, naming the first pass and field.
"""
import json
import sys


def differences(a, b, path):
    """Yields (path, a, b) of every leaf where a and b differ."""
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            yield from differences(a.get(key), b.get(key), f"{path}.{key}")
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, f"{path}[{i}]")
    elif a != b:
        yield path, a, b


def main():
    linux, windows, tolerance = sys.argv[1], sys.argv[2], float(sys.argv[3])
    with open(linux, "rb") as f:
        left = f.read()
    with open(windows, "rb") as f:
        right = f.read()
    if left == right:
        return 0
    left_lines, right_lines = left.split(b"\n"), right.split(b"\n")
    if len(left_lines) != len(right_lines):
        print(f"  {len(left_lines)} lines against {len(right_lines)}")
        return 1
    for number, (x, y) in enumerate(zip(left_lines, right_lines)):
        if x == y:
            continue
        for path, a, b in differences(json.loads(x), json.loads(y), ""):
            near = (isinstance(a, (int, float)) and isinstance(b, (int, float)) and
                    abs(a - b) <= tolerance)
            if "viewMatrix" not in path or not near:
                print(f"  line {number + 1}, {path}: linux {a}, windows {b}")
                return 1
    return 3


if __name__ == "__main__":
    sys.exit(main())
