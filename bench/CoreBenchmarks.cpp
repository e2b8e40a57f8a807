// What the core costs: parsing a draw and long texts, reading combination
// files, and comparing a draw with the 36 grids.
#include "BenchmarkTexts.h"

#include "core/BuiltInCombinations.h"
#include "core/CheckRun.h"
#include "core/GamePeriods.h"
#include "core/Odds.h"
#include "core/SoftwareUtils.h"

#include <benchmark/benchmark.h>

#if defined(__unix__)
#include <sys/resource.h>
#endif

using namespace SoftwareUtils;

namespace {

constexpr std::string_view TypedDraw = "01 03 25 38 47 01 02";

void ParseOneText(benchmark::State &state, std::string_view text)
{
    TCombination combination;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseCombination(text, combination));
        benchmark::DoNotOptimize(combination);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void ParseTypedDraw(benchmark::State &state) { ParseOneText(state, TypedDraw); }
BENCHMARK(ParseTypedDraw);

void ParseLongText(benchmark::State &state)
{
    const std::string text =
        BenchmarkTexts::DigitsAndSeparators(static_cast<std::size_t>(state.range(0)));
    ParseOneText(state, text);
}
BENCHMARK(ParseLongText)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// Reading a file text: split into lines, then read them.
void ReadFile(benchmark::State &state, std::string_view file)
{
    std::vector<TCombination> list;
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::vector<std::string> fileLines = SplitLines(file);
        ReadCombinationLines(fileLines, list);
        lines = fileLines.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
}

void ReadBuiltInFile(benchmark::State &state) { ReadFile(state, BuiltInCombinationFile()); }
BENCHMARK(ReadBuiltInFile)->Unit(benchmark::kMicrosecond);

void ReadMixedFile(benchmark::State &state)
{
    ReadFile(state, BenchmarkTexts::MixedCombinationFile(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(ReadMixedFile)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The draw and the 36 built-in grids, under the game's rules.
struct DrawAndGrids {
    TCombination draw{};
    std::vector<TCombination> grids;

    DrawAndGrids()
    {
        GameRules = EuroMillionsRules;
        ParseCombination(TypedDraw, draw);
        grids = BuiltInGrids();
    }
};

void CompareWithTheGrids(benchmark::State &state)
{
    const DrawAndGrids input;
    for (auto _ : state)
        for (const TCombination &grid : input.grids)
            benchmark::DoNotOptimize(CompareCombinations(input.draw, grid));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.grids.size()));
}
BENCHMARK(CompareWithTheGrids);

void ListTheGrids(benchmark::State &state)
{
    const DrawAndGrids input;
    for (auto _ : state)
        benchmark::DoNotOptimize(ListedGrids(input.draw, input.grids));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.grids.size()));
}
BENCHMARK(ListTheGrids);

// The grids as the odds read them, under the rules `rules` sets: the built-in
// file's, with today's stars.
std::vector<TOddsGrid> OddsGrids(TGameRules &rules)
{
    rules = EuroMillionsRules;
    rules.HighestStar = CurrentGamePeriod().HighestStar;
    GameRules = rules;
    std::vector<TOddsGrid> grids;
    for (const TCombination &grid : BuiltInGrids())
        grids.push_back(OddsGridOf(grid, rules));
    return grids;
}

// The odds of the 36 grids under today's rules, every draw counted; the
// peak memory of the whole process beside it, in kibibytes.
void CountTodaysOdds(benchmark::State &state)
{
    TGameRules rules;
    const std::vector<TOddsGrid> grids = OddsGrids(rules);
    const TOddsGame game = OddsGameOf(CurrentGamePeriod(), rules);
    std::uint64_t draws = 0;
    for (auto _ : state) {
        const TOddsTable table = CountOdds(game, grids);
        draws = table.Draws;
        benchmark::DoNotOptimize(table.DrawsByWinners.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(draws));
#if defined(__unix__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_kib"] = static_cast<double>(usage.ru_maxrss);
#endif
}
BENCHMARK(CountTodaysOdds)->Unit(benchmark::kMillisecond);

// The odds of every period, what the history window's tab of chances and
// carlune-check --chances count before they show anything.
void CountEveryPeriodsOdds(benchmark::State &state)
{
    TGameRules rules;
    const std::vector<TOddsGrid> grids = OddsGrids(rules);
    for (auto _ : state)
        for (const TGamePeriod &period : GamePeriods()) {
            const TOddsTable table = CountOdds(OddsGameOf(period, rules), grids);
            benchmark::DoNotOptimize(table.WinProducts.data());
        }
}
BENCHMARK(CountEveryPeriodsOdds)->Unit(benchmark::kMillisecond);

} // namespace
