// The history window driven as a user does: an opening, the summary and the
// tables, the period, the copy, a refused file, the files reopened, the
// draws new since the last opening; and each tab as a picture.
#include "history-window/MainWindow.h"
#include "ModalBoxes.h"
#include "WindowTestMain.h"
#include "history-window/ReportTableModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <array>
#include <utility>

using namespace HistoryWindow;

namespace {

const QString Archive = QStringLiteral(CARLUNE_TEST_DATA "/euromillions_202002.csv");
const QDate Today(2026, 12, 17);

QString Summary(MainWindow &window) { return window.findChild<QLabel *>("Resume")->text(); }

bool OpenAndWait(MainWindow &window, const QStringList &paths)
{
    QSignalSpy loaded(&window.Loader(), &HistoryLoader::Loaded);
    window.Open(paths);
    return loaded.wait(30000);
}

QTableView *View(MainWindow &window, const char *name)
{
    return window.findChild<QTableView *>(name);
}

// The archive's header and its first `rows` rows, the newest draws left out
// when rows are fewer.
void WriteArchive(const QString &path, int skipNewest)
{
    QFile in(Archive);
    in.open(QIODevice::ReadOnly);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(in.readLine());
    for (int row = 0; !in.atEnd(); ++row) {
        const QByteArray line = in.readLine();
        if (row >= skipNewest)
            out.write(line);
    }
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir FDir;
    std::unique_ptr<QSettings> FSettings;

  private slots:
    void init()
    {
        QFile::remove(FDir.filePath("reglages.ini"));
        FSettings =
            std::make_unique<QSettings>(FDir.filePath("reglages.ini"), QSettings::IniFormat);
    }
    void cleanup()
    {
        FSettings.reset();
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty() ||
                    std::none_of(QApplication::topLevelWidgets().begin(),
                                 QApplication::topLevelWidgets().end(),
                                 [](QWidget *w) { return w->isVisible(); }));
    }

    void openingShowsTheTotals()
    {
        MainWindow window(*FSettings, Today);
        window.show();
        QCOMPARE(window.windowTitle(), QString("Carlune — historique des tirages"));
        QVERIFY(OpenAndWait(window, {Archive}));
        const QString summary = Summary(window);
        QVERIFY2(summary.contains("Mise : 59 130,00 €. Gains : 9 680,10 €. Résultat net : "
                                  "-49 449,90 €."),
                 qPrintable(summary));
        QTableView *draws = View(window, "TableauTirages");
        QCOMPARE(draws->model()->rowCount(), 657);
        QCOMPARE(draws->accessibleName(), QString("Tableau des tirages"));
        QAbstractItemModelTester tester(draws->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Sorted by winnings, the best draw first: by text, 53,60 € would be.
        draws->sortByColumn(6, Qt::DescendingOrder);
        QCOMPARE(draws->model()->index(0, 6).data().toString(), QString("127,40 €"));
        QCOMPARE(draws->model()->index(0, 1).data().toString(), QString("27/10/2020"));
        QCOMPARE(View(window, "TableauGrilles")->model()->rowCount(), 37);
        QCOMPARE(window.findChild<QDateEdit *>("Du")->date(), QDate(2020, 2, 4));
        QCOMPARE(window.findChild<QDateEdit *>("Au")->date(), QDate(2026, 5, 19));
    }

    void periodRulesEveryTable()
    {
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        QDateEdit *from = window.findChild<QDateEdit *>("Du");
        QDateEdit *to = window.findChild<QDateEdit *>("Au");
        from->setDate(QDate(2021, 1, 1));
        to->setDate(QDate(2021, 12, 31));
        QCOMPARE(window.Period(), (TPeriod{QDate(2021, 1, 1), QDate(2021, 12, 31)}));
        QVERIFY2(Summary(window).contains("Mise : 9 450,00 €. Gains : 1 417,70 €."),
                 qPrintable(Summary(window)));
        QCOMPARE(View(window, "TableauTirages")->model()->rowCount(), 105);
        QAbstractItemModel *years = View(window, "TableauAnnées")->model();
        QCOMPARE(years->rowCount(), 2);
        QCOMPARE(years->index(1, 3).data().toString(), QString("1 417,70 €"));
        QCOMPARE(window.findChild<QTableView *>("TableauGraphique")->model()->rowCount(), 12);
        QTest::mouseClick(window.findChild<QPushButton *>("CetteAnnee"), Qt::LeftButton);
        QCOMPARE(window.Period(), ThisYear(Today));
        QCOMPARE(View(window, "TableauTirages")->model()->rowCount(), 40);
        QVERIFY2(Summary(window).startsWith("Période : du 02/01/2026 au 19/05/2026, 40 tirages."),
                 qPrintable(Summary(window)));
        QCOMPARE(from->date(), QDate(2026, 1, 1));
        // A span without a draw says so.
        to->setDate(QDate(2026, 1, 1));
        QCOMPARE(View(window, "TableauTirages")->model()->rowCount(), 0);
        QCOMPARE(Summary(window), QString("Aucun tirage dans la période choisie."));
        QTest::mouseClick(window.findChild<QPushButton *>("DouzeMois"), Qt::LeftButton);
        QCOMPARE(window.Period(), LastTwelveMonths(Today));
        QCOMPARE(View(window, "TableauTirages")->model()->rowCount(), 44);
        QTest::mouseClick(window.findChild<QPushButton *>("Tout"), Qt::LeftButton);
        QCOMPARE(View(window, "TableauTirages")->model()->rowCount(), 657);
    }

    void copyGivesTheSelectedRowsWithHeaders()
    {
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        QTableView *years = View(window, "TableauAnnées");
        tabs->setCurrentWidget(years);
        years->setFocus();
        years->selectRow(1);
        QApplication::clipboard()->clear();
        QTest::keyClick(years, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Année\tTirages\tMise\tGains\tRésultat net\n"
                         "2021\t105\t9 450,00 €\t1 417,70 €\t-8 032,30 €\n"));
    }

