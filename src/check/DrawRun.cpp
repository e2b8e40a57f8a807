#include "check/DrawRun.h"

#include "check/DrawCheck.h"
#include "check/Table.h"
#include "history/Utf8.h"
#include "core/BuiltInCombinations.h"

#include <iterator>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

int CheckOneDraw(const TCommand &command, TStreams streams)
{
    std::string words;
    if (command.DrawWords.empty()) {
        words.assign(std::istreambuf_iterator<char>(streams.In), {});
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
        table.AddRow({std::to_string(row.GridNumber), row.Combination, row.Found,
                      row.Verification, RankCell(row.Rank), row.Listed ? "oui" : "non"});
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
