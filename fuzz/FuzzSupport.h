// What the fuzz targets share: the property check that aborts, so libFuzzer
// keeps the input that broke it, and a plain reading of a text's numbers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace FuzzSupport {

inline void Require(bool holds, const char *property)
{
    if (holds)
        return;
    std::fprintf(stderr, "Property violated: %s\n", property);
    std::abort();
}

inline std::string_view AsText(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The maximal runs of ASCII digits of `text`, in order.
inline std::vector<std::string_view> DigitRuns(std::string_view text)
{
    std::vector<std::string_view> runs;
    auto next = text.begin();
    while (true) {
        const auto first = std::find_if(next, text.end(), IsDigit);
        if (first == text.end())
            return runs;
        next = std::find_if_not(first, text.end(), IsDigit);
        runs.emplace_back(first, next);
    }
}

} // namespace FuzzSupport
