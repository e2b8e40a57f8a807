// The history window driven as a user does: an opening, the summary and the
// tables, the period, the copy, a refused file, the files reopened, the
// draws new since the last opening; and each tab as a picture.
#include "history-window/MainWindow.h"
#include "../history/FileTestSupport.h"
#include "ManyRecentFiles.h"
#include "ModalBoxes.h"
#include "WindowTestMain.h"
#include "history-window/PlayedDialog.h"
#include "history-window/ReportTableModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <array>
#include <filesystem>
#include <functional>
#include <utility>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/sysmacros.h>
#endif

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

QAction *Action(MainWindow &window, const QString &text)
{
    for (QAction *action : window.findChildren<QAction *>())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Answers the dialogs an export opens, as a user: the save dialog (what it
// proposed noted, then `typed` chosen), Qt's question before a file is
// replaced (yes), and any other box (noted, then OK).
class ExportDialogs : public QObject {
  public:
    explicit ExportDialogs(QString typed) : FTyped(std::move(typed))
    {
        connect(&FTimer, &QTimer::timeout, this, &ExportDialogs::Answer);
        FTimer.start(5);
    }
    QString Folder, Proposed, Suffix; // what the save dialog proposed
    bool ConfirmsOverwrite = false;
    bool AskedToReplace = false;
    QStringList Boxes; // the texts of the other boxes

  private:
    void Answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // Once a dialog: Windows' event loop can fire the timer again
            // before the queued accept, the dialog then in the folder typed.
            if (dialog == FAnswered)
                return;
            FAnswered = dialog;
            Folder = dialog->directory().absolutePath();
            Proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            Suffix = dialog->defaultSuffix();
            ConfirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                                dialog->acceptMode() == QFileDialog::AcceptSave;
            dialog->selectFile(FTyped);
            // As its Save button does, once this answer is over: Qt's question
            // before a file is replaced opens from there, and this timer
            // fires again only once its handler has returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                AskedToReplace = true;
                yes->click();
            } else {
                Boxes.push_back(box->text());
                box->button(QMessageBox::Ok)->click();
            }
        }
    }

    QString FTyped;
    QPointer<QFileDialog> FAnswered;
    QTimer FTimer;
};

namespace fs = std::filesystem;

