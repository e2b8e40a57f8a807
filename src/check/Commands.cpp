#include "Commands.h"

#include "BuiltInCombinations.h"
#include "CheckRun.h"
#include "DrawCheck.h"
#include "Guarantee.h"
#include "History.h"
#include "HistorySummary.h"
#include "Utf8.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace CarluneCheck {

using namespace SoftwareUtils;

namespace {

constexpr std::string_view ProgramName = "carlune-check";

std::string RankCell(std::uint8_t rank) { return rank == 0 ? "-" : std::to_string(rank); }

std::string Numbers(unsigned count) { return std::to_string(count); }

// "5 + 2" for rank 1: the shares that win a rank.
std::string RankShares(std::uint8_t rank)
{
    for (std::uint8_t numbers = 0; numbers <= 5; ++numbers)
        for (std::uint8_t stars = 0; stars <= 2; ++stars)
            if (PrizeRank({numbers, stars}) == rank)
                return FoundText({numbers, stars});
    return {};
}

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
        table.AddRow({Numbers(static_cast<unsigned>(row.GridNumber)), row.Combination, row.Found,
                      row.Verification, RankCell(row.Rank), row.Listed ? "oui" : "non"});
        unlisted = unlisted || !row.Listed;
    }
    table.Write(streams.Out, command.Format);
    if (unlisted && command.Format == TFormat::Text)
        streams.Out << "\nnon : grille gagnante que la fenêtre ne liste pas (moins de 2 numéros)\n";
    return ExitChecked;
}

std::string DrawLabel(const THistoryDraw &draw)
{
    return Utf8FromWindows1252(TrimText(CombinationText(draw.Draw)));
}

TTable SummaryTable(const THistorySummary &summary)
{
    TTable table({"Rang", "Trouvé", "Tirages", "Gains", "Tirages étoile 12", "Gains étoile 12"});
    const TTally &usual = summary.Usual, &twelve = summary.StarTwelve;
    unsigned usualWins = 0, twelveWins = 0;
    for (std::uint8_t rank = 1; rank <= PrizeRankCount; ++rank) {
        const std::size_t i = rank - 1u;
        table.AddRow({Numbers(rank), RankShares(rank), Numbers(usual.DrawsByRank[i]),
                      Numbers(usual.WinsByRank[i]), Numbers(twelve.DrawsByRank[i]),
                      Numbers(twelve.WinsByRank[i])});
        usualWins += usual.WinsByRank[i];
        twelveWins += twelve.WinsByRank[i];
    }
    table.AddRow({"Sans gain", "", Numbers(usual.NoPrize), "", Numbers(twelve.NoPrize), ""});
    table.AddRow({"Total", "", Numbers(usual.Draws), Numbers(usualWins), Numbers(twelve.Draws),
                  Numbers(twelveWins)});
    return table;
}

int CheckHistory(const TCommand &command, TStreams streams)
{
    std::ifstream file(command.HistoryPath, std::ios::binary);
    std::ostringstream content;
    if (!(file && content << file.rdbuf()) || file.bad()) {
        streams.Err << ProgramName << ": impossible de lire " << command.HistoryPath << '\n';
        return ExitFailure;
    }
    THistory history;
    try {
        history = ReadHistory(content.str());
    } catch (const ENotAHistory &error) {
        streams.Err << ProgramName << ": " << command.HistoryPath << " : " << error.what() << '\n';
        return ExitFailure;
    }
    for (const THistoryProblem &problem : history.Problems)
        streams.Err << ProgramName << ": " << command.HistoryPath << ':' << problem.Line << ": "
                    << problem.Message << " ; ligne sautée\n";

    const std::vector<TCombination> grids = BuiltInGrids();
    TTable draws({"Ligne", "Date", "Tirage", "Meilleur rang", "Étoile 12"});
    THistorySummary summary;
    for (const THistoryDraw &draw : history.Draws) {
        const TDrawOutcome outcome = CheckHistoryDraw(draw.Draw, grids);
        summary.Add(outcome);
        draws.AddRow({Numbers(static_cast<unsigned>(draw.Line)), draw.Date, DrawLabel(draw),
                      RankCell(outcome.BestRank), outcome.StarTwelve ? "oui" : "non"});
    }
    draws.Write(streams.Out, command.Format);
    streams.Out << '\n';
    SummaryTable(summary).Write(streams.Out, command.Format);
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

int RunCommand(const TCommand &command, TStreams streams)
{
    GameRules = EuroMillionsRules;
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
