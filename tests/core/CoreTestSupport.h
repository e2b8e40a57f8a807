// Small helpers shared by the core tests.
#pragma once

#include "core/SoftwareUtils.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace CoreTest {

// A combination holding `numbers` from position 1 on.
inline SoftwareUtils::TCombination Comb(std::initializer_list<unsigned> numbers)
{
    SoftwareUtils::TCombination combination{};
    std::size_t position = 1;
    for (unsigned number : numbers)
        combination.at(position++) = static_cast<std::uint8_t>(number);
    return combination;
}

// Writes the star sign of a Windows-1252 text as "*" so failures read well.
inline std::string Readable(const std::string &text)
{
    std::string readable = text;
    for (char &c : readable)
        if (c == SoftwareUtils::StarSign)
            c = '*';
    return readable;
}

// Sets the EuroMillions rules for the length of a test, as the window does.
class WithEuroMillionsRules : public ::testing::Test {
  protected:
    void SetUp() override { SoftwareUtils::GameRules = SoftwareUtils::EuroMillionsRules; }
    void TearDown() override { SoftwareUtils::GameRules = {}; }
};

} // namespace CoreTest
