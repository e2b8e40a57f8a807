#!/usr/bin/env python3
"""Turns the Google Benchmark JSON of CarluneHistoryBenchmarks into Markdown
table rows (measure, figure, detail).

Usage: reading_rows.py BENCHMARK_JSON
"""
import sys

from benchmark_rows import cpu_seconds, duration_text, median_runs, row

MEASURES = {
    "CheckReadsTheZip": "carlune-check reading the 2020 archive (657 draws) as a ZIP",
    "BookReadsTheZip": "The history window's book reading the 2020 archive (657 draws) as a ZIP",
}


def main(path):
    runs = median_runs(path)
    for name, measure in MEASURES.items():
        print(row(measure, duration_text(cpu_seconds(runs[name])),
                  "median CPU time of 5; the whole run, checked once and read once"))


if __name__ == "__main__":
    main(*sys.argv[1:])
