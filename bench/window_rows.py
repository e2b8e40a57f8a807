#!/usr/bin/env python3
"""Turns the Google Benchmark JSON of CarluneWindowBenchmarks into Markdown
table rows (measure, figure, detail).

Usage: window_rows.py BENCHMARK_JSON
"""
import sys

from benchmark_rows import cpu_seconds, duration_text, median_runs, row

# Benchmark name: (what the row says, what the figure counts).
MEASURES = {
    "CheckTypedDraw": ("Check run in the window, typed draw",
                       "click to painted results: 5 rows listed"),
    "CheckPaddedDraw": ("Check run in the window, the typed draw padded to 10 MB with spaces",
                        "click to painted results: 5 rows listed"),
    "CheckManyNumbers": ("Check run in the window, 10 MB of digits and separators",
                         "click to the refusal's message box, shown and closed"),
    "PasteManyNumbers": ("Pasting 10 MB of digits and separators into the draw box",
                         "edit box, change handler and repaint"),
}


def main(path):
    runs = median_runs(path)
    for name, (measure, detail) in MEASURES.items():
        print(row(measure, duration_text(cpu_seconds(runs[name])), detail))


if __name__ == "__main__":
    main(sys.argv[1])
