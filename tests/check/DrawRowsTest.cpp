/*
 * Tests TDrawRows, which records scored draws and writes their rows back. The expected output is
 * built independently: each record goes through TDrawRowWriter, and late rows are placed after the
 * given number of on-time rows. That text is then compared with what TDrawRows::WriteTo gives,
 * across both formats, one or three file names, a 4 MiB or a 5-byte memory limit, and with and
 * without --joue. A second test checks that a stream already in a bad state makes WriteTo throw
 * EWriteFailed. GameRules is a global, so each test sets it and then resets it to {}.
 */
#include "check/CommandSupport.h"
#include "check/HistoryReport.h"

#include "core/GamePeriods.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace CarluneCheck;
using namespace CarluneHistory;

namespace {

// One input record. lateAfter, when set, is how many on-time rows come before this one's row.
struct Spooled {
    THistoryDraw draw;
    std::optional<std::int64_t> winnings;
    std::optional<std::size_t> lateAfter;
    bool played = true;
};

// Rows of every kind: texts one after another, lines going back at a new
// text, dated and undated, a number past two digits, wins known, unknown
// and large, late ones.
std::vector<Spooled> Records(std::size_t count)
{
    std::vector<Spooled> records;
    for (std::size_t i = 0; i < count; ++i) {
        Spooled record;
        // This splits the records into three equal runs of files 0, 1 and 2. With a count of
        // 20000, i = 6667 gives 20001 / 20000 = 1.
        record.draw.File = i * 3 / count;
        // Line numbers fall back to 2 every 5000 records. Every seventh record is pushed past a
        // million, so i = 7 gives 1000009.
        record.draw.Line = 2 + i % 5000 + (i % 7 == 0 ? 1000000 : 0);
        if (i % 3 == 0)
            record.draw.Date = "19/05/2026";
        record.draw.Draw = {0, static_cast<std::uint8_t>(1 + i % 50), 20, 45, 38, 2,
                            5, static_cast<std::uint8_t>(1 + i % 12)};
        if (i % 13 == 0)
            record.draw.Draw[2] = 200; // past what the facts pack
        // Three records in four have known winnings. For every eleventh, i << 30 goes past 32
        // bits: i = 11 gives 11811160064.
        if (i % 4 != 0)
            record.winnings = static_cast<std::int64_t>(i % 11 == 0 ? (i << 30) : i * 7);
        // Every 997th record is late. i = 997 gives lateAfter 498.
        if (i % 997 == 0)
            record.lateAfter = i / 2;
        record.played = i % 5 != 1;
        records.push_back(record);
    }
    // Record 0 is repeated at the end. count * 2 exceeds the number of on-time rows, so its row
    // comes last.
    records.push_back(records.front());
    records.back().lateAfter = count * 2; // after every other
    return records;
}

TScoredDraw Scored(const Spooled &record)
{
    // The outcome is derived from the line number so the rows vary. BestRank is Line % 14, giving
    // 0 to 13, and star twelve is set when the last draw byte cycles to 12.
    TScoredDraw scored{record.draw,     SoftwareUtils::CurrentGamePeriod(), {}, record.winnings, 0,
                       record.lateAfter};
    scored.Outcome.BestRank = static_cast<std::uint8_t>(record.draw.Line % 14);
    scored.Outcome.WinsByRank[12] = static_cast<unsigned>(record.draw.Line % 37);
    scored.Outcome.StarTwelve = record.draw.Draw[7] == 12;
    scored.Played = record.played;
    return scored;
}

// The rows come back from the spool of their facts as the row writer lays
// them out, a late one where its draw was read: kept in memory, or in a
// temporary file given back a block at a time; with the column "Joué" when
// not every draw was played.
TEST(DrawRows, GivesBackEveryRowInItsPlace)
{
    SoftwareUtils::GameRules = SoftwareUtils::EuroMillionsRules;
    const std::vector<Spooled> records = Records(20000);
    // 2 name lists × 2 formats × 2 limits × 2 played settings gives 16 runs. The names hold ";",
    // ":" and "é".
    for (const std::vector<std::string> &names :
         {std::vector<std::string>{"a.csv", "b;c.zip:d.csv", "é.txt"},
          std::vector<std::string>{"a.csv"}})
        for (const char *format : {"--csv", "--tableau"})
            for (const std::size_t inMemory : {std::size_t{4} << 20, std::size_t{5}})
                for (const std::string_view played : {"", "--joue=vendredis"}) {
                    std::vector<std::string_view> arguments =
                        format == std::string_view("--csv")
                            ? std::vector<std::string_view>{"--csv", "--history", "x"}
                            : std::vector<std::string_view>{"--tableau", "tirages", "--history",
                                                            "x"};
                    if (!played.empty())
                        arguments.insert(arguments.begin(), played);
                    const auto parsed = ParseArguments(arguments);
                    const TCommand &command = std::get<TCommand>(parsed);
                    // Each record is scored twice, once for the spool and once for the writer, so
                    // both see equal facts.
                    TDrawRows rows(command, names, inMemory);
                    TDrawRowWriter writer(command.Format, names, command.Played);
                    EXPECT_EQ(writer.PlayedColumn(), !played.empty());
                    std::string expected, late;
                    writer.AppendHeader(expected);
                    std::vector<std::pair<std::size_t, std::string>> lateRows;
                    std::vector<std::string> onTime;
                    for (const Spooled &record : records) {
                        rows.Record(Scored(record));
                        std::string row;
                        writer.Append(row, Scored(record));
                        if (record.lateAfter)
                            lateRows.emplace_back(*record.lateAfter, row);
                        else
                            onTime.push_back(row);
                    }
                    // Late rows come in ascending order of after: i / 2 grows with i, and the
                    // repeated record has count * 2. Before each late row, on-time rows are copied
                    // up to that index, so lateAfter 498 gets 498 rows before it.
                    std::size_t next = 0;
                    for (const auto &[after, row] : lateRows) {
                        for (; next < after && next < onTime.size(); ++next)
                            expected += onTime[next];
                        expected += row;
                    }
                    for (; next < onTime.size(); ++next)
                        expected += onTime[next];
                    std::ostringstream out;
                    rows.WriteTo(out);
                    EXPECT_EQ(out.str(), expected) << names.size() << " texts, " << format
                                                   << ", in memory " << inMemory << ", " << played;
                    // Written as carlune-check writes it: a draw in five not played.
                    const std::string notPlayed =
                        format == std::string_view("--csv") ? ";non\n" : "non        non\n";
                    // The "non" cells exist only when the Joué column is written.
                    if (!played.empty()) {
                        EXPECT_NE(out.str().find(notPlayed), std::string::npos);
                    }
                }
    // This puts the global back so later tests start from empty rules.
    SoftwareUtils::GameRules = {};
}

TEST(DrawRows, AFailedWriteIsReported)
{
    SoftwareUtils::GameRules = SoftwareUtils::EuroMillionsRules;
    const auto parsed = ParseArguments(std::vector<std::string_view>{"--history", "x"});
    for (const std::size_t inMemory : {std::size_t{4} << 20, std::size_t{5}}) {
        TDrawRows rows(std::get<TCommand>(parsed), {"a.csv"}, inMemory);
        for (const Spooled &record : Records(3000))
            rows.Record(Scored(record));
        std::ostringstream out;
        // badbit is set beforehand so that the very first write fails, both from memory and from
        // the spool file.
        out.setstate(std::ios::badbit);
        EXPECT_THROW(rows.WriteTo(out), EWriteFailed) << "in memory: " << inMemory;
    }
    SoftwareUtils::GameRules = {};
}

} // namespace
