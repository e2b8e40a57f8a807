// Reading and scoring histories whole, for the tests.
#pragma once

#include "history/History.h"
#include "history/HistorySummary.h"

#include <chrono>
#include <span>
#include <string_view>
#include <vector>

namespace HistoryTest {

// Today, as the tool takes it.
inline std::chrono::sys_days Today()
{
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

// Draws and problems in line order.
struct THistory {
    std::vector<CarluneHistory::THistoryDraw> Draws;
    std::vector<CarluneHistory::THistoryProblem> Problems;
};

// The whole of `content` read at once; throws ENotAHistory as the reader
// does, and also when no line holds a draw.
inline THistory ReadHistory(std::string_view content,
                            const CarluneHistory::THistoryChecks &checks = {Today(), false})
{
    using namespace CarluneHistory;
    struct TCollector final : THistorySink {
        THistory History;
        void Draw(const THistoryDraw &draw) override { History.Draws.push_back(draw); }
        void Problem(const THistoryProblem &problem) override
        {
            History.Problems.push_back(problem);
        }
    } collector;
    THistoryReader reader(collector, checks);
    for (const std::string &line : SoftwareUtils::SplitLines(content))
        reader.Line(line);
    reader.Finish();
    if (collector.History.Draws.empty() && !collector.History.Problems.empty())
        throw ENotAHistory(NotAHistory("aucune ligne ne tient un tirage"));
    return std::move(collector.History);
}

// One draw scored against `grids`.
inline CarluneHistory::TDrawOutcome
CheckHistoryDraw(const SoftwareUtils::TCombination &draw,
                 std::span<const SoftwareUtils::TCombination> grids,
                 const SoftwareUtils::TGamePeriod &period = SoftwareUtils::CurrentGamePeriod())
{
    return CarluneHistory::TGridScorer(grids).Check(draw, period);
}

} // namespace HistoryTest
