#!/usr/bin/env bash
# The core on Windows: cross-builds the core, carlune-check and their tests
# with mingw-w64 (preset windows), runs the tests under Wine, then runs
# carlune-check under Wine and the Linux build's carlune-check on the same
# arguments and input, and compares their standard output, standard error
# and exit code byte for byte. The guarantee's duration is the one figure
# allowed to differ. With the window built, CarluneHistorique.exe then
# updates its draws under Wine from a local site (run_wine_update_e2e.py).
# Usage: scripts/test-windows.sh LINUX_CARLUNE_CHECK
set -euo pipefail
if (($# != 1)); then
  echo "Usage: $0 LINUX_CARLUNE_CHECK" >&2
  exit 1
fi
linux=$(realpath "$1")
cd "$(dirname "$0")/.."

build=build/windows
# libzip for Windows, once; later runs find it in the cache.
scripts/build-libzip-windows.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$(nproc)"
ctest --preset windows --parallel "$(nproc)"

windows=$build/src/check/carlune-check.exe
wine=$build/with-wine.sh
runs=$build/compare
rm -rf "$runs"
mkdir -p "$runs"
failures=0
wine_silent_ends=0

# run SYSTEM NAME INPUT ARGUMENT...: one run of SYSTEM's program, its
# streams and exit code kept in $runs/NAME.SYSTEM.{out,err,code}.
run() {
  local system=$1 name=$2 input=$3
  shift 3
  local program=("$linux") code=0
  [[ $system == windows ]] && program=("$wine" "$windows")
  "${program[@]}" "$@" <"$input" >"$runs/$name.$system.out" 2>"$runs/$name.$system.err" || code=$?
  echo "$code" >"$runs/$name.$system.code"
}

# compare NAME INPUT ARGUMENT...: one run of each program, INPUT on standard input.
compare() {
  local name=$1
  run linux "$@"
  run windows "$@"
  # Wine 8 now and then ends a program, a stock C one as well, with exit
  # code 1 before it has written a byte (docs/windows.md). Where Linux's
  # run wrote something, such a run is Wine's, not carlune-check's: it is
  # made again, once, and counted.
  if [[ $(cat "$runs/$name.windows.code") == 1 && ! -s $runs/$name.windows.out &&
    ! -s $runs/$name.windows.err ]] && [[ -s $runs/$name.linux.out || -s $runs/$name.linux.err ]]; then
    echo "note: $name: Wine ended carlune-check.exe with exit code 1 before it wrote anything; run again" >&2
    wine_silent_ends=$((wine_silent_ends + 1))
    run windows "$@"
  fi
  shift 2
  if [[ $name == guarantee* ]]; then
    # The time the count took, in its text and CSV forms.
    sed -i -E 's/^(Durée : )[0-9]+,[0-9] ms$/\1(time) ms/; s/^([0-9]+;)[0-9]+,[0-9]$/\1(time)/' \
      "$runs/$name".*.out
  fi
  local stream
  for stream in out err code; do
    if ! cmp -s "$runs/$name.linux.$stream" "$runs/$name.windows.$stream"; then
      echo "FAIL: $name (carlune-check $*): the $stream of Windows differs from Linux's:" >&2
      diff <(od -c "$runs/$name.linux.$stream") <(od -c "$runs/$name.windows.$stream") | head -n 20 >&2 || true
      failures=$((failures + 1))
    fi
  done
  echo "$name: exit code $(cat "$runs/$name.linux.code"), $(wc -c <"$runs/$name.linux.out") bytes out, $(wc -c <"$runs/$name.linux.err") bytes err"
}

printf '02-04-06-08-13 \xc2\xa402 \xc2\xa403\n' >"$runs/utf8-draw.txt"
printf '01 03 25 38 47 01 02\r\n' >"$runs/crlf-draw.txt"
data=tests/data
# Names outside ASCII, given as arguments: Windows hands them to main in the
# ANSI code page, so carlune-check reads its wide command line instead.
cp "$data/archives/euromillions_2020.csv" "$runs/tirages-été.csv"
compare draw /dev/null 01 03 25 38 47 01 02
compare draw-csv /dev/null --csv 01 03 25 38 47 01 02
compare draw-utf8-input "$runs/utf8-draw.txt"
compare draw-crlf-input "$runs/crlf-draw.txt" --csv
compare draw-with-repeats "$data/draw-with-repeats.txt"
compare history-csv /dev/null --history "$data/history-example.csv"
compare history-txt /dev/null --csv --history "$data/history-example.txt"
compare history-archive /dev/null --history "$data/archives/euromillions_2020.csv"
compare history-non-ascii-name /dev/null --csv --history "$runs/tirages-été.csv"
compare missing-non-ascii-name /dev/null --history "$runs/absent-Łódź-été.csv"
compare draw-non-ascii-argument /dev/null "02-04-06-08-13 ¤02 ¤03"
compare guarantee /dev/null --guarantee
compare guarantee-csv /dev/null --csv --guarantee
compare refused-draw /dev/null 1 2 3 4 5 1 13
compare conversion-error /dev/null 99999999999
compare missing-history /dev/null --history "$data/no-such-history.csv"
compare not-a-history /dev/null --history tests/check/RunCheck.cmake
compare usage-error /dev/null --history
compare help /dev/null --help
compare version /dev/null --version

# Refusals and skipped lines, from the rows of the 2020 fixture.
archive=$data/archives/euromillions_2020.csv
head -n 3 "$archive" >"$runs/cut.csv"
sed -n 4p "$archive" | sed -E 's/;4,70;.*$/;4/' | tr -d '\n' >>"$runs/cut.csv"
{ head -n 2 "$archive"; sed -n 3p "$archive" | sed 's|15/05/2026|19/05/2026|'; } >"$runs/same-date.csv"
{ head -n 2 "$archive"; sed -n 3p "$archive" | sed "s|15/05/2026|$(date -u -d tomorrow +%d/%m/%Y)|"
  sed -n 4p "$archive" | sed 's|12/05/2026|31/12/9999|'; sed -n 4p "$archive" | sed 's|12/05/2026|14/05/2026|'
} >"$runs/bad-dates.csv"
printf '01 03 25 38 47 01 02\n02-04-06-08-13 \xc2\xa402 \xc2\xa403\n' >"$runs/undated.txt"
: >"$runs/empty.csv"
compare cut-last-line /dev/null --csv --historique "$runs/cut.csv"
compare second-draw-on-a-date /dev/null --historique "$runs/same-date.csv"
compare bad-dates /dev/null --csv --historique "$runs/bad-dates.csv"
compare price-out-of-range /dev/null --historique "$archive" --prix 999999999999
compare second-file-missing /dev/null --historique "$archive" "$data/no-such-history.csv"
compare second-file-empty /dev/null --historique "$archive" "$runs/empty.csv"
compare input-twice /dev/null --historique - -
compare chart-missing-folder /dev/null --historique "$archive" --graphique "$runs/no-such-folder/chart.svg"
compare undated-chart /dev/null --historique "$runs/undated.txt" --graphique "$runs/undated.svg"
compare one-table "$archive" --csv --tableau rangs --historique -
compare spreadsheet /dev/null --tableur --historique "$archive"
compare guarantee-french-names /dev/null --garantie --csv
compare windows-help /dev/null /?
# The chart's path refused before any output, and what is shown of a name
# or an option kept on one line.
cp "$archive" "$runs/chart-input.csv"
printf 'old' >"$runs/protected.svg"
chmod 444 "$runs/protected.svg"
compare chart-over-input /dev/null --historique "$runs/chart-input.csv" --graphique "$runs/chart-input.csv"
compare chart-folder /dev/null --historique "$archive" --graphique "$runs"
compare chart-write-protected /dev/null --historique "$archive" --graphique "$runs/protected.svg"
compare chart-standard-output /dev/null --historique "$archive" --graphique -
compare options-end /dev/null --csv --tableau comptes --historique -- "$archive"
compare option-with-escape /dev/null $'--bo\x1b[2Jgus'
if ! cmp -s "$runs/chart-input.csv" "$archive" || [[ $(cat "$runs/protected.svg") != old ]]; then
  echo "FAIL: a refused chart changed the file it named" >&2
  failures=$((failures + 1))
fi

# The operator's archive as it publishes it, and ZIPs refused with their
# reasons, made here with Python's zipfile and gzip (and zip -P, encrypted).
real=$data/euromillions_202002.csv
python3 - "$real" "$runs" <<'PYTHON'
import gzip, sys, zipfile
real, runs = sys.argv[1], sys.argv[2]
data = open(real, "rb").read()
lines = data.splitlines(keepends=True)
def pack(name, members, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(f"{runs}/{name}", "w", method) as z:
        for member, content in members:
            z.writestr(member, content)
pack("operateur.zip", [("euromillions_202002.csv", data)])
open(f"{runs}/operateur.csv.gz", "wb").write(gzip.compress(data))
pack("deux.zip", [("2026.csv", b"".join(lines[:300])), ("notes.txt", b"x"),
                  ("anciens/2023.csv", lines[0] + b"".join(lines[300:]))])
pack("aucun.zip", [("notes.txt", b"x"), ("tirages.xls", b"y")])
pack("classeur.xlsx", [("[Content_Types].xml", b"<Types/>"), ("xl/workbook.xml", b"<w/>")])
pack("crc.zip", [("euromillions_202002.csv", data)], zipfile.ZIP_STORED)
damaged = bytearray(open(f"{runs}/crc.zip", "rb").read())
damaged[damaged.index(b"jour_de_tirage")] ^= 0x20
open(f"{runs}/crc.zip", "wb").write(damaged)
whole = open(f"{runs}/operateur.zip", "rb").read()
open(f"{runs}/coupe.zip", "wb").write(whole[:len(whole) // 2])
PYTHON
zip -q -j -P secret "$runs/chiffre.zip" "$real"
compare zip /dev/null --historique "$runs/operateur.zip"
compare zip-csv /dev/null --csv --historique "$runs/operateur.zip"
compare gzip /dev/null --csv --historique "$runs/operateur.csv.gz"
compare zip-two-members /dev/null --historique "$runs/deux.zip"
compare zip-no-csv /dev/null --historique "$runs/aucun.zip"
compare zip-workbook /dev/null --historique "$runs/classeur.xlsx"
compare zip-bad-crc /dev/null --historique "$real" "$runs/crc.zip"
compare zip-cut /dev/null --historique "$runs/coupe.zip"
compare zip-encrypted /dev/null --historique "$runs/chiffre.zip"
if ! cmp -s <("$linux" --historique "$real") "$runs/zip.windows.out"; then
  echo "FAIL: carlune-check.exe does not read the ZIP as the CSV inside it" >&2
  failures=$((failures + 1))
fi

# The chart, to a name outside ASCII: the same picture from both.
for system in linux windows; do
  program=("$linux")
  [[ $system == windows ]] && program=("$wine" "$windows")
  "${program[@]}" --history "$runs/tirages-été.csv" --graphique "$runs/gains-été-$system.svg" >/dev/null
done
if ! cmp -s "$runs/gains-été-linux.svg" "$runs/gains-été-windows.svg"; then
  echo "FAIL: the chart Windows wrote to gains-été-windows.svg differs from Linux's" >&2
  failures=$((failures + 1))
fi
echo "chart-non-ascii-name: $(wc -c <"$runs/gains-été-linux.svg") bytes"

# The history window's update: CarluneHistorique.exe fetching the six
# archives from a local HTTPS site through Qt's Schannel back end, the
# site's authority trusted by CARLUNE_UPDATE_CA, then one more draw.
if grep -q '^CARLUNE_BUILD_WINDOW:BOOL=\(ON\|TRUE\)' "$build/CMakeCache.txt"; then
  echo "== CarluneHistorique.exe's update from a local site"
  if ! python3 tests/e2e/run_wine_update_e2e.py "$wine" \
    "$build/src/history-window/CarluneHistorique.exe" "$build/wine" tests/data; then
    echo "FAIL: CarluneHistorique.exe's update under Wine" >&2
    failures=$((failures + 1))
  fi
else
  echo "note: no Qt for Windows (scripts/build-qt-windows.sh): the history window's update not run"
fi

echo "Runs Wine ended before they wrote anything, made again: $wine_silent_ends"
if ((failures > 0)); then
  echo "FAIL: $failures failures: differences between Windows and Linux (the runs are in $runs)" \
    "or the history window's update" >&2
  exit 1
fi
echo "carlune-check under Wine writes what it writes on Linux, byte for byte"