// The three exports of `window`, each asked for `path`: each refused with
// `reason`, named in carlune-check's words, and nothing under `watched`
// changed, no new file left there.
void ExpectEveryExportRefused(MainWindow &window, const QString &path, const QString &reason,
                              const fs::path &watched)
{
    const auto before = FileTest::State(watched);
    const QString message = "Impossible d'écrire sur " + path + " : " + reason + ".";
    QCOMPARE(window.ExportTable(path), message);
    QCOMPARE(window.ExportChartSvg(path), message);
    QCOMPARE(window.ExportChartPng(path), message);
    QVERIFY(FileTest::State(watched) == before);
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

    // The draws played as the settings keep them: what reads is taken, a
    // value that does not read is left out and the rest kept; the summary
    // says what was taken.
    void theDrawsPlayedKeptAreReadBack_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("pauses");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing kept") << QString() << QString() << QStringList{} << QString();
        QTest::newRow("all of it")
            << "mardis"
            << "01/01/2021" << QStringList{"01/07/2021-31/08/2021"}
            << "les mardis depuis le 01/01/2021, sauf du 01/07/2021 au 31/08/2021";
        QTest::newRow("days that do not read")
            << "lundis"
            << "01/01/2024" << QStringList{} << "tous les tirages depuis le 01/01/2024";
        QTest::newRow("a date and a pause that do not read")
            << "vendredis"
            << "2021-01-01"
            << QStringList{"01/07/2021", "31/08/2021-01/07/2021", "01/01/2022-31/01/2022"}
            << "les vendredis, sauf du 01/01/2022 au 31/01/2022";
    }
    void theDrawsPlayedKeptAreReadBack()
    {
        QFETCH(QString, days);
        QFETCH(QString, from);
        QFETCH(QStringList, pauses);
        QFETCH(QString, said);
        if (!days.isEmpty())
            FSettings->setValue("tirages-joues/jours", days);
        if (!from.isEmpty())
            FSettings->setValue("tirages-joues/depuis", from);
        if (!pauses.isEmpty())
            FSettings->setValue("tirages-joues/pauses", pauses);
        MainWindow window(*FSettings, Today);
        window.show();
        QCOMPARE(QString::fromStdString(CarluneHistory::PlayedText(window.Played())),
                 said.isEmpty() ? QString("tous les tirages") : said);
        QVERIFY(OpenAndWait(window, {Archive}));
        const QString summary = Summary(window);
        QVERIFY2(said.isEmpty() ? !summary.contains("Tirages joués")
                                : summary.contains("Tirages joués : " + said + ", "),
                 qPrintable(summary));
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

    // The figures of a period are summed through the engine once for every
    // table, the summary and the chart that show it; an export of the
    // period shown sums nothing again.
    void aPeriodChangeSumsItsFiguresOnce()
    {
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        const HistoryDocument &document = *window.Document();
        QCOMPARE(document.FiguresMade(), std::size_t{1});
        window.SetPeriod(ThisYear(Today));
        QCOMPARE(document.FiguresMade(), std::size_t{2});
        window.findChild<QDateEdit *>("Du")->setDate(QDate(2021, 1, 1));
        QCOMPARE(document.FiguresMade(), std::size_t{3});
        QVERIFY(!document.SpreadsheetCsv(TTableKind::Grids, window.Period()).isEmpty());
        QVERIFY(!document.ChartSvg(window.Period()).isEmpty());
        QCOMPARE(document.FiguresMade(), std::size_t{3});
        window.SetPeriod(WholeHistory());
        QCOMPARE(document.FiguresMade(), std::size_t{4});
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

    // Many recent files in the settings (ManyRecentFiles): the menu shows the
    // first ones, MostRecentFiles at most.
    void recentMenuIsBounded()
    {
        QStringList recent;
        for (int i = 0; i < ManyRecentFiles; ++i)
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
        QCOMPARE(window.ExportTable(csv), QString());
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), window.Document()->SpreadsheetCsv(TTableKind::Years, year2021));
        // Closed before it is replaced: Windows replaces no file held open.
        written.close();
        const QString svg = FDir.filePath("gains.svg");
        QCOMPARE(window.ExportChartSvg(svg), QString());
        QFile picture(svg);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(picture.readAll(), window.Document()->ChartSvg(year2021));
        const QString png = FDir.filePath("gains.png");
        QCOMPARE(window.ExportChartPng(png), QString());
        const QImage image(png);
        QCOMPARE(image.size(), QSize(900, 500));
        QCOMPARE(window.ExportTable(FDir.filePath("absent/annees.csv")),
                 "Impossible d'écrire sur " + FDir.filePath("absent/annees.csv") +
                     " : dossier introuvable.");
        // A file replaced keeps its permissions, and its owner and group
        // where the user may give them back (root: anyone's).
        const auto kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
        fs::permissions(csv.toStdString(), kept);
#ifdef __linux__
        const bool root = ::geteuid() == 0;
        if (root) {
            QCOMPARE(::chown(csv.toUtf8().constData(), 65534, 65534), 0); // nobody, nogroup
        }
#endif
        tabs->setCurrentWidget(View(window, "TableauRangs"));
        QCOMPARE(window.ExportTable(csv), QString());
#ifndef _WIN32
        // Windows keeps no mode but its read-only mark, which is refused.
        QVERIFY(fs::status(csv.toStdString()).permissions() == kept);
#endif
#ifdef __linux__
        if (root) {
            QCOMPARE(QFileInfo(csv).ownerId(), 65534u);
            QCOMPARE(QFileInfo(csv).groupId(), 65534u);
        }
#endif
        written.close();
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), window.Document()->SpreadsheetCsv(TTableKind::Ranks, year2021));
    }

    // What a hostile user may name as the export's file: the archive open,
    // by any path or link, a folder, a FIFO (never waited on), a read-only
    // file. Each export is refused with its reason, the disk as it was.
    void exportsNeverReplaceWhatWouldLoseData()
    {
        const FileTest::PrivateFolder folder;
        const fs::path &f = folder.Path();
        fs::copy_file(Archive.toStdString(), f / "archive.csv");
        const QString archive = QString::fromStdString((f / "archive.csv").string());
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {archive}));
        fs::create_directories(f / "sub");
        FileTest::Write(f / "protege.csv", "old");
        fs::permissions(f / "protege.csv", fs::perms::owner_read);
