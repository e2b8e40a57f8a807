#!/usr/bin/env bash
# Checks that every C++ source of src/, tests/, bench/ and fuzz/ is laid out as
# .clang-format says: prints each difference and exits non-zero if there is
# any. Changes no file. `clang-format -i` on the files named lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test >&2
mapfile -d '' files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
                          sort -z)
if ((${#files[@]} == 0)); then
  echo "$0: no source found" >&2
  exit 1
fi
if clang-format --dry-run --Werror "${files[@]}"; then
  echo "${#files[@]} sources laid out as .clang-format says"
else
  echo "$0: some sources differ from .clang-format (above); clang-format -i lays them out" >&2
  exit 1
fi
