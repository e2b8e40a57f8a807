/*
 * Reads a draw history a line at a time: THistoryReader forwards each call to TState, where the
 * first line that is neither empty nor a comment fixes the mode. In archive mode Header splits the
 * header and TLayout::Of maps its names to columns, and ArchiveRow reads each row's date, seven
 * values, payouts and claim date from those columns; in plain mode PlainLine reads an optional
 * date and seven numbers. Both end in Emit, which checks the values against the draw's period and
 * hands the draw to the sink; every refused line goes to the sink's Problem with its line number.
 */
#include "history/History.h"

#include "history/Money.h"
#include "history/ShellQuoting.h"
#include "history/Utf8.h"

#include <algorithm>
#include <cstring>

namespace CarluneHistory {

using namespace SoftwareUtils;
using namespace std::chrono;

namespace {

// Five main numbers, then two stars; value arrays keep that order, so index MainNumbers and up are
// stars.
constexpr std::size_t DrawValues = 7;
constexpr std::size_t MainNumbers = 5;
constexpr unsigned HighestNumber = 50;
// Characters of a file value that ShownValue keeps before cutting it with an ellipsis.
constexpr std::size_t ShownCharacters = 40;

const std::array<std::string_view, DrawValues> ValueNames = {
    "boule_1", "boule_2", "boule_3", "boule_4", "boule_5", "etoile_1", "etoile_2"};
constexpr std::string_view DateName = "date_de_tirage";
// The claim's last day, in every layout of the operator's archives since 2004
// (the header of euromillions_202002.csv as published, and the other layouts
// in tests/data/archives/), written as the draw's date is.
constexpr std::string_view ClaimName = "date_de_forclusion";
// Checked on every line, not only the first, so a joined file's own mark is dropped too.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Marks a name the header lacks; as the largest size_t it is never below a field count, so a
// bounds test against FFields also skips it.
constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

using TDrawValues = std::array<unsigned, DrawValues>;

std::string Quoted(std::string_view text) { return "« " + ShownValue(text) + " »"; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits only; a value too large for `unsigned` saturates, so it is out of
// every range.
std::optional<unsigned> DigitsValue(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        // Past 100000000 the next digit could wrap, so the value sticks at ~0u instead. Example:
        // "12345678901" reaches 123456789 after nine digits and saturates at the tenth.
        value = value > 100000000u ? ~0u : value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

bool HasSlashDateShape(std::string_view text)
{
    // The size is tested first, so text[5] is in range. dd/mm/yy and dd/mm/yyyy pass; an
    // 8-character yyyymmdd has no slashes and fails.
    return (text.size() == 10 || text.size() == 8) && text[2] == '/' && text[5] == '/';
}

struct TDate {
    sys_days Day;
    std::string Text; // dd/mm/yyyy
};

// dd/mm/yyyy, dd/mm/yy (a row of the 2016 archive) or yyyymmdd (the 2004
// archive); a two-digit year is in 2000 to 2099, the game's century.
std::optional<TDate> DrawDate(std::string_view text)
{
    std::string_view d, m, y;
    // Example: "13/02/2004" splits as 13, 02, 2004; "20040213", eight characters without slashes,
    // splits as 2004, 02, 13.
    if (HasSlashDateShape(text))
        d = text.substr(0, 2), m = text.substr(3, 2), y = text.substr(6);
    else if (text.size() == 8)
        y = text.substr(0, 4), m = text.substr(4, 2), d = text.substr(6, 2);
    else
        return std::nullopt;
    const auto dayValue = DigitsValue(d), monthValue = DigitsValue(m), yearValue = DigitsValue(y);
    // Each part must be all digits; the year limit keeps a saturated value out of the int
    // conversion below.
    if (!dayValue || !monthValue || !yearValue || *yearValue > 9999)
        return std::nullopt;
    // Example: "13/02/04" gives year 4 + 2000 = 2004; a four-digit year is taken as written.
    const int fullYear = static_cast<int>(*yearValue) + (y.size() == 2 ? 2000 : 0);
    const year_month_day date{year(fullYear), month(*monthValue), day(*dayValue)};
    // ok() refuses a day or month out of range, such as 31/02 or month 13.
    if (!date.ok())
        return std::nullopt;
    // The text is rebuilt from the day, so every accepted form gives one text for one day.
    return TDate{sys_days(date), DateText(sys_days(date))};
}

// The date's own problem, or none: a date before the first draw, after
// today, or on a day without a draw.
std::optional<std::string> DateProblem(std::string_view name, std::string_view text,
                                       const std::optional<TDate> &date, sys_days today)
{
    // The checks run in this order and the first that fails is the message.
    if (!date)
        return std::string(name) + " illisible : " + Quoted(text);
    if (date->Day < FirstDrawDate())
        return std::string(name) + " avant le premier tirage (" + DateText(FirstDrawDate()) +
               ") : " + Quoted(text);
    if (date->Day > today)
        return std::string(name) + " après aujourd'hui (" + DateText(today) + ") : " + Quoted(text);
    if (!IsDrawDay(date->Day))
        return std::string(name) + " un " + WeekdayName(weekday(date->Day)) +
               ", jour sans tirage (tirages " + DrawDaysText(GamePeriodOn(date->Day)) +
               ") : " + Quoted(text);
    return std::nullopt;
}

// A field trimmed; most fields need nothing, so that case stays short.
std::string_view Trimmed(std::string_view field)
{
    // Neither end is a space or a control byte, so there is nothing to trim and no call.
    if (!field.empty() && static_cast<unsigned char>(field.front()) > ' ' &&
        static_cast<unsigned char>(field.back()) > ' ')
        return field;
    return TrimText(field);
}

// The first `most` fields of a ";"-separated line, trimmed; the rest of the
// line is never scanned. One pass over the bytes: fields are short, too short
// for a call to memchr each to pay.
void SplitFields(std::string_view line, std::vector<std::string_view> &fields,
                 std::size_t most = static_cast<std::size_t>(-1))
{
    fields.clear();
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != ';')
            continue;
        fields.push_back(Trimmed(line.substr(start, at - start)));
        start = at + 1;
        // Tested after the push, so exactly `most` fields are kept and the rest of the line is not
        // scanned; an empty line still gives one empty field.
        if (fields.size() == most)
            return;
    }
    fields.push_back(Trimmed(line.substr(start)));
}

// Whether every value is in its range and none repeated: the case of almost
// every line, told with a bit a value before any message is made.
bool SoundValues(const TDrawValues &values, unsigned highestStar)
{
    // One set of bits for main numbers and one for stars, since a star may equal a main number
    // without repeating it.
    std::uint64_t seen = 0, seenStars = 0;
    bool sound = true;
    for (std::size_t i = 0; i < DrawValues; ++i) {
        const bool star = i >= MainNumbers;
        const unsigned value = values[i];
        // Once false, sound stays false; the loop has no early exit.
        sound = sound && value >= 1 && value <= (star ? highestStar : HighestNumber);
        std::uint64_t &set = star ? seenStars : seen;
        // value & 63 keeps the shift in range for a value out of range, which the test above has
        // already failed.
        const std::uint64_t bit = std::uint64_t{1} << (value & 63u);
        sound = sound && (set & bit) == 0;
        set |= bit;
    }
    return sound;
}

// Stars by the draw's period, main numbers from 1 to 50, none repeated.
std::optional<std::string> ValuesProblem(const TDrawValues &values, unsigned highestStar,
                                         const std::array<std::string_view, DrawValues> &texts)
{
    // The common case builds no message; only a failing line takes the slower search below for its
    // first bad value.
    if (SoundValues(values, highestStar))
        return std::nullopt;
    for (std::size_t i = 0; i < DrawValues; ++i) {
        const bool star = i >= MainNumbers;
        const unsigned highest = star ? highestStar : HighestNumber;
        // Range is checked before repetition for each value, and each value is compared only with
        // earlier ones of its own kind. Example: stars 3 and 3 give "etoile_2 répète etoile_1".
        if (values[i] < 1 || values[i] > highest)
            return std::string(ValueNames[i]) + " hors de 1 à " + std::to_string(highest) + " : " +
                   Quoted(texts[i]);
        for (std::size_t j = star ? MainNumbers : 0; j < i; ++j)
            if (values[j] == values[i])
                return std::string(ValueNames[i]) + " répète " + std::string(ValueNames[j]) +
                       " : " + Quoted(texts[i]);
    }
    return std::nullopt;
}

TCombination CombinationOf(const TDrawValues &values)
{
    TCombination draw{};
    // Values go from index 1 on; index 0 is left zero.
    std::transform(values.begin(), values.end(), draw.begin() + 1,
                   [](unsigned value) { return static_cast<std::uint8_t>(value); });
    return draw;
}

std::string PayoutName(std::size_t rank, bool suffixed)
{
    // Example: rank 3 with the suffix gives rapport_du_rang3_Euro_Millions.
    return "rapport_du_rang" + std::to_string(rank) + (suffixed ? "_Euro_Millions" : "");
}

// One archive's columns, found by name.
struct TLayout {
    std::size_t DateColumn = 0;
    std::size_t ClaimColumn = NoColumn;
    std::array<std::size_t, DrawValues> ValueColumns{};
    std::array<std::size_t, MostPrizeRanks> PayoutColumns{};
    // One past the furthest required column.
    std::size_t LeastFields = 0;
    std::size_t UsedFields = 0; // up to the last column read

