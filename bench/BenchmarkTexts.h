// Texts the benchmarks work on, generated the same on every run.
#pragma once

#include <cstddef>
#include <string>

namespace BenchmarkTexts {

// Exactly `size` bytes of numbers from 1 to 50 between mixed separators:
// spaces, "-", ", ", TABs, star signs and line breaks.
std::string DigitsAndSeparators(std::size_t size);

// A combination file of `lines` lines, CR LF between them: mostly grids in
// the built-in layout, with headings, mail headers, comments and blank lines
// mixed in.
std::string MixedCombinationFile(std::size_t lines);

} // namespace BenchmarkTexts
