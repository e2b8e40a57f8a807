#!/usr/bin/env python3
"""Starts the minimal Qt Widgets window (the toolkit's floor) and the program,
in turn, each under /usr/bin/time -v, and prints Markdown table rows
(measure, figure, detail): the median wall time and the median peak resident
memory of each, then the program's ratio to the floor.

Both are run on the display that DISPLAY names; the program with
CARLUNE_QUIT_AFTER_SHOW=1, so that it ends right after its window's first
show, as the floor does. One start of each before the measured ones fills the
file cache.

Usage: startup_rows.py FLOOR PROGRAM RUNS [--name NAME] [--floor-argument ARG]
                       [--time-aim RATIO] [--memory-aim MIB] [--own-settings]
                       [--settings FILE]
  NAME names the program in the rows (Carlune); ARG is given to the floor
  (--main-window: an empty QMainWindow); --own-settings starts each run
  with settings of its own (XDG_CONFIG_HOME), so that no file is reopened;
  --settings starts each with a copy of FILE as the history window's
  settings (Carlune/CarluneHistorique.conf there).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

from benchmark_rows import duration_text, row

WALL_TIME_AIM = 1.1
MEMORY_AIM_MIB = 10
PEAK_MEMORY = re.compile(r"Maximum resident set size \(kbytes\): (\d+)")


def start(command, own_settings=False, settings_file=None):
    """One start: its wall time in seconds and its peak resident memory in MiB."""
    environment = dict(os.environ, CARLUNE_QUIT_AFTER_SHOW="1")
    environment.pop("QT_QPA_PLATFORM", None)
    with tempfile.TemporaryDirectory() as settings:
        if own_settings or settings_file:
            environment["XDG_CONFIG_HOME"] = settings
        if settings_file:
            os.makedirs(os.path.join(settings, "Carlune"))
            shutil.copy(settings_file, os.path.join(settings, "Carlune", "CarluneHistorique.conf"))
        begin = time.perf_counter()
        finished = subprocess.run(["/usr/bin/time", "-v", *command], env=environment,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  check=True)
        wall = time.perf_counter() - begin
    return wall, int(PEAK_MEMORY.search(finished.stderr).group(1)) / 1024


def medians(starts):
    return (statistics.median(wall for wall, _ in starts),
            statistics.median(memory for _, memory in starts))


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("floor")
    parser.add_argument("program")
    parser.add_argument("runs", type=int)
    parser.add_argument("--name", default="Carlune")
    parser.add_argument("--floor-argument", action="append", default=[])
    parser.add_argument("--time-aim", type=float, default=WALL_TIME_AIM)
    parser.add_argument("--memory-aim", type=float, default=MEMORY_AIM_MIB)
    parser.add_argument("--own-settings", action="store_true")
    parser.add_argument("--settings")
    arguments = parser.parse_args()
    floor = [arguments.floor, *arguments.floor_argument]
    program = [arguments.program]
    runs, name = arguments.runs, arguments.name
    start(floor)
    start(program, arguments.own_settings, arguments.settings)
    floor_starts, program_starts = [], []
    for _ in range(runs):
        floor_starts.append(start(floor))
        program_starts.append(start(program, arguments.own_settings, arguments.settings))
    floor_wall, floor_memory = medians(floor_starts)
    program_wall, program_memory = medians(program_starts)

    floor_name = ("the minimal Qt Widgets window (the floor)" if not arguments.floor_argument
                  else f"the minimal Qt Widgets window {' '.join(arguments.floor_argument)} "
                       "(the floor)")
    detail = f"median of {runs} starts, taken in turn, on Xvfb with openbox"
    for label, wall, memory in ((floor_name, floor_wall, floor_memory),
                                (name, program_wall, program_memory)):
        print(row(f"Start-up, {label}: wall time", duration_text(wall), detail))
        print(row(f"Start-up, {label}: peak resident memory", f"{memory:.1f} MiB", detail))
    print(row(f"Start-up, {name} / the floor: wall time", f"{program_wall / floor_wall:.2f}",
              f"time ratio; aim at most {arguments.time_aim:g}"))
    print(row(f"Start-up, {name} − the floor: peak resident memory",
              f"{program_memory - floor_memory:.1f} MiB",
              f"aim at most {arguments.memory_aim:g} MiB"))


if __name__ == "__main__":
    main()
