/*
 * Reads a draw history into draws and per-line problems. ReadHistory removes a leading byte order
 * mark, splits the content into lines and takes the first line that is neither blank nor a '#'
 * comment. If that line holds a ';' it is a CSV header: TCsvReader finds its columns by name, and
 * each later non-blank line is a row. Otherwise every non-skipped line, starting with that one, is
 * a plain draw line. Both paths end in THistoryBuilder, which checks ranges and repeats and
 * records either a draw or a problem with its 1-based line number. Faults of the whole content
 * throw ENotAHistory.
 */
#include "History.h"

#include "DrawCheck.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <optional>

namespace CarluneCheck {

using namespace SoftwareUtils;

namespace {

constexpr std::size_t DrawValues = 7;
constexpr std::size_t MainNumbers = 5;
constexpr unsigned HighestNumber = 50;
constexpr unsigned HighestStar = 12; // the game's stars since September 2016

using TDrawValues = std::array<unsigned, DrawValues>;

// Indexes 0 to 4 are the main numbers and 5 to 6 the stars. These names are both the CSV column
// names and the names used in problem messages.
const std::array<std::string_view, DrawValues> ValueNames = {
    "boule_1", "boule_2", "boule_3", "boule_4", "boule_5", "etoile_1", "etoile_2"};
constexpr std::string_view DateName = "date_de_tirage";

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

// Rejects empty text, any trailing non-digit ("12a") and values too large for unsigned, which
// from_chars reports as out of range.
std::optional<unsigned> DigitsValue(std::string_view digits)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

bool HasDateShape(std::string_view text)
{
    // Checks only the length and the slash positions. The digits are checked by DrawDate.
    return text.size() == 10 && text[2] == '/' && text[5] == '/';
}

// dd/mm/yyyy, or yyyymmdd as older files write it; gives dd/mm/yyyy.
std::optional<std::string> DrawDate(std::string_view text)
{
    std::string_view day, month, year;
    if (HasDateShape(text)) {
        day = text.substr(0, 2), month = text.substr(3, 2), year = text.substr(6, 4);
    } else if (text.size() == 8) {
        year = text.substr(0, 4), month = text.substr(4, 2), day = text.substr(6, 2);
    } else {
        return std::nullopt;
    }
    const auto d = DigitsValue(day), m = DigitsValue(month), y = DigitsValue(year);
    // ok() rejects a month of 13, day 31 in a 30-day month, or 29 February outside a leap year.
    if (!d || !m || !y ||
        !std::chrono::year_month_day(std::chrono::year(static_cast<int>(*y)),
                                     std::chrono::month(*m), std::chrono::day(*d))
             .ok())
        return std::nullopt;
    // The original digit text is kept, only reordered into dd/mm/yyyy.
    return std::string(day) + "/" + std::string(month) + "/" + std::string(year);
}

// Returns the first fault in index order, with the range checked before repeats. Repeats are
// compared only within each group, so a star equal to a main number is accepted. For example,
// values beginning 3, 3 give "boule_2 répète boule_1".
std::optional<std::string> ValuesProblem(const TDrawValues &values)
{
    for (std::size_t i = 0; i < DrawValues; ++i) {
        const bool star = i >= MainNumbers;
        const unsigned highest = star ? HighestStar : HighestNumber;
        if (values[i] < 1 || values[i] > highest)
            return std::string(ValueNames[i]) + " hors de 1 à " + std::to_string(highest);
        const std::size_t first = star ? MainNumbers : 0;
        for (std::size_t j = first; j < i; ++j)
            if (values[j] == values[i])
                return std::string(ValueNames[i]) + " répète " + std::string(ValueNames[j]);
    }
    return std::nullopt;
}

TCombination CombinationOf(const TDrawValues &values)
{
    // Position 0 stays 0. The seven values fill positions 1 to 7.
    TCombination draw{};
    std::transform(values.begin(), values.end(), draw.begin() + 1,
                   [](unsigned value) { return static_cast<std::uint8_t>(value); });
    return draw;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    // "a;;b" gives three fields, the middle one empty, and a trailing ';' adds a final empty
    // field. At npos, substr clamps to the end of the line.
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(';', start);
        fields.push_back(TrimText(line.substr(start, end - start)));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

class THistoryBuilder {
  public:
    void Draw(std::size_t line, std::string date, const TDrawValues &values)
    {
        if (const std::optional<std::string> problem = ValuesProblem(values))
            Problem(line, *problem);
        else
            FHistory.Draws.push_back({line, std::move(date), CombinationOf(values)});
    }
    void Problem(std::size_t line, std::string message)
    {
        FHistory.Problems.push_back({line, std::move(message)});
    }
    // Moves the history out, so the builder is spent after one call.
    THistory Take() { return std::move(FHistory); }

  private:
    THistory FHistory;
};

// The operator's CSV: a header row naming the columns, then one draw a row.
class TCsvReader {
  public:
    explicit TCsvReader(std::string_view header)
    {
        const std::vector<std::string_view> names = Fields(header);
        // A missing column throws ENotAHistory, which rejects the whole content before any row is
        // read.
        FDateColumn = Column(names, DateName);
        for (std::size_t i = 0; i < DrawValues; ++i)
            FValueColumns[i] = Column(names, ValueNames[i]);
        // One more than the highest column needed; for example, date in column 0 and values in
        // columns 1 to 7 give 8. Rows with fewer fields are reported rather than indexed.
        FLeastFields = 1 + std::max(FDateColumn,
                                    *std::max_element(FValueColumns.begin(), FValueColumns.end()));
    }

    void Row(std::size_t line, std::string_view text, THistoryBuilder &history) const
    {
        const std::vector<std::string_view> fields = Fields(text);
        if (fields.size() < FLeastFields)
            return history.Problem(line, std::to_string(fields.size()) +
                                             " champs au lieu d'au moins " +
                                             std::to_string(FLeastFields));
        const std::optional<std::string> date = DrawDate(fields[FDateColumn]);
        if (!date)
            return history.Problem(line, std::string(DateName) +
                                             " illisible : " + Quoted(fields[FDateColumn]));
        TDrawValues values{};
        for (std::size_t i = 0; i < DrawValues; ++i) {
            // Columns that are not named are ignored.
            const std::string_view field = fields[FValueColumns[i]];
            const std::optional<unsigned> value = DigitsValue(field);
            if (!value)
                return history.Problem(line, std::string(ValueNames[i]) +
                                                 " n'est pas un nombre : " + Quoted(field));
            values[i] = *value;
        }
        history.Draw(line, *date, values);
    }

  private:
    static std::size_t Column(const std::vector<std::string_view> &names, std::string_view name)
    {
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end())
            throw ENotAHistory("ce n'est pas un historique de tirages : la colonne " +
                               std::string(name) + " manque");
        return static_cast<std::size_t>(found - names.begin());
    }

    std::size_t FDateColumn = 0;
    std::array<std::size_t, DrawValues> FValueColumns{};
    std::size_t FLeastFields = 0;
};

// A plain line: an optional dd/mm/yyyy date, then the seven numbers read as
// the window reads a draw, so any other first word belongs to the draw.
void ReadPlainLine(std::size_t line, std::string_view text, THistoryBuilder &history)
{
    std::string date;
    // The first word runs up to a space or tab, or is the whole text if there is none. Only a word
    // with slashes in date positions is taken as a date, so an eight-digit first word is read as
    // part of the draw.
    const std::string_view first = text.substr(0, text.find_first_of(" \t"));
    if (HasDateShape(first)) {
        const std::optional<std::string> read = DrawDate(first);
        if (!read)
            return history.Problem(line, "date illisible : " + Quoted(first));
        date = *read;
        text.remove_prefix(first.size());
    }
    const TParsedDraw parsed = ParseDraw(text);
    if (!parsed.ConversionError.empty())
        return history.Problem(line, Utf8FromWindows1252(parsed.ConversionError));
    // Exactly seven numbers are needed. Both fewer and more are problems.
    if (parsed.Count != DrawValues)
        return history.Problem(line, std::to_string(DrawValues) + " numéros attendus, " +
                                         std::to_string(parsed.Count) + " lus");
    TDrawValues values{};
    for (std::size_t i = 0; i < DrawValues; ++i)
        values[i] = (parsed.WideNumbers >> (i + 1) & 1u) ? 256u : parsed.Draw[i + 1];
    history.Draw(line, date, values);
}

std::string_view WithoutByteOrderMark(std::string_view content)
{
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    if (content.substr(0, Mark.size()) == Mark)
        content.remove_prefix(Mark.size());
    return content;
}

bool IsSkipped(std::string_view line) { return line.empty() || line.front() == '#'; }

} // namespace

THistory ReadHistory(std::string_view content)
{
    const std::vector<std::string> lines = SplitLines(WithoutByteOrderMark(content));
    const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string &line) {
        return !IsSkipped(TrimText(line));
    });
    if (header == lines.end())
        throw ENotAHistory("ce n'est pas un historique de tirages : aucune ligne");

    THistoryBuilder history;
    // Line numbers are 1-based and count every line, including skipped ones.
    const auto lineNumber = [&](auto at) {
        return static_cast<std::size_t>(at - lines.begin()) + 1;
    };
    if (header->find(';') != std::string::npos) {
        const TCsvReader csv(*header);
        // Only blank lines are skipped here, so a '#' line after the header reaches Row and is
        // recorded as a problem. CSV content with no valid rows returns without throwing.
        for (auto at = header + 1; at != lines.end(); ++at)
            if (!TrimText(*at).empty())
                csv.Row(lineNumber(at), *at, history);
        return history.Take();
    }
    // The first non-skipped line is itself read as a draw.
    for (auto at = header; at != lines.end(); ++at)
        if (!IsSkipped(TrimText(*at)))
            ReadPlainLine(lineNumber(at), TrimText(*at), history);
    THistory read = history.Take();
    // Plain content in which no line yields a draw is rejected as a whole.
    if (read.Draws.empty())
        throw ENotAHistory(
            "ce n'est pas un historique de tirages : aucune ligne ne tient un tirage");
    return read;
}

} // namespace CarluneCheck
