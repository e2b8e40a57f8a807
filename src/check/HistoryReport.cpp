#include "check/HistoryReport.h"

#include "check/CommandSupport.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <streambuf>

namespace CarluneCheck {

using namespace CarluneHistory;
// The places of a draw's values, as the rows are written with (ReportTables).
constexpr const SoftwareUtils::TGameRules &DrawRules = SoftwareUtils::EuroMillionsRules;

namespace {

// A row's facts in a few bytes, so that the spool holds a tenth of the
// rows' text: the record's length, then a byte of flags with the best rank,
// its text when there are several, how far its line is from the last
// record's, its date when it has one, the draw's numbers and stars, its
// winning grids, its winnings when known and, when the rows tell it,
// whether it was played; numbers 7 bits a byte, the
// draw's five numbers and two stars in 38 bits when they fit.
constexpr unsigned RankBits = 0x0F, StarTwelveFlag = 0x10, KnownFlag = 0x20, DatedFlag = 0x40,
                   PackedFlag = 0x80;
static_assert(SoftwareUtils::MostPrizeRanks <= RankBits);

void PutNumber(std::string &out, std::uint64_t number)
{
    for (; number >= 0x80; number >>= 7)
        out += static_cast<char>(number | 0x80);
    out += static_cast<char>(number);
}

std::uint64_t TakeNumber(std::string_view &in)
{
    std::uint64_t number = 0;
    for (unsigned shift = 0; !in.empty(); shift += 7) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    return number;
}

// Signed numbers, small near zero.
std::uint64_t Folded(std::int64_t value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0);
}

std::int64_t Unfolded(std::uint64_t value)
{
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// The positions of a draw kept: those the rules use.
std::size_t DrawPositions()
{
    return std::min<std::size_t>(DrawRules.LastStarPos, SoftwareUtils::MaxStoredNumbers);
}

// Five numbers below 64 then two stars below 16, in 38 bits.
constexpr std::size_t PackedBytes = 5;

bool Packs(const SoftwareUtils::TCombination &draw)
{
    if (DrawRules.FirstNumberPos != 1 || DrawRules.LastNumberPos != 5 ||
        DrawRules.FirstStarPos != 6 || DrawRules.LastStarPos != 7)
        return false;
    return std::all_of(&draw[1], &draw[6], [](std::uint8_t n) { return n < 64; }) && draw[6] < 16 &&
           draw[7] < 16;
}

// What the facts of a run hold besides those of every run.
struct TFactsKept {
    bool Texts = false;  // several texts are read: each row's is kept
    bool Played = false; // whether each draw was played is kept
};

// Appends the facts of `row`; `line`: the line of the record before, made
// this one's.
void PutFacts(std::string &out, const TDrawRowFacts &row, std::size_t &line, TFactsKept kept)
{
    // The length's place: one byte, as a record mostly takes.
    const std::size_t start = out.size();
    out += '\0';
    const bool packed = Packs(row.Draw);
    out += static_cast<char>((row.BestRank & RankBits) | (row.StarTwelve ? StarTwelveFlag : 0) |
                             (row.Winnings ? KnownFlag : 0) | (row.Date.empty() ? 0 : DatedFlag) |
                             (packed ? PackedFlag : 0));
    if (kept.Texts)
        PutNumber(out, row.Text);
    PutNumber(out, Folded(static_cast<std::int64_t>(row.Line - line)));
    line = row.Line;
    if (!row.Date.empty()) {
        PutNumber(out, row.Date.size());
        out += row.Date;
    }
    if (packed) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 5; ++i)
            bits |= std::uint64_t{row.Draw[i + 1]} << (6 * i);
        bits |= std::uint64_t{row.Draw[6]} << 30 | std::uint64_t{row.Draw[7]} << 34;
        for (std::size_t i = 0; i < PackedBytes; ++i)
            out += static_cast<char>(bits >> (8 * i));
    } else {
        for (std::size_t i = 1; i <= DrawPositions(); ++i)
            out += static_cast<char>(row.Draw[i]);
    }
    PutNumber(out, row.WinningGrids);
    if (row.Winnings)
        PutNumber(out, Folded(*row.Winnings));
    if (kept.Played)
        out += static_cast<char>(row.Played ? 1 : 0);
    const std::size_t size = out.size() - start - 1;
    if (size < 0x80) {
        out[start] = static_cast<char>(size);
        return;
    }
    std::string length;
    PutNumber(length, size);
    out.replace(start, 1, length);
}

