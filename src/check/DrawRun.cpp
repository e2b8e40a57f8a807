#include "check/DrawRun.h"

#include "check/DrawCheck.h"
#include "core/BuiltInCombinations.h"
#include "core/CheckRun.h"
#include "history/Table.h"
#include "history/Utf8.h"

#include <cstdint>
#include <iterator>
#include <limits>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

// The digits of one number read from standard input, at most; a longer one
// may not end at all (`yes 1 | tr -d '\n'`), so the reading stops there and
// the number is refused, shown cut, as a message shows a long value.
constexpr std::size_t MostDigits = 40;

struct TDrawText {
    std::string Text;
    bool NumberCut = false; // the last number of Text went on past MostDigits
};

// A draw holds seven numbers: the reading stops once an eighth has ended,
// or a number too large has, as the window's reading would stop there
// (`yes 1 | carlune-check` ends at once). A run of bytes that are no digits
// only separates numbers, in the window as here: one space stands for it,
// so that what is kept stays a few hundred bytes, whatever comes in.
TDrawText ReadDrawText(std::istream &in)
{
    // The window's largest number, past which it stops with an error.
    constexpr std::uint64_t Largest = std::numeric_limits<std::int32_t>::max();
    TDrawText read;
    std::string &text = read.Text;
    unsigned numbers = 0;
    std::size_t digits = 0;  // of the number being read
    std::uint64_t value = 0; // of the number being read, held once past Largest
    for (std::istreambuf_iterator<char> at(in), end; at != end; ++at) {
        const char c = *at;
        if (IsDigit(c)) {
            if (digits == MostDigits) {
                read.NumberCut = true;
                break;
            }
            ++digits;
            if (value <= Largest)
                value = value * 10 + static_cast<unsigned>(c - '0');
            text += c;
            continue;
        }
        if (digits != 0) {
            if (++numbers > GameRules.NumbersTotal || value > Largest)
                break;
            digits = 0;
            value = 0;
        }
        if (text.empty() || text.back() != ' ')
            text += ' ';
    }
    return read;
}

// The window's conversion error for a number cut at MostDigits, its digits
// followed by "…".
std::string CutNumberRefusal(const std::string &text)
{
    const std::size_t start = text.find_last_not_of("0123456789") + 1;
    return Utf8FromWindows1252(ErrorBoxText(EConvertError(text.substr(start) + "\x85").what()));
}

} // namespace

int CheckOneDraw(const TCommand &command, TStreams streams)
{
    std::string words;
    if (command.DrawWords.empty()) {
        TDrawText read = ReadDrawText(streams.In);
        if (read.NumberCut) {
            streams.Err << CutNumberRefusal(read.Text) << '\n';
            return ExitRefused;
        }
        words = std::move(read.Text);
    } else {
        for (const std::string &word : command.DrawWords)
            words.append(words.empty() ? "" : " ").append(word);
    }
    const TDrawCheck check = CheckDraw(Windows1252FromUtf8(words), BuiltInGrids());
    if (!check.Refusal.empty()) {
        streams.Err << check.Refusal << '\n';
        return ExitRefused;
    }
    TTable table({"N°", "Comb", "Trouvé", "Vérification", "Rang", "Listée"});
    bool unlisted = false;
    for (const TDrawRow &row : check.Rows) {
        table.AddRow({std::to_string(row.GridNumber), row.Combination, row.Found, row.Verification,
                      RankCell(row.Rank), row.Listed ? "oui" : "non"});
        unlisted = unlisted || !row.Listed;
    }
    table.Write(streams.Out, command.Format);
    if (unlisted && command.Format == TFormat::Text)
        streams.Out << "\nnon : grille gagnante que la fenêtre ne liste pas (moins de 2 numéros)\n";
    if (check.StarTwelve && command.Format == TFormat::Text)
        streams.Out << "\nAucune grille ne porte l'étoile 12 : les grilles ont été faites pour les "
                       "étoiles 1 à 11.\n";
    return ExitChecked;
}

} // namespace CarluneCheck
