#!/usr/bin/env python3
"""Turns the Google Benchmark JSON of CarluneBenchmarks into Markdown table
rows (measure, figure, detail), then adds the two growth ratios.

Usage: core_rows.py BENCHMARK_JSON
"""
import sys

from benchmark_rows import cpu_seconds, duration_text, median_runs, row

# Benchmark name: (what the row says, what one item is).
MEASURES = {
    "ParseTypedDraw": ("ParseCombination, typed draw", None),
    "ParseLongText/1000000": ("ParseCombination, 1 MB of digits and separators", None),
    "ParseLongText/10000000": ("ParseCombination, 10 MB of digits and separators", None),
    "ReadBuiltInFile": ("Reading the built-in file (36 lines)", "lines"),
    "ReadMixedFile/100000": ("Reading a 100,000-line mixed file", "lines"),
    "CompareWithTheGrids": ("CompareCombinations, a draw with the 36 grids", "grids"),
    "ListTheGrids": ("ListedGrids, a draw with the 36 grids", "grids"),
    "CountTodaysOdds": ("CountOdds, today's 139,838,160 draws with the 36 grids", "draws"),
}


def rate_text(run, item):
    if item is None:
        return f"{run['bytes_per_second'] / 1e6:,.0f} MB/s"
    return f"{run['items_per_second'] / 1e6:,.2f} million {item}/s"


def growth_row(runs, large, small, measure, expected, expected_text):
    ratio = cpu_seconds(runs[large]) / cpu_seconds(runs[small])
    figure = f"{ratio:,.0f}" if ratio >= 100 else f"{ratio:.2f}"
    return row(measure, figure,
               f"time ratio; {expected_text} expected ({ratio / expected:.2f} times that)")


def main(path):
    runs = median_runs(path)
    for name, (measure, item) in MEASURES.items():
        run = runs[name]
        print(row(measure, duration_text(cpu_seconds(run)), rate_text(run, item)))
    peak = runs["CountTodaysOdds"].get("peak_kib")
    if peak is not None:
        print(row("Peak memory of the core benchmarks after CountOdds", f"{peak / 1024:.1f} MiB",
                  "the whole process's resident peak (getrusage)"))
    print(growth_row(runs, "ParseLongText/10000000", "ParseLongText/1000000",
                     "Growth of ParseCombination, 10 MB / 1 MB", 10, "about 10"))
    print(growth_row(runs, "ReadMixedFile/100000", "ReadBuiltInFile",
                     "Growth of reading, 100,000 lines / 36 lines", 100000 / 36,
                     "100,000 / 36 = 2,778"))


if __name__ == "__main__":
    main(sys.argv[1])