    void refusedFileKeepsTheView()
    {
        const QString bad = FDir.filePath("vide.csv");
        QFile(bad).open(QIODevice::WriteOnly);
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        const QString before = Summary(window);
        QSignalSpy refused(&window.Loader(), &HistoryLoader::Refused);
        ModalBoxes boxes;
        window.Open({bad});
        QVERIFY(refused.wait(30000));
        QTRY_COMPARE(boxes.Shown().size(), 1);
        QVERIFY2(boxes.Shown().front().Text.contains(bad), qPrintable(boxes.Shown().front().Text));
        QCOMPARE(Summary(window), before);
        QCOMPARE(View(window, "TableauTirages")->model()->rowCount(), 657);
    }

    void lastFilesReopenAndNewDrawsAreMarked()
    {
        const QString path = FDir.filePath("tirages.csv");
        WriteArchive(path, 3);
        {
            MainWindow window(*FSettings, Today);
            QVERIFY(!window.ReopenLast());
            QVERIFY(OpenAndWait(window, {path}));
            QVERIFY(!Summary(window).contains("Nouveaux"));
        }
        // The archive downloaded again, with three draws more.
        WriteArchive(path, 0);
        MainWindow window(*FSettings, Today);
        QSignalSpy loaded(&window.Loader(), &HistoryLoader::Loaded);
        QVERIFY(window.ReopenLast());
        QVERIFY(loaded.wait(30000));
        QCOMPARE(window.Loader().Paths(), QStringList{path});
        // 19/05, 15/05 and 12/05/2026: 4,30 € + 32,20 € + 26,30 €.
        QVERIFY2(Summary(window).contains(
                     "Nouveaux depuis la dernière ouverture : 3 tirages, 62,80 € de gains."),
                 qPrintable(Summary(window)));
        QAbstractItemModel *draws = View(window, "TableauTirages")->model();
        int marked = 0;
        for (int row = 0; row < draws->rowCount(); ++row)
            marked += draws->index(row, 0).data(ReportTableModel::MarkedRole).toBool();
        QCOMPARE(marked, 3);
        QCOMPARE(FSettings->value("fichiers/recents").toStringList(), QStringList{path});
    }

    // The same draws in A and B: A alone, then B and A together, where the
    // engine keeps B's records, then A alone again: no draw is new.
    void copiesInAnotherFileAreNotNewAgain()
    {
        const QString a = FDir.filePath("A.csv"), b = FDir.filePath("B.csv");
        WriteArchive(a, 0);
        WriteArchive(b, 0);
        for (const QStringList &opening : {QStringList{a}, QStringList{b, a}, QStringList{a}}) {
            MainWindow window(*FSettings, Today);
            QVERIFY(OpenAndWait(window, opening));
            QVERIFY2(!Summary(window).contains("Nouveaux"), qPrintable(Summary(window)));
            QAbstractItemModel *draws = View(window, "TableauTirages")->model();
            QCOMPARE(draws->rowCount(), 657);
            for (int row = 0; row < draws->rowCount(); ++row)
                QVERIFY(!draws->index(row, 0).data(ReportTableModel::MarkedRole).toBool());
        }
    }

