#!/usr/bin/env python3
"""Measures carlune-check --history on a 200 MB archive against a short Python
script doing the same scoring with the csv module, in turn, each under
/usr/bin/time -v, and prints Markdown table rows (measure, figure, detail):
wall and CPU time and peak resident memory of each, and their time ratio.

The history is written once into WORKDIR by bench/history/make_history.py;
one run of each before the measured ones fills the file cache. The yearly
totals of both are compared, so the figures are for the same work.

The operator's 2020 archive, as its CSV and packed in a ZIP by Python's
zipfile, is measured first: a history as a player has it.

Usage: history_rows.py PROGRAM ARCHIVE COMBINATION_FILE WORKDIR RUNS
       history_rows.py --plain PROGRAM WORKDIR   (the undated plain draws alone)
       history_rows.py --real PROGRAM WORKDIR    (the operator's 2020 archive alone)
"""
import os
import random
import pathlib
import re
import statistics
import subprocess
import sys
import time
import zipfile

from benchmark_rows import duration_text, row

HERE = pathlib.Path(__file__).resolve().parent
SIZE_MB = 200
LARGE_SIZE_MB = 2000
LARGE_RUNS = 3
TIME_AIM_S = 2
MEMORY_AIM_MIB = 32
RATIO_AIM = 30
USER = re.compile(r"User time \(seconds\): ([\d.]+)")
SYSTEM = re.compile(r"System time \(seconds\): ([\d.]+)")
PEAK_MEMORY = re.compile(r"Maximum resident set size \(kbytes\): (\d+)")


def run(command, output=subprocess.DEVNULL, exit_code=0):
    """One run, ending with `exit_code`: wall and CPU seconds, peak resident MiB."""
    begin = time.perf_counter()
    finished = subprocess.run(["/usr/bin/time", "-v", *command], stdout=output,
                              stderr=subprocess.PIPE, text=True)
    wall = time.perf_counter() - begin
    if finished.returncode != exit_code:
        sys.exit(f"{command}: exit code {finished.returncode}, not {exit_code}:\n{finished.stderr}")
    report = finished.stderr
    cpu = float(USER.search(report).group(1)) + float(SYSTEM.search(report).group(1))
    return wall, cpu, int(PEAK_MEMORY.search(report).group(1)) / 1024


REAL_ARCHIVE = HERE.parent / "tests" / "data" / "euromillions_202002.csv"


def medians(runs_done):
    """The median wall time, CPU time and peak memory of runs."""
    return [statistics.median(r[i] for r in runs_done) for i in range(3)]


def real_archive_rows(program, workdir, runs):
    """The operator's 2020 archive as published: its CSV, and a ZIP of it."""
    packed = os.path.join(workdir, REAL_ARCHIVE.stem + ".zip")
    with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.write(REAL_ARCHIVE, REAL_ARCHIVE.name)
    draws = sum(1 for _ in open(REAL_ARCHIVE, encoding="utf-8")) - 1
    for path, form in ((str(REAL_ARCHIVE), "CSV"), (packed, "ZIP")):
        command = [program, "--historique", path]
        run(command)
        wall, cpu, memory = medians([run(command) for _ in range(runs)])
        what = f"the operator's 2020 archive ({draws} draws) as {form}"
        print(row(f"carlune-check --historique, {what}: wall time", duration_text(wall),
                  f"median of {runs} runs; CPU time {duration_text(cpu)}"))
        print(row(f"carlune-check --historique, {what}: peak resident memory",
                  f"{memory:.1f} MiB", f"aim under {MEMORY_AIM_MIB} MiB"))


def yearly_totals_agree(program, script, history):
    tool = subprocess.run([program, "--csv", "--history", history], capture_output=True,
                          text=True, check=True).stdout
    years = tool.split("\n\nAnnée;Tirages;Mise;Gains;Résultat net\n")[1].split("\n\n")[0]
    from_tool = [line.split(";") for line in years.splitlines() if not line.startswith("Total")]
    tool_cents = [(y, int(s.replace(",", "")), int(g.replace(",", ""))) for y, _, s, g, _ in from_tool]
    python = subprocess.run(script + [history], capture_output=True, text=True, check=True).stdout
    python_cents = [(y, int(s), int(g)) for y, s, g, _ in
                    (line.split(";") for line in python.splitlines() if line.count(";") == 3)]
    return tool_cents == python_cents


def written_history(archive, workdir, size_mb):
    history = os.path.join(workdir, f"history-{size_mb}mb.csv")
    if not os.path.exists(history):
        subprocess.run([sys.executable, HERE / "history" / "make_history.py", archive,
                        str(size_mb), history], check=True)
    return history, sum(1 for _ in open(history, encoding="utf-8")) - 1


