#!/usr/bin/env python3
"""Reads carlune-check's CSV tables back with Python's csv module and checks
that their figures add up: the draws' winnings to the totals, the years to
their total row, each net result to its winnings less its stake.

Usage: csv_totals.py [EMULATOR...] PROGRAM HISTORY...
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile


def cents(text):
    euros, _, rest = text.partition(",")
    assert len(rest) == 2 and "." not in text, f"not an amount with a decimal comma: {text!r}"
    sign = -1 if euros.startswith("-") else 1
    return sign * (abs(int(euros)) * 100 + int(rest))


def table(program, name, histories):
    out = subprocess.run([*program, "--csv", "--tableau", name, "--historique", *histories],
                         capture_output=True, check=True).stdout.decode("utf-8")
    rows = list(csv.reader(out.splitlines(keepends=True), delimiter=";"))
    widths = {len(row) for row in rows}
    assert len(widths) == 1, f"{name}: rows of {widths} fields"
    return rows[0], rows[1:]


UNKNOWN = "inconnu"


def total_of(cells):
    """The sum of amounts, or UNKNOWN when one of them is."""
    if UNKNOWN in cells:
        return UNKNOWN
    return sum(cents(cell) for cell in cells)


def amount(cell):
    return cell if cell == UNKNOWN else cents(cell)


def check(program, histories):
    header, draws = table(program, "tirages", histories)
    assert header == ["Ligne", "Date", "Tirage", "Meilleur rang", "Grilles gagnantes", "Gains",
                      "Étoile 12"], header
    winnings = total_of([row[5] for row in draws])
    _, years = table(program, "annees", histories)
    *by_year, total = years
    assert total[0] == "Total"
    for row in years:
        # A year's winnings are unknown exactly when its net result is.
        assert (row[3] == UNKNOWN) == (row[4] == UNKNOWN), row
        if row[3] != UNKNOWN:
            assert cents(row[4]) == cents(row[3]) - cents(row[2]), row
    assert sum(int(row[1]) for row in by_year) == int(total[1]) == len(draws)
    for column in (2, 3, 4):
        assert total_of([row[column] for row in by_year]) == amount(total[column]), column
    assert winnings == amount(total[3]), (winnings, total)
    _, ranks = table(program, "rangs", histories)
    assert ranks[-1][0] == "Total"
    assert total_of([row[6] for row in ranks[:13]]) == amount(ranks[-1][6]) == winnings
    assert int(ranks[-1][2]) + int(ranks[-1][4]) == len(draws)
    # Each grid's winnings, per rank, add up to the same totals.
    _, grids = table(program, "grilles", histories)
    *per_grid, grid_total = grids
    assert len(per_grid) == 36 and grid_total[0] == "Total"
    assert total_of([row[16] for row in per_grid]) == amount(grid_total[16]) == winnings
    for column in range(2, 16):
        assert sum(int(row[column]) for row in per_grid) == int(grid_total[column]), column
    for rank in range(13):
        assert int(grid_total[3 + rank]) == int(ranks[rank][3]) + int(ranks[rank][5]), rank
    _, counts = table(program, "comptes", histories)
    assert int(counts[0][2]) == sum(1 for row in draws if row[5] == UNKNOWN and row[3] != "-")
    return len(draws), winnings


def main(arguments):
    histories = [a for a in arguments if a.endswith((".csv", ".txt"))]
    program = [a for a in arguments if a not in histories]
    draws, winnings = check(program, histories)
    # File names holding ";" and a quote, as the Ligne column of several
    # files shows them.
    folder = tempfile.mkdtemp(prefix="carlune;csv-")
    try:
        named = []
        for index, history in enumerate(histories):
            copy = os.path.join(folder, f'{index};"{os.path.basename(history)}')
            shutil.copyfile(history, copy)
            named.append(copy)
        assert check(program, named) == (draws, winnings)
    finally:
        shutil.rmtree(folder)
    won = "an unknown sum" if winnings == UNKNOWN else f"{winnings / 100:.2f} EUR"
    print(f"{draws} draws, {won} won: the CSV tables add up")


if __name__ == "__main__":
    main(sys.argv[1:])
