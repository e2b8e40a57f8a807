#include "history/HistoryEngine.h"
#include "GridsTestSupport.h"
#include "HistorySupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace CarluneHistory;
using namespace SoftwareUtils;

namespace {

class HistoryEngine : public HistoryTest::WithBuiltInGrids {};

std::string FileContent(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

const std::string Archive2020 = FileContent(CARLUNE_TEST_DATA "/archives/euromillions_2020.csv");
// Two draws of that archive, as a plain list gives them: no payouts.
const std::string Plain2020 = "12/05/2026 26 35 32 36 04 07 05\n19/05/2026 12 20 45 38 02 05 02\n";

struct Record {
    std::size_t file, line;
    std::optional<std::int64_t> winnings;
    std::optional<std::size_t> lateAfter;

    friend bool operator==(const Record &, const Record &) = default;
};

std::ostream &operator<<(std::ostream &out, const Record &r)
{
    return out << "file " << r.file << " line " << r.line << " won "
               << (r.winnings ? std::to_string(*r.winnings) : "?") << " late "
               << (r.lateAfter ? std::to_string(*r.lateAfter) : "-");
}

struct ReadRun {
    std::vector<Record> records;
    std::vector<std::string> log;
    THistoryCounts counts;
};

// The inputs read in turn from standard input, as the engine hands them.
ReadRun Read(const std::vector<std::string> &inputs)
{
    struct TSink final : TRecordSink, THistoryLog {
        ReadRun run;
        void Record(const TScoredDraw &s) override
        {
            run.records.push_back({s.Draw.File, s.Draw.Line, s.Winnings, s.LateAfter});
        }
        void Write(std::string_view message) override { run.log.emplace_back(message); }
    } sink;
    THistoryEngine engine({HistoryTest::Today(), false}, std::nullopt, sink, sink);
    for (const std::string &input : inputs) {
        std::istringstream in(input);
        const std::optional<std::string> refusal = engine.Read("-", in);
        EXPECT_FALSE(refusal) << *refusal;
    }
    engine.Finish();
    sink.run.counts = engine.Counts();
    return sink.run;
}

// The copy of a draw with payouts is the one kept, whichever file came first;
// a dated draw without payouts is handed over at the end, with the place it
// was read in.
TEST_F(HistoryEngine, KeepsTheCopyWithPayoutsWhateverTheOrder)
{
    struct Case {
        std::string name;
        std::vector<std::string> inputs;
        std::vector<Record> records;
        unsigned repeats;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"the archive alone",
         {Archive2020},
         {{0, 2, 430, {}}, {0, 3, 3220, {}}, {0, 4, 2630, {}}},
         0,
         {}},
        {"the plain list first",
         {Plain2020, Archive2020},
         {{1, 2, 430, {}}, {1, 3, 3220, {}}, {1, 4, 2630, {}}},
         2,
         {}},
        {"the plain list after",
         {Archive2020, Plain2020},
         {{0, 2, 430, {}}, {0, 3, 3220, {}}, {0, 4, 2630, {}}},
         2,
         {}},
        {"the plain list alone, said once to have no payout",
         {Plain2020},
         {{0, 1, std::nullopt, 0}, {0, 2, std::nullopt, 0}},
         0,
         {NoPayoutsMessage()}},
        // An undated draw cannot be read twice: it is handed over at once.
        {"a held draw replaced, an undated one handed over at once",
         {"19/05/2026 12 20 45 38 02 05 02\n01 02 03 04 05 06 07\n", Archive2020},
         {{0, 2, std::nullopt, {}}, {1, 2, 430, {}}, {1, 3, 3220, {}}, {1, 4, 2630, {}}},
         1,
         {}},
        {"a held draw handed over late, with its place",
         {"19/05/2026 12 20 45 38 02 05 02\n01 02 03 04 05 06 07\n"},
         {{0, 2, std::nullopt, {}}, {0, 1, std::nullopt, 0}},
         0,
         {NoPayoutsMessage()}},
    };
    for (const Case &c : cases) {
        const ReadRun run = Read(c.inputs);
        EXPECT_EQ(run.records, c.records) << c.name;
        EXPECT_EQ(run.counts.Repeats, c.repeats) << c.name;
        EXPECT_EQ(run.log, c.log) << c.name;
    }
}

// Every grid's totals add up to the money's.
TEST_F(HistoryEngine, TheGridsWinningsAddUpToTheTotal)
{
    THistoryTotals totals;
    struct TLog final : THistoryLog {
        void Write(std::string_view message) override { ADD_FAILURE() << message; }
    } log;
    THistoryEngine engine({HistoryTest::Today(), false}, std::nullopt, totals, log);
    std::istringstream in(Archive2020);
    ASSERT_FALSE(engine.Read("-", in));
    engine.Finish();
    std::int64_t winnings = 0;
    unsigned wins = 0;
    for (const TGridTotals &grid : totals.Grids.Grids()) {
        winnings += grid.Winnings;
        wins += grid.WinningDraws;
        EXPECT_EQ(grid.UnknownWins, 0u);
    }
    EXPECT_EQ(winnings, totals.Money.Total.Winnings);
    EXPECT_EQ(winnings, 430 + 3220 + 2630);
    EXPECT_EQ(wins, 1u + 5u + 4u);
    // Grid 3 found 3 numbers on 15/05/2026 (rank 10, 11,30 €).
    const TGridBest &best = totals.Grids.Grids()[2].Best;
    EXPECT_EQ(best.Rank, 10u);
    EXPECT_EQ(best.Winnings, 1130);
    EXPECT_EQ(best.Date, "15/05/2026");
    EXPECT_EQ(best.Line, 3u);
}

// The one reading: every input checked before any is read, then each text
// read in turn, told as it starts, to the first refused, named by its input.
TEST_F(HistoryEngine, ReadsEveryTextInTurnToTheFirstRefused)
{
    struct TSink final : TRecordSink, THistoryLog {
        std::vector<std::string> Log;
        std::size_t Records = 0;
        void Record(const TScoredDraw &) override { ++Records; }
        void Write(std::string_view message) override { Log.emplace_back(message); }
    };
    const std::string noHistory = "voici une lettre\n";
    const struct {
        std::vector<std::string> Inputs; // each on standard input, "-"
        std::optional<std::size_t> Refused;
        std::vector<std::size_t> Started;
    } cases[] = {
        {{Plain2020, Archive2020}, std::nullopt, {0, 1}},
        {{Plain2020, noHistory, Archive2020}, 1, {0, 1}},
        {{noHistory, Plain2020}, 0, {0}},
    };
    for (const auto &c : cases) {
        std::string all;
        for (const std::string &input : c.Inputs)
            all += input;
        // Each input a file of its own, so that each is a text of its own.
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < c.Inputs.size(); ++i) {
            paths.push_back(std::string(CARLUNE_TEST_SCRATCH) + "/engine-input-" +
                            std::to_string(i) + ".txt");
            std::ofstream(paths.back(), std::ios::binary) << c.Inputs[i];
        }
        std::istringstream none;
        THistorySources sources(paths, none);
        ASSERT_FALSE(CheckInputs(sources));
        TSink sink;
        THistoryEngine engine({HistoryTest::Today(), false}, std::nullopt, sink, sink);
        std::vector<std::size_t> started;
        std::size_t chunks = 0, bytes = 0;
        const std::optional<TReadingRefusal> refusal =
            ReadTexts(sources, engine,
                      {[&](std::size_t text) { started.push_back(text); },
                       [&](std::size_t read) { ++chunks, bytes += read; }});
        engine.Finish();
        ASSERT_EQ(refusal.has_value(), c.Refused.has_value()) << all;
        if (refusal) {
            EXPECT_EQ(refusal->Input, *c.Refused);
            EXPECT_EQ(refusal->Message,
                      paths[*c.Refused] + " : " + NotAHistory("aucune ligne ne tient un tirage"));
        }
        EXPECT_EQ(started, c.Started) << all;
        EXPECT_GE(chunks, started.size()) << all;
        // Every byte of the texts started, told as it was read.
        std::size_t startedBytes = 0;
        for (const std::size_t text : started)
            startedBytes += c.Inputs[text].size();
        EXPECT_EQ(bytes, startedBytes) << all;
        EXPECT_EQ(sink.Records == 0, c.Started.size() == 1) << all;
    }
}

} // namespace
