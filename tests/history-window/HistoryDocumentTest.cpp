// The history as the window reads it through the engine: the figures of the
// operator's archive, over the whole history and a period, and the exports,
// byte for byte those of carlune-check.
#include "history-window/HistoryDocument.h"
#include "ReadDocument.h"
#include "core/GamePeriods.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstring>

// Registers these types with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// them in the data-driven rows below.
Q_DECLARE_METATYPE(HistoryWindow::TPeriod)
Q_DECLARE_METATYPE(HistoryWindow::TTableKind)
Q_DECLARE_METATYPE(SoftwareUtils::TGameRules)
Q_DECLARE_METATYPE(CarluneHistory::TPlayedDraws)

using namespace HistoryWindow;

namespace {

// The archive most tests read: 657 draws from 04/02/2020 to 19/05/2026, as the summaries below
// expect.
const QString Archive = QStringLiteral(CARLUNE_TEST_DATA "/euromillions_202002.csv");
// A fixed today passed to every read, so what is read does not move with the day the tests run;
// the chances test takes the real date for its odds instead.
const QDate Today(2026, 12, 17);
// The same year that YearOnly(…, 2021) keeps, so the window narrowed to this period and
// carlune-check given the one-year file count the same draws.
const TPeriod Year2021{QDate(2021, 1, 1), QDate(2021, 12, 31)};
// A draw of each of the operator's layouts: 13/05/2011 won rank 9, whose
// payout the file leaves empty.
const QStringList ArchiveLayouts = {
    QStringLiteral(CARLUNE_TEST_DATA "/archives/euromillions_2004.csv"),
    QStringLiteral(CARLUNE_TEST_DATA "/archives/euromillions_2011.csv"),
    QStringLiteral(CARLUNE_TEST_DATA "/archives/euromillions_2016.csv"),
    QStringLiteral(CARLUNE_TEST_DATA "/archives/euromillions_2020.csv")};

// Reads the files with the fixed Today; each test treats a null document as a failed read through
// QVERIFY(document).
std::shared_ptr<const HistoryDocument> Read(const QStringList &paths)
{
    return ReadDocument(paths, Today);
}

// Keeps only the refusal of a load whose callback returns false; when Load gives a document
// instead, an empty TRefusal comes back, whose empty File and Reasons fail the callers'
// comparisons.
TRefusal Refusal(const QStringList &paths)
{
    auto result = HistoryDocument::Load(paths, Today, {}, [] { return false; });
    if (auto *refusal = std::get_if<TRefusal>(&result))
        return *refusal;
    return {};
}

// The draws played as carlune-check's options say them, and as the window
// takes them.
struct TPlayedChoice {
    // The raw options, passed unchanged to carlune-check.
    QStringList Options;
    // The same choice parsed for the document's Table, Summary and export calls.
    CarluneHistory::TPlayedDraws Played;
};

// Other options are ignored. For example, {"--joue=vendredis", "--depuis=01/01/2021"} gives
// Fridays from 2021. The parsed values are used without a check, so each option given here must be
// valid.
TPlayedChoice PlayedChoice(const QStringList &options)
{
    using namespace CarluneHistory;
    TPlayedChoice choice{options, {}};
    for (const QString &option : options) {
        // Section 1 is the text between the first and second '='. The values used here hold no
        // '=', so it is the whole value.
        const std::string value = option.section(u'=', 1).toStdString();
        if (option.startsWith(QLatin1String("--joue=")))
            choice.Played.SetDays(*PlayedDaysOfText(value));
        else if (option.startsWith(QLatin1String("--depuis=")))
            choice.Played.SetFrom(SoftwareUtils::DateOfText(value));
        else if (option.startsWith(QLatin1String("--pause=")))
            choice.Played.AddPause(std::get<TPause>(PauseOfText(value)));
    }
    return choice;
}

// Waits at most 60 seconds. On a timeout or a non-zero exit it returns the failure text with
// standard error instead of the output, so the comparison that follows fails and shows why.
QByteArray CheckOutput(const QStringList &arguments)
{
    QProcess check;
    check.start(QStringLiteral(CARLUNE_CHECK_PROGRAM), arguments);
    if (!check.waitForFinished(60000) || check.exitCode() != 0)
        return "carlune-check failed: " + check.readAllStandardError();
    return check.readAllStandardOutput();
}

// The archive's header and its rows of `year` only.
QString YearOnly(const QTemporaryDir &dir, int year)
{
    // An empty path is returned when the archive or the new file cannot be opened.
    QFile in(Archive);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString path = dir.filePath(QStringLiteral("annee.csv"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    // The header line is copied first, unchanged, so the one-year file reads like the archive.
    out.write(in.readLine());
    // The draw's date is the third field.
    const QByteArray suffix = '/' + QByteArray::number(year);
    while (!in.atEnd()) {
        const QByteArray line = in.readLine();
        // value(2) gives an empty field on a line that is too short, and an empty field never ends
        // with the suffix, so such lines are dropped. A row dated 12/03/2021 ends in "/2021" and
        // is kept.
        if (line.split(';').value(2).endsWith(suffix))
            out.write(line);
    }
    return path;
}

// Returns the given column of the first row whose first cell matches. When no row matches, it
// returns a "(no row …)" text that no expected value equals, so the comparison names the missing
// row.
QString Cell(const TReportTable &table, const QString &firstCell, int column)
{
    for (const QStringList &row : table.Rows)
        if (row.value(0) == firstCell)
            return row.value(column);
    return QStringLiteral("(no row %1)").arg(firstCell);
}

} // namespace

// FFiles owns the temporary files written by initTestCase and keeps them for the whole run.
class HistoryDocumentTest : public QObject {
    Q_OBJECT
    QTemporaryDir FFiles;
    // Set once in initTestCase, which Qt runs before any other slot: the archive's 2021 rows, its
    // first 200 draws without payouts, three undated draws, and the build's ZIP of the archive.
    QString FYear2021, FCut, FPlain, FZip;

  private slots:
    // The stake is 90,00 € a draw: 657 × 90 = 59 130 and 105 × 90 = 9 450. Net is winnings minus
    // stake, e.g. 1 417,70 − 9 450,00 = −8 032,30 for 2021.
    void archiveGivesItsTotals_data()
    {
        QTest::addColumn<TPeriod>("period");
        QTest::addColumn<QString>("draws");
        QTest::addColumn<QString>("stake");
        QTest::addColumn<QString>("winnings");
        QTest::addColumn<QString>("net");
        QTest::newRow("everything") << WholeHistory() << "657"
                                    << "59 130,00 €"
                                    << "9 680,10 €"
                                    << "-49 449,90 €";
        QTest::newRow("2021") << Year2021 << "105"
                              << "9 450,00 €"
                              << "1 417,70 €"
                              << "-8 032,30 €";
    }
    void archiveGivesItsTotals()
    {
        QFETCH(TPeriod, period);
        QFETCH(QString, draws);
        QFETCH(QString, stake);
        QFETCH(QString, winnings);
        QFETCH(QString, net);
        const auto document = Read({Archive});
        QVERIFY(document);
        // In the Years table's Total row, columns 1 to 4 hold draws, stake, winnings and net. The
        // Ranks and Grids tables give their winnings in columns 6 and 16.
        const TReportTable years = document->Table(TTableKind::Years, period);
        QCOMPARE(Cell(years, "Total", 1), draws);
        QCOMPARE(Cell(years, "Total", 2), stake);
        QCOMPARE(Cell(years, "Total", 3), winnings);
        QCOMPARE(Cell(years, "Total", 4), net);
        QCOMPARE(Cell(document->Table(TTableKind::Ranks, period), "Total", 6), winnings);
        // The grids' own totals add up to the report's.
        QCOMPARE(Cell(document->Table(TTableKind::Grids, period), "Total", 16), winnings);
        // The Draws table has one row per draw, so its row count equals the Total's draws.
        QCOMPARE(document->Table(TTableKind::Draws, period).Rows.size(), draws.toInt());
        const QString summary = document->Summary(period);
        QVERIFY2(summary.contains("Mise : " + stake + ". Gains : " + winnings +
                                  ". Résultat net : " + net + "."),
                 qPrintable(summary));
        QVERIFY2(summary.contains(draws + " tirages"), qPrintable(summary));
        QVERIFY(document->ChartDescription(period).contains(winnings));
    }

    // A period without a draw says why: its days in the wrong order, or
    // no draw between them.
    void emptyPeriodSaysWhy_data()
    {
        QTest::addColumn<TPeriod>("period");
        QTest::addColumn<QString>("summary");
        const QString none = "Aucun tirage dans la période choisie.";
        // A period whose end comes before its start is told apart from an empty one, with both
        // dates shown. One day backwards, 04 then 03 January, is enough to trigger it.
        QTest::newRow("a year upside down")
            << TPeriod{QDate(2021, 12, 31), QDate(2021, 1, 1)}
            << "La période choisie finit avant de commencer : du 31/12/2021 au 01/01/2021.";
        QTest::newRow("the day after, then the day")
            << TPeriod{QDate(2021, 1, 4), QDate(2021, 1, 3)}
            << "La période choisie finit avant de commencer : du 04/01/2021 au 03/01/2021.";
        // A one-day period on Sunday 3 January 2021 holds no draw, so it gets the plain "no draw"
        // summary.
        QTest::newRow("a Sunday") << TPeriod{QDate(2021, 1, 3), QDate(2021, 1, 3)} << none;
        QTest::newRow("a year to come") << TPeriod{QDate(2030, 1, 1), QDate(2030, 12, 31)} << none;
        // An invalid start leaves the period open at its beginning. Ending in 2000, before the
        // archive's first draw, it still holds none.
        QTest::newRow("up to a day before the archive") << TPeriod{{}, QDate(2000, 1, 1)} << none;
    }
    void emptyPeriodSaysWhy()
    {
        QFETCH(TPeriod, period);
        QFETCH(QString, summary);
        const auto document = Read({Archive});
        QVERIFY(document);
        QCOMPARE(document->Summary(period), summary);
    }

    void summaryNamesTheLatestDrawAndItsGrids()
    {
        const auto document = Read({Archive});
        QVERIFY(document);
        const QString summary = document->Summary(WholeHistory());
        // The same 657 draws counted by the Total of archiveGivesItsTotals.
        QVERIFY2(summary.contains("Période : du 04/02/2020 au 19/05/2026, 657 tirages."),
                 qPrintable(summary));
        // 19/05/2026, 12 20 45 38 02 stars 5 2: grid 3, 01-10-38-43-45 ¤01 ¤04,
        // shares 38 and 45, rank 13, as carlune-check's row says.
        QVERIFY2(summary.contains("Dernier tirage : mardi 19/05/2026, 12-20-45-38-02 ¤05 ¤02 : "
                                  "1 grille gagnante, 4,30 € (grille 3, rang 13, 4,30 €)."),
                 qPrintable(summary));
        const TReportTable draws = document->Table(TTableKind::Draws, WholeHistory());
        QCOMPARE(draws.Header, (QStringList{"Ligne", "Date", "Jour", "Tirage", "Meilleur rang",
                                            "Grilles gagnantes", "Gains", "Étoile 12", "Nouveau"}));
        QCOMPARE(draws.Rows.front(),
                 (QStringList{"2", "19/05/2026", "mardi", "12-20-45-38-02 ¤05 ¤02", "13", "1",
                              "4,30 €", "non", ""}));
    }

    // The document reads and scores each draw by the rules of its date, on
    // the archive of each period, whatever the core's GameRules hold when it
    // is read and its tables made: the tables of the window's rules.
    void scoresByThePeriodsRulesWhateverTheCoreHolds_data()
    {
        QTest::addColumn<SoftwareUtils::TGameRules>("held");
        QTest::newRow("no rules set") << SoftwareUtils::TGameRules{};
        QTest::newRow("one star") << SoftwareUtils::TGameRules{1, 5, 6, 6, 2, 0, 1, 49, 1, 10, 6};
        QTest::newRow("three stars")
            << SoftwareUtils::TGameRules{1, 5, 6, 8, 2, 0, 1, 50, 1, 12, 8};
        // The rules of the period holding 13 February 2004, the oldest draw of ArchiveLayouts.
        QTest::newRow("the stars of 2004")
            << SoftwareUtils::GameRulesIn(SoftwareUtils::GamePeriodOn(
                   std::chrono::sys_days(std::chrono::year(2004) / std::chrono::February / 13)));
    }
    void scoresByThePeriodsRulesWhateverTheCoreHolds()
    {
        QFETCH(SoftwareUtils::TGameRules, held);
        const QList<TTableKind> kinds = {TTableKind::Draws, TTableKind::Ranks, TTableKind::Years,
                                         TTableKind::Grids, TTableKind::Skipped};
        // Reads the four layouts afresh on each call, so the rules held at read time are tested
        // too. An unread document gives an empty list, which the size check below catches.
        const auto tables = [&] {
            QList<QVector<QStringList>> all;
            const auto document = Read(ArchiveLayouts);
            if (!document)
                return all;
            for (const TTableKind kind : kinds)
                all.push_back(document->Table(kind, WholeHistory()).Rows);
            // The summary joins as a table of one row and one cell, so a full list holds the five
            // tables plus one.
            all.push_back({{document->Summary(WholeHistory())}});
            return all;
        };
        // Tables made under the current period's rules are the reference, and each held value must
        // give them unchanged. GameRules is set back to {} afterwards so later tests do not
        // inherit the held value.
        SoftwareUtils::GameRules = SoftwareUtils::GameRulesIn(SoftwareUtils::CurrentGamePeriod());
        const QList<QVector<QStringList>> expected = tables();
        SoftwareUtils::GameRules = held;
        const QList<QVector<QStringList>> got = tables();
        SoftwareUtils::GameRules = {};
        QCOMPARE(got.size(), kinds.size() + 1);
        for (qsizetype i = 0; i < got.size(); ++i)
            QCOMPARE(got[i], expected[i]);

        // Each period's rank tables and stars: 12 ranks and stars 1 to 9 until
        // 9 May 2011, 13 ranks from then, star 12 from 27 September 2016.
        const struct {
            // One expected row per rule period. 07/05/2010 and 10/05/2011 share a draw yet rank 6
            // and 7, because the second falls after 9 May 2011, in the 13-rank table.
            const char *date, *draw, *bestRank, *starTwelve;
        } rows[] = {
            {"13/02/2004", "16-29-32-36-41 ¤07 ¤09", "12", "non"},
            {"07/05/2010", "01-03-25-38-49 ¤05 ¤09", "6", "non"},
            {"10/05/2011", "01-03-25-38-49 ¤05 ¤09", "7", "non"},
            {"13/05/2011", "01-21-32-40-44 ¤01 ¤11", "8", "non"},
            {"23/09/2016", "42-14-39-16-49 ¤09 ¤03", "10", "non"},
            {"27/09/2016", "49-48-46-45-44 ¤10 ¤12", "12", "oui"},
            {"19/05/2026", "12-20-45-38-02 ¤05 ¤02", "13", "non"},
        };
        // Looks each date up in got.front(), the Draws table. Cells 1, 3, 4 and 7 are date, draw,
        // best rank and star 12, in the order of that table's header.
        for (const auto &row : rows) {
            const auto found =
                std::find_if(got.front().begin(), got.front().end(), [&](const QStringList &cells) {
                    return cells.value(1) == QLatin1String(row.date);
                });
            QVERIFY2(found != got.front().end(), row.date);
            QCOMPARE(found->value(3), QString::fromUtf8(row.draw));
            QCOMPARE(found->value(4), QString::fromUtf8(row.bestRank));
            QCOMPARE(found->value(7), QString::fromUtf8(row.starTwelve));
        }
    }

    void initTestCase()
    {
        QVERIFY(FFiles.isValid());
        FYear2021 = YearOnly(FFiles, 2021);
        // The archive's first 200 draws cut to their numbers: no payouts.
        QFile in(Archive);
        QVERIFY(in.open(QIODevice::ReadOnly));
        FCut = FFiles.filePath(QStringLiteral("tirages seuls.csv"));
        QFile cut(FCut);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // 201 lines: the header and 200 draws. Fields 0 to 13 of each are kept and the payout
        // fields after them are dropped.
        for (int line = 0; line < 201 && !in.atEnd(); ++line)
            cut.write(in.readLine().split(';').mid(0, 14).join(';') + '\n');
        cut.close();
        // Its name holds ';', the separator of the exported rows, whose first cell names the file.
        // The byte comparison with carlune-check covers how such a path is written.
        FPlain = FFiles.filePath(QStringLiteral("liste;jointe.txt"));
        QFile plain(FPlain);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // Three undated draws of five numbers and two stars, one per line.
        plain.write("01 03 25 38 47 01 02\n12 20 45 38 02 05 02\n10 21 32 43 50 11 12\n");
        plain.close();
        // The archive as the operator publishes it, a ZIP of its CSV, made by
        // the build (no python3 for a Windows build's test under Wine).
        FZip = QStringLiteral(CARLUNE_TEST_ZIP);
        QVERIFY(QFile::exists(FZip));
    }

    void exportsAreCarluneChecksBytes_data()
    {
        QTest::addColumn<TTableKind>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("year2021");
        QTest::addColumn<QStringList>("played");
        // FCut and FPlain are already set here, because Qt runs initTestCase before any test's
        // data function.
        const QStringList archive{Archive};
        // No played-draw option: every draw counts.
        const QStringList every;
        for (const auto &[kind, table] :
             {std::pair{TTableKind::Ranks, "rangs"}, std::pair{TTableKind::Years, "annees"},
              std::pair{TTableKind::Grids, "grilles"}}) {
            // Tags read like "rangs, 2021". Each of the three summary tables is checked six ways:
            // whole, 2021, no payout, and three played-draw choices.
            QTest::addRow("%s", table) << kind << table << archive << false << every;
            QTest::addRow("%s, 2021", table) << kind << table << archive << true << every;
            // No payout: what was won is unknown.
            QTest::addRow("%s, no payout", table)
                << kind << table << QStringList{FCut} << false << every;
            // The draws played only, within a period too.
            QTest::addRow("%s, Tuesdays", table)
                << kind << table << archive << false << QStringList{"--joue=mardis"};
            QTest::addRow("%s, Fridays of 2021 but the summer", table)
                << kind << table << archive << true
                << QStringList{"--joue=vendredis", "--pause=01/07/2021-31/08/2021"};
            QTest::addRow("%s, from 2024", table)
                << kind << table << archive << false << QStringList{"--depuis=01/01/2024"};
        }
        // The Draws table has its own rows, for how several files are merged and named.
        QTest::newRow("draws") << TTableKind::Draws << "tirages" << archive << false << every;
        // Copies with payouts read after those without; undated draws
        // before dated ones held back to the end; the ZIP's member named.
        QTest::newRow("draws, copies")
            << TTableKind::Draws << "tirages" << QStringList{FCut, Archive} << false << every;
        // FPlain's undated draws are listed before FCut's dated ones: the held-back case.
        QTest::newRow("draws, held back")
            << TTableKind::Draws << "tirages" << QStringList{FPlain, FCut} << false << every;
        QTest::newRow("draws, ZIP")
            << TTableKind::Draws << "tirages" << QStringList{FZip, FPlain} << false << every;
        // The column « Joué »; undated draws not played.
        QTest::newRow("draws, Fridays from 2021")
            << TTableKind::Draws << "tirages" << archive << false
            << QStringList{"--joue=vendredis", "--depuis=01/01/2021"};
        // A pause over 2021 with FPlain's undated draws, which are never played.
        QTest::newRow("draws, held back, a pause")
            << TTableKind::Draws << "tirages" << QStringList{FPlain, FCut} << false
            << QStringList{"--pause=01/01/2021-31/12/2021"};
    }
    void exportsAreCarluneChecksBytes()
    {
        QFETCH(TTableKind, kind);
        QFETCH(QString, table);
        QFETCH(QStringList, files);
        QFETCH(bool, year2021);
        QFETCH(QStringList, played);
        const auto document = Read(files);
        QVERIFY(document);
        const TPlayedChoice choice = PlayedChoice(played);
        // carlune-check gets --tableur --tableau <table>, the played options, then --historique
        // and either the files or, for 2021, the one-year file. The window reads the whole files
        // and narrows by Year2021 instead, so both ways of narrowing must agree.
        const QByteArray expected =
            CheckOutput(QStringList{"--tableur", "--tableau", table} + choice.Options +
                        QStringList{"--historique"} + (year2021 ? QStringList{FYear2021} : files));
        // The output must begin with the three bytes checked. A failed run returns CheckOutput's
        // failure text, which does not, so it fails here with that text shown.
        QVERIFY2(expected.startsWith("\xEF\xBB\xBF"), expected.constData());
        QCOMPARE(
            document->SpreadsheetCsv(kind, year2021 ? Year2021 : WholeHistory(), choice.Played),
            expected);
        // With a played choice, the output must differ from the unfiltered one, so the case cannot
        // pass with the options ignored on both sides.
        if (!played.isEmpty())
            QVERIFY(expected !=
                    CheckOutput(QStringList{"--tableur", "--tableau", table, "--historique"} +
                                (year2021 ? QStringList{FYear2021} : files)));
    }

    // The summary counts the draws played and says which; the draws' table
    // keeps every row, the others marked « non » with their would-be gains.
    // Figures: history/PlayedDrawsTest.cpp says how they were worked out.
    void theSummarySaysTheDrawsPlayed()
    {
        const auto document = Read({Archive});
        QVERIFY(document);
        // 328 Friday draws out of 657: the stake is 328 × 90,00 € = 29 520,00 €, and 4 737,00 − 29
        // 520,00 = −24 783,00.
        const TPlayedChoice fridays = PlayedChoice({"--joue=vendredis"});
        const QString summary = document->Summary(WholeHistory(), {}, fridays.Played);
        QVERIFY2(summary.contains("Période : du 04/02/2020 au 19/05/2026, 657 tirages.\n"
                                  "Mise : 29 520,00 €. Gains : 4 737,00 €. Résultat net : "
                                  "-24 783,00 €.\nTirages joués : les vendredis, 328 sur 657 ; "
                                  "les autres ne comptent ni mise ni gains."),
                 qPrintable(summary));
        // 19/05/2026 was a Tuesday.
        QVERIFY2(summary.contains("Dernier tirage : mardi 19/05/2026, 12-20-45-38-02 ¤05 ¤02, non "
                                  "joué, il aurait donné : 1 grille gagnante, 4,30 €"),
                 qPrintable(summary));
        // Without a played choice, the summary has no played-draws sentence.
        QVERIFY(!document->Summary(WholeHistory()).contains("Tirages joués"));
        const TReportTable draws =
            document->Table(TTableKind::Draws, WholeHistory(), {}, fridays.Played);
        QCOMPARE(draws.Rows.size(), 657);
        // The Joué column is looked up by name. Checking > 0 also rules out −1, the value for not
        // found.
        const qsizetype played = draws.Header.indexOf("Joué");
        QVERIFY(played > 0);
        // The front row, Tuesday 19/05/2026, is not played yet still shows the 4,30 € it would
        // have won.
        QCOMPARE(draws.Rows.front().value(played), "non");
        QCOMPARE(draws.Rows.front().value(draws.Header.indexOf("Gains")), "4,30 €");
        QCOMPARE(draws.Rows.at(1).value(played), "oui");
        QCOMPARE(Cell(document->Table(TTableKind::Years, WholeHistory(), {}, fridays.Played),
                      "Total", 1),
                 "328");
        const std::optional<TDrawNews> news =
            document->DrawNews(QDate(2026, 5, 19), fridays.Played);
        // Winnings are in cents: 430 is 4,30 €.
        QVERIFY(news && !news->Played && news->Winnings == 430);
    }

    // The chances' export is carlune-check --tableur --chances with the same
    // files: the odds of every period, the payouts of every draw read, and
    // what the draws counted won against what was expected; also when no
    // payout was read, and when the payouts come from several files.
    void chancesExportIsCarluneChecksBytes_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("the archive") << QStringList{Archive} << QStringList{};
        QTest::newRow("no payout") << QStringList{FCut} << QStringList{};
        QTest::newRow("copies with payouts read after")
            << QStringList{FCut, Archive} << QStringList{};
        // Only the draws played are counted against their expectation.
        QTest::newRow("the archive, Tuesdays from 2021, less a pause")
            << QStringList{Archive}
            << QStringList{"--joue=mardis", "--depuis=01/01/2021", "--pause=01/07/2022-31/12/2022"};
    }
    void chancesExportIsCarluneChecksBytes()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, played);
        const auto document = Read(files);
        QVERIFY(document);
        const TPlayedChoice choice = PlayedChoice(played);
        // The odds are counted for the real current date, turned into sys_days field by field: 19
        // May 2026 becomes 2026 / 5 / 19.
        const QDate today = QDate::currentDate();
        const TOdds odds = std::make_shared<const std::vector<CarluneHistory::TPeriodOdds>>(
            CarluneHistory::CountEveryPeriodOdds(
                std::chrono::sys_days(std::chrono::year(today.year()) /
                                      std::chrono::month(unsigned(today.month())) /
                                      std::chrono::day(unsigned(today.day()))),
                std::nullopt));
        const QByteArray expected =
            CheckOutput(QStringList{"--tableur", "--chances"} + choice.Options +
                        QStringList{"--historique"} + files);
        QVERIFY2(expected.startsWith("\xEF\xBB\xBF"), expected.constData());
        // This header line shows the output is the chances export and not an error text.
        QVERIFY(expected.contains("regles;tirages_comptes;mise;gain_attendu"));
        QCOMPARE(document->ChancesCsv(WholeHistory(), odds, choice.Played), expected);
        if (!played.isEmpty())
            QVERIFY(expected !=
                    CheckOutput(QStringList{"--tableur", "--chances", "--historique"} + files));
        // A period counts its own draws only, against the same odds.
        const TReportTable winnings =
            document->ChancesTable(TChancesTable::Winnings, Year2021, odds);
        const qsizetype draws = document->Table(TTableKind::Draws, Year2021).Rows.size();
        // None in the cut file: no row to compare.
        QCOMPARE(winnings.Rows.size(), draws == 0 ? 0 : 1);
        if (draws != 0)
            QCOMPARE(winnings.Rows[0][1], QString::number(draws));
    }

    void unknownWinningsAreSaidSo()
    {
        const auto document = Read({FCut});
        QVERIFY(document);
        const QString summary = document->Summary(WholeHistory());
        // 18 000,00 € is FCut's 200 draws at 90,00 € each. With no payout read, winnings and net
        // are unknown rather than zero.
        QVERIFY2(summary.contains("Mise : 18 000,00 €. Gains : inconnus. Résultat net : inconnu."),
                 qPrintable(summary));
        QVERIFY2(summary.contains("aucun rapport des gains"), qPrintable(summary));
        QCOMPARE(Cell(document->Table(TTableKind::Ranks, WholeHistory()), "Total", 6), "inconnu");
        QCOMPARE(Cell(document->Table(TTableKind::Years, WholeHistory()), "Total", 4), "inconnu");
        QVERIFY2(document->ChartDescription(WholeHistory()).contains("gains inconnus"),
                 qPrintable(document->ChartDescription(WholeHistory())));
    }

    void zipMembersAreNamedInTheRows()
    {
        const auto document = Read({FZip, FPlain});
        QVERIFY(document);
        QCOMPARE(document->Paths(), (QStringList{FZip, FPlain}));
        const TReportTable draws = document->Table(TTableKind::Draws, WholeHistory());
        // 657 draws from the ZIP's archive plus FPlain's 3. ZIP rows are named path:member:line
        // and plain-file rows path:line.
        QCOMPARE(draws.Rows.size(), 657 + 3);
        QCOMPARE(draws.Rows.front().value(0), FZip + ":euromillions_202002.csv:2");
        QCOMPARE(draws.Rows.back().value(0), FPlain + ":3");
        // The draws new since the last opening are told by the file opened.
        const QVector<TFileDates> dates = document->FileDates();
        QCOMPARE(dates.size(), 2);
        // The ZIP gives 657 dates and FPlain none, since its draws are undated.
        QCOMPARE(dates.front().Dates.size(), 657);
        QCOMPARE(dates.back().Dates.size(), 0);
    }

    void chartIsCarluneChecksPicture_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("year2021");
        QTest::newRow("everything") << QStringList{Archive} << false;
        QTest::newRow("2021") << QStringList{Archive} << true;
        QTest::newRow("a payout missing") << ArchiveLayouts << false;
        QTest::newRow("Tuesdays from 2022") << QStringList{Archive} << false;
    }
    void chartIsCarluneChecksPicture()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, year2021);
        // The played choice is picked by the data tag, since the data has no column for it.
        // Renaming that row would leave it unplayed.
        const TPlayedChoice choice =
            PlayedChoice(QTest::currentDataTag() == QByteArray("Tuesdays from 2022")
                             ? QStringList{"--joue=mardis", "--depuis=01/01/2022"}
                             : QStringList{});
        QTemporaryDir dir;
        // For 2021, carlune-check gets the one-year file, while the window reads the whole files
        // narrowed by Year2021.
        const QStringList inputs = year2021 ? QStringList{YearOnly(dir, 2021)} : files;
        const QString svg = dir.filePath("gains.svg");
        // The text output is not kept; the picture is read from the SVG written. If the run fails,
        // no file is written and the open below fails.
        CheckOutput(QStringList{"--tableau", "comptes", "--graphique", svg} + choice.Options +
                    QStringList{"--historique"} + inputs);
        QFile picture(svg);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        const auto document = Read(files);
        QVERIFY(document);
        QCOMPARE(document->ChartSvg(year2021 ? Year2021 : WholeHistory(), choice.Played),
                 picture.readAll());
    }

    // The months after a draw won without a payout have unknown winnings:
    // the series, the months' table and the description say so from that
    // month on, and a period after it has them known again.
    void chartWinningsStopWhereAPayoutIsMissing_data()
    {
        QTest::addColumn<TPeriod>("period");
        QTest::addColumn<QStringList>("winnings");
        QTest::addColumn<QString>("description");
        // One row per month holding a draw: February 2004, May 2010, May 2011, September 2016 and
        // May 2026. The 13/05/2011 draw won rank 9 without a payout, so winnings are unknown from
        // May 2011 on, and the curve stops at May 2010.
        QTest::newRow("everything")
            << WholeHistory() << QStringList{"8,10 €", "127,70 €", "inconnu", "inconnu", "inconnu"}
            << "Mise et gains cumulés, mois par mois, de février 2004 à mai 2026 : mise "
               "738,00 €, gains inconnus, résultat net inconnu. Gains cumulés inconnus dès mai "
               "2011 (1 tirage gagnant sans rapport des gains) : leur courbe s'arrête en mai "
               "2010.";
        QTest::newRow("from 2011")
            << TPeriod{QDate(2011, 1, 1), {}} << QStringList{"inconnu", "inconnu", "inconnu"}
            << "Mise et gains cumulés, mois par mois, de mai 2011 à mai "
               "2026 : mise 594,00 €, gains inconnus, résultat net "
               "inconnu. Gains cumulés inconnus dès mai 2011 (1 tirage "
               "gagnant sans rapport des gains) : pas de courbe des gains.";
        // From 2016, the missing payout lies before the period, so winnings are known again: 20,20
        // € in September 2016 and 83,00 € by May 2026, so 83,00 − 450,00 = −367,00.
        QTest::newRow("from 2016")
            << TPeriod{QDate(2016, 1, 1), {}} << QStringList{"20,20 €", "83,00 €"}
            << "Mise et gains cumulés, mois par mois, de septembre 2016 à "
               "mai 2026 : mise 450,00 €, gains 83,00 €, résultat net "
               "-367,00 €.";
    }
    void chartWinningsStopWhereAPayoutIsMissing()
    {
        QFETCH(TPeriod, period);
        QFETCH(QStringList, winnings);
        QFETCH(QString, description);
        const auto document = Read(ArchiveLayouts);
        QVERIFY(document);
        const TChartSeries series = document->Chart(period);
        QCOMPARE(series.Months.size(), winnings.size());
        const TReportTable table = document->ChartTable(period);
        QCOMPARE(table.Header, (QStringList{"Mois", "Mise cumulée", "Gains cumulés"}));
        QCOMPARE(table.Rows.size(), winnings.size());
        QStringList cells;
        for (int i = 0; i < table.Rows.size(); ++i) {
            cells.push_back(table.Rows[i].value(2));
            QCOMPARE(table.Rows[i].value(0), series.Months[i].Name);
            QCOMPARE(series.Months[i].WinningsKnown, winnings[i] != "inconnu");
        }
        QCOMPARE(cells, winnings);
        QCOMPARE(document->ChartDescription(period), description);
        // The export of the months' table writes the same cells (amounts
        // under 1 000 €: no thousands apart).
        const QString csv = QString::fromUtf8(document->MonthsCsv(period));
        for (const QStringList &row : table.Rows) {
            // Each table row, joined by ';' with " €" removed and ended by CRLF, must appear in
            // the export, so "8,10 €" is sought as "8,10".
            const QString line = row.join(u';').remove(QStringLiteral(" €")) + "\r\n";
            QVERIFY2(csv.contains(line), qPrintable(line + csv));
        }
    }

    void chartSeriesEndsOnTheTotals()
    {
        const auto document = Read({Archive});
        QVERIFY(document);
        const TChartSeries series = document->Chart(Year2021);
        QCOMPARE(series.Months.size(), 12);
        QCOMPARE(series.Months.front().Month, 1);
        QCOMPARE(series.Months.back().Year, 2021);
        // Amounts in cents: 945000 is 9 450,00 € and 141770 is 1 417,70 €, the 2021 Total of
        // archiveGivesItsTotals.
        QCOMPARE(series.Months.back().Stake, 945000);
        QCOMPARE(series.Months.back().Winnings, 141770);
    }

    void anyRefusedFileRefusesTheOpening_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no draw") << QByteArray("bonjour\nau revoir\n")
                                 << "ce n'est pas un historique de tirages";
        QTest::newRow("empty") << QByteArray() << "fichier vide";
        QTest::newRow("no boule_1")
            << QByteArray("date;numero\n01/02/2020;3\n") << "l'en-tête ne nomme pas boule_1";
    }
    void anyRefusedFileRefusesTheOpening()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString bad = dir.filePath("mauvais.csv");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The good archive first: nothing of it is kept either.
        const TRefusal refusal = Refusal({Archive, bad});
        QCOMPARE(refusal.File, bad);
        QVERIFY2(refusal.Reasons.join('\n').contains(reason),
                 qPrintable(refusal.Reasons.join('\n')));
        // The reasons also name the refused file's path.
        QVERIFY(refusal.Reasons.join('\n').contains(bad));
    }

    // One table of inputs that are no history, read by the window and by
    // carlune-check: the same reasons, word for word, in both.
    void bothProgramsGiveTheSameReasons_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path"); // read in place of the content
        QTest::addColumn<QString>("reason");
        const QByteArray header =
            "date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2\n";
        // Every byte but zero, at random, as tests/check reads them.
        QByteArray noZero;
        // The multiply and shift spread i across the byte values, and 1 + … % 255 keeps every byte
        // in 1..255; i = 0 gives 1.
        for (unsigned i = 0; i < 200000; ++i)
            noZero += static_cast<char>(1 + ((i * 2654435761u) >> 13) % 255);
        // A fixed seed gives the same 65 536 bytes on every run.
        QRandomGenerator random(36);
        QByteArray any(1 << 16, '\0');
        for (char &byte : any)
            byte = static_cast<char>(random.bounded(256));
        const QString binary = "fichier binaire, pas un texte : il faut l'historique en CSV";
        const QString utf16 = "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252";
        QTest::newRow("bytes at random") << any << QString() << binary;
        QTest::newRow("bytes at random, no zero") << noZero << QString() << binary;
        // One zero byte in a first line of text once passed for UTF-16.
        QTest::newRow("one zero byte")
            << QByteArray("01 02 03 04 05 01 02\0\n", 22) + QByteArray(300, 'x') << QString()
            << binary;
        if (QFile::exists(QStringLiteral("/dev/urandom")))
            QTest::newRow("/dev/urandom") << QByteArray() << "/dev/urandom" << binary;
        // The explicit lengths, 12 here and 10 below, keep the zero bytes, which would otherwise
        // end a C string.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                              "d\0a\0t\0e\0\n\0",
                                              12)
                                << QString() << utf16;
        QTest::newRow("UTF-16, no mark")
            << QByteArray("d\0a\0t\0e\0\n\0", 10) << QString() << utf16;
        QTest::newRow("empty") << QByteArray() << QString() << "fichier vide";
        QTest::newRow("one field") << header + "03/01/2020\n"
                                   << QString() << "1 champ, moins que les 8 de l'en-tête";
        // (1 << 20) + 1 = 1 048 577 ones before the '\n', one byte over 1 << 20, as the reason's
        // count shows.
        QTest::newRow("a line too long")
            << QByteArray((1 << 20) + 1, '1') + '\n'
            << QString() << "ligne de 1 048 577 octets, trop longue pour un tirage";
        // "1 2 3" and "4 5 6" hold too few numbers, against one readable draw.
        QTest::newRow("one draw, two bad lines")
            << QByteArray("01 02 03 04 05 01 02\n1 2 3\n4 5 6\n") << QString()
            << "2 lignes illisibles pour 1 tirage";
        QTest::newRow("PDF") << QByteArray("%PDF-1.7\n") << QString()
                             << "document PDF, pas un texte";
    }
    void bothProgramsGiveTheSameReasons()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // path is empty unless the row names a file read in place, such as /dev/urandom.
        if (path.isEmpty()) {
            path = dir.filePath("entree.csv");
            QFile file(path);
            // The QFile closes at the end of this block, so its bytes are written before either
            // program reads the path.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QStringList window = Refusal({path}).Reasons;
        QVERIFY2(window.join('\n').contains(reason), qPrintable(window.join('\n')));
        // The first reason names the file read.
        QVERIFY(window.value(0).contains(path));
        QProcess check;
        check.start(QStringLiteral(CARLUNE_CHECK_PROGRAM), {"--historique", path});
        QVERIFY(check.waitForFinished(60000));
        // carlune-check must refuse with exit code 1, not merely fail.
        QCOMPARE(check.exitCode(), 1);
        // Blank lines are dropped and each line's "carlune-check: " prefix is cut, so what remains
        // must equal the window's reasons, in the same order.
        QStringList command = QString::fromUtf8(check.readAllStandardError()).split('\n');
        command.removeAll(QString());
        for (QString &line : command) {
            QVERIFY2(line.startsWith("carlune-check: "), qPrintable(line));
            line.remove(0, int(std::strlen("carlune-check: ")));
        }
        QCOMPARE(command, window);
    }

    void missingFileIsNamed()
    {
        const QString missing = QStringLiteral(CARLUNE_TEST_DATA "/absent.csv");
        const TRefusal refusal = Refusal({missing});
        QCOMPARE(refusal.File, missing);
        QCOMPARE(refusal.Reasons.size(), 1);
        QVERIFY(refusal.Reasons.front().startsWith("impossible de lire " + missing + " : "));
    }

    void badLinesAreListedWithTheirFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("brouillon.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("01 02 03 04 05 01 02\n01 02 03 04 05 01\n06 07 08 09 10 03 04\n"
                   "11 12 13 14 15 05 06\n");
        file.close();
        const auto document = Read({path});
        QVERIFY(document);
        const TReportTable skipped = document->Table(TTableKind::Skipped, WholeHistory());
        QCOMPARE(skipped.Rows.size(), 1);
        QCOMPARE(skipped.Rows.front().value(0), path);
        QCOMPARE(skipped.Rows.front().value(1), "2");
        QVERIFY(skipped.Rows.front().value(2).contains("7 numéros attendus, 6 lus"));
        // Undated draws are in the whole history only.
        QCOMPARE(document->Table(TTableKind::Draws, WholeHistory()).Rows.size(), 3);
        // None of the three undated draws falls in a dated period such as 2021.
        QCOMPARE(document->Table(TTableKind::Draws, Year2021).Rows.size(), 0);
        // With no dated draw, there is no first date.
        QVERIFY(!document->FirstDate().isValid());
    }
};

// Runs without a GUI application, since these tests use only files, tables and processes.
QTEST_GUILESS_MAIN(HistoryDocumentTest)
#include "HistoryDocumentTest.moc"