    static TLayout Of(const std::vector<std::string_view> &names)
    {
        const auto find = [&](std::string_view name) {
            const auto found = std::find(names.begin(), names.end(), name);
            return found == names.end() ? NoColumn
                                        : static_cast<std::size_t>(found - names.begin());
        };
        TLayout layout;
        // Checked before the other names, so a file that is not an archive gets this message
        // rather than one about a missing column.
        if (find(ValueNames[0]) == NoColumn)
            throw ENotAHistory(NotAHistory("l'en-tête ne nomme pas boule_1"));
        const auto required = [&](std::string_view name) {
            const std::size_t column = find(name);
            if (column == NoColumn)
                throw ENotAHistory(NotAHistory("la colonne " + std::string(name) + " manque"));
            layout.LeastFields = std::max(layout.LeastFields, column + 1);
            return column;
        };
        layout.DateColumn = required(DateName);
        for (std::size_t i = 0; i < DrawValues; ++i)
            layout.ValueColumns[i] = required(ValueNames[i]);
        // Archives until 2016 name them rapport_du_rangN; later ones add the
        // game's name, to tell them from the Étoile+ ranks.
        for (std::size_t rank = 1; rank <= MostPrizeRanks; ++rank) {
            const std::size_t plain = find(PayoutName(rank, false));
            // The plain name wins when a header has both; a rank with neither stays NoColumn and
            // its payout unknown.
            const std::size_t column = plain != NoColumn ? plain : find(PayoutName(rank, true));
            layout.PayoutColumns[rank - 1] = column;
            if (column != NoColumn)
                layout.UsedFields = std::max(layout.UsedFields, column + 1);
        }
        layout.ClaimColumn = find(ClaimName);
        if (layout.ClaimColumn != NoColumn)
            layout.UsedFields = std::max(layout.UsedFields, layout.ClaimColumn + 1);
        // UsedFields covers the required columns too, so SplitFields in ArchiveRow always reaches
        // the date and the seven values.
        layout.UsedFields = std::max(layout.UsedFields, layout.LeastFields);
        return layout;
    }
};

} // namespace

std::string NotAHistory(std::string_view reason)
{
    return "ce n'est pas un historique de tirages : " + std::string(reason);
}

std::optional<std::string> FileVerdict(unsigned draws, unsigned problems)
{
    if (draws == 0)
        return NotAHistory("aucune ligne ne tient un tirage");
    // Equal counts still pass: 3 draws with 3 bad lines is a history, 3 with 4 is not.
    if (problems > draws)
        return NotAHistory(Counted(problems, "ligne illisible", "lignes illisibles") + " pour " +
                           Counted(draws, "tirage", "tirages"));
    return std::nullopt;
}

std::string ShownValue(std::string_view text)
{
    std::string shown = IsValidUtf8(text) ? std::string(text) : Utf8FromWindows1252(text);
    std::size_t characters = 0, at = 0;
    for (; at < shown.size(); ++at) {
        // A UTF-8 continuation byte (10xxxxxx) starts no character, so only lead bytes are
        // counted.
        if ((static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80)
            continue;
        // Breaks at the start of the 41st character, so `at` is where the kept 40 end; a text of
        // exactly 40 runs to its end and gets no ellipsis.
        if (characters++ == ShownCharacters)
            break;
    }
    if (at < shown.size()) {
        shown.resize(at);
        shown += "…";
    }
    // A control character from the file (a line end, an escape sequence)
    // would reach the terminal.
    return ShownOnOneLine(shown);
}

class THistoryReader::TState {
  public:
    TState(THistorySink &sink, const THistoryChecks &checks, std::size_t file)
        : FSink(sink), FChecks(checks)
    {
        // Set once; every draw of this reader carries the same file index.
        FDraw.File = file;
        // A plain file gives no payouts: its draws' stay unknown from here on.
        FDraw.PayoutCents.fill(UnknownPayout);
    }

    void Line(std::string_view line)
    {
        // Counted for every line, comments and blanks included, so problems name the file's own
        // line numbers.
        ++FLine;
        if (line.substr(0, ByteOrderMark.size()) == ByteOrderMark)
            line.remove_prefix(ByteOrderMark.size());
        const std::string_view trimmed = Trimmed(line);
        if (FMode == TMode::Unknown) {
            if (trimmed.empty() || trimmed.front() == '#')
                return;
            // A ";" anywhere in the first significant line makes it an archive header.
            FMode = trimmed.find(';') != std::string_view::npos ? TMode::Archive : TMode::Plain;
            if (FMode == TMode::Archive)
                return Header(trimmed);
        }
        if (FMode == TMode::Plain) {
            if (!trimmed.empty() && trimmed.front() != '#')
                PlainLine(trimmed);
            return;
        }
        // In archive mode only empty lines are skipped; a line starting with # is read as a row.
        if (!trimmed.empty())
            ArchiveRow(trimmed);
    }

    void LongLine(std::size_t length)
    {
        ++FLine;
        // A too-long first line fixes the mode as plain, so a header after it is read as a plain
        // line.
        if (FMode == TMode::Unknown)
            FMode = TMode::Plain;
        Problem("ligne de " + CountText(length) + " octets, trop longue pour un tirage");
    }

    void CutLine(std::string_view line)
    {
        ++FLine;
        if (FMode == TMode::Unknown)
            FMode = TMode::Plain;
        Problem("dernière ligne sans fin de ligne, coupée : " + Quoted(line));
    }

    void Finish() const
    {
        // Only reached when every line was empty or a comment, since a long or cut line also fixes
        // the mode.
        if (FMode == TMode::Unknown)
            throw ENotAHistory(NotAHistory("aucune ligne"));
    }

  private:
    enum class TMode { Unknown, Archive, Plain };

    void Header(std::string_view line)
    {
        // Copied because FNames views point into FHeader, while `line` belongs to the caller and
        // need not outlive this call.
        FHeader.assign(line);
        SplitFields(FHeader, FNames);
        // May throw ENotAHistory for a joined archive's header as much as for the first.
        FLayout = TLayout::Of(FNames);
    }

    void ArchiveRow(std::string_view line)
    {
        // A row that names boule_1 where a date or a field should be is the
        // header of the next archive, joined after this one.
        const auto isHeader = [&] { return line.find(ValueNames[0]) != std::string_view::npos; };
        // Fields are counted before splitting, so a row with a different column count is refused
        // whole rather than read shifted.
        const std::size_t fields =
            1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), ';'));
        if (fields != FNames.size()) {
            // The header one name short of rows that close with a ";".
            const bool closingField = fields == FNames.size() + 1 && !FNames.back().empty() &&
                                      TrimText(line.substr(line.rfind(';') + 1)).empty();
            if (!closingField) {
                // A count mismatch is also how a joined archive's header with a different layout
                // shows itself.
                if (isHeader())
                    return Header(line);
                return Problem(Counted(fields, "champ", "champs") +
                               (fields < FNames.size() ? ", moins que les " : ", plus que les ") +
                               std::to_string(FNames.size()) + " de l'en-tête : " + Quoted(line));
            }
        }
        // Every column in FLayout is below UsedFields, and the row has at least as many fields as
        // the header names, so FFields holds UsedFields entries and the lookups below stay inside
        // it.
        SplitFields(line, FFields, FLayout.UsedFields);
        const std::string_view dateText = FFields[FLayout.DateColumn];
        const std::optional<TDate> date = DrawDate(dateText);
        if (const auto problem = DateProblem(DateName, dateText, date, FChecks.Today))
            return isHeader() ? Header(line) : Problem(*problem);
        std::array<std::string_view, DrawValues> texts;
        TDrawValues values{};
        for (std::size_t i = 0; i < DrawValues; ++i) {
            texts[i] = FFields[FLayout.ValueColumns[i]];
            const std::optional<unsigned> value = DigitsValue(texts[i]);
            if (!value)
                return Problem(std::string(ValueNames[i]) +
                               " n'est pas un nombre : " + Quoted(texts[i]));
            values[i] = *value;
        }
        // The date decides the period, and so how many ranks and which highest star apply.
        const TGamePeriod &period = GamePeriodOn(date->Day);
        THistoryDraw &draw = FDraw;
        // FDraw still holds the previous row's payouts, so they are cleared before this row's are
        // read.
        draw.PayoutCents.fill(UnknownPayout);
        for (std::size_t r = 0; r < period.Ranks.size(); ++r) {
            const std::size_t column = FLayout.PayoutColumns[r];
            if (column == NoColumn || column >= FFields.size())
                continue;
            const std::string_view text = FFields[column];
            // An empty cell leaves that rank unknown; an unreadable amount refuses the whole row.
            if (text.empty())
                continue;
            const std::optional<std::int64_t> cents = CentsOfEuros(text);
            if (!cents)
                return Problem(std::string(FNames[column]) +
                               " n'est pas un montant : " + Quoted(text));
            draw.PayoutCents[r] = *cents;
        }
        // A claim date that does not read is left unknown: the draw stays.
        draw.ClaimBy.reset();
        // NoColumn is never below the field count, so an archive without the column skips this.
        if (FLayout.ClaimColumn < FFields.size())
            if (const std::optional<TDate> claim = DrawDate(FFields[FLayout.ClaimColumn]))
                draw.ClaimBy = claim->Day;
        Emit(values, texts, period, *date);
    }

    // One pass over the line: the numbers, and the first letter where no
    // date comes first.
    void PlainLine(std::string_view line)
    {
        std::optional<TDate> date;
        std::string_view rest = line;
        // A date first has its slash third (HasSlashDateShape).
        if (line.size() > 2 && line[2] == '/') {
            const std::string_view first = line.substr(0, line.find_first_of(" \t"));
            if (HasSlashDateShape(first)) {
                date = DrawDate(first);
                // A token shaped as a date that does not read, or fails its checks, refuses the
                // line; it is not read as numbers.
                if (const auto problem = DateProblem("date", first, date, FChecks.Today))
                    return Problem("colonne 1 : " + *problem);
                rest.remove_prefix(first.size());
            }
        }
        std::array<std::string_view, DrawValues> texts;
        TDrawValues values{};
        std::size_t count = 0;
        const char *const end = rest.data() + rest.size();
        // Any run of non-digits separates numbers, so spaces, commas or dashes all serve.
        for (const char *at = rest.data(); at != end;) {
            if (!IsDigit(*at)) {
                // Letters refuse the line only when it has no date; after a date they are skipped
                // like any separator. The column is 1-based from the line's start.
                if (!date && IsLetter(*at)) {
                    const auto column = static_cast<std::size_t>(at - line.data()) + 1;
                    return Problem("colonne " + std::to_string(column) +
                                   " : des lettres hors d'un commentaire « # » : " +
                                   Quoted(line.substr(column - 1)));
                }
                ++at;
                continue;
            }
            const char *const start = at;
            unsigned value = 0;
            for (; at != end && IsDigit(*at); ++at)
                value = value * 10 + static_cast<unsigned>(*at - '0');
            // Numbers past the seventh are still counted, so the message says how many the line
            // held.
            if (count < DrawValues) {
                texts[count] = std::string_view(start, static_cast<std::size_t>(at - start));
                // Nine digits cannot wrap; more are read as DigitsValue reads them.
                values[count] = at - start <= 9 ? value : *DigitsValue(texts[count]);
            }
            ++count;
        }
        if (count != DrawValues)
            return Problem("colonne 1 : " + std::to_string(DrawValues) + " numéros attendus, " +
                           Counted(count, "lu", "lus") + " : " + Quoted(line));
        // An undated line is kept only when the checks do not require a date; it then takes the
        // current period.
        if (!date && FChecks.DateRequired)
            return Problem("colonne 1 : tirage sans date, que le graphique ne peut placer : " +
                           Quoted(line));
        Emit(values, texts, date ? GamePeriodOn(date->Day) : CurrentGamePeriod(), date);
    }

    void Emit(const TDrawValues &values, const std::array<std::string_view, DrawValues> &texts,
              const TGamePeriod &period, const std::optional<TDate> &date)
    {
        if (const auto problem = ValuesProblem(values, period.HighestStar, texts))
            return Problem(*problem);
        // FDraw is reused: each field set here replaces the previous draw's, and the sink receives
        // the same object each time, changed by the next draw.
        FDraw.Line = FLine;
        if (date)
            FDraw.Date = date->Text;
        else
            FDraw.Date.clear();
        FDraw.Day = date ? std::optional<sys_days>(date->Day) : std::nullopt;
        FDraw.Draw = CombinationOf(values);
        FSink.Draw(FDraw);
    }

    // The problem is tied to the line being read, FLine.
    void Problem(std::string message) { FSink.Problem({FLine, std::move(message)}); }

    THistorySink &FSink;
    THistoryChecks FChecks;
    std::size_t FLine = 0;
    TMode FMode = TMode::Unknown;
    TLayout FLayout;
    std::string FHeader;
    std::vector<std::string_view> FNames; // in FHeader
    std::vector<std::string_view> FFields;
    THistoryDraw FDraw;
};

THistoryReader::THistoryReader(THistorySink &sink, const THistoryChecks &checks, std::size_t file)
    : FState(std::make_unique<TState>(sink, checks, file))
{
}
// Defined here, where TState is complete, since unique_ptr must destroy it.
THistoryReader::~THistoryReader() = default;
void THistoryReader::Line(std::string_view line) { FState->Line(line); }
void THistoryReader::LongLine(std::size_t length) { FState->LongLine(length); }
void THistoryReader::CutLine(std::string_view line) { FState->CutLine(line); }
void THistoryReader::Finish() const { FState->Finish(); }

} // namespace CarluneHistory
