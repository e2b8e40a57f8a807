#include "check/HistoryReport.h"

#include "check/CommandSupport.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <streambuf>

namespace CarluneCheck {

using namespace CarluneHistory;
using SoftwareUtils::GameRules;

namespace {

// A row's facts in a few bytes, so that the spool holds a fifth of the rows'
// text: the record's length, then its flags, its text, how far its line is
// from the last record's, its date, the draw's numbers and stars, its best
// rank, its winning grids and its winnings, each a variable-length number
// of 7 bits a byte, or bytes as they are.
constexpr unsigned StarTwelveFlag = 1, KnownFlag = 2;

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
    return std::min<std::size_t>(GameRules.LastStarPos, SoftwareUtils::MaxStoredNumbers);
}

// Appends the facts of `row`; `line`: the line of the record before, made
// this one's.
void PutFacts(std::string &out, const TDrawRowFacts &row, std::size_t &line)
{
    // The length's place: one byte, as a record mostly takes.
    const std::size_t start = out.size();
    out += '\0';
    out +=
        static_cast<char>((row.StarTwelve ? StarTwelveFlag : 0) | (row.Winnings ? KnownFlag : 0));
    PutNumber(out, row.Text);
    PutNumber(out, Folded(static_cast<std::int64_t>(row.Line - line)));
    line = row.Line;
    PutNumber(out, row.Date.size());
    out += row.Date;
    for (std::size_t i = 1; i <= DrawPositions(); ++i)
        out += static_cast<char>(row.Draw[i]);
    out += static_cast<char>(row.BestRank);
    PutNumber(out, row.WinningGrids);
    if (row.Winnings)
        PutNumber(out, Folded(*row.Winnings));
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

// The facts of one record, without its length; `line` as PutFacts takes it.
TDrawRowFacts TakeFacts(std::string_view in, std::size_t &line)
{
    TDrawRowFacts row;
    const auto flags = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    row.StarTwelve = (flags & StarTwelveFlag) != 0;
    row.Text = TakeNumber(in);
    line += static_cast<std::size_t>(Unfolded(TakeNumber(in)));
    row.Line = line;
    const std::size_t dateSize = TakeNumber(in);
    row.Date = in.substr(0, dateSize);
    in.remove_prefix(dateSize);
    for (std::size_t i = 1; i <= DrawPositions(); ++i) {
        row.Draw[i] = static_cast<std::uint8_t>(in.front());
        in.remove_prefix(1);
    }
    row.BestRank = static_cast<std::uint8_t>(in.front());
    in.remove_prefix(1);
    row.WinningGrids = static_cast<unsigned>(TakeNumber(in));
    if ((flags & KnownFlag) != 0)
        row.Winnings = Unfolded(TakeNumber(in));
    return row;
}

// Takes the spooled facts as they come back, a block at a time, and writes
// their rows to `out`, the late ones put back in their places.
class TRowsBuffer final : public std::streambuf {
  public:
    TRowsBuffer(std::ostream &out, TDrawRowWriter &writer, std::span<const TDrawRows::TLate> late)
        : FOut(out), FWriter(writer), FLate(late)
    {
    }

    // The late rows after the last, and what is left; false when `out`
    // failed a write, errno as it left it.
    bool Finish()
    {
        Rows();
        for (const TDrawRows::TLate &late : FLate)
            WriteLate(late);
        FLate = {};
        return Flush(0);
    }

  protected:
    std::streamsize xsputn(const char *bytes, std::streamsize size) override
    {
        FFacts.append(bytes, static_cast<std::size_t>(size));
        Rows();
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

    // The rows of every whole record held.
    void Rows()
    {
        std::string_view held = FFacts;
        while (const std::optional<std::size_t> size = TakeRecord(held)) {
            while (!FLate.empty() && FLate.front().After <= FWritten) {
                WriteLate(FLate.front());
                FLate = FLate.subspan(1);
            }
            FWriter.Append(FRows, TakeFacts(held.substr(0, *size), FLine));
            ++FWritten;
            held.remove_prefix(*size);
        }
        FFacts.erase(0, FFacts.size() - held.size());
    }

    void WriteLate(const TDrawRows::TLate &late)
    {
        std::string_view facts = late.Facts;
        std::size_t line = 0;
        if (const std::optional<std::size_t> size = TakeRecord(facts))
            FWriter.Append(FRows, TakeFacts(facts.substr(0, *size), line));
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
    std::span<const TDrawRows::TLate> FLate;
    std::string FFacts, FRows;
    std::size_t FWritten = 0, FLine = 0;
};

} // namespace

TDrawRows::TDrawRows(const TCommand &command, const std::vector<std::string> &textNames,
                     std::size_t inMemory)
    : FWriter(command.Format, textNames), FSpool(inMemory)
{
}

void TDrawRows::Record(const TScoredDraw &scored)
{
    const TDrawRowFacts row = DrawRowFacts(scored);
    if (scored.LateAfter) {
        std::size_t line = 0;
        FLate.push_back({*scored.LateAfter, {}});
        PutFacts(FLate.back().Facts, row, line);
        return;
    }
    FFacts.clear();
    PutFacts(FFacts, row, FLine);
    FSpool.Append(FFacts);
}

void TDrawRows::WriteTo(std::ostream &out)
{
    std::string header;
    FWriter.AppendHeader(header);
    out << header;
    CheckWritten(out);
    TRowsBuffer rows(out, FWriter, FLate);
    std::ostream facts(&rows);
    try {
        FSpool.WriteTo(facts);
    } catch (const EWriteFailed &) {
        // A failed write of the rows is the output's, with its own errno.
        CheckWritten(out);
        throw;
    }
    const bool written = rows.Finish();
    FLate.clear();
    if (!written)
        CheckWritten(out);
}

void WriteHistoryReport(std::ostream &out, const TCommand &command, const THistoryReport &report)
{
    const auto write = [&](TReportBlock block) {
        WriteReportBlock(out, block, report, command.Format, command.GridPriceCents);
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