// The length of the record at the start of `in`, taken from it; nothing
// when `in` does not hold it whole.
std::optional<std::size_t> TakeRecord(std::string_view &in)
{
    std::string_view rest = in;
    std::size_t size = 0;
    for (unsigned shift = 0;; shift += 7) {
        if (rest.empty() || shift > 63)
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(rest.front());
        rest.remove_prefix(1);
        size |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    if (rest.size() < size)
        return std::nullopt;
    in = rest;
    return size;
}

// The facts of one record, without its length, as PutFacts wrote them.
TDrawRowFacts TakeFacts(std::string_view in, std::size_t &line, TFactsKept kept)
{
    TDrawRowFacts row;
    const auto take = [&](std::size_t size) {
        const std::string_view bytes = in.substr(0, size);
        in.remove_prefix(bytes.size());
        return bytes;
    };
    const auto flags = static_cast<unsigned char>(take(1).front());
    row.BestRank = static_cast<std::uint8_t>(flags & RankBits);
    row.StarTwelve = (flags & StarTwelveFlag) != 0;
    if (kept.Texts)
        row.Text = TakeNumber(in);
    line += static_cast<std::size_t>(Unfolded(TakeNumber(in)));
    row.Line = line;
    if ((flags & DatedFlag) != 0)
        row.Date = take(TakeNumber(in));
    if ((flags & PackedFlag) != 0) {
        std::uint64_t bits = 0;
        const std::string_view packed = take(PackedBytes);
        for (std::size_t i = 0; i < packed.size(); ++i)
            bits |= std::uint64_t{static_cast<unsigned char>(packed[i])} << (8 * i);
        for (std::size_t i = 0; i < 5; ++i)
            row.Draw[i + 1] = static_cast<std::uint8_t>(bits >> (6 * i) & 0x3F);
        row.Draw[6] = static_cast<std::uint8_t>(bits >> 30 & 0x0F);
        row.Draw[7] = static_cast<std::uint8_t>(bits >> 34 & 0x0F);
    } else {
        const std::string_view draw = take(DrawPositions());
        for (std::size_t i = 0; i < draw.size(); ++i)
            row.Draw[i + 1] = static_cast<std::uint8_t>(draw[i]);
    }
    row.WinningGrids = static_cast<unsigned>(TakeNumber(in));
    if ((flags & KnownFlag) != 0)
        row.Winnings = Unfolded(TakeNumber(in));
    if (kept.Played)
        row.Played = take(1) != std::string_view("\0", 1);
    return row;
}

// Takes the spooled facts as they come back, a block at a time, and writes
// their rows to `out`, the late ones put back in their places.
class TRowsBuffer final : public std::streambuf {
  public:
    TRowsBuffer(std::ostream &out, TDrawRowWriter &writer, TLateRecords<std::string> &late,
                TFactsKept kept)
        : FOut(out), FWriter(writer), FLate(late), FKept(kept)
    {
    }

    // The late rows after the last, and what is left; false when `out`
    // failed a write, errno as it left it.
    bool Finish()
    {
        FLate.AfterLast([&](const std::string &facts) { WriteLate(facts); });
        return Flush(0);
    }

  protected:
    std::streamsize xsputn(const char *bytes, std::streamsize size) override
    {
        std::string_view facts(bytes, static_cast<std::size_t>(size));
        // A record cut between two blocks is put together first.
        while (!FFacts.empty()) {
            std::string_view held = FFacts, whole = FFacts;
            if (TakeRecord(whole)) {
                Rows(held);
                FFacts.clear();
            } else if (!facts.empty()) {
                FFacts += facts.front();
                facts.remove_prefix(1);
            } else {
                break;
            }
        }
        Rows(facts);
        FFacts.append(facts);
        return Flush(BlockSize) ? size : 0;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

  private:
    static constexpr std::size_t BlockSize = std::size_t{1} << 16;

    // The rows of every whole record at the start of `held`, taken from it.
    void Rows(std::string_view &held)
    {
        while (const std::optional<std::size_t> size = TakeRecord(held)) {
            FLate.BeforeOnTime([&](const std::string &facts) { WriteLate(facts); });
            FWriter.Append(FRows, TakeFacts(held.substr(0, *size), FLine, FKept));
            held.remove_prefix(*size);
        }
    }

    void WriteLate(std::string_view facts)
    {
        std::size_t line = 0;
        if (const std::optional<std::size_t> size = TakeRecord(facts))
            FWriter.Append(FRows, TakeFacts(facts.substr(0, *size), line, FKept));
    }

    bool Flush(std::size_t atLeast)
    {
        if (FRows.size() >= atLeast && !FRows.empty()) {
            FOut.write(FRows.data(), static_cast<std::streamsize>(FRows.size()));
            FRows.clear();
        }
        return static_cast<bool>(FOut);
    }

    std::ostream &FOut;
    TDrawRowWriter &FWriter;
    TLateRecords<std::string> &FLate;
    TFactsKept FKept;
    std::string FFacts, FRows; // a record cut short; the rows to write
    std::size_t FLine = 0;
};

} // namespace

TDrawRows::TDrawRows(const TCommand &command, const std::vector<std::string> &textNames,
                     std::size_t inMemory)
    : FWriter(command.Format, textNames, command.Played), FSpool(inMemory),
      FTexts(textNames.size() > 1), FPlayedColumn(FWriter.PlayedColumn())
{
}

void TDrawRows::Record(const TScoredDraw &scored)
{
    const TDrawRowFacts row = DrawRowFacts(scored);
    if (scored.LateAfter) {
        std::size_t line = 0;
        std::string facts;
        PutFacts(facts, row, line, {FTexts, FPlayedColumn});
        FLate.Add(*scored.LateAfter, std::move(facts));
        return;
    }
    FFacts.clear();
    PutFacts(FFacts, row, FLine, {FTexts, FPlayedColumn});
    FSpool.Append(FFacts);
}

void TDrawRows::WriteTo(std::ostream &out)
{
    std::string header;
    FWriter.AppendHeader(header);
    out << header;
    CheckWritten(out);
    TRowsBuffer rows(out, FWriter, FLate, {FTexts, FPlayedColumn});
    std::ostream facts(&rows);
    try {
        FSpool.WriteTo(facts);
    } catch (const EWriteFailed &) {
        // A failed write of the rows is the output's, with its own errno.
        CheckWritten(out);
        throw;
    }
    const bool written = rows.Finish();
    if (!written)
        CheckWritten(out);
}

void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    const auto write = [&](TReportBlock block) {
        WriteReportBlock(out, block, report, command.Format, command.GridPriceCents,
                         command.Played);
    };
    switch (command.Table) {
    case TTablePick::Draws:
        return;
    case TTablePick::Ranks:
        return write(TReportBlock::Ranks);
    case TTablePick::Grids:
        return write(TReportBlock::Grids);
    case TTablePick::Years:
        return write(TReportBlock::Years);
    case TTablePick::Counts:
        return write(TReportBlock::Counts);
    case TTablePick::All:
        break;
    }
    for (const TReportBlock block :
         {TReportBlock::Ranks, TReportBlock::Grids, TReportBlock::Years, TReportBlock::Counts}) {
        out << '\n';
        write(block);
    }
}

} // namespace CarluneCheck
