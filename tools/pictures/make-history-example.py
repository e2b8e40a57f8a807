#!/usr/bin/env python3
"""Writes tests/data/history-example.csv and history-example.txt: random draws
from a fixed seed in the operator's CSV layout, then a few handmade rows that
the tests rely on. Run it again only to change the examples on purpose."""
import datetime
import pathlib
import random

DATA = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data"
HEADER = ("annee_numero_de_tirage;jour_de_tirage;date_de_tirage;date_de_forclusion;"
          "boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2;"
          "boules_gagnantes_en_ordre_croissant;etoiles_gagnantes_en_ordre_croissant")
DAYS = {1: "MARDI", 4: "VENDREDI"}
STAR_TWELVE_FROM = datetime.date(2016, 9, 27)


def csv_row(number, day, balls, stars, date_text=None):
    date_text = date_text or day.strftime("%d/%m/%Y")
    closing = (day + datetime.timedelta(days=60)).strftime("%d/%m/%Y")
    ordered = "-".join(str(b) for b in sorted(balls))
    ordered_stars = "-".join(str(s) for s in sorted(stars))
    return ";".join([f"{day.year}{number:03d}", DAYS[day.weekday()], date_text, closing,
                     *map(str, balls), *map(str, stars), ordered, ordered_stars])


def random_draws(rng, first_day, count):
    day = first_day
    for number in range(1, count + 1):
        highest_star = 12 if day >= STAR_TWELVE_FROM else 11
        yield number, day, rng.sample(range(1, 51), 5), rng.sample(range(1, highest_star + 1), 2)
        day += datetime.timedelta(days=3 if day.weekday() == 1 else 4)


def main():
    rng = random.Random(36)
    rows = [csv_row(*draw) for draw in random_draws(rng, datetime.date(2016, 9, 2), 40)]
    # Handmade: the first grid drawn whole, a draw with star 12, an older
    # yyyymmdd date, and a draw winning rank 11 only, each on a draw day
    # of its own after the random ones (which end on 17 January 2017).
    rows += [
        csv_row(901, datetime.date(2017, 1, 20), [1, 3, 25, 38, 47], [1, 2]),
        csv_row(902, datetime.date(2017, 1, 24), [49, 48, 46, 45, 44], [10, 12]),
        csv_row(903, datetime.date(2015, 1, 2), [14, 2, 7, 30, 41], [3, 5], "20150102"),
        csv_row(904, datetime.date(2017, 1, 27), [2, 4, 6, 8, 13], [2, 3]),
    ]
    (DATA / "history-example.csv").write_bytes(
        ("\ufeff" + "\r\n".join([HEADER, *rows]) + "\r\n").encode("utf-8"))

    plain = ["# One draw a line, an optional date first.",
             "01 03 25 38 47 01 02",
             "27/09/2016 49 48 46 45 44 \u00a410 \u00a412",
             "",
             "02-04-06-08-13 \u00a402 \u00a403"]
    plain += [f"{day.strftime('%d/%m/%Y')} {' '.join(f'{b:02d}' for b in balls)}"
              f" {' '.join(f'{s:02d}' for s in stars)}"
              for _, day, balls, stars in random_draws(rng, datetime.date(2020, 1, 3), 12)]
    (DATA / "history-example.txt").write_text("\n".join(plain) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
