#include "check/Commands.h"

#include "core/BuiltInCombinations.h"
#include "core/CheckRun.h"
#include "check/DrawCheck.h"
#include "core/Guarantee.h"
#include "check/CommandSupport.h"
#include "core/GamePeriods.h"
#include "check/HistoryRun.h"
#include "check/Utf8.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace CarluneCheck {

using namespace SoftwareUtils;

namespace {

std::string Numbers(unsigned count) { return std::to_string(count); }

int CheckOneDraw(const TCommand &command, TStreams streams)
{
    std::string words;
    if (command.DrawWords.empty()) {
        words.assign(std::istreambuf_iterator<char>(streams.In), {});
    } else {
        for (const std::string &word : command.DrawWords)
            words.append(words.empty() ? "" : " ").append(word);
    }
    // Today's game has stars 1 to 12, though the window's has 11.
    GameRules.HighestStar = CurrentGamePeriod().HighestStar;
    const TDrawCheck check = CheckDraw(Windows1252FromUtf8(words), BuiltInGrids());
    if (!check.Refusal.empty()) {
        streams.Err << check.Refusal << '\n';
        return ExitRefused;
    }
    TTable table({"N°", "Comb", "Trouvé", "Vérification", "Rang", "Listée"});
    bool unlisted = false;
    for (const TDrawRow &row : check.Rows) {
        table.AddRow({Numbers(static_cast<unsigned>(row.GridNumber)), row.Combination, row.Found,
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

std::string Milliseconds(std::chrono::duration<double, std::milli> time, TFormat format)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << time.count();
    std::string figure = text.str();
    if (format == TFormat::Text)
        std::replace(figure.begin(), figure.end(), '.', ',');
    return figure;
}

int CheckGuarantee(const TCommand &command, TStreams streams)
{
    const std::vector<TCombination> grids = BuiltInGrids();
    const auto start = std::chrono::steady_clock::now();
    const TGuaranteeTable guarantee = ComputeGuarantee(grids);
    const auto time = std::chrono::steady_clock::now() - start;

    TTable table({"Meilleur", "Ensembles"});
    for (std::size_t best = 0; best < guarantee.SetsByBest.size(); ++best)
        table.AddRow(
            {Numbers(static_cast<unsigned>(best)), std::to_string(guarantee.SetsByBest[best])});
    table.AddRow({"Total", std::to_string(guarantee.Sets())});
    table.Write(streams.Out, command.Format);
    streams.Out << '\n';

    const std::string leastBest = Numbers(guarantee.LeastBest());
    if (command.Format == TFormat::Csv) {
        TTable promise({"plus_petit_meilleur", "duree_ms"});
        promise.AddRow({leastBest, Milliseconds(time, command.Format)});
        promise.Write(streams.Out, command.Format);
    } else {
        streams.Out << "Plus petit meilleur : " << leastBest << " (tout tirage partage au moins "
                    << leastBest << " numéros avec une grille)\n"
                    << "Durée : " << Milliseconds(time, command.Format) << " ms\n";
    }
    return ExitChecked;
}

} // namespace

int RunMode(const TCommand &command, TStreams streams);

int RunCommand(const TCommand &command, TStreams streams)
{
    GameRules = EuroMillionsRules;
    try {
        const int code = RunMode(command, streams);
        streams.Out.flush();
        CheckWritten(streams.Out);
        return code;
    } catch (const EWriteFailed &error) {
        streams.Err << ProgramName << ": " << error.what() << '\n';
    } catch (const std::bad_alloc &) {
        streams.Err << ProgramName << ": " << OutOfMemoryMessage << '\n';
    }
    return ExitFailure;
}

int RunMode(const TCommand &command, TStreams streams)
{
    switch (command.Mode) {
    case TMode::Help:
        streams.Out << HelpText();
        return ExitChecked;
    case TMode::Version:
        streams.Out << VersionText();
        return ExitChecked;
    case TMode::History:
        return CheckHistory(command, streams);
    case TMode::Guarantee:
        return CheckGuarantee(command, streams);
    case TMode::Draw:
        break;
    }
    return CheckOneDraw(command, streams);
}

int ReportUsageError(const TUsageError &error, std::ostream &err)
{
    err << ProgramName << ": " << error.Message << "\nEssayez « " << ProgramName
        << " --help » pour plus d'informations.\n";
    return ExitFailure;
}

} // namespace CarluneCheck
