"""Reading a Google Benchmark JSON report and writing Markdown table rows
(measure, figure, detail) from it.

Figures are the median CPU time of the repetitions: on a shared machine the
wall time also counts the time other processes hold the cores.
"""
import json

SECONDS_PER_UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def median_runs(path):
    """The median of each benchmark of the report, or its only run when not
    repeated."""
    with open(path, encoding="utf-8") as file:
        report = json.load(file)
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


def row(measure, figure, detail):
    return f"| {measure} | {figure} | {detail} |"
