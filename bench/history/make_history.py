#!/usr/bin/env python3
"""Writes a large draw history in the operator's 2020 layout, for measuring
carlune-check: the rows of a real archive over and over, each copy with
dates of its own (one draw every three or four days from 27 September 2016
on), so that no draw repeats another.

Usage: make_history.py ARCHIVE SIZE_MB OUTPUT
"""
import datetime
import sys


def main(archive, size_mb, output):
    with open(archive, encoding="utf-8") as file:
        header, *rows = file.read().splitlines()
    cells = [row.split(";") for row in rows]
    date_column = header.split(";").index("date_de_tirage")
    target = int(size_mb) * 1_000_000
    day = datetime.date(2016, 9, 27)
    written = 0
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write(header + "\n")
        while written < target:
            for row in cells:
                row[date_column] = day.strftime("%d/%m/%Y")
                line = ";".join(row) + "\n"
                out.write(line)
                written += len(line)
                day += datetime.timedelta(days=3 if day.weekday() == 1 else 4)
                if written >= target:
                    break


if __name__ == "__main__":
    main(*sys.argv[1:])
