// A ZIP archive as the texts of a history: each CSV member, in member order,
// opened and its start checked, then inflated a chunk at a time by libzip
// (history/Libzip.h) as it is read. What is no archive of CSV files (an
// Office workbook, an archive without a CSV member, an encrypted member) is
// refused with its reason.
#pragma once

#include "history/Bytes.h"
#include "history/Sources.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace CarluneHistory {

// The CSV members of the ZIP `file` (which it takes and closes once the last
// text goes), named "NAME:member.csv"; the archive's bytes read so far go
// to `read`, each member's share its compressed size, in proportion to what
// is inflated. Throws EUnreadable.
std::vector<std::unique_ptr<THistoryText>> ZipTexts(const std::string &name, std::FILE *file,
                                                    const TCounter &read, TSourcesWork &work);

} // namespace CarluneHistory
