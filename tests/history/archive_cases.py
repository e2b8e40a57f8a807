#!/usr/bin/env python3
"""carlune-check on the operator's archive packed as it is published, and on
damaged, encrypted, cut, oversized and foreign files: each case's exit code,
standard output and standard error, and that no chart is left where a run is
refused. The archives are made here, with Python's zipfile and gzip (and
Debian's zip for an encrypted one, which zipfile cannot write).

Usage: archive_cases.py [EMULATOR...] PROGRAM ARCHIVE.csv
"""
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

PREFIX = "carlune-check: "


def run(program, *arguments):
    done = subprocess.run([*program, *arguments], capture_output=True, stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


class Fixtures:
    def __init__(self, folder, archive):
        self.folder = folder
        with open(archive, "rb") as f:
            self.csv = f.read()
        self.lines = self.csv.splitlines(keepends=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def zip(self, name, members, method=zipfile.ZIP_DEFLATED):
        with zipfile.ZipFile(self.path(name), "w", method) as z:
            for member, data in members:
                z.writestr(member, data)
        return self.path(name)

    def halves(self):
        """The archive as two files, each with the header: the newer draws
        and the older."""
        header, rows = self.lines[0], self.lines[1:]
        middle = len(rows) // 2
        return header + b"".join(rows[:middle]), header + b"".join(rows[middle:])


def expect(name, got, code, out=None, err=None):
    """`out` and `err`: the text itself, or a compiled pattern it must match
    whole."""
    failures = []
    if got[0] != code:
        failures.append(f"exit code {got[0]}, expected {code}")
    for stream, text, wanted in (("out", got[1], out), ("err", got[2], err)):
        if wanted is None:
            continue
        if isinstance(wanted, re.Pattern):
            if not wanted.fullmatch(text):
                failures.append(f"standard {stream} does not match {wanted.pattern!r}:\n{text[:2000]}")
        elif text != wanted:
            failures.append(f"standard {stream}:\n{text[:2000]}\nexpected:\n{wanted[:2000]}")
    for failure in failures:
        print(f"FAIL {name}: {failure}", file=sys.stderr)
    if not failures:
        print(f"ok   {name}: exit {got[0]}, {len(got[1])} bytes out, {len(got[2])} bytes err")
    return not failures


def refused(path, reason):
    return f"{PREFIX}impossible de lire {path} : {reason}\n"


def main(arguments):
    *program, archive = arguments
    folder = tempfile.mkdtemp(prefix="carlune-archives-")
    ok = True
    try:
        f = Fixtures(folder, archive)
        plain = f.write("euromillions_202002.csv", f.csv)
        chart = f.path("gains.svg")

        # The operator's ZIP, and the same CSV gzip'd: the CSV's report, byte
        # for byte, in every form, and the same chart.
        deflated = f.zip("euromillions_202002.zip", [("euromillions_202002.csv", f.csv)])
        stored = f.zip("stored.zip", [("euromillions_202002.csv", f.csv)], zipfile.ZIP_STORED)
        gzipped = f.write("euromillions_202002.csv.gz", gzip.compress(f.csv))
        for options in ([], ["--csv"], ["--tableur"], ["--tableau", "annees"]):
            want = run(program, *options, "--historique", plain)
            assert want[0] == 0 and "657" in want[1], want
            for packed in (deflated, stored, gzipped):
                name = f"{os.path.basename(packed)} {' '.join(options)}"
                ok &= expect(name, run(program, *options, "--historique", packed), *want)
        run(program, "--historique", plain, "--graphique", chart)
        with open(chart, "rb") as picture:
            want_chart = picture.read()
        for packed in (deflated, gzipped):
            os.remove(chart)
            run(program, "--historique", packed, "--graphique", chart)
            with open(chart, "rb") as picture:
                same = picture.read() == want_chart
            print(f"{'ok  ' if same else 'FAIL'} chart of {os.path.basename(packed)}")
            ok &= same

        # Two CSV members, each read as a file of its own, in member order:
        # the report of the two files given apart, each row naming its member.
        newer, older = f.halves()
        parts = [f.write("2026.csv", newer), f.write("2023.csv", older)]
        both = f.zip("both.zip", [("2026.csv", newer), ("LISEZMOI.txt", b"notes\n"),
                                  ("anciens/2023.csv", older)])
        # In CSV, where the longer names change no column's width.
        want = run(program, "--csv", "--historique", *parts)
        assert want[0] == 0 and "2026.csv:2;" in want[1], want
        out = want[1].replace(parts[0] + ":", both + ":2026.csv:")
        out = out.replace(parts[1] + ":", both + ":anciens/2023.csv:")
        ok &= expect("two CSV members", run(program, "--csv", "--historique", both), 0, out, "")
        # The members in the other order give the same figures.
        swapped = f.zip("swapped.zip", [("anciens/2023.csv", older), ("2026.csv", newer)])
        for table in ("rangs", "annees", "comptes"):
            ok &= expect(f"members swapped, --tableau {table}",
                         run(program, "--tableau", table, "--historique", swapped),
                         *run(program, "--tableau", table, "--historique", plain))

        # Refusals: exit 1, nothing on standard output, the reason, no chart.
        none = f.zip("aucun.zip", [("LISEZMOI.txt", b"x"), ("tirages.xls", b"y")])
        damaged = bytearray(open(f.zip("crc.zip", [("euromillions_202002.csv", f.csv)],
                                       zipfile.ZIP_STORED), "rb").read())
        # In the name of a column the reader ignores: only the CRC tells.
        damaged[damaged.index(b"jour_de_tirage")] ^= 0x20
        bad_crc = f.write("crc.zip", bytes(damaged))
        whole = open(deflated, "rb").read()
        cut = f.write("coupe.zip", whole[:len(whole) // 2])
        cut_gzip = f.write("coupe.csv.gz", gzip.compress(f.csv)[:-100])
        encrypted = f.path("chiffre.zip")
        if shutil.which("zip") is None:
            print("FAIL: Debian's zip is missing (scripts/install-deps.sh test)", file=sys.stderr)
            ok = False
        else:
            subprocess.run(["zip", "-q", "-j", "-P", "secret", encrypted, plain], check=True)
        workbook = f.zip("tirages.xlsx", [("[Content_Types].xml", b"<Types/>"),
                                          ("_rels/.rels", b"<Relationships/>"),
                                          ("xl/workbook.xml", b"<workbook/>")])
        old_workbook = f.write("tirages.xls", b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(504))
        pdf = f.write("tirages.pdf", b"%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n")
        utf32 = f.write("utf32.csv", "\ufeffdate_de_tirage;boule_1\n".encode("utf-32"))
        utf16 = f.write("utf16.csv", "\ufeffdate_de_tirage;boule_1\n".encode("utf-16"))
        unmarked_utf16 = f.write("utf16be.csv", "date_de_tirage;boule_1\n".encode("utf-16-be"))
        zeros = f.write("zeros.csv", bytes(1 << 20))
        as_text = "enregistrez-le en UTF-8 ou en Windows-1252"
        zip_member = f"{encrypted}:{os.path.basename(plain)}"
        cases = [
            ("no CSV member", none, "archive ZIP sans fichier CSV ; elle contient « LISEZMOI.txt », « tirages.xls »"),
            ("bad CRC", f"{bad_crc}:euromillions_202002.csv", "archive ZIP abîmée : somme de contrôle (CRC) fausse"),
            ("cut ZIP", cut, "archive ZIP coupée : la table des fichiers, à sa fin, manque"),
            ("cut gzip", cut_gzip, "fichier gzip coupé avant sa fin"),
            ("encrypted", zip_member, "fichier chiffré par un mot de passe : extrayez-le de l'archive d'abord"),
            ("xlsx workbook", workbook, "classeur Excel : enregistrez-le en CSV"),
            ("xls workbook", old_workbook, "classeur Excel : enregistrez-le en CSV"),
            ("PDF", pdf, "document PDF, pas un texte : il faut l'historique en CSV"),
            ("UTF-32", utf32, f"fichier en UTF-32 : {as_text}"),
            ("UTF-16", utf16, f"fichier en UTF-16 : {as_text}"),
            ("UTF-16 without a mark", unmarked_utf16, f"fichier en UTF-16 : {as_text}"),
            ("NUL bytes", zeros, "fichier binaire, pas un texte : il faut l'historique en CSV"),
        ]
        for name, shown, reason in cases:
            path = shown.split(".zip:")[0] + ".zip" if ".zip:" in shown else shown
            if os.path.exists(chart):
                os.remove(chart)
            # After the plain archive, so that rows read before are held back.
            got = run(program, "--historique", plain, path, "--graphique", chart)
            ok &= expect(name, got, 1, "", refused(shown, reason))
            if os.path.exists(chart):
                print(f"FAIL {name}: a chart was written", file=sys.stderr)
                ok = False

        # Members that inflate far beyond their size are streamed: "0"s
        # without a line end are one line too long, and one row repeated is
        # one draw read many times.
        zeros = 256 << 20
        bomb = f.path("zeros.zip")
        with zipfile.ZipFile(bomb, "w", zipfile.ZIP_DEFLATED) as z, z.open("zeros.csv", "w") as m:
            for _ in range(zeros >> 20):
                m.write(b"0" * (1 << 20))
        print(f"zeros.zip: {os.path.getsize(bomb)} bytes for {zeros} inflated")
        ok &= expect("zeros bomb", run(program, "--historique", bomb), 1, "",
                     f"{PREFIX}{bomb}:zeros.csv:1: ligne de {format(zeros, ',').replace(',', ' ')} octets, trop longue pour un tirage ; ligne sautée\n"
                     f"{PREFIX}{bomb}:zeros.csv : ce n'est pas un historique de tirages : aucune ligne ne tient un tirage\n")
        header, row = f.lines[0], f.lines[1]
        repeats = (128 << 20) // len(row)
        repeated = f.path("repeated.zip")
        with zipfile.ZipFile(repeated, "w", zipfile.ZIP_DEFLATED) as z, z.open("repeated.csv", "w") as m:
            m.write(header)
            block = row * 10000
            for _ in range(repeats // 10000):
                m.write(block)
        repeats = repeats // 10000 * 10000
        print(f"repeated.zip: {os.path.getsize(repeated)} bytes, {repeats} rows")
        one = f.write("one.csv", header + row)
        code, out, err = run(program, "--tableau", "comptes", "--historique", one)
        out = out.replace("comptés une fois : 0\n", f"comptés une fois : {repeats - 1}\n")
        ok &= expect("repeated row bomb", run(program, "--tableau", "comptes", "--historique", repeated),
                     code, out, err)
    finally:
        shutil.rmtree(folder)
    if not ok:
        sys.exit(1)
    print("the archives packed read as the CSV; every damaged or foreign file is refused with its reason")


if __name__ == "__main__":
    main(sys.argv[1:])
