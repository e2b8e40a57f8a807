#!/usr/bin/env python3
"""Turns the Google Benchmark JSON of CarluneBenchmarks into Markdown table
rows (measure, figure, detail), then adds the two growth ratios.

Figures are the median CPU time of the repetitions: on a shared machine the
wall time also counts the time other processes hold the cores.

Usage: core_rows.py BENCHMARK_JSON
"""
import json
import sys

# Benchmark name: (what the row says, what one item is).
MEASURES = {
    "ParseTypedDraw": ("ParseCombination, typed draw", None),
    "ParseLongText/1000000": ("ParseCombination, 1 MB of digits and separators", None),
    "ParseLongText/10000000": ("ParseCombination, 10 MB of digits and separators", None),
    "ReadBuiltInFile": ("Reading the built-in file (36 lines)", "lines"),
    "ReadMixedFile/100000": ("Reading a 100,000-line mixed file", "lines"),
    "CompareWithTheGrids": ("CompareCombinations, a draw with the 36 grids", "grids"),
    "ListTheGrids": ("ListedGrids, a draw with the 36 grids", "grids"),
}

SECONDS_PER_UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def median_runs(report):
    """The median of each benchmark, or its only run when not repeated."""
    runs = {}
    for run in report["benchmarks"]:
        name = run.get("run_name", run["name"])
        if run.get("aggregate_name") == "median" or (
            run.get("run_type") == "iteration" and name not in runs
        ):
            runs[name] = run
    return runs


def cpu_seconds(run):
    return run["cpu_time"] * SECONDS_PER_UNIT[run["time_unit"]]


def duration_text(seconds):
    for unit, size in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= size:
            return f"{seconds / size:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def rate_text(run, item):
    if item is None:
        return f"{run['bytes_per_second'] / 1e6:,.0f} MB/s"
    return f"{run['items_per_second'] / 1e6:,.2f} million {item}/s"


def row(measure, figure, detail):
    return f"| {measure} | {figure} | {detail} |"


def growth_row(runs, large, small, measure, expected, expected_text):
    ratio = cpu_seconds(runs[large]) / cpu_seconds(runs[small])
    figure = f"{ratio:,.0f}" if ratio >= 100 else f"{ratio:.2f}"
    return row(measure, figure,
               f"time ratio; {expected_text} expected ({ratio / expected:.2f} times that)")


def main(path):
    with open(path, encoding="utf-8") as file:
        runs = median_runs(json.load(file))
    for name, (measure, item) in MEASURES.items():
        run = runs[name]
        print(row(measure, duration_text(cpu_seconds(run)), rate_text(run, item)))
    print(growth_row(runs, "ParseLongText/10000000", "ParseLongText/1000000",
                     "Growth of ParseCombination, 10 MB / 1 MB", 10, "about 10"))
    print(growth_row(runs, "ReadMixedFile/100000", "ReadBuiltInFile",
                     "Growth of reading, 100,000 lines / 36 lines", 100000 / 36,
                     "100,000 / 36 = 2,778"))


if __name__ == "__main__":
    main(sys.argv[1])
