#!/usr/bin/python3
"""The real history window, started with the operator's archive as the
operator publishes it, a ZIP, and used by keys alone through the X server:
the summary's totals read through the accessibility tree; the period set
to 2021 by typing both dates, and its totals read; the years exported as CSV
through Fichier > Exporter and its file dialog, and the file compared byte
for byte with carlune-check --tableur --tableau annees over the same draws.

Runs on the display of $DISPLAY inside a D-Bus session whose accessibility bus
is up (tests/support/with-display.sh, tests/support/with-accessibility-bus.sh), with
settings of its own; the archive is named by $CARLUNE_HISTORY_ARCHIVE and
carlune-check by $CARLUNE_CHECK_PROGRAM.

Usage: run_history_e2e.py CARLUNEHISTORIQUE_EXECUTABLE ARTIFACT_FOLDER
"""

import os
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

from e2e_common import Failure, expect, main, poll, stop
from run_accessibility_e2e import Events, Session, expect_focus, find, wait_until

import pyatspi

WINDOW_TITLE = "Carlune — historique des tirages"
EXPORT_TITLE = "Exporter le tableau"
# The totals as the window writes them: a no-break space between thousands
# is a plain space here, and a negative amount takes an ASCII hyphen, as
# carlune-check writes it.
WHOLE = ("Mise : 59 130,00 €", "Gains : 9 680,10 €", "Résultat net : -49 449,90 €")
YEAR_2021 = ("Période : du 01/01/2021 au 31/12/2021", "Mise : 9 450,00 €",
             "Gains : 1 417,70 €")


def find_window(title):
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            for window in app or []:
                if window is not None and window.name == title:
                    return window
        return None
    return wait_until(f"the window '{title}'", probe)


def summary_with(window, *texts):
    """The summary's text once it holds `texts`, read from its accessible
    name, "Résumé : " and the summary."""
    def probe():
        summary = pyatspi.findDescendant(window, lambda node: node is not None and (
            node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith("Résumé : ")))
        if summary is not None and all(text in summary.name for text in texts):
            return summary.name
        return None
    return wait_until(f"a summary with {texts}", probe)


def zipped(archive, folder):
    """The archive in a ZIP of its own, deflated, as the operator publishes it."""
    packed = Path(folder) / (Path(archive).stem + ".zip")
    with zipfile.ZipFile(packed, "w", zipfile.ZIP_DEFLATED) as out:
        out.write(archive, Path(archive).name)
    return packed


def draws_of_year(archive, year, folder):
    """The archive's header and its rows dated in `year`: the same draws as
    the window's period of that year."""
    lines = Path(archive).read_text(encoding="utf-8").splitlines(keepends=True)
    date = lines[0].split(";").index("date_de_tirage")
    kept = [line for line in lines[1:] if line.split(";")[date].endswith(f"/{year}")]
    expect(kept, f"no draw of {year} in {archive}")
    path = Path(folder) / f"tirages-{year}.csv"
    path.write_text(lines[0] + "".join(kept), encoding="utf-8")
    return path


def spreadsheet_years(history):
    return subprocess.run([os.environ["CARLUNE_CHECK_PROGRAM"], "--tableur", "--tableau", "annees",
                           "--historique", str(history)], capture_output=True, check=True).stdout


def written(path):
    """The file's bytes once it is there: the window writes it whole, under
    another name first, then renames it."""
    return poll(f"the file {path}", lambda: path.exists() and path.read_bytes())


def test_program(session, executable):
    archive = os.environ["CARLUNE_HISTORY_ARCHIVE"]
    events = Events()
    with tempfile.TemporaryDirectory() as folder:
        packed = zipped(archive, folder)
        environment = dict(os.environ, XDG_CONFIG_HOME=str(Path(folder) / "reglages"))
        program = subprocess.Popen([executable, str(packed)], env=environment)
        try:
            window = find_window(WINDOW_TITLE)
            summary_with(window, *WHOLE)
            wait_until("the window to be active",
                       lambda: window.getState().contains(pyatspi.STATE_ACTIVE))
            session.screenshot("ouvert")

            # The period by keys: Alt+U to "Du", a date typed whole, Alt+A
            # to "au", the other.
            session.keys("alt+u")
            expect_focus(events, "Du", (pyatspi.ROLE_SPIN_BUTTON,), "after Alt+U")
            session.type("01/01/2021")
            # The tables follow the date once its year is typed.
            summary_with(window, "Période : du 01/01/2021 au 19/05/2026")
            session.keys("alt+a")
            expect_focus(events, "au", (pyatspi.ROLE_SPIN_BUTTON,), "after Alt+A")
            session.type("31/12/2021")
            summary = summary_with(window, *YEAR_2021)
            print(f"2021 typed: {summary}")
            session.screenshot("annee-2021")

            # The years' tab, two tabs on from the draws', by Ctrl+Page Down.
            years = find(window, "Tableau des années", pyatspi.ROLE_TABLE)
            session.keys("ctrl+Next", "ctrl+Next")
            wait_until("the years' table in view",
                       lambda: years.getState().contains(pyatspi.STATE_SHOWING))
            session.screenshot("annees")

            # Fichier > Exporter le tableau en CSV…, the dialog by keys.
            exported = Path(folder) / "annees-2021.csv"
            session.keys("alt+f")
            wait_until("the Fichier menu", lambda: find(
                window, "Exporter le tableau en CSV…", pyatspi.ROLE_MENU_ITEM).getState()
                .contains(pyatspi.STATE_SHOWING))
            session.keys("e")
            find_window(EXPORT_TITLE)
            expect_focus(events, None, (pyatspi.ROLE_TEXT,), "in the export dialog")
            session.screenshot("exporter")
            # The dialog proposes a name of its own: the path typed replaces it.
            session.keys("ctrl+a")
            session.type(str(exported))
            session.keys("Return")
            bytes_written = written(exported)
            expected = spreadsheet_years(draws_of_year(archive, 2021, folder))
            expect(bytes_written == expected,
                   f"the years exported differ from carlune-check's:\n{bytes_written!r}\n"
                   f"{expected!r}")
            print(f"years of 2021 exported, {len(bytes_written)} bytes as carlune-check writes")
            expect(program.poll() is None, "the program ended on its own")
        except Failure:
            session.screenshot("echec")
            raise
        finally:
            stop(program)


if __name__ == "__main__":
    sys.exit(main(__doc__, Session, test_program))
