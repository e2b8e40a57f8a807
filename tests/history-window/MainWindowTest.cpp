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
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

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
