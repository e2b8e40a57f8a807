#!/usr/bin/env python3
"""The Windows CarluneHistorique.exe updating its draws under Wine from a site
of the test's own on 127.0.0.1 (tests/update/archive_server.py, an authority
made for the run), through Qt's Schannel back end: first refused without CARLUNE_UPDATE_CA,
nothing fetched; then the player's yes given in the settings before the
start (the question asked, the update after each
draw chosen, never checked: due now), the update started by the program's
own schedule, the store on the Wine side holding the six archives and the
window's summary from the first draw of 2004; then the site serving one more
draw, the program started again with its last check forgotten, and the new
draw's line in the summary.

Wine has no accessibility bridge to read the window: the program ends after
its update's end and writes its status line and summary to a file
(CARLUNE_QUIT_AFTER_UPDATE, docs/updates.md). It is named the site by
CARLUNE_UPDATE_BASE, never another address, and the authority by
CARLUNE_UPDATE_CA, a PEM file that Qt adds to the configuration's
authorities; Wine's chain engine finds it as an issuer in the prefix's
store of intermediate authorities (see make_findable, docs/updates.md). What the
site was asked is read off its output; each wait ends with the event it
waits for (the program's end, a request), bounded.

Usage: run_wine_update_e2e.py WITH_WINE CARLUNEHISTORIQUE_EXE WINEPREFIX TEST_DATA
  WITH_WINE runs a Windows program in the prefix WINEPREFIX (the build's
  with-wine.sh); TEST_DATA is tests/data.
"""

import getpass
import hashlib
import os
import re
import shutil
import ssl
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

from e2e_common import Failure, expect
from update_site import (ARCHIVE_FOLDER, ARCHIVES, CURRENT, NEWS, PAGE_PATH, PERIOD, PROXIES,
                         site_serving)

HERE = Path(__file__).resolve().parent
SERVER = HERE.parent / "update" / "archive_server.py"
# The window's settings as QSettings keeps them on Windows, in the registry:
# the program's key, the test's own in the build's prefix, and its update's.
PROGRAM_KEY = r"HKCU\Software\Carlune\CarluneHistorique"
SETTINGS = PROGRAM_KEY + r"\mises-a-jour"
# The last check, its failures: without them the schedule finds a check due.
CHECKS = ("dernier-succes", "dernier-echec", "echecs-de-suite")
# The user's store of intermediate authorities, in the registry as Windows
# keeps it (CERT_SYSTEM_STORE_CURRENT_USER "CA"): a certificate a key named
# by its SHA-1 thumbprint, its value Blob the certificate's serialized
# properties, here only CERT_CERT_PROP_ID (32), the DER encoding
# (learn.microsoft.com, "System Store Locations"; wincrypt.h).
AUTHORITIES_KEY = r"HKCU\Software\Microsoft\SystemCertificates\CA\Certificates"
CERT_CERT_PROP_ID = 32
X509_ASN_ENCODING = 1
# Wine's first start of Qt's TLS in a prefix takes longer than Linux's: a
# bound far beyond it, never a measure.
PATIENCE = 120.0