#ifndef _WIN32
        fs::create_symlink("archive.csv", f / "lien.csv");
        fs::create_hard_link(f / "archive.csv", f / "dur.csv");
        QCOMPARE(::mkfifo((f / "tube").c_str(), 0600), 0);
#endif
        // The files open, named as the window holds them.
        const QString open = "c'est l'historique lu " + QFileInfo(archive).absoluteFilePath();
        const std::vector<std::pair<const char *, QString>> cases = {
            {"archive.csv", open},
            {"sub/../archive.csv", open},
            {"sub", "c'est un dossier, pas un fichier"},
            {"protege.csv", "fichier protégé en écriture"},
#ifndef _WIN32
            {"lien.csv", open},
            {"dur.csv", open},
            {"tube", "c'est un tube nommé (FIFO), pas un fichier"},
#endif
        };
        for (const auto &[name, reason] : cases) {
            ExpectEveryExportRefused(window, QString::fromStdString((f / name).string()), reason,
                                     f);
            if (QTest::currentTestFailed())
                QFAIL(name);
        }
        // The chances' table too, once counted: written by the same checks.
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        tabs->setCurrentWidget(window.findChild<QWidget *>("PageChances"));
        QTRY_VERIFY_WITH_TIMEOUT(window.Odds().Odds() != nullptr, 60000);
        const auto before = FileTest::State(f);
        QCOMPARE(window.ExportTable(archive),
                 "Impossible d'écrire sur " + archive + " : " + open + ".");
        QCOMPARE(window.ExportTable(QString::fromStdString((f / "sub").string())),
                 "Impossible d'écrire sur " + QString::fromStdString((f / "sub").string()) +
                     " : c'est un dossier, pas un fichier.");
        QVERIFY(FileTest::State(f) == before);
    }

