#include "check/update/UpdateRun.h"

#include "check/Log.h"
#include "core/BuiltInCombinations.h"
#include "core/GamePeriods.h"
#include "history/HistorySummary.h"
#include "history/Money.h"
#include "history/ReportTables.h"
#include "update/Acceptance.h"
#include "update/KeptArchives.h"
#include "update/Updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace CarluneCheckUpdate {

using namespace CarluneCheck;
using namespace CarluneUpdate;

namespace {

std::string Utf8(const QString &text) { return text.toStdString(); }

QString PeriodOf(const QString &fileName)
{
    for (const TKnownArchive &known : KnownArchives())
        if (known.FileName == fileName)
            return known.Period;
    return {};
}

// "1 tirage", "2 tirages": a count and its words, singular or plural.
std::string Count(qsizetype count, std::string_view one, std::string_view more)
{
    return std::to_string(count) + " " + std::string(count > 1 ? more : one);
}

// One line of a new draw: its date, its numbers, and what the 36 grids won.
std::string NewDrawLine(const TArchiveDraw &draw)
{
    static const CarluneHistory::TGridScorer scorer(SoftwareUtils::BuiltInGrids());
    CarluneHistory::THistoryDraw read;
    read.Date = draw.Date;
    read.Day = draw.Day;
    read.Draw = draw.Draw;
    read.PayoutCents = draw.PayoutCents;
    const CarluneHistory::TScoredDraw scored = ScoreDraw(scorer, read, std::nullopt);
    unsigned winners = 0;
    for (const unsigned wins : scored.Outcome.WinsByRank)
        winners += wins;
    std::string line = "  " + draw.Date + "  " + CarluneHistory::DrawText(draw.Draw) + "  ";
    if (winners == 0)
        return line + "aucune grille gagnante";
    line += "meilleur rang " + std::to_string(scored.Outcome.BestRank) + ", " +
            Count(winners, "grille gagnante", "grilles gagnantes") + ", ";
    if (!scored.Winnings)
        return line + "gains inconnus (l'archive ne donne pas le rapport d'un rang gagné)";
    return line + "gains " +
           CarluneHistory::AmountText(*scored.Winnings, CarluneHistory::TFormat::Text);
}

// The draws of `dates` in the archive kept under `path`, by date.
std::vector<TArchiveDraw> DrawsOn(const QString &path, const QStringList &dates)
{
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) +
                       std::chrono::days(1);
    const auto read = ReadArchive(QDir::toNativeSeparators(path).toStdString(), today);
    std::vector<TArchiveDraw> draws;
    if (const auto *content = std::get_if<TArchiveContent>(&read)) {
        const QSet<QString> wanted(dates.begin(), dates.end());
        for (const TArchiveDraw &draw : content->Draws)
            if (wanted.contains(QString::fromStdString(draw.Date)))
                draws.push_back(draw);
    }
    return draws;
}

std::string ArchiveLine(const TArchiveReport &archive, bool hadCopy)
{
    std::string line = Utf8(archive.FileName);
    if (const QString period = PeriodOf(archive.FileName); !period.isEmpty())
        line += " (" + Utf8(period) + ")";
    line += " : ";
    switch (archive.Outcome) {
    case TArchiveReport::TOutcome::Kept:
        return line + "gardée, période close, non redemandée";
    case TArchiveReport::TOutcome::Unchanged:
        return line + "demandée, rien de nouveau";
    case TArchiveReport::TOutcome::Updated:
        if (!hadCopy)
            return line + "reçue et gardée, " + Count(archive.NewDraws.size(), "tirage", "tirages");
        return line + "reçue et gardée, " +
               Count(archive.NewDraws.size(), "nouveau tirage", "nouveaux tirages");
    case TArchiveReport::TOutcome::Refused:
        return line + "refusée, la copie gardée reste telle quelle : " + Utf8(archive.Reason);
    case TArchiveReport::TOutcome::Failed:
        break;
    }
    return line + "non reçue, la copie gardée reste telle quelle : " + Utf8(archive.Reason);
}

