#!/usr/bin/env python3
"""Measures the history window opening files, through
CarluneHistoryWindowBench (bench/history-window/), and prints Markdown table
rows (measure, figure, detail): the operator's real archive as a ZIP (the
2020 archive, deflated, as the operator publishes it) from the opening to
the tables filled, to the first table painted and to every tab painted in
turn; the 200 MB dated history the same, with the longest interval between
two progress updates and the longest time the event loop did not turn while
the files were read; the peak resident memory of each above the floor, an
empty QMainWindow started under /usr/bin/time -v.

Runs on the display that DISPLAY names. Each figure is the median of RUNS
runs, the worst run beside it; one run of each before them fills the file
cache.

Usage: history_window_rows.py BENCH FLOOR ARCHIVE LARGE_SOURCE WORKDIR RUNS
  BENCH: CarluneHistoryWindowBench; FLOOR: CarluneMinimalWindow (started
  with --main-window); ARCHIVE: the archive zipped; LARGE_SOURCE: the
  archive the 200 MB history is written from.
"""
import json
import os
import statistics
import subprocess
import sys
import zipfile

from benchmark_rows import duration_text, row
from history_rows import PEAK_MEMORY, SIZE_MB, written_history

ZIP_AIM_MS = 200
LARGE_AIM_S = 2
PROGRESS_AIM_MS = 100
STALL_AIM_MS = 50
MEMORY_AIM_MIB = 64


def opening(bench, path):
    finished = subprocess.run([bench, path], capture_output=True, text=True)
    if finished.returncode != 0:
        sys.exit(f"{bench} {path}: exit code {finished.returncode}:\n{finished.stderr}")
    return json.loads(finished.stdout.strip().splitlines()[-1])


def floor_memory(floor, runs):
    peaks = []
    for _ in range(runs + 1):
        finished = subprocess.run(["/usr/bin/time", "-v", floor, "--main-window"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  check=True)
        peaks.append(int(PEAK_MEMORY.search(finished.stderr).group(1)) / 1024)
    return statistics.median(peaks[1:])


def zipped(archive, workdir):
    packed = os.path.join(workdir, os.path.basename(archive).rsplit(".", 1)[0] + ".zip")
    with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED) as out:
        out.write(archive, os.path.basename(archive))
    return packed


def measured(bench, path, runs):
    opening(bench, path)
    return [opening(bench, path) for _ in range(runs)]


def figure(runs, key, worst=max):
    values = [run[key] for run in runs]
    return statistics.median(values), worst(values)


def ms(value):
    return duration_text(value / 1000)


def main(bench, floor, archive, large_source, workdir, runs):
    floor_mib = floor_memory(floor, runs)
    packed = zipped(archive, workdir)
    history, draws = written_history(large_source, workdir, SIZE_MB)
    detail = f"median of {runs} runs on Xvfb with openbox, the worst beside it"
    what = f"the operator's archive as a ZIP ({os.path.getsize(packed) // 1024} KiB, 657 draws)"
    zip_runs = measured(bench, packed, runs)
    for key, label, aim in (
            ("open_to_tables_filled_ms", "opening to every table filled", None),
            ("open_to_first_table_painted_ms", "opening to the first table painted", None),
            ("open_to_every_tab_painted_ms", "opening to every tab painted in turn",
             f"aim at most {ZIP_AIM_MS} ms")):
        median, worst = figure(zip_runs, key)
        print(row(f"History window, {what}: {label}", ms(median),
                  f"{detail} ({ms(worst)})" + (f"; {aim}" if aim else "")))
    large = f"the {SIZE_MB} MB dated history ({draws:,} rows)"
    large_runs = measured(bench, history, runs)
    for key, label, aim in (
            ("open_to_every_tab_painted_ms", "opening to every tab painted in turn",
             f"aim at most {LARGE_AIM_S} s"),
            ("longest_progress_interval_ms", "longest interval between two progress updates",
             f"aim at most {PROGRESS_AIM_MS} ms"),
            ("longest_event_loop_gap_while_reading_ms",
             "longest time the event loop did not turn while reading",
             f"aim at most {STALL_AIM_MS} ms"),
            ("reading_end_to_tables_filled_ms",
             "the reading's end to the tables filled, on the UI thread",
             "the tables, summary and chart made for the period")):
        median, worst = figure(large_runs, key)
        print(row(f"History window, {large}: {label}", ms(median),
                  f"{detail} ({ms(worst)}); {aim}"))
    updates, fewest = figure(large_runs, "progress_updates", worst=min)
    print(row(f"History window, {large}: progress updates", f"{updates:.0f}",
              f"{detail} (fewest {fewest})"))
    for label, runs_of in ((what, zip_runs), (large, large_runs)):
        median, worst = figure(runs_of, "peak_resident_mib")
        print(row(f"History window, {label}: peak resident memory − the floor",
                  f"{median - floor_mib:.1f} MiB",
                  f"{detail} ({worst - floor_mib:.1f} MiB); an empty QMainWindow peaks at "
                  f"{floor_mib:.1f} MiB; aim at most {MEMORY_AIM_MIB} MiB"))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:6], int(sys.argv[6]))