    // A hundred thousand recent files in the settings: the menu shows the
    // first ones, MostRecentFiles at most.
    void recentMenuIsBounded()
    {
        QStringList recent;
        for (int i = 0; i < 100000; ++i)
            recent.push_back(FDir.filePath(QStringLiteral("%1.csv").arg(i)));
        FSettings->setValue("fichiers/recents", recent);
        FSettings->sync();
        MainWindow window(*FSettings, Today);
        const QList<QMenu *> menus = window.findChildren<QMenu *>();
        const auto menu = std::find_if(menus.begin(), menus.end(), [](const QMenu *m) {
            return m->title() == u"Fichiers &récents";
        });
        QVERIFY(menu != menus.end());
        const QList<QAction *> shown = (*menu)->actions();
        QCOMPARE(shown.size(), MostRecentFiles);
        QCOMPARE(shown.front()->text(), "&1 " + recent.front());
        QCOMPARE(shown.back()->text(), "&8 " + recent[7]);
    }

    // The last file gone: the status bar names it at the next start, and
    // the start after says nothing.
    void lastFileGoneIsToldOnce()
    {
        const QString gone = FDir.filePath("parti.csv");
        FSettings->setValue("fichiers/derniers", QStringList{gone});
        {
            MainWindow window(*FSettings, Today);
            QVERIFY(!window.ReopenLast());
            QCOMPARE(window.findChild<QLabel *>("Etat")->text(),
                     "Le dernier fichier ouvert, " + gone + ", n'existe plus.");
        }
        MainWindow window(*FSettings, Today);
        QVERIFY(!window.ReopenLast());
        QCOMPARE(window.findChild<QLabel *>("Etat")->text(), QString());
    }

    // One of two gone: the other opens, and the end of its reading names
    // the one gone.
    void lastFilesPartlyGoneOpenTheOthers()
    {
        const QString gone = FDir.filePath("parti.csv"), there = FDir.filePath("la.csv");
        WriteArchive(there, 0);
        FSettings->setValue("fichiers/derniers", QStringList{there, gone});
        MainWindow window(*FSettings, Today);
        QSignalSpy loaded(&window.Loader(), &HistoryLoader::Loaded);
        QVERIFY(window.ReopenLast());
        QVERIFY(loaded.wait(30000));
        QCOMPARE(window.Loader().Paths(), QStringList{there});
        QCOMPARE(window.findChild<QLabel *>("Etat")->text(),
                 "Lecture terminée : " + there +
                     ". Un des derniers fichiers ouverts n'existe plus : " + gone + ".");
    }

