// Reading draw histories line by line: the operator's archives (";"-separated,
// columns found by the names of their header rows, in every layout since
// 2004) or a plain text of one draw to a line.
#pragma once

#include "core/GamePeriods.h"
#include "core/SoftwareUtils.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneHistory {

inline constexpr std::int64_t UnknownPayout = -1;

struct THistoryDraw {
    std::size_t File = 0; // the input's place among those read
    std::size_t Line = 0;
    std::string Date; // dd/mm/yyyy; empty when a plain line gives none
    std::optional<std::chrono::sys_days> Day;
    SoftwareUtils::TCombination Draw{};
    // What one winner of each rank of the draw's period was paid, in cents,
    // index rank - 1; UnknownPayout where the file gives none.
    std::array<std::int64_t, SoftwareUtils::MostPrizeRanks> PayoutCents{};
    // The last day the draw's winnings may be claimed: the archive's column
    // date_de_forclusion, where its layout has one and the cell reads as a
    // date; none for a plain line.
    std::optional<std::chrono::sys_days> ClaimBy;
};

// Whether the file gave any payout for `draw`. Inline: it is asked of every
// draw. UnknownPayout is -1, every bit set: the cells and'ed together keep
// every bit only when each cell is unknown.
inline bool HasPayouts(const THistoryDraw &draw)
{
    static_assert(UnknownPayout == -1);
    std::int64_t all = UnknownPayout;
    for (const std::int64_t cents : draw.PayoutCents)
        all &= cents;
    return all != UnknownPayout;
}

// A line that holds no draw, skipped. The message is UTF-8 and names the
// column and the value read, cut to 40 characters.
struct THistoryProblem {
    std::size_t Line = 0;
    std::string Message;

    friend bool operator==(const THistoryProblem &, const THistoryProblem &) = default;
};

// The content is no draw history; the message says why, in UTF-8.
class ENotAHistory : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the reader holds a draw's date to, besides the rules of its period.
struct THistoryChecks {
    std::chrono::sys_days Today; // a later date is refused
    bool DateRequired = false;   // an undated plain line is refused
};

// "ce n'est pas un historique de tirages : " and `reason`.
std::string NotAHistory(std::string_view reason);

// Nothing when a file read to its end, with `draws` kept and `problems` bad
// lines, is a history; else why not: no draw, or more bad lines than draws.
std::optional<std::string> FileVerdict(unsigned draws, unsigned problems);

// Where the reader hands what it reads.
class THistorySink {
  public:
    virtual void Draw(const THistoryDraw &draw) = 0;
    virtual void Problem(const THistoryProblem &problem) = 0;

  protected:
    ~THistorySink() = default;
};

// Reads one file, a line at a time. The first line that is neither empty nor
// a comment decides: with a ";" it is an archive header, else every line is
// a plain draw. An archive row holds as many fields as its header names, or
// one more, empty, where the header lacks the closing ";" its rows have; any
// other count is a bad line, since its values would be read shifted. In an archive, any later line
// naming boule_1 starts a new archive with its own header (archives joined one after another). A
// UTF-8 byte order mark, and CR before the line end, are dropped; names and values are ASCII in
// every layout, so UTF-8 and Windows-1252 files read alike.
class THistoryReader {
  public:
    // `file`: the draws' THistoryDraw::File.
    THistoryReader(THistorySink &sink, const THistoryChecks &checks, std::size_t file = 0);
    ~THistoryReader();
    THistoryReader(const THistoryReader &) = delete;
    THistoryReader &operator=(const THistoryReader &) = delete;

    // `line` without its line end. Throws ENotAHistory on a ";" header that
    // names no boule_1, or lacks one of the draw's columns.
    void Line(std::string_view line);
    // A line longer than the reader keeps, skipped as a problem.
    void LongLine(std::size_t length);
    // The file's last line, without a line end where the others have one:
    // cut short, skipped as a problem.
    void CutLine(std::string_view line);
    // Throws ENotAHistory when no line was read.
    void Finish() const;

  private:
    class TState;
    std::unique_ptr<TState> FState;
};

// `text` for a message: UTF-8 as it is, else read as Windows-1252; cut to 40
// characters with "…" after; on one line, its controls escaped (ShownOnOneLine).
std::string ShownValue(std::string_view text);

} // namespace CarluneHistory
