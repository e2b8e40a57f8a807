// Helpers shared by the carlune-check tests.
#pragma once

#include "core/BuiltInCombinations.h"
#include "core/SoftwareUtils.h"
#include "history/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace HistoryTest {

// The EuroMillions rules, as the tool sets them, and the built-in grids.
class WithBuiltInGrids : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SoftwareUtils::GameRules = SoftwareUtils::EuroMillionsRules;
        Grids = SoftwareUtils::BuiltInGrids();
    }
    void TearDown() override { SoftwareUtils::GameRules = {}; }

    std::vector<SoftwareUtils::TCombination> Grids;
};

} // namespace HistoryTest
