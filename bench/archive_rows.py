#!/usr/bin/env python3
"""Measures carlune-check --historique on the archive packed as the operator
publishes it, a ZIP of the 200 MB history (deflated), beside the CSV itself,
and on two ZIP members that inflate to 1 GiB from about 1 MB: one line of
"0"s (refused, one line too long) and one row repeated (one draw read many
times). Each under /usr/bin/time -v; prints Markdown table rows (measure,
figure, detail): wall time and peak resident memory. Memory must stay flat:
the members are read a chunk at a time, never whole.

Usage: archive_rows.py PROGRAM ARCHIVE WORKDIR RUNS
"""
import os
import sys
import zipfile

from benchmark_rows import duration_text, row
from history_rows import MEMORY_AIM_MIB, SIZE_MB, medians, run, written_history

BOMB_BYTES = 1 << 30
CHUNK = 1 << 20


def zipped(path, member, chunks):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive, \
            archive.open(member, "w", force_zip64=True) as out:
        for chunk in chunks:
            out.write(chunk)
    return path


def main(program, archive, workdir, runs):
    history, draws = written_history(archive, workdir, SIZE_MB)
    packed = os.path.join(workdir, f"history-{SIZE_MB}mb.zip")
    if not os.path.exists(packed):
        with open(history, "rb") as csv:
            zipped(packed, os.path.basename(history), iter(lambda: csv.read(CHUNK), b""))
    what = f"{SIZE_MB} MB archive, {draws:,} draws"
    for path, form in ((history, "CSV"), (packed, f"ZIP of {os.path.getsize(packed) >> 20} MiB")):
        run([program, "--historique", path])
        wall, cpu, memory = medians([run([program, "--historique", path]) for _ in range(runs)])
        print(row(f"carlune-check --historique, {what}, as {form}: wall time", duration_text(wall),
                  f"median of {runs} runs; CPU time {duration_text(cpu)}"))
        print(row(f"carlune-check --historique, {what}, as {form}: peak resident memory",
                  f"{memory:.1f} MiB", f"aim under {MEMORY_AIM_MIB} MiB"))

    with open(archive, "rb") as f:
        header, row_bytes = f.readline(), f.readline()
    repeats = BOMB_BYTES // len(row_bytes)
    bombs = [
        ("zeros.zip", "one line of 1 GiB of \"0\", refused", 1,
         (b"0" * CHUNK for _ in range(BOMB_BYTES // CHUNK))),
        ("repeated.zip", f"one row repeated {repeats // 1000 * 1000:,} times", 0,
         [header] + [row_bytes * 1000] * (repeats // 1000)),
    ]
    for name, content, exit_code, chunks in bombs:
        bomb = zipped(os.path.join(workdir, name), name.replace(".zip", ".csv"), chunks)
        wall, cpu, memory = medians([run([program, "--tableau", "comptes", "--historique", bomb],
                                         exit_code=exit_code) for _ in range(runs)])
        size = os.path.getsize(bomb)
        print(row(f"carlune-check --historique, a ZIP member inflating {size / 1e6:.1f} MB to 1 GiB "
                  f"({content}): peak resident memory", f"{memory:.1f} MiB",
                  f"median of {runs} runs; wall time {duration_text(wall)}, CPU time "
                  f"{duration_text(cpu)}; aim under {MEMORY_AIM_MIB} MiB"))
        os.remove(bomb)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]))
