#!/usr/bin/env python3
"""Measures the history window's update against the tests' local site
(tests/update/archive_server.py, HTTPS on 127.0.0.1, the archives of
update_rows.py), through CarluneHistoryUpdateBench (bench/history-window/):
the first update into an empty store and the one that finds nothing new,
each from its start to the window showing its end, and the event loop
meanwhile: the longest interval between two turns and the 99th percentile,
probed by a timer of 1 ms. Prints Markdown table rows (measure, figure,
detail): the median of RUNS runs, the worst beside it, after one run that
fills the caches. Nothing goes anywhere but to 127.0.0.1.

Runs on the display that DISPLAY names.

Usage: update_window_rows.py BENCH WORKDIR RUNS
"""
import json
import statistics
import subprocess
import sys

from benchmark_rows import row
from update_rows import serving

STALL_AIM_MS = 50


def one_run(bench):
    finished = subprocess.run([bench], capture_output=True, text=True, timeout=300)
    if finished.returncode != 0:
        sys.exit(f"{bench}: exit code {finished.returncode}:\n{finished.stdout}{finished.stderr}")
    return json.loads(finished.stdout.strip().splitlines()[-1])


def figures(runs, update, key):
    values = [run[update][key] for run in runs]
    return statistics.median(values), max(values)


def main(bench, workdir, runs):
    with serving(workdir, "update-window-site"):
        measured = [one_run(bench) for _ in range(runs + 1)][1:]
    for update, what in (("first", "first update (page and 6 archives of 657 draws, then the "
                                    "archives kept opened)"),
                         ("nothing_new", "update that finds nothing new (page, current archive "
                                         "304)")):
        median, worst = figures(measured, update, "duration_ms")
        print(row(f"CarluneHistorique, {what}: start to its end shown", f"{median:.0f} ms",
                  f"median of {runs} runs, worst {worst:.0f} ms"))
        longest, longest_worst = figures(measured, update, "longest_interval_ms")
        p99, p99_worst = figures(measured, update, "p99_interval_ms")
        turns = statistics.median(run[update]["turns"] for run in measured)
        print(row(f"CarluneHistorique, {what}: longest interval between two turns of the event "
                  "loop (timer of 1 ms)", f"{longest:.1f} ms",
                  f"median of {runs} runs, worst {longest_worst:.1f} ms (aim {STALL_AIM_MS} ms); "
                  f"99th percentile {p99:.2f} ms (worst {p99_worst:.2f} ms) of {turns:.0f} "
                  "intervals"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
