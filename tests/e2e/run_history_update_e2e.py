#!/usr/bin/python3
"""The real history window updating its draws from a site of the test's own
on 127.0.0.1 (tests/update/archive_server.py, an authority made for the
run), by keys alone and heard through Debian's Orca 43: started with no
file, its question of a first start answered yes by its letter "o", the
update heard to its end, the summary read through the accessibility tree
from the first draw of 2004, with the totals carlune-check finds over the
archives kept; then the site serving one more draw, Ctrl+U, and the new
draw's line heard once, with the update's end.

The program is named the site by CARLUNE_UPDATE_BASE and its authority by
CARLUNE_UPDATE_CA, never another address; its settings and its store are in
Orca's private home. What the site was asked is read off its output.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (tests/support/with-display.sh, tests/support/with-accessibility-bus.sh);
the draws' files are in $CARLUNE_TEST_DATA, carlune-check is
$CARLUNE_CHECK_PROGRAM, the site's script $CARLUNE_ARCHIVE_SERVER.

Usage: run_history_update_e2e.py CARLUNEHISTORIQUE_EXECUTABLE ARTIFACT_FOLDER
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from e2e_common import expect, main, poll
from orca_speech import ORCA_START_TIMEOUT, Orca, Session, hear, heard_once, program_heard
from run_history_e2e import WINDOW_TITLE, find_window, summary_with
from update_site import (ARCHIVE_FOLDER, ARCHIVES, CURRENT, NEWS, PERIOD, PROXIES, SITE_PATIENCE,
                         site_serving)

APPLICATION = "CarluneHistorique"
QUESTION = "Mettre à jour les tirages après chaque tirage ?"
def checked_totals(environment):
    """The summary's totals as carlune-check finds them over the archives
    the update kept, read from the same store: its years' table's total,
    "Total  663  59 598,00 €  inconnu  inconnu"."""
    out = subprocess.run([os.environ["CARLUNE_CHECK_PROGRAM"], "--historique-garde"],
                         env=environment, capture_output=True, text=True, check=True,
                         timeout=SITE_PATIENCE).stdout
    found = re.search(r"^Année +Tirages +Mise +Gains +Résultat net\n(?:.*\n)*?(Total +\d+ .*)$",
                      out, re.MULTILINE)
    expect(found is not None, f"no years' total in carlune-check's output: {out[-2000:]}")
    # Columns apart by two spaces or more; an amount may be "inconnu".
    total = re.split(r" {2,}", found.group(1).strip())
    expect(len(total) == 5, f"the years' total reads {total}")
    return tuple(f"{name} : {amount}"
                 for name, amount in zip(("Mise", "Gains", "Résultat net"), total[2:]))


def answered(site, count):
    """The site's requests once `count` of them were answered."""
    return poll(f"{count} requests to the site", lambda: len(site.requests()) >= count and
                site.requests(), timeout=SITE_PATIENCE)


def test_program(session, executable):
    return hear(hear_the_update, session, executable)


def hear_the_update(session, executable):
    orca = Orca(session.artifacts, application=APPLICATION)
    with tempfile.TemporaryDirectory() as folder, site_serving(folder) as site:
        # The program's environment is Orca's, its private home: the
        # settings, the store and the window's memory of its openings there.
        # The site is the test's, never another address; no proxy between.
        for proxy in PROXIES:
            os.environ.pop(proxy, None)
        os.environ["no_proxy"] = "127.0.0.1,localhost,::1"
        os.environ["CARLUNE_UPDATE_BASE"] = f"https://127.0.0.1:{site.port}/"
        os.environ["CARLUNE_UPDATE_CA"] = str(Path(folder) / "ca.pem")
        environment = orca.environment()
        store = Path(environment["XDG_DATA_HOME"]) / "Carlune" / "archives"
        with program_heard(session, orca, [executable]) as (started, program):
            orca.wait_for_event(started, "window:activate", "frame", WINDOW_TITLE,
                                timeout=ORCA_START_TIMEOUT)
            # No file asked, none kept: the question, its box active, heard
            # with the focus on its default button, "Non".
            orca.wait_for_event(started, "window:activate", "alert", WINDOW_TITLE)
            orca.wait_for(QUESTION, "Non")
            expect(not site.requests(), f"the site was asked before the answer: {site.requests()}")
            session.screenshot("question")

            # "o": the box's "Oui, mettre à jour".
            # The box closes as the update starts: its start may be past
            # news by the time the window is active again, and left unsaid.
            session.keys("o")
            lines = orca.wait_for(re.compile(r"Mise à jour terminée : \d+ tirages gardés\."))
            print(f"first update heard: {lines}")
            # The page and the six archives, each asked once.
            requests = answered(site, 1 + len(ARCHIVES))
            expect(len(requests) == 1 + len(ARCHIVES) and
                   all(" 200 " in request for request in requests),
                   f"the site's requests: {requests}")
            window = find_window(WINDOW_TITLE)
            totals = checked_totals(environment)
            summary = summary_with(window, PERIOD, *totals)
            print(f"summary: {summary}")
            expect(not NEWS.search(summary), f"the first filling told as news: {summary}")
            expect(sorted(path.name for path in store.glob("*.zip")) ==
                   sorted(name for name, _ in ARCHIVES), f"the store holds {list(store.iterdir())}")
            session.wait_for_focused_window(WINDOW_TITLE, "once updated")
            session.screenshot("mis-a-jour")

            # One more draw on the site; Ctrl+U.
            site.route("plus.zip")
            before = len(site.requests())
            # A local update ends at once: its start is past news before
            # Orca reads it, and its end says it.
            session.keys("ctrl+u")
            lines = orca.wait_for(re.compile(r"Mise à jour terminée : 1 nouveau tirage\."))
            # The window's event that its news were said: the status bar's
            # line, whatever Orca reads of it.
            summary = summary_with(window, "Période : du 13/02/2004 au 22/05/2026")
            expect(NEWS.search(summary), f"no news line in the summary: {summary}")
            # Orca handles the keys in their turn between the events: once
            # a Shift pressed now is handled, so is whatever the window said
            # before it; nothing of it said twice.
            settled = orca.mark()
            session.keys("shift")
            orca.wait_for_key(settled, "Shift_L")
            lines += orca.take()
            print(f"second update heard: {lines}")
            news = [line for line in lines if "Nouveau tirage du" in line]
            expect(len(news) == 1 and NEWS.search(news[0]),
                   f"the new draw's line heard {len(news)} times: {lines}")
            heard_once(lines, "Mise à jour terminée : 1 nouveau tirage.", "the update's end")
            requests = site.requests()[before:]
            expect(sum(f" GET {ARCHIVE_FOLDER}{CURRENT} 200 " in request for request in requests)
                   == 1, f"the new archive was not sent once: {requests}")
            expect(program.poll() is None, "the program ended on its own")
            session.screenshot("nouveau-tirage")


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