int RunUpdate(TStreams streams)
{
    // Qt's network runs in an event loop; carlune-check makes its own.
    static int argc = 1;
    static char name[] = "carlune-check";
    static char *argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);

    const QString folder = DefaultStoreFolder();
    // What was kept before, to tell a first copy from new draws.
    QSet<QString> hadCopy;
    {
        Store before(folder);
        before.Load();
        for (const TKnownArchive &known : KnownArchives())
            if (before.IsIntact(known.FileName))
                hadCopy.insert(known.FileName);
    }
    Updater updater(ArchiveAddresses(), folder);
    TUpdateReport report;
    QObject::connect(&updater, &Updater::Finished, [&report](const TUpdateReport &finished) {
        report = finished;
        QCoreApplication::quit();
    });
    // Started from the loop, so that an update refused at once still ends it.
    QTimer::singleShot(0, &updater, &Updater::Start);
    QCoreApplication::exec();

    TLog log(streams.Err);
    if (!report.Error.isEmpty()) {
        log.Write("mise à jour des archives impossible : " + Utf8(report.Error) +
                  " ; les archives gardées restent telles quelles");
        return ExitFailure;
    }
    streams.Out << "Archives des tirages gardées dans " << Utf8(QDir::toNativeSeparators(folder))
                << " :\n";
    std::vector<TArchiveDraw> newDraws;
    int troubles = 0;
    for (const TArchiveReport &archive : report.Archives) {
        const bool had = hadCopy.contains(archive.FileName);
        streams.Out << "  " << ArchiveLine(archive, had) << '\n';
        if (archive.Outcome == TArchiveReport::TOutcome::Refused ||
            archive.Outcome == TArchiveReport::TOutcome::Failed)
            ++troubles;
        if (had && !archive.NewDraws.isEmpty()) {
            auto draws = DrawsOn(Store(folder).PathOf(archive.FileName), archive.NewDraws);
            newDraws.insert(newDraws.end(), draws.begin(), draws.end());
        }
    }
    if (newDraws.empty()) {
        streams.Out << "Aucun nouveau tirage.\n";
    } else {
        std::sort(newDraws.begin(), newDraws.end(),
                  [](const TArchiveDraw &a, const TArchiveDraw &b) { return a.Day < b.Day; });
        streams.Out << (newDraws.size() > 1 ? "Nouveaux tirages" : "Nouveau tirage")
                    << ", et ce que les 36 grilles y ont gagné :\n";
        for (const TArchiveDraw &draw : newDraws)
            streams.Out << NewDrawLine(draw) << '\n';
    }
    if (troubles > 0) {
        streams.Out.flush();
        log.Write("mise à jour des archives incomplète : " +
                  Count(troubles, "archive non gardée", "archives non gardées") +
                  " ; les archives gardées restent telles quelles");
        return ExitFailure;
    }
    return ExitChecked;
}

std::variant<std::vector<std::string>, std::string> KeptPaths(std::ostream &err)
{
    const QString folder = DefaultStoreFolder();
    const TKeptArchives kept = KeptArchives(folder);
    TLog log(err);
    for (const QString &damaged : kept.Damaged)
        log.Write("archive gardée " + Utf8(damaged) +
                  " laissée de côté : elle ne correspond plus à l'index (--mettre-a-jour la "
                  "demandera de nouveau)");
    if (kept.Paths.isEmpty())
        return "aucune archive gardée dans " + Utf8(QDir::toNativeSeparators(folder)) +
               " : « carlune-check --mettre-a-jour » les télécharge";
    std::vector<std::string> paths;
    for (const QString &path : kept.Paths)
        paths.push_back(Utf8(QDir::toNativeSeparators(path)));
    return paths;
}

} // namespace

TKeptArchiveCommands KeptArchiveCommands() { return {RunUpdate, KeptPaths}; }

} // namespace CarluneCheckUpdate
