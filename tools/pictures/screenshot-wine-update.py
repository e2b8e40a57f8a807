#!/usr/bin/env python3
"""Pictures the Windows CarluneHistorique.exe under Wine once it has updated
its draws from the tests' local site (tests/e2e/update_site.py): a first
update fills the store, the site then serves one more draw, and the program,
started again and left open, updates at its start; the window is pictured,
frame included, once the new archive was sent and two pictures in a row
are the same. Wine shows the window on the X display that DISPLAY names, in
a prefix of its own beside the build's, with Wine's X11 driver.

Usage: tests/support/with-display.sh tools/pictures/screenshot-wine-update.py \
         build/windows docs/window-wine-update.png
       screenshot-wine-update.py WINDOWS_BUILD PICTURE
  WINDOWS_BUILD: the build of preset windows (build/windows), with the window.
"""

import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from e2e_common import poll  # noqa: E402
from run_wine_update_e2e import (CHECKS, PROGRAM_KEY, SERVER, SETTINGS, Program,  # noqa: E402
                                 store_of)
from update_site import ARCHIVE_FOLDER, CURRENT, site_serving  # noqa: E402

TITLE = "Carlune — historique des tirages"


def x11_launcher(build):
    """The build's with-wine.sh, for a prefix of its own with the X11 driver."""
    script = (build / "with-wine.sh").read_text()
    prefix = str((build / "wine").resolve())
    script = script.replace(f"WINEPREFIX='{prefix}'", f"WINEPREFIX='{prefix}-x11'")
    script = script.replace("' null \"$tahoma\"", "' x11 \"$tahoma\"")
    launcher = build / "with-wine-x11.sh"
    launcher.write_text(script)
    launcher.chmod(0o755)
    return launcher


def main(build, picture):
    build = Path(build)
    launcher = x11_launcher(build)
    executable = build / "src" / "history-window" / "CarluneHistorique.exe"
    with tempfile.TemporaryDirectory() as folder, \
            site_serving(folder, ROOT / "tests" / "data", SERVER) as site:
        program = Program(str(launcher), str(executable), folder, site.port)
        program.forget(PROGRAM_KEY)
        shutil.rmtree(store_of(f"{build / 'wine'}-x11"), ignore_errors=True)
        # The authority found by Wine's chain engine (run_wine_update_e2e.py).
        findable = program.make_findable(Path(folder) / "ca.pem")
        program.settings(**{"question-posee": "true", "apres-chaque-tirage": "true",
                            "notifications": "false"})
        code, status, _ = program.update("premiere")
        if code != 0:
            sys.exit(f"the first update failed: {status}")
        site.route("plus.zip")
        program.forget(SETTINGS, *CHECKS)
        shown = subprocess.Popen([str(launcher), str(executable)], env=program.environment)
        try:
            # The first update's seven requests, then the page and the new archive.
            poll("the new archive sent", lambda: len(site.requests()) >= 9 and site.seen(
                lambda line: line == f"SENT {ARCHIVE_FOLDER}{CURRENT}"), timeout=120)
            print("new archive sent", flush=True)
            window = poll("the window", lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", TITLE], capture_output=True,
                text=True).stdout.split()[:1], timeout=60)[0]
            print(f"window {window}", flush=True)
            seen = []

            def settled():
                time.sleep(0.5)
                subprocess.run(["import", "-window", window, "-frame", picture], check=True)
                seen.append(Path(picture).read_bytes())
                return len(seen) >= 3 and seen[-1] == seen[-2] == seen[-3]
            poll("the window settled", settled, timeout=60)
            print(f"pictured: {picture}")
        finally:
            program.wine("taskkill", "/F", "/IM", "CarluneHistorique.exe")
            shown.wait(timeout=60)
            program.forget(PROGRAM_KEY)
            program.forget(findable)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