def windows_path(path):
    """`path` as a Windows program under Wine names it: Z: is the Unix root."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Program:
    def __init__(self, with_wine, executable, folder, port):
        self.with_wine = with_wine
        self.executable = executable
        self.folder = Path(folder)
        self.environment = {name: value for name, value in os.environ.items()
                            if name not in PROXIES}
        self.environment.update({
            "no_proxy": "127.0.0.1,localhost,::1",
            "CARLUNE_UPDATE_BASE": f"https://127.0.0.1:{port}/",
            "CARLUNE_UPDATE_CA": windows_path(self.folder / "ca.pem"),
        })

    def wine(self, *arguments):
        subprocess.run([self.with_wine, *arguments], env=self.environment, check=True,
                       stdout=subprocess.DEVNULL, timeout=PATIENCE)

    def settings(self, **values):
        for name, value in values.items():
            self.wine("reg", "add", SETTINGS, "/v", name, "/d", value, "/f")

    def forget(self, key, *names):
        """The values `names` of `key`, or the whole key; none is no fault."""
        for name in names or (None,):
            subprocess.run([self.with_wine, "reg", "delete", key,
                            *(["/v", name] if name else []), "/f"],
                           env=self.environment, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=PATIENCE)

    def make_findable(self, pem):
        """The authority of the PEM file `pem` put in the prefix's store of
        intermediate authorities, where Wine's chain engine finds an issuer;
        its key, for `forget`. Not trusted there: it is no root."""
        der = ssl.PEM_cert_to_DER_cert(Path(pem).read_text())
        blob = struct.pack("<III", CERT_CERT_PROP_ID, X509_ASN_ENCODING, len(der)) + der
        key = AUTHORITIES_KEY + "\\" + hashlib.sha1(der).hexdigest().upper()
        self.wine("reg", "add", key, "/v", "Blob", "/t", "REG_BINARY", "/d", blob.hex(), "/f")
        return key

    def update(self, name, without=()):
        """One start of the program with no file, to its update's end, the
        variables `without` left out: its exit code and what it wrote of its
        window, status line first."""
        written = self.folder / f"{name}.txt"
        written.unlink(missing_ok=True)
        environment = dict(self.environment, CARLUNE_QUIT_AFTER_UPDATE=windows_path(written))
        for variable in without:
            environment.pop(variable)
        err = self.folder / f"{name}.err"
        with open(err, "wb") as stream:
            try:
                code = subprocess.run([self.with_wine, self.executable], env=environment,
                                      stdout=stream, stderr=stream, timeout=PATIENCE).returncode
            except subprocess.TimeoutExpired:
                raise Failure(f"{name}: CarluneHistorique.exe did not end its update in "
                              f"{PATIENCE:.0f} s; it wrote: {err.read_text(errors='replace')}")
        expect(written.exists(), f"{name}: CarluneHistorique.exe ended with code {code} and wrote "
               f"nothing of its window; it wrote: {err.read_text(errors='replace')[-2000:]}")
        status, _, summary = written.read_text(encoding="utf-8").partition("\n")
        print(f"{name}: exit code {code}; status line: {status}")
        return code, status, summary


def store_of(prefix):
    """The player's store in the Wine prefix `prefix`, in the user's data
    where Qt puts it on Windows: %LOCALAPPDATA%\\Carlune\\archives."""
    return (Path(prefix) / "drive_c" / "users" / getpass.getuser() / "AppData" / "Local" /
            "Carlune" / "archives")


def test(with_wine, executable, prefix, data):
    store = store_of(prefix)
    with tempfile.TemporaryDirectory() as folder, site_serving(folder, data, SERVER) as site:
        program = Program(with_wine, executable, folder, site.port)
        findable = None
        try:
            # No archive kept, no setting, no file of a last opening.
            shutil.rmtree(store, ignore_errors=True)
            program.forget(PROGRAM_KEY)
            # The yes of the question, given before the start.
            program.settings(**{"question-posee": "true", "apres-chaque-tirage": "true",
                                "notifications": "false"})
            # Qt's Schannel back end puts the authorities of the configuration
            # in a store of its own through PFXImportCertStore, which Wine 8
            # (on GnuTLS) fails for certificates without a key: the chain
            # engine would not find the server's issuer. Found in the store
            # of intermediate authorities, it is still no trusted root: only
            # CARLUNE_UPDATE_CA makes it trusted, as without it the site is
            # refused.
            findable = program.make_findable(Path(folder) / "ca.pem")
            code, status, _ = program.update("sans-autorite", without=["CARLUNE_UPDATE_CA"])
            expect(code == 1 and "son certificat n'est pas reconnu" in status and
                   not site.requests() and not list(store.glob("*.zip")),
                   f"without CARLUNE_UPDATE_CA: code {code}, {status!r}; "
                   f"the site's requests: {site.requests()}")
            # That failure forgotten: the schedule would wait 5 minutes.
            program.forget(SETTINGS, *CHECKS)

            code, status, summary = program.update("premiere")
            requests = site.requests()
            expect(code == 0 and re.match(r"Mise à jour terminée : \d+ tirages gardés\.", status),
                   f"the first update: code {code}, {status!r}; the site's requests: {requests}")
            expect(len(requests) == 1 + len(ARCHIVES) and
                   all(" 200 " in request for request in requests) and
                   any(f" GET {PAGE_PATH} 200 " in request for request in requests),
                   f"the site's requests: {requests}")
            kept = sorted(path.name for path in store.glob("*.zip"))
            expect(kept == sorted(name for name, _ in ARCHIVES),
                   f"the store {store} holds {kept}")
            expect(PERIOD in summary, f"the summary after the first update: {summary}")
            expect(not NEWS.search(summary), f"the first filling told as news: {summary}")
            print(f"the store on the Wine side holds {len(kept)} archives; summary: "
                  f"{summary.splitlines()[0]}")

            # One more draw on the site; the last check forgotten, so that the
            # schedule finds the next one due at the start.
            site.route("plus.zip")
            before = len(site.requests())
            program.forget(SETTINGS, *CHECKS)
            code, status, summary = program.update("nouveau-tirage")
            requests = site.requests()[before:]
            expect(code == 0 and status.startswith("Mise à jour terminée : 1 nouveau tirage. ") and
                   NEWS.search(status), f"the second update: code {code}, {status!r}")
            expect("Période : du 13/02/2004 au 22/05/2026" in summary and NEWS.search(summary),
                   f"no news line in the summary: {summary}")
            expect(sum(f" GET {ARCHIVE_FOLDER}{CURRENT} 200 " in request for request in requests)
                   == 1 and len(requests) == 2, f"the second update's requests: {requests}")
            print(f"news line: {NEWS.search(summary).group(0)}")
        finally:
            program.forget(PROGRAM_KEY)
            if findable:
                program.forget(findable)


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        test(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("CarluneHistorique.exe updates under Wine from a local site and shows the new draw")
    return 0


if __name__ == "__main__":
    sys.exit(main())
