#!/usr/bin/env python3
"""Writes a large draw history in the operator's 2020 layout, for measuring
carlune-check: the rows of a real archive given, one after another, to every
draw day from the first draw (13 February 2004, Fridays only until 9 May
2011, then Tuesdays and Fridays) to the archive's last date; then that whole
span again and again, as archives joined with `cat` repeat their draws,
until the size is reached. A history holds one draw a draw day, so a large
one is mostly draws read again, counted once.

Usage: make_history.py ARCHIVE SIZE_MB OUTPUT
"""
import datetime
import sys

FIRST_DRAW = datetime.date(2004, 2, 13)
TUESDAYS_FROM = datetime.date(2011, 5, 10)
# The highest star from each date on (src/core/GamePeriods.cpp has the sources).
HIGHEST_STAR = [(datetime.date(2016, 9, 27), 12), (TUESDAYS_FROM, 11), (FIRST_DRAW, 9)]


def draw_days(last):
    day = FIRST_DRAW
    while day <= last:
        if day.weekday() == 4 or (day >= TUESDAYS_FROM and day.weekday() == 1):
            yield day
        day += datetime.timedelta(days=1)


def main(archive, size_mb, output):
    with open(archive, encoding="utf-8") as file:
        header, *rows = file.read().splitlines()
    cells = [row.split(";") for row in rows]
    date_column = header.split(";").index("date_de_tirage")
    last = max(datetime.datetime.strptime(row[date_column], "%d/%m/%Y").date() for row in cells)
    stars = [header.split(";").index(name) for name in ("etoile_1", "etoile_2")]
    span, index = [], 0
    for day in draw_days(last):
        # The next row whose stars were in play on that day.
        highest = next(star for start, star in HIGHEST_STAR if start <= day)
        while max(int(cells[index % len(cells)][c]) for c in stars) > highest:
            index += 1
        row = list(cells[index % len(cells)])
        index += 1
        row[date_column] = day.strftime("%d/%m/%Y")
        span.append(";".join(row) + "\n")
    block = "".join(span)
    target = int(size_mb) * 1_000_000
    written = 0
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(header + "\n")
        while written < target:
            out.write(block)
            written += len(block.encode("utf-8"))


if __name__ == "__main__":
    main(*sys.argv[1:])
