#!/usr/bin/env python3
"""Measures carlune-check --mettre-a-jour against the tests' local site
(tests/update/archive_server.py, HTTPS on 127.0.0.1 with an authority made
here): the first update, which fetches the page and all six archives into an
empty store, each archive the operator's 2020 one (657 draws, 256 KB of CSV,
more than any closed period's), and the update that finds nothing new (the page, then the
current archive answered 304). Each under /usr/bin/time -v; prints Markdown
table rows (measure, figure, detail): wall time, CPU time and peak resident
memory. Nothing goes anywhere but to 127.0.0.1.

Usage: update_rows.py PROGRAM WORKDIR RUNS
"""
import contextlib
import json
import os
import shutil
import subprocess
import sys
import threading
from pathlib import Path

from benchmark_rows import duration_text, row
from history_rows import medians, run

HERE = Path(__file__).resolve().parent
SERVER = HERE.parent / "tests" / "update" / "archive_server.py"
DATA = HERE.parent / "tests" / "data"
# Archives of a real archive's size: the operator's current one under each
# name (the closed periods' hold 100 to 750 draws each).
ARCHIVES = [(name, DATA / "euromillions_202002.csv")
            for name in ("euromillions_200402.zip", "euromillions_201105.zip",
                         "euromillions_201402.zip", "euromillions_201609.zip",
                         "euromillions_201902.zip", "euromillions_202002.zip")]
FOLDER = "/static/csv/euromillions/"
PAGE = "/jeux-de-tirage/euromillions-my-million/historique"


def site(folder):
    """The site's files in `folder`, and the server started on them: the
    server and its HTTPS port."""
    subprocess.run([sys.executable, SERVER, "certs", folder], check=True)
    routes = {PAGE: {"file": "page.html"}}
    links = ""
    for name, csv in ARCHIVES:
        subprocess.run([sys.executable, SERVER, "zip", os.path.join(folder, name), csv], check=True)
        routes[FOLDER + name] = {"file": name}
        links += f'<li><a href="{FOLDER}{name}">archive</a>\n'
    Path(folder, "page.html").write_text(f"<html><body><ul>\n{links}</ul></body></html>\n")
    Path(folder, "routes.json").write_text(json.dumps(routes))
    server = subprocess.Popen([sys.executable, SERVER, "serve", folder], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    ports = dict(pair.split("=") for pair in server.stdout.readline().split()[1:])
    # Its lines of requests read as they come, so that its pipe never fills.
    threading.Thread(target=server.stdout.read, daemon=True).start()
    return server, int(ports["https"])


def point_at(folder, port):
    """The update of this process's children pointed at the site, with no
    proxy between."""
    for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                 "ALL_PROXY"):
        os.environ.pop(name, None)
    os.environ["no_proxy"] = "127.0.0.1,localhost,::1"
    os.environ["CARLUNE_UPDATE_BASE"] = f"https://127.0.0.1:{port}/"
    os.environ["CARLUNE_UPDATE_CA"] = os.path.join(folder, "ca.pem")


@contextlib.contextmanager
def serving(workdir, name):
    """The site made anew in WORKDIR/NAME and served, this process's
    children pointed at it, while the block runs; the folder given."""
    folder = os.path.join(workdir, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    server, port = site(folder)
    try:
        point_at(folder, port)
        yield folder
    finally:
        server.stdin.close()
        server.wait(timeout=60)


def main(program, workdir, runs):
    with serving(workdir, "update-site") as folder:
        command = [program, "--mettre-a-jour"]
        first = []
        for i in range(runs + 1):
            data = os.path.join(folder, f"data-{i}")
            os.environ["XDG_DATA_HOME"] = data
            first.append(run(command))
        wall, cpu, memory = medians(first[1:])
        print(row("carlune-check --mettre-a-jour, first update (page and 6 archives of 657 "
                  "draws, local HTTPS site): wall time", duration_text(wall),
                  f"median of {runs} runs; CPU time {duration_text(cpu)}; "
                  f"peak resident memory {memory:.1f} MiB"))
        again = [run(command) for _ in range(runs)]
        wall, cpu, memory = medians(again)
        print(row("carlune-check --mettre-a-jour, nothing new (page, current archive 304): "
                  "wall time", duration_text(wall),
                  f"median of {runs} runs; CPU time {duration_text(cpu)}; "
                  f"peak resident memory {memory:.1f} MiB"))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
