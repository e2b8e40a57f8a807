#!/usr/bin/env python3
"""The same scoring as carlune-check --history on an archive, written the
short way with the csv module, to measure carlune-check against: each draw
ranked with the rules of its date against the 36 grids, its winnings from
the payout columns, the stake at the price of its date, the totals per
year; one line a draw, then the totals. A date read again is its draw read
again: counted once.

Usage: score_history.py COMBINATION_FILE ARCHIVE
"""
import csv
import datetime
import re
import sys

OLD = [(5, 2), (5, 1), (5, 0), (4, 2), (4, 1), (4, 0), (3, 2), (3, 1), (2, 2), (3, 0), (1, 2),
       (2, 1)]
NEW = [(5, 2), (5, 1), (5, 0), (4, 2), (4, 1), (3, 2), (4, 0), (2, 2), (3, 1), (3, 0), (1, 2),
       (2, 1), (2, 0)]
PERIODS = [(datetime.date(2016, 9, 27), 12, NEW), (datetime.date(2011, 5, 10), 11, NEW),
           (datetime.date(2004, 2, 13), 9, OLD)]
PRICES = [(datetime.date(2014, 2, 4), 250), (datetime.date(2004, 2, 13), 200)]


def grids(path):
    with open(path, encoding="cp1252") as file:
        for line in file:
            numbers = [int(n) for n in re.findall(r"\d+", line.split(":", 1)[1])]
            yield frozenset(numbers[:5]), frozenset(numbers[5:7])


def cents(text):
    euros, _, rest = text.partition(",")
    return int(euros or 0) * 100 + int((rest + "00")[:2])


def main(combinations, archive):
    grid_list = list(grids(combinations))
    years = {}
    out = sys.stdout
    with open(archive, encoding="utf-8-sig", newline="") as file:
        rows = csv.reader(file, delimiter=";")
        names = next(rows)
        col = {name: i for i, name in enumerate(names)}
        balls = [col[f"boule_{i}"] for i in range(1, 6)]
        stars = [col["etoile_1"], col["etoile_2"]]
        payouts = [col.get(f"rapport_du_rang{r}", col.get(f"rapport_du_rang{r}_Euro_Millions"))
                   for r in range(1, 14)]
        seen = set()
        for row in rows:
            day = datetime.datetime.strptime(row[col["date_de_tirage"]], "%d/%m/%Y").date()
            if day in seen:
                continue
            seen.add(day)
            _, highest, ranks = next(p for p in PERIODS if p[0] <= day)
            numbers = frozenset(int(row[c]) for c in balls)
            drawn = frozenset(int(row[c]) for c in stars)
            if max(drawn) > highest:
                continue
            best, won = 0, 0
            for grid_numbers, grid_stars in grid_list:
                found = (len(numbers & grid_numbers), len(drawn & grid_stars))
                if found in ranks:
                    rank = ranks.index(found) + 1
                    best = rank if best == 0 else min(best, rank)
                    won += cents(row[payouts[rank - 1]])
            price = next(p for d, p in PRICES if d <= day)
            stake, gains = years.get(day.year, (0, 0))
            years[day.year] = (stake + 36 * price, gains + won)
            out.write(f"{day:%d/%m/%Y};{best};{won}\n")
    for year, (stake, gains) in sorted(years.items()):
        out.write(f"{year};{stake};{gains};{gains - stake}\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