PLAIN_TIME_AIM_S = 3
PLAIN_COUNTS_TIME_AIM_S = 1.5


def written_plain_history(workdir, size_mb):
    """Undated draws, one a line ("03 17 22 41 48 02 11"), to size_mb MB: a
    fixed-seed pool of draws in a fixed-seed order."""
    history = os.path.join(workdir, f"plain-{size_mb}mb.txt")
    if not os.path.exists(history):
        generator = random.Random(36)
        pool = []
        for _ in range(4096):
            numbers = generator.sample(range(1, 51), 5)
            stars = generator.sample(range(1, 13), 2)
            pool.append(" ".join(f"{n:02d}" for n in numbers + stars) + "\n")
        draws = size_mb * 1000 * 1000 // len(pool[0])
        with open(history, "w", encoding="ascii") as out:
            for start in range(0, draws, 100000):
                out.write("".join(generator.choices(pool, k=min(100000, draws - start))))
    return history, sum(1 for _ in open(history, encoding="ascii"))


def plain_rows(program, workdir, runs):
    history, draws = written_plain_history(workdir, SIZE_MB)
    what = f"{SIZE_MB} MB of undated plain draws, {draws:,} draws"
    for label, extra, aim in (("with the rows", [], PLAIN_TIME_AIM_S),
                              ("--tableau comptes", ["--tableau", "comptes"],
                               PLAIN_COUNTS_TIME_AIM_S)):
        command = [program, *extra, "--history", history]
        run(command)
        wall, cpu, memory = medians([run(command) for _ in range(runs)])
        print(row(f"carlune-check --history, {what}, {label}: wall time", duration_text(wall),
                  f"median of {runs} runs; CPU time {duration_text(cpu)}; aim under {aim} s"))
        print(row(f"carlune-check --history, {what}, {label}: peak resident memory",
                  f"{memory:.1f} MiB", f"aim under {MEMORY_AIM_MIB} MiB"))


def main(program, archive, combinations, workdir, runs):
    real_archive_rows(program, workdir, runs)
    history, draws = written_history(archive, workdir, SIZE_MB)
    tool = [program, "--history", history]
    script = [sys.executable, str(HERE / "history" / "score_history.py"), combinations]
    if not yearly_totals_agree(program, script, history):
        sys.exit("carlune-check and the Python script disagree on the yearly totals")
    tool_runs, script_runs = [], []
    run(tool)
    for index in range(runs):
        tool_runs.append(run(tool))
        if index < 2:  # the script takes half a minute a run
            script_runs.append(run(script + [history]))
    wall, cpu, memory = medians(tool_runs)
    script_wall, script_cpu, script_memory = medians(script_runs)
    what = f"{SIZE_MB} MB archive in the 2020 layout, {draws:,} draws"
    print(row(f"carlune-check --history, {what}: wall time", duration_text(wall),
              f"median of {runs} runs; CPU time {duration_text(cpu)}; aim under {TIME_AIM_S} s"))
    print(row(f"carlune-check --history, {what}: peak resident memory", f"{memory:.1f} MiB",
              f"aim under {MEMORY_AIM_MIB} MiB"))
    print(row("Python csv module, the same scoring: wall time", duration_text(script_wall),
              f"median of {len(script_runs)} runs, taken in turn with the above; CPU time "
              f"{duration_text(script_cpu)}; peak {script_memory:.1f} MiB"))
    print(row("Python script / carlune-check: time", f"{script_wall / wall:.0f}",
              f"wall-time ratio (CPU time: {script_cpu / cpu:.0f}); aim at least {RATIO_AIM}"))
    # Ten times the size: the same span of dates, so the same memory.
    large, large_draws = written_history(archive, workdir, LARGE_SIZE_MB)
    run([program, "--history", large])
    large_runs = [run([program, "--history", large]) for _ in range(LARGE_RUNS)]
    wall, cpu, memory = medians(large_runs)
    what = f"{LARGE_SIZE_MB // 1000} GB archive, the same span of dates, {large_draws:,} draws"
    print(row(f"carlune-check --history, {what}: wall time", duration_text(wall),
              f"median of {LARGE_RUNS} runs; CPU time {duration_text(cpu)}"))
    print(row(f"carlune-check --history, {what}: peak resident memory", f"{memory:.1f} MiB",
              f"aim under {MEMORY_AIM_MIB} MiB, as for 200 MB"))
    os.remove(large)
    plain_rows(program, workdir, runs)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--plain":
        # history_rows.py --plain PROGRAM WORKDIR: the plain draws' rows alone.
        plain_rows(sys.argv[2], sys.argv[3], 3)
    elif len(sys.argv) == 4 and sys.argv[1] == "--real":
        real_archive_rows(sys.argv[2], sys.argv[3], 5)
    else:
        main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]))