    void exportsWriteTheTabShown()
    {
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        const TPeriod year2021{QDate(2021, 1, 1), QDate(2021, 12, 31)};
        window.SetPeriod(year2021);
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        tabs->setCurrentWidget(View(window, "TableauAnnées"));
        const QString csv = FDir.filePath("annees.csv");
        QVERIFY(window.ExportTable(csv));
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), window.Document()->SpreadsheetCsv(TTableKind::Years, year2021));
        const QString svg = FDir.filePath("gains.svg");
        QVERIFY(window.ExportChartSvg(svg));
        QFile picture(svg);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(picture.readAll(), window.Document()->ChartSvg(year2021));
        const QString png = FDir.filePath("gains.png");
        QVERIFY(window.ExportChartPng(png));
        const QImage image(png);
        QCOMPARE(image.size(), QSize(900, 500));
        QVERIFY(!window.ExportTable(FDir.filePath("absent/annees.csv")));
    }

    // A rank won on 13/05/2011 has no payout: the chart, its description
    // and the months' table and its export have the winnings unknown from
    // May 2011 on.
    void chartTellsTheWinningsUnknown()
    {
        const QString archives = QStringLiteral(CARLUNE_TEST_DATA "/archives/");
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(
            window, {archives + "euromillions_2004.csv", archives + "euromillions_2011.csv",
                     archives + "euromillions_2016.csv", archives + "euromillions_2020.csv"}));
        const QWidget *chart = window.findChild<QWidget *>("Graphique");
        QVERIFY2(chart->accessibleDescription().contains(
                     "gains inconnus, résultat net inconnu. Gains cumulés inconnus dès mai 2011"),
                 qPrintable(chart->accessibleDescription()));
        QTableView *months = View(window, "TableauGraphique");
        QCOMPARE(months->model()->rowCount(), 5);
        QCOMPARE(months->model()->index(1, 2).data().toString(), QString("127,70 €"));
        QCOMPARE(months->model()->index(2, 2).data().toString(), QString("inconnu"));
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        tabs->setCurrentWidget(months->parentWidget());
        const QString csv = FDir.filePath("mois.csv");
        QVERIFY(window.ExportTable(csv));
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("mai 2011;288,00;inconnu\r\n"));
    }

    // The pages other than the first get their models once the window is
    // painted, when shown, or when a history is shown, whichever comes
    // first; each way, every table then shows the history, sorts, and
    // reads its cells in words.
    void everyPageShowsTheHistoryHoweverItGotItsModels_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("shown before the history") << "shown";
        QTest::newRow("the window painted") << "painted";
        QTest::newRow("the history shown") << "history";
    }
    void everyPageShowsTheHistoryHoweverItGotItsModels()
    {
        QFETCH(QString, how);
        MainWindow window(*FSettings, Today);
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        QTableView *ranks = View(window, "TableauRangs");
        if (how == u"shown") {
            tabs->setCurrentWidget(ranks);
            QVERIFY(ranks->model() != nullptr);
            QVERIFY(ranks->isSortingEnabled());
        } else if (how == u"painted") {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (const char *name : {"TableauRangs", "TableauAnnées", "TableauGrilles",
                                     "TableauLignessautées", "TableauGraphique"})
                QTRY_VERIFY2(View(window, name)->model() != nullptr, name);
        }
        QVERIFY(OpenAndWait(window, {Archive}));
        const HistoryDocument &document = *window.Document();
        const std::array<std::pair<const char *, TTableKind>, 5> pages = {{
            {"TableauTirages", TTableKind::Draws},
            {"TableauRangs", TTableKind::Ranks},
            {"TableauAnnées", TTableKind::Years},
            {"TableauGrilles", TTableKind::Grids},
            {"TableauLignessautées", TTableKind::Skipped},
        }};
        for (const auto &[name, kind] : pages) {
            QTableView *view = View(window, name);
            QVERIFY2(view->model() != nullptr, name);
            const TReportTable table = document.Table(kind, window.Period(), {});
            QCOMPARE(view->model()->rowCount(), table.Rows.size());
            QCOMPARE(view->model()->columnCount(), table.Header.size());
            QVERIFY2(view->isSortingEnabled(), name);
        }
        QCOMPARE(View(window, "TableauGraphique")->model()->rowCount(),
                 document.Chart(window.Period()).Months.size());
        int found = 0;
        while (found < ranks->model()->columnCount() &&
               ranks->model()->headerData(found, Qt::Horizontal).toString() != u"Trouvé")
            ++found;
        QCOMPARE(ranks->model()->index(0, found).data(Qt::AccessibleTextRole).toString(),
                 QString("5 numéros et 2 étoiles"));
    }

    void droppedFilesOpen()
    {
        MainWindow window(*FSettings, Today);
        window.show();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Archive)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QSignalSpy loaded(&window.Loader(), &HistoryLoader::Loaded);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(window.Loader().Paths(), QStringList{Archive});
        // Only files are taken.
        QMimeData web;
        web.setUrls({QUrl("https://www.carlune.fr/tirages.csv")});
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton,
                                Qt::NoModifier);
        QApplication::sendEvent(&window, &refused);
        QVERIFY(!refused.isAccepted());
    }

    // Not a check: with CARLUNE_HISTORY_PICTURES set to a folder, each tab
    // is saved there as a picture, for a look.
    void picturesOfEveryTab()
    {
        const QString folder = qEnvironmentVariable("CARLUNE_HISTORY_PICTURES");
        if (folder.isEmpty())
            QSKIP("CARLUNE_HISTORY_PICTURES names no folder");
        MainWindow window(*FSettings, Today);
        window.resize(1100, 720);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY(window.grab().save(
                QDir(folder).filePath(QStringLiteral("onglet-%1.png").arg(tab + 1))));
        }
    }
};

CARLUNE_COMPONENT_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
