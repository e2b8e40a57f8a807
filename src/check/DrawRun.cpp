#include "check/DrawRun.h"

#include "check/DrawCheck.h"
#include "core/BuiltInCombinations.h"
#include "history/Table.h"
#include "history/Utf8.h"

#include <cstdint>
#include <iterator>
#include <limits>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

// A draw holds seven numbers: the reading stops once an eighth has ended,
// or a number too large has, as the window's reading would stop there
// (`yes 1 | carlune-check` ends at once).
std::string ReadDrawText(std::istream &in)
{
    // The window's largest number, past which it stops with an error.
    constexpr std::uint64_t Largest = std::numeric_limits<std::int32_t>::max();
    std::string text;
    unsigned numbers = 0;
    bool inNumber = false;
    std::uint64_t value = 0; // of the number being read, held once past Largest
    for (std::istreambuf_iterator<char> at(in), end; at != end; ++at) {
        const char c = *at;
        if (IsDigit(c)) {
            inNumber = true;
            if (value <= Largest)
                value = value * 10 + static_cast<unsigned>(c - '0');
        } else if (inNumber) {
            if (++numbers > GameRules.NumbersTotal || value > Largest)
                break;
            inNumber = false;
            value = 0;
        }
        text += c;
    }
    return text;
}

} // namespace

int CheckOneDraw(const TCommand &command, TStreams streams)
{
    std::string words;
    if (command.DrawWords.empty()) {
        words = ReadDrawText(streams.In);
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
