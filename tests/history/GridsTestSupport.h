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

// Rules the core's GameRules may hold other than the engine's: none, as a
// program that never sets them leaves it, and sets that place the values
// elsewhere. The engine reads and scores alike under each.
struct TOtherRules {
    const char *Name;
    SoftwareUtils::TGameRules Rules;
};

inline const std::vector<TOtherRules> OtherGameRules = {
    {"no rules set", {}},
    {"one star", {1, 5, 6, 6, 2, 0, 1, 49, 1, 10, 6}},
    {"three stars", {1, 5, 6, 8, 2, 0, 1, 50, 1, 12, 8}},
    {"four numbers", {1, 4, 5, 6, 2, 0, 1, 50, 1, 12, 6}},
};

// Sets the core's GameRules to `rules` for its lifetime, then back.
class TRulesHeld {
  public:
    explicit TRulesHeld(const SoftwareUtils::TGameRules &rules) : FBefore(SoftwareUtils::GameRules)
    {
        SoftwareUtils::GameRules = rules;
    }
    ~TRulesHeld() { SoftwareUtils::GameRules = FBefore; }
    TRulesHeld(const TRulesHeld &) = delete;
    TRulesHeld &operator=(const TRulesHeld &) = delete;

  private:
    SoftwareUtils::TGameRules FBefore;
};

} // namespace HistoryTest
