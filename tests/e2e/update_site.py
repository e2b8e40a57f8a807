"""The tests' own copy of the operator's site, for the history window's
update: tests/update/archive_server.py serving, on 127.0.0.1, the six
archives made from the test data, the results page that links them, and an
authority made for the run; then the current archive with one more draw."""

import contextlib
import json
import os
import re
import subprocess
import sys
import threading
from pathlib import Path

from e2e_common import poll

PAGE_PATH = "/jeux-de-tirage/euromillions-my-million/historique"
ARCHIVE_FOLDER = "/static/csv/euromillions/"
CURRENT = "euromillions_202002.zip"
# The site's archives, each made from a file of the test data, in the
# operator's order.
ARCHIVES = (("euromillions_200402.zip", "archives/euromillions_2004.csv"),
            ("euromillions_201105.zip", "archives/euromillions_2011.csv"),
            ("euromillions_201402.zip", "archives/euromillions_2016.csv"),
            ("euromillions_201609.zip", "archives/euromillions_2016.csv"),
            ("euromillions_201902.zip", "archives/euromillions_2020.csv"),
            (CURRENT, "euromillions_202002.csv"))
PERIOD = "Période : du 13/02/2004 au 19/05/2026"
# The draw added: Friday 22/05/2026 with the numbers and payouts of the
# 15th's, which carlune-check scores 5 winning grids, 32,20 €.
NEW_DAY = "22/05/2026"
NEWS = re.compile(r"Nouveau tirage du 22/05/2026 : 5 grilles gagnantes : 32,20\s€, "
                  r"gains à réclamer au plus tard le 21/08/2026\.")
# Bounds of the site's own: generous, never a measure.
SITE_PATIENCE = 60.0
PROXIES = ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY")


class Site:
    """archive_server.py serving a folder of the test's: its certificates,
    archives, page and routes made there; each request it served read off
    its output."""

    def __init__(self, folder, script):
        self.folder = Path(folder)
        self.script = script
        self.lines = []
        self.lock = threading.Lock()
        self.process = None
        self.port = None

    def python(self, *arguments):
        subprocess.run([sys.executable, self.script, *arguments], check=True,
                       capture_output=True, timeout=SITE_PATIENCE)

    def make(self, data):
        self.python("certs", str(self.folder))
        for name, csv in ARCHIVES:
            self.python("zip", str(self.folder / name), str(data / csv))
        page = "".join(f'<a href="{ARCHIVE_FOLDER}{name}">{name}</a>\n' for name, _ in ARCHIVES)
        (self.folder / "page.html").write_text(f"<html><body>{page}</body></html>\n",
                                               encoding="utf-8")
        # One more draw than the current archive's, first as the operator
        # writes the newest.
        lines = (data / "euromillions_202002.csv").read_text(encoding="utf-8").strip().split("\n")
        lines = [line.strip() for line in lines]
        added = lines[2].split(";")
        added[0] = "2604" + str(len(lines))
        added[1] = "VENDREDI"
        added[2] = NEW_DAY
        added[4] = "21/08/2026"
        lines.insert(1, ";".join(added))
        more = self.folder / "plus" / "euromillions_202002.csv"
        more.parent.mkdir()
        more.write_text("\n".join(lines) + "\n", encoding="utf-8")
        self.python("zip", str(self.folder / "plus.zip"), str(more))
        self.route(CURRENT)

    def route(self, current):
        """The routes of the whole site, the current archive served from the
        file `current`."""
        routes = {PAGE_PATH: {"file": "page.html"}}
        for name, _ in ARCHIVES:
            routes[ARCHIVE_FOLDER + name] = {"file": current if name == CURRENT else name}
        written = self.folder / "routes.json.new"
        written.write_text(json.dumps(routes), encoding="utf-8")
        written.replace(self.folder / "routes.json")  # read whole at each request

    def start(self):
        self.process = subprocess.Popen([sys.executable, self.script, "serve", str(self.folder)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self.read, daemon=True).start()
        first = poll("the site's ports", lambda: self.seen(lambda line: line.startswith("PORTS ")),
                     timeout=SITE_PATIENCE)
        ports = dict(pair.split("=") for pair in first.split()[1:])
        self.port = int(ports["https"])

    def read(self):
        for line in self.process.stdout:
            with self.lock:
                self.lines.append(line.strip())

    def seen(self, which):
        with self.lock:
            return next((line for line in self.lines if which(line)), None)

    def requests(self):
        with self.lock:
            return [line for line in self.lines if line.startswith("REQ ")]

    def stop(self):
        if self.process is not None:
            self.process.stdin.close()  # it ends when its input closes
            try:
                self.process.wait(timeout=SITE_PATIENCE)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


@contextlib.contextmanager
def site_serving(folder, data=None, script=None):
    """The site made in `folder` from the draws' files in `data` and started
    with archive_server.py at `script` ($CARLUNE_TEST_DATA and
    $CARLUNE_ARCHIVE_SERVER unless given), stopped at the end."""
    site = Site(folder, script or os.environ["CARLUNE_ARCHIVE_SERVER"])
    try:
        site.make(Path(data or os.environ["CARLUNE_TEST_DATA"]))
        site.start()
        yield site
    finally:
        site.stop()