#ifdef __linux__
    // In a tmpfs of the test's own (root only): a device node, a copy of
    // /dev/full, is never replaced nor written into, and a full disk leaves
    // the file replaced whole.
    void exportsRefuseADeviceAndAFullDisk()
    {
        const FileTest::PrivateFolder folder;
        const fs::path mounted = folder.Path() / "tmpfs";
        fs::create_directories(mounted);
        const FileTest::PrivateMount mount(mounted, "256k");
        if (!mount.Why().empty())
            QSKIP(("no private mount namespace here (root only): " + mount.Why()).c_str());
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        QCOMPARE(::mknod((mounted / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        ExpectEveryExportRefused(window, QString::fromStdString((mounted / "full").string()),
                                 "c'est un périphérique, pas un fichier", mounted);
        FileTest::Write(mounted / "annees.csv", "old");
        QVERIFY(FileTest::FillUp(mounted));
        ExpectEveryExportRefused(window, QString::fromStdString((mounted / "annees.csv").string()),
                                 "plus de place sur le disque", mounted);
    }

    // A folder made immutable (chattr +i: root, on a file system that keeps
    // the attribute) takes no export.
    void exportsRefuseAnImmutableFolder()
    {
        const auto place = FileTest::FolderWithAttributes(CARLUNE_TEST_SCRATCH);
        if (!place)
            QSKIP("no folder here keeps the attributes of chattr for this user");
        const FileTest::PrivateFolder folder(*place);
        fs::create_directories(folder.Path() / "ferme");
        FileTest::Write(folder.Path() / "ferme" / "annees.csv", "old");
        const FileTest::Attributes closed(folder.Path() / "ferme", FS_IMMUTABLE_FL);
        QVERIFY(closed.Set());
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {Archive}));
        for (const char *name : {"annees.csv", "nouveau.csv"})
            ExpectEveryExportRefused(
                window, QString::fromStdString((folder.Path() / "ferme" / name).string()),
                "son dossier est immuable (attribut i de chattr)", folder.Path());
    }
#endif

    // Through the menu, as a user: the dialog proposes the tab's name in the
    // folder of the file open, then of the last export, adds the extension
    // left out, and asks before a file is replaced; the draws' export says
    // which columns on screen it leaves out; a refusal shows its reason.
    void exportDialogsProposeANameAndSayWhy()
    {
        const FileTest::PrivateFolder folder;
        const fs::path &f = folder.Path();
        fs::create_directories(f / "donnees");
        fs::create_directories(f / "exports");
        fs::copy_file(Archive.toStdString(), f / "donnees" / "archive.csv");
        // As Qt names them: with "/" on every system.
        const QString archive =
            QFileInfo(QString::fromStdString((f / "donnees" / "archive.csv").string()))
                .absoluteFilePath();
        const QString exports =
            QFileInfo(QString::fromStdString((f / "exports").string())).absoluteFilePath();
        MainWindow window(*FSettings, Today);
        window.show();
        QVERIFY(OpenAndWait(window, {archive}));
        const auto status = [&] { return window.statusBar()->findChild<QLabel *>("Etat")->text(); };
        {
            ExportDialogs dialogs(exports + "/essai");
            Action(window, "&Exporter le tableau en CSV…")->trigger();
            QCOMPARE(dialogs.Folder, QFileInfo(archive).absolutePath());
            QCOMPARE(dialogs.Proposed, QString("tirages.csv"));
            QCOMPARE(dialogs.Suffix, QString("csv"));
            QVERIFY(dialogs.ConfirmsOverwrite);
            QCOMPARE(dialogs.Boxes, QStringList());
        }
        QFile written(exports + "/essai.csv");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(),
                 window.Document()->SpreadsheetCsv(TTableKind::Draws, window.Period()));
        QCOMPARE(status(),
                 "Exporté dans " + exports + "/essai.csv. " + MainWindow::DrawsExportNote());
        QVERIFY(status().contains("« Jour » et « Nouveau »"));
        {
            ExportDialogs dialogs("image");
            Action(window, "Exporter le graphique en &SVG…")->trigger();
            QCOMPARE(dialogs.Folder, exports);
            QCOMPARE(dialogs.Proposed, QString("graphique.svg"));
            QCOMPARE(dialogs.Suffix, QString("svg"));
        }
        QVERIFY(QFileInfo(exports + "/image.svg").isFile());
        QCOMPARE(status(), "Exporté dans " + exports + "/image.svg.");
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        tabs->setCurrentWidget(View(window, "TableauAnnées"));
        {
            // The archive open, chosen, and its replacing confirmed.
            ExportDialogs dialogs(archive);
            Action(window, "&Exporter le tableau en CSV…")->trigger();
            QCOMPARE(dialogs.Proposed, QString("annees.csv"));
            QVERIFY(dialogs.AskedToReplace);
            QCOMPARE(dialogs.Boxes, QStringList{"Impossible d'écrire sur " + archive +
                                                " : c'est l'historique lu " + archive + "."});
        }
        QCOMPARE(FileTest::FileContent(f / "donnees" / "archive.csv"),
                 FileTest::FileContent(Archive.toStdString()));
        QCOMPARE(status(), "Exportation refusée : " + archive);
        QVERIFY(FileTest::Entries(f / "donnees") == std::vector<std::string>{"archive.csv"});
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
        QCOMPARE(window.ExportTable(csv), QString());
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
            if (tabs->currentWidget()->objectName() == u"PageChances")
                QTRY_VERIFY_WITH_TIMEOUT(window.Odds().Odds() != nullptr, 60000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY(window.grab().save(
                QDir(folder).filePath(QStringLiteral("onglet-%1.png").arg(tab + 1))));
        }
    }
};

CARLUNE_COMPONENT_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
