#!/usr/bin/env python3
"""Starts the minimal Qt Widgets window (the toolkit's floor) and the program,
in turn, each under /usr/bin/time -v, and prints Markdown table rows
(measure, figure, detail): the median wall time and the median peak resident
memory of each, then the program's ratio to the floor.

Both are run on the display that DISPLAY names; the program with
CARLUNE_QUIT_AFTER_SHOW=1, so that it ends right after its window's first
show, as the floor does. One start of each before the measured ones fills the
file cache.

Usage: startup_rows.py FLOOR PROGRAM RUNS
"""
import os
import re
import statistics
import subprocess
import sys
import time

from benchmark_rows import duration_text, row

WALL_TIME_AIM = 1.1
MEMORY_AIM_MIB = 10
PEAK_MEMORY = re.compile(r"Maximum resident set size \(kbytes\): (\d+)")


def start(program):
    """One start: its wall time in seconds and its peak resident memory in MiB."""
    environment = dict(os.environ, CARLUNE_QUIT_AFTER_SHOW="1")
    environment.pop("QT_QPA_PLATFORM", None)
    begin = time.perf_counter()
    finished = subprocess.run(["/usr/bin/time", "-v", program], env=environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              check=True)
    wall = time.perf_counter() - begin
    return wall, int(PEAK_MEMORY.search(finished.stderr).group(1)) / 1024


def medians(starts):
    return (statistics.median(wall for wall, _ in starts),
            statistics.median(memory for _, memory in starts))


def main(floor, program, runs):
    start(floor)
    start(program)
    floor_starts, program_starts = [], []
    for _ in range(runs):
        floor_starts.append(start(floor))
        program_starts.append(start(program))
    floor_wall, floor_memory = medians(floor_starts)
    program_wall, program_memory = medians(program_starts)

    detail = f"median of {runs} starts, taken in turn, on Xvfb with openbox"
    for name, wall, memory in (("the minimal Qt Widgets window (the floor)", floor_wall,
                                floor_memory), ("Carlune", program_wall, program_memory)):
        print(row(f"Start-up, {name}: wall time", duration_text(wall), detail))
        print(row(f"Start-up, {name}: peak resident memory", f"{memory:.1f} MiB", detail))
    print(row("Start-up, Carlune / the floor: wall time", f"{program_wall / floor_wall:.2f}",
              f"time ratio; aim at most {WALL_TIME_AIM}"))
    print(row("Start-up, Carlune − the floor: peak resident memory",
              f"{program_memory - floor_memory:.1f} MiB", f"aim at most {MEMORY_AIM_MIB} MiB"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
