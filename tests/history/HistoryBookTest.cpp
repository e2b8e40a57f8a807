#include "history/HistoryBook.h"
#include "GridsTestSupport.h"
#include "HistorySupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace CarluneHistory;

namespace {

const std::string Archive2020 = CARLUNE_TEST_DATA "/archives/euromillions_2020.csv";

class HistoryBook : public HistoryTest::WithBuiltInGrids {
  protected:
    void SetUp() override
    {
        WithBuiltInGrids::SetUp();
        FFolder =
            std::filesystem::temp_directory_path() /
            ("carlune-book-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(FFolder);
        WithBuiltInGrids::TearDown();
    }

    std::string File(const std::string &name, const std::string &content) const
    {
        const std::string path = (FFolder / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path FFolder;
};

std::variant<THistoryBook, TFileRefusal> Read(const std::vector<std::string> &files,
                                              const TBookProgress &progress = {})
{
    return ReadHistoryBook(files, {HistoryTest::Today(), false}, progress);
}

struct Kept {
    std::size_t text, line;
    bool payouts;

    friend bool operator==(const Kept &, const Kept &) = default;
};

std::vector<Kept> KeptOf(const THistoryBook &book)
{
    std::vector<Kept> kept;
    for (const TBookRecord &record : book.Records)
        kept.push_back({record.Draw.File, record.Draw.Line, HasPayouts(record.Draw)});
    return kept;
}

// The book holds the engine's records in the order their draws were read: a
// dated draw without payouts is the engine's to hold back, and it comes back
// in its place, or gives way to a copy with payouts read later.
TEST_F(HistoryBook, KeepsTheEnginesRecordsInReadingOrder)
{
    // Two draws of the 2020 archive (its lines 4 and 2), as a plain list has them.
    const std::string dated = File("datees.txt", "12/05/2026 26 35 32 36 04 07 05\n"
                                                 "19/05/2026 12 20 45 38 02 05 02\n");
    const std::string undated = File("liste.txt", "01 02 03 04 05 06 07\n"
                                                  "08 09 10 11 12 01 02\n");
    {
        const auto read = Read({dated, undated});
        ASSERT_TRUE(std::holds_alternative<THistoryBook>(read));
        const THistoryBook &book = std::get<THistoryBook>(read);
        EXPECT_EQ(KeptOf(book),
                  (std::vector<Kept>{{0, 1, false}, {0, 2, false}, {1, 1, false}, {1, 2, false}}));
        EXPECT_EQ(book.TextNames, (std::vector<std::string>{dated, undated}));
        EXPECT_EQ(book.TextFiles, (std::vector<std::size_t>{0, 1}));
        EXPECT_EQ(book.Counts.Repeats, 0u);
        // No payout anywhere: the engine says so once.
        EXPECT_EQ(book.Notes, std::vector<std::string>{NoPayoutsMessage()});
    }
    {
        const auto read = Read({dated, Archive2020});
        ASSERT_TRUE(std::holds_alternative<THistoryBook>(read));
        const THistoryBook &book = std::get<THistoryBook>(read);
        // The archive's three draws, with payouts, in the archive's order.
        EXPECT_EQ(KeptOf(book), (std::vector<Kept>{{1, 2, true}, {1, 3, true}, {1, 4, true}}));
        EXPECT_EQ(book.Counts.Repeats, 2u);
        EXPECT_TRUE(book.Notes.empty());
        // A record held is the one the engine scored.
        const TScoredDraw scored = book.Records[0].Scored();
        EXPECT_EQ(scored.Draw.Date, "19/05/2026");
        EXPECT_EQ(scored.Winnings, 430);
        EXPECT_EQ(scored.Stake, 36 * 250);
    }
}

struct Copied {
    std::size_t text;
    std::chrono::sys_days day;

    friend bool operator==(const Copied &, const Copied &) = default;
};

std::vector<Copied> CopiesOf(const THistoryBook &book)
{
    std::vector<Copied> copies;
    for (const TBookCopy &copy : book.Copies)
        copies.push_back({copy.Text, copy.Day});
    return copies;
}

// The 2020 archive's draws.
constexpr std::chrono::sys_days May12{std::chrono::year(2026) / 5 / 12},
    May15{std::chrono::year(2026) / 5 / 15}, May19{std::chrono::year(2026) / 5 / 19};

// Every dated draw a text holds is in the book, as a record or as a copy the
// engine dropped for the record of its date: read again, or held without
// payouts and replaced by a copy with them. Undated draws are never copies.
TEST_F(HistoryBook, KeepsTheCopiesDroppedWithTheirText)
{
    // Two draws of the 2020 archive (its lines 4 and 2), as a plain list has
    // them, the second one twice.
    const std::string dated = File("datees.txt", "12/05/2026 26 35 32 36 04 07 05\n"
                                                 "19/05/2026 12 20 45 38 02 05 02\n"
                                                 "19/05/2026 12 20 45 38 02 05 02\n");
    const std::string undated = File("liste.txt", "01 02 03 04 05 06 07\n"
                                                  "01 02 03 04 05 06 07\n");
    const struct {
        const char *name;
        std::vector<std::string> files;
        std::size_t records;
        std::vector<Copied> copies;
    } cases[] = {
        {"one file", {Archive2020}, 3, {}},
        {"a draw twice in a file", {dated}, 2, {{0, May19}}},
        {"held, then replaced by copies with payouts",
         {dated, Archive2020},
         3,
         {{0, May19}, {0, May19}, {0, May12}}},
        {"read again after copies with payouts",
         {Archive2020, dated},
         3,
         {{1, May12}, {1, May19}, {1, May19}}},
        {"the same file twice",
         {Archive2020, Archive2020},
         3,
         {{1, May19}, {1, May15}, {1, May12}}},
        {"undated", {undated, undated}, 4, {}},
    };
    for (const auto &c : cases) {
        const auto read = Read(c.files);
        ASSERT_TRUE(std::holds_alternative<THistoryBook>(read)) << c.name;
        const THistoryBook &book = std::get<THistoryBook>(read);
        EXPECT_EQ(book.Records.size(), c.records) << c.name;
        EXPECT_EQ(CopiesOf(book), c.copies) << c.name;
    }
}

// A file's bad lines are kept with its text; a file that is no history is
// refused with what the engine said of it, its first ten bad lines and its
// verdict, and nothing of any file is kept.
TEST_F(HistoryBook, KeepsBadLinesAndRefusesAsTheEngineDoes)
{
    const std::string good = File("bon.txt", "01 02 03 04 05 06 07\n"
                                             "01 02 03 04 05 06\n"
                                             "08 09 10 11 12 01 02\n"
                                             "13 14 15 16 17 03 04\n");
    std::string noise;
    for (int i = 0; i < 12; ++i)
        noise += "01 02 03\n";
    const std::string bad = File("mauvais.txt", noise + "01 02 03 04 05 06 07\n");
    const auto read = Read({good});
    ASSERT_TRUE(std::holds_alternative<THistoryBook>(read));
    const THistoryBook &book = std::get<THistoryBook>(read);
    ASSERT_EQ(book.Problems.size(), 1u);
    EXPECT_EQ(book.Problems[0].Text, 0u);
    EXPECT_EQ(book.Problems[0].Problem.Line, 2u);
    EXPECT_NE(book.Problems[0].Problem.Message.find("7 numéros attendus, 6 lus"),
              std::string::npos);
    EXPECT_EQ(book.Counts.Skipped, 1u);

    const auto refused = Read({good, bad});
    ASSERT_TRUE(std::holds_alternative<TFileRefusal>(refused));
    const TFileRefusal &refusal = std::get<TFileRefusal>(refused);
    EXPECT_EQ(refusal.File, 1u);
    ASSERT_EQ(refusal.Reasons.size(), 12u);
    EXPECT_EQ(refusal.Reasons[0].rfind(bad + ":1: ", 0), 0u) << refusal.Reasons[0];
    EXPECT_TRUE(refusal.Reasons[0].ends_with(" ; ligne sautée")) << refusal.Reasons[0];
    EXPECT_EQ(refusal.Reasons[10], bad + " : 2 autres lignes sautées, non détaillées");
    EXPECT_EQ(refusal.Reasons[11], bad + " : " + NotAHistory("12 lignes illisibles pour 1 tirage"));
}

// Every file is checked before any is read: one that cannot be read is
// refused first. The progress goes up to the bytes of every file, and an
// exception from it ends the reading.
TEST_F(HistoryBook, ChecksEveryFileFirstAndTellsTheBytesRead)
{
    const std::string missing = (FFolder / "absent.csv").string();
    bool told = false;
    const auto refused = Read({Archive2020, missing}, [&](const TReadProgress &) { told = true; });
    ASSERT_TRUE(std::holds_alternative<TFileRefusal>(refused));
    EXPECT_EQ(std::get<TFileRefusal>(refused).File, 1u);
    EXPECT_EQ(
        std::get<TFileRefusal>(refused).Reasons.front().rfind("impossible de lire " + missing, 0),
        0u);
    EXPECT_FALSE(told);

    std::string lines;
    for (int i = 0; i < 40000; ++i)
        lines += "01 02 03 04 05 06 07\n";
    const std::string longer = File("longue.txt", lines);
    std::vector<TReadProgress> steps;
    const auto read =
        Read({Archive2020, longer}, [&](const TReadProgress &p) { steps.push_back(p); });
    ASSERT_TRUE(std::holds_alternative<THistoryBook>(read));
    const std::uint64_t total =
        std::filesystem::file_size(Archive2020) + std::filesystem::file_size(longer);
    ASSERT_GE(steps.size(), 3u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].Total, total);
        if (i != 0) {
            EXPECT_GE(steps[i].Read, steps[i - 1].Read);
        }
    }
    EXPECT_EQ(steps.back().Read, total);

    struct TStop {};
    EXPECT_THROW(Read({Archive2020, longer}, [](const TReadProgress &) { throw TStop{}; }), TStop);
}

} // namespace
