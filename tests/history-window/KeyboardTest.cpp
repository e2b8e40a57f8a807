// The history window by keyboard alone and through its accessibility
// interfaces: the tab order, every stop left both ways; the tabs from any
// control; the period typed; what a screen reader reads of the tables'
// cells, the chart and the loading; every cell whole in its column, every
// date whole in its box, the months' table whole beside the chart; and the
// menus a late Alt leaves open for a screen reader.
#include "AccessibleEvents.h"
#include "WindowTestMain.h"
#include "history-window/MainWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace HistoryWindow;

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)
Q_DECLARE_METATYPE(HistoryWindow::TPeriod)

namespace {

const QString Archive = QStringLiteral(CARLUNE_TEST_DATA "/euromillions_202002.csv");
const QDate Today(2026, 12, 17);

// A focus stop by name; "tabs" is the tab strip.
QWidget *Stop(MainWindow &window, const QString &name)
{
    if (name == QLatin1String("tabs"))
        return window.findChild<QTabWidget *>("Onglets")->tabBar();
    return window.findChild<QWidget *>(name);
}

QString FocusName(MainWindow &window)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus == nullptr)
        return QStringLiteral("<none>");
    if (focus == window.findChild<QTabWidget *>("Onglets")->tabBar())
        return QStringLiteral("tabs");
    return focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                         : focus->objectName();
}

QString Summary(MainWindow &window) { return window.findChild<QLabel *>("Resume")->text(); }

QAccessibleInterface *Accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Answers the next modal dialog once it is shown, with `answer`; one still
// open after it is closed, so that a test that fails never hangs on it.
class ModalAnswer : public QObject {
  public:
    explicit ModalAnswer(std::function<void(QDialog &)> answer) : FAnswer(std::move(answer))
    {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Shown, and given the focus: the keys go to it.
            if (dialog == nullptr || !dialog->isVisible() ||
                !dialog->isAncestorOf(QApplication::focusWidget()))
                return;
            FTimer.stop();
            FAnswer(*dialog);
            Answered = true;
            if (dialog->isVisible())
                dialog->reject();
        });
        FTimer.start(5);
    }
    bool Answered = false;

  private:
    std::function<void(QDialog &)> FAnswer;
    QTimer FTimer;
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<QSettings> FSettings;
    std::unique_ptr<MainWindow> FWindow;

    // The window, active, with the archive open.
    [[nodiscard]] bool Opened()
    {
        FWindow = std::make_unique<MainWindow>(*FSettings, Today);
        FWindow->show();
        FWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(FWindow.get()))
            return false;
        QSignalSpy loaded(&FWindow->Loader(), &HistoryLoader::Loaded);
        FWindow->Open({Archive});
        return loaded.wait(30000);
    }

    static void Tab(bool forward)
    {
        if (forward)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }

  private slots:
    void init()
    {
        // Settings of their own for each case: no file reopened, none recent.
        FDir = std::make_unique<QTemporaryDir>();
        FSettings =
            std::make_unique<QSettings>(FDir->filePath("reglages.ini"), QSettings::IniFormat);
    }
    void cleanup()
    {
        if (FWindow && FWindow->Loader().IsLoading()) {
            QSignalSpy ended(&FWindow->Loader(), &HistoryLoader::Loaded);
            QVERIFY(ended.wait(30000));
        }
        FWindow.reset();
        FSettings.reset();
        FDir.reset();
    }

    void everyStopPassesTheFocusOnBothWays_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previous");
        const QStringList top{"Resume", "Du", "Au", "CetteAnnee", "DouzeMois", "Tout", "tabs"};
        const struct {
            const char *Page;
            bool Loading;
            QStringList Rest;
        } chains[] = {
            {"TableauTirages", false, {"TableauTirages"}},
            {"TableauRangs", false, {"TableauRangs"}},
            {"TableauAnnées", false, {"TableauAnnées"}},
            {"TableauGrilles", false, {"TableauGrilles"}},
            {"PageGraphique", false, {"Graphique", "TableauGraphique"}},
            {"PageChances", false, {"TableauChances", "TableauAttendu", "TableauGainsattendus"}},
            {"TableauLignessautées", false, {"TableauLignessautées"}},
            // Annuler only while the files are read.
            {"TableauTirages", true, {"TableauTirages", "Annuler"}},
        };
        for (const auto &chain : chains) {
            const QStringList stops = top + chain.Rest;
            for (qsizetype i = 0; i < stops.size(); ++i)
                QTest::addRow("%s%s: %s", chain.Page, chain.Loading ? ", loading" : "",
                              qPrintable(stops[i]))
                    << chain.Page << chain.Loading << stops[i] << stops[(i + 1) % stops.size()]
                    << stops[(i + stops.size() - 1) % stops.size()];
        }
    }

    // Tab and Shift+Tab go round every control of the window, the current
    // page's own, and no control keeps the focus.
    void everyStopPassesTheFocusOnBothWays()
    {
        QFETCH(QString, page);
        QFETCH(bool, loading);
        QFETCH(QString, stop);
        QFETCH(QString, next);
        QFETCH(QString, previous);
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        window.findChild<QTabWidget *>("Onglets")->setCurrentWidget(Stop(window, page));
        if (loading) {
            // The reading runs until the event loop turns again.
            window.Open({Archive});
            QVERIFY(window.Loader().IsLoading());
        }
        QWidget *start = Stop(window, stop);
        QVERIFY(start != nullptr);
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(FocusName(window), stop);
        Tab(true);
        QCOMPARE(FocusName(window), next);
        start->setFocus(Qt::BacktabFocusReason);
        Tab(false);
        QCOMPARE(FocusName(window), previous);
    }

    // The Alt of an Alt+F that reaches the open Fichier menu after the F, as
    // Qt's bridge to the accessibility bus hands it on, to the window, once
    // the bus has answered: the menu stays open while a screen reader
    // listens, and closes on Escape; with none, Alt closes it.
    void aLateAltLeavesTheMenuOpenForAScreenReader_data()
    {
        QTest::addColumn<bool>("screenReader");
        QTest::addRow("screen reader") << true;
        QTest::addRow("none") << false;
    }
    void aLateAltLeavesTheMenuOpenForAScreenReader()
    {
        QFETCH(bool, screenReader);
        if (screenReader && !AccessibleEvents::BridgeActive())
            QSKIP("needs an X display and the accessibility bus: see "
                  "HistoryKeyboardTests.ScreenReader");
        if (!screenReader && QAccessible::isActive())
            QSKIP("a screen reader listens here: see HistoryKeyboardTests");
        FWindow = std::make_unique<MainWindow>(*FSettings, Today);
        FWindow->show();
        FWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        QMenu *file = FWindow->menuBar()->actions().value(0)->menu();
        QVERIFY(file != nullptr);

        QTest::keyClick(FWindow->windowHandle(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(file->isVisible());
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(FWindow->windowHandle(), &alt);
        QCOMPARE(file->isVisible(), screenReader);
        if (screenReader) {
            QTest::keyClick(FWindow->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(!file->isVisible());
        }
    }

    // Each Alt+letter of the window goes to one control or menu: two of them
    // sharing a letter, Alt moves between them or opens the menu.
    void everyAltLetterIsItsOwn()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        QStringList texts;
        for (QAction *menu : window.menuBar()->actions())
            texts.push_back(menu->text());
        for (QLabel *label : window.findChildren<QLabel *>())
            if (label->buddy() != nullptr)
                texts.push_back(label->text());
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
            texts.push_back(button->text());
        QMap<QChar, QString> owners;
        for (const QString &text : texts) {
            const qsizetype at =
                QString(text).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(u'&');
            if (at < 0 || at + 1 >= text.size())
                continue;
            const QChar letter = text[at + 1].toLower();
            QVERIFY2(!owners.contains(letter), qPrintable(QStringLiteral("Alt+%1: %2 and %3")
                                                              .arg(letter)
                                                              .arg(owners.value(letter), text)));
            owners.insert(letter, text);
        }
        QVERIFY(owners.size() >= 8);
    }

    void tabsMoveFromAnyControl_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("focus");
        const Qt::KeyboardModifiers control = Qt::ControlModifier;
        const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
        // A table keeps Ctrl+Page Down for itself; the window's shortcut
        // takes it first. The focus follows into the page it was in.
        QTest::newRow("Ctrl+Page Down in the table")
            << "TableauTirages" << int(Qt::Key_PageDown) << control << 1 << "TableauRangs";
        QTest::newRow("Ctrl+Tab in the table")
            << "TableauTirages" << int(Qt::Key_Tab) << control << 1 << "TableauRangs";
        QTest::newRow("Ctrl+Page Up wraps round")
            << "TableauTirages" << int(Qt::Key_PageUp) << control << 6 << "TableauLignessautées";
        QTest::newRow("Ctrl+Shift+Tab")
            << "TableauTirages" << int(Qt::Key_Backtab) << back << 6 << "TableauLignessautées";
        // Outside the pages the focus stays where it is.
        QTest::newRow("Ctrl+Page Down in a date")
            << "Du" << int(Qt::Key_PageDown) << control << 1 << "Du";
        QTest::newRow("Ctrl+Tab on the summary")
            << "Resume" << int(Qt::Key_Tab) << control << 1 << "Resume";
        QTest::newRow("Ctrl+Page Down on the tabs")
            << "tabs" << int(Qt::Key_PageDown) << control << 1 << "tabs";
    }

    void tabsMoveFromAnyControl()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, tab);
        QFETCH(QString, focus);
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        Stop(window, from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(window.findChild<QTabWidget *>("Onglets")->currentIndex(), tab);
        QCOMPARE(FocusName(window), focus);
    }

    // The chances by keys alone: Ctrl+Tab to their tab, which counts the odds
    // while the window answers; then Tab from table to table, each named,
    // its cells told; and the tab exported as the document writes it.
    void theChancesTabByKeys()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        Stop(window, "TableauTirages")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("PageChances"));
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Chances"));
        QCOMPARE(FocusName(window), QStringLiteral("TableauChances"));
        QSignalSpy counted(&window.Odds(), &OddsCount::Counted);
        if (window.Odds().Odds() == nullptr)
            QVERIFY(counted.wait(60000));
        const QString note = window.findChild<QLabel *>("NoteChances")->text();
        QVERIFY2(note.contains("657 tirages comptés"), qPrintable(note));

        const struct {
            const char *Name, *Spoken;
            int Rows;
        } tables[] = {
            {"TableauChances", "Tableau des chances par rang", 13 + 13 + 12},
            {"TableauAttendu", "Tableau des gagnants attendus et comptés", 13},
            {"TableauGainsattendus", "Tableau des gains attendus et advenus", 1},
        };
        for (const auto &table : tables) {
            QCOMPARE(FocusName(window), QString(table.Name));
            auto *view = qobject_cast<QTableView *>(QApplication::focusWidget());
            QVERIFY(view != nullptr);
            QCOMPARE(view->accessibleName(), QString(table.Spoken));
            QCOMPARE(view->model()->rowCount(), table.Rows);
            QCOMPARE(Accessible(view)->text(QAccessible::Name), QString(table.Spoken));
            Tab(true);
        }
        // What rank 1 asks for, told in words; the date of the rules.
        QTableView *wins = qobject_cast<QTableView *>(Stop(window, "TableauAttendu"));
        QCOMPARE(wins->model()->index(0, 2).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("5 numéros et 2 étoiles"));
        QCOMPARE(wins->model()->index(12, 5).data().toString(), QStringLiteral("1 122"));
        // The figures with decimals sort by their value and stand right,
        // "1 080,03" after "126,00" and "0,000169" first.
        wins->sortByColumn(3, Qt::AscendingOrder);
        QCOMPARE(wins->model()->index(0, 3).data().toString(), QStringLiteral("0,000169"));
        QCOMPARE(wins->model()->index(12, 3).data().toString(), QStringLiteral("1 080,03"));
        QCOMPARE(wins->model()->index(11, 3).data().toString(), QStringLiteral("480,01"));
        QVERIFY(wins->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        wins->sortByColumn(-1, Qt::AscendingOrder);

        const QString path = FDir->filePath("chances.csv");
        QCOMPARE(window.ExportTable(path), QString());
        QFile exported(path);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(),
                 window.Document()->ChancesCsv(window.Period(), window.Odds().Odds()));
    }

    // The period typed by keys alone, both boxes, as in the end-to-end run.
    void thePeriodTypedRulesTheSummary()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        QTest::keyClick(&window, Qt::Key_U, Qt::AltModifier);
        QCOMPARE(FocusName(window), QStringLiteral("Du"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01/01/2021"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(FocusName(window), QStringLiteral("Au"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31/12/2021"));
        QCOMPARE(window.Period(), (TPeriod{QDate(2021, 1, 1), QDate(2021, 12, 31)}));
        QVERIFY2(Summary(window).contains("Mise : 9 450,00 €. Gains : 1 417,70 €."),
                 qPrintable(Summary(window)));
    }

    // The draws played, chosen in their dialog by keys alone: Ctrl+J, the
    // days, the first day, a pause added, Enter. Every stop of the dialog is
    // named for a screen reader, in the order it reads; the figures change at
    // once, the settings keep the choice, and a new window takes it back.
    // Figures: history/PlayedDrawsTest.cpp says how they were worked out.
    void theDrawsPlayedAreChosenByKeys()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        QStringList stops, names;
        QString title;
        ModalAnswer choose([&](QDialog &dialog) {
            title = dialog.objectName() + u' ' + dialog.windowTitle();
            const auto stop = [&] {
                QWidget *focus = QApplication::focusWidget();
                stops.push_back(focus->objectName());
                // What a screen reader says of it: its label, then its name.
                QAccessibleInterface *spoken = Accessible(focus);
                QString said;
                for (const auto &[label, relation] : spoken->relations(QAccessible::Label))
                    said += label->text(QAccessible::Name) + u' ';
                names.push_back(said + spoken->text(QAccessible::Name));
                return focus;
            };
            QTest::keyClick(stop(), Qt::Key_End); // "Les vendredis"
            Tab(true);
            QTest::keyClick(stop(), Qt::Key_Space);
            Tab(true);
            QTest::keyClicks(stop(), QStringLiteral("01/01/2021"));
            Tab(true);
            stop(); // the pauses' list, empty yet
            Tab(true);
            QTest::keyClicks(stop(), QStringLiteral("01/07/2021"));
            Tab(true);
            QTest::keyClicks(stop(), QStringLiteral("31/08/2021"));
            Tab(true);
            QTest::keyClick(stop(), Qt::Key_Space);
            auto *pauses = dialog.findChild<QListWidget *>(QStringLiteral("Pauses"));
            names.push_back(pauses->item(0) ? pauses->item(0)->text() : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(choose.Answered);
        QCOMPARE(title, "TiragesJoues Tirages joués");
        QCOMPARE(stops, (QStringList{"JoursJoues", "DepuisCoche", "Depuis", "Pauses", "DebutPause",
                                     "FinPause", "AjouterPause"}));
        const QStringList expected = {"Tirages joués",           "Joués depuis le",
                                      "Premier jour joué",       "Périodes sans jouer",
                                      "Premier jour sans jouer", "Dernier jour sans jouer",
                                      "Ajouter la pause",        "du 01/07/2021 au 31/08/2021"};
        QCOMPARE(names.size(), expected.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            QVERIFY2(names[i].contains(expected[i]), qPrintable(names.join(u'|')));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        const QString said =
            "Tirages joués : les vendredis depuis le 01/01/2021, sauf du 01/07/2021 au "
            "31/08/2021, 272 sur 657";
        QVERIFY2(Summary(window).contains("Mise : 24 480,00 €. Gains : 4 011,60 €. Résultat net "
                                          ": -20 468,40 €.\n" +
                                          said),
                 qPrintable(Summary(window)));
        QCOMPARE(FSettings->value("tirages-joues/jours").toString(), "vendredis");
        QCOMPARE(FSettings->value("tirages-joues/depuis").toString(), "01/01/2021");
        QCOMPARE(FSettings->value("tirages-joues/pauses").toStringList(),
                 QStringList{"01/07/2021-31/08/2021"});
        FWindow.reset();
        QVERIFY(Opened());
        QVERIFY2(Summary(*FWindow).contains(said), qPrintable(Summary(*FWindow)));

        // Back to every draw, by keys again: the figures are those of before.
        ModalAnswer back([&](QDialog &dialog) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home); // "Tous les tirages"
            Tab(true);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // no first day
            // To the pauses by their label's letter, the first one chosen and
            // taken away by the button's.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
            // A button's letter clicks it as it is seen pressed, a moment on.
            QTRY_COMPARE(dialog.findChild<QListWidget *>(QStringLiteral("Pauses"))->count(), 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(back.Answered);
        QVERIFY2(FWindow->Played().EveryDraw(),
                 CarluneHistory::PlayedText(FWindow->Played()).c_str());
        QVERIFY2(Summary(*FWindow).contains("Mise : 59 130,00 €. Gains : 9 680,10 €."),
                 qPrintable(Summary(*FWindow)));
        QVERIFY(!Summary(*FWindow).contains("Tirages joués"));
    }

    // What a screen reader says of a cell: the stars and the found counts in
    // words, the text shown as it is.
    void cellsAreReadInWords_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        // The header's tooltip and description, where it has one.
        QTest::addColumn<QString>("note");
        QTest::newRow("a draw") << "TableauTirages" << 0 << "Tirage"
                                << "12-20-45-38-02 ¤05 ¤02"
                                << "12-20-45-38-02, étoiles 05 et 02"
                                << "";
        QTest::newRow("a grid") << "TableauGrilles" << 0 << "Combinaison"
                                << "01-03-25-38-47 ¤01 ¤02"
                                << "01-03-25-38-47, étoiles 01 et 02"
                                << "";
        QTest::newRow("rank 1 found") << "TableauRangs" << 0 << "Trouvé"
                                      << "5 + 2"
                                      << "5 numéros et 2 étoiles"
                                      << "";
        QTest::newRow("rank 3 found, no star") << "TableauRangs" << 2 << "Trouvé"
                                               << "5"
                                               << "5 numéros"
                                               << "";
        QTest::newRow("an amount as shown") << "TableauTirages" << 0 << "Gains"
                                            << "4,30 €"
                                            << "4,30 €"
                                            << "";
        QTest::newRow("a count as shown") << "TableauRangs" << 0 << "Tirages"
                                          << "0"
                                          << "0"
                                          << "";
        QTest::newRow("a grid's wins at rank 1")
            << "TableauGrilles" << 0 << "R1"
            << "0"
            << "0"
            << "Rang 1 : tirages où la grille a gagné ce rang, aux rangs d'aujourd'hui";
        QTest::newRow("a grid's wins at rank 13")
            << "TableauGrilles" << 0 << "R13"
            << "25"
            << "25"
            << "Rang 13 : tirages où la grille a gagné ce rang, aux rangs d'aujourd'hui";
    }

    void cellsAreReadInWords()
    {
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, header);
        QFETCH(QString, shown);
        QFETCH(QString, spoken);
        QFETCH(QString, note);
        QVERIFY(Opened());
        QTableView *view = FWindow->findChild<QTableView *>(table);
        QAccessibleTableInterface *cells = Accessible(view)->tableInterface();
        QVERIFY(cells != nullptr);
        int column = 0;
        while (column < cells->columnCount() &&
               view->model()->headerData(column, Qt::Horizontal).toString() != header)
            ++column;
        QVERIFY2(column < cells->columnCount(), qPrintable(header));
        QAccessibleInterface *cell = cells->cellAt(row, column);
        QCOMPARE(view->model()->index(row, column).data().toString(), shown);
        QCOMPARE(cell->text(QAccessible::Name), spoken);
        // Qt's table cells hand out a new header interface at each call,
        // registered nowhere (QAccessibleTableCell::columnHeaderCells in
        // Qt 6.4's src/widgets/accessible/itemviews.cpp): registered here,
        // so that Qt's cache frees it.
        QAccessibleInterface *headerCell = cell->tableCellInterface()->columnHeaderCells().front();
        const QAccessible::Id headerId = QAccessible::registerAccessibleInterface(headerCell);
        const auto freeHeader =
            qScopeGuard([headerId] { QAccessible::deleteAccessibleInterface(headerId); });
        QCOMPARE(headerCell->text(QAccessible::Name), header);
        QCOMPARE(headerCell->text(QAccessible::Description), note);
        QCOMPARE(view->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 note);
    }

    // The chart is a stop of its own, named, and told with the totals of the
    // period shown.
    void theChartSaysItsTotals()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        QWidget *chart = window.findChild<QWidget *>("Graphique");
        QCOMPARE(chart->focusPolicy(), Qt::StrongFocus);
        QAccessibleInterface *accessible = Accessible(chart);
        QCOMPARE(accessible->text(QAccessible::Name),
                 QStringLiteral("Graphique des mises et des gains cumulés"));
        QVERIFY2(accessible->text(QAccessible::Description)
                     .contains("mise 59 130,00 €, gains 9 680,10 €, résultat net -49 449,90 €"),
                 qPrintable(accessible->text(QAccessible::Description)));
        window.SetPeriod({QDate(2021, 1, 1), QDate(2021, 12, 31)});
        QVERIFY2(accessible->text(QAccessible::Description)
                     .contains("de janvier 2021 à décembre 2021 : mise 9 450,00 €, gains "
                               "1 417,70 €"),
                 qPrintable(accessible->text(QAccessible::Description)));
    }

    // No text is cut: each column of each table is as wide as Qt's own
    // measure of every cell and the header makes it, whatever the period.
    void everyCellFitsItsColumn_data()
    {
        QTest::addColumn<TPeriod>("period");
        QTest::newRow("the whole history") << WholeHistory();
        QTest::newRow("2021") << TPeriod{QDate(2021, 1, 1), QDate(2021, 12, 31)};
    }
    void everyCellFitsItsColumn()
    {
        QFETCH(TPeriod, period);
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        window.SetPeriod(period);
        auto *tabs = window.findChild<QTabWidget *>("Onglets");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            for (QTableView *view :
                 tabs->widget(tab)->findChildren<QTableView *>() +
                     QList<QTableView *>{qobject_cast<QTableView *>(tabs->widget(tab))}) {
                if (view == nullptr)
                    continue;
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    const int needed =
                        std::max(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column),
                                 view->horizontalHeader()->sectionSizeHint(column));
                    QVERIFY2(view->columnWidth(column) >= needed,
                             qPrintable(QStringLiteral("%1, column %2: %3 < %4")
                                            .arg(view->objectName())
                                            .arg(column)
                                            .arg(view->columnWidth(column))
                                            .arg(needed)));
                }
            }
        }
    }

    // Every date of the period's range is drawn whole in its box: the line
    // edit inside holds the widest of them in its own font, unscrolled.
    void everyDateFitsItsBox()
    {
        QVERIFY(Opened());
        for (const char *name : {"Du", "Au"}) {
            auto *edit = FWindow->findChild<QDateEdit *>(name);
            auto *line = edit->findChild<QLineEdit *>();
            const QFontMetrics metrics(line->font());
            int widest = 0;
            for (QDate day = edit->minimumDate(); day <= edit->maximumDate(); day = day.addDays(1))
                widest = std::max(widest,
                                  metrics.horizontalAdvance(day.toString(edit->displayFormat())));
            // QLineEdit leaves its text unscrolled while the text and the
            // cursor's pixel fit within its contents in the style, less its
            // text margins and 2 pixels a side (QLineEdit::paintEvent and
            // QLineEditPrivate::horizontalMargin, Qt 6.4
            // src/widgets/widgets/qlineedit.cpp and qlineedit_p.h).
            QStyleOptionFrame panel;
            panel.initFrom(line);
            panel.lineWidth =
                line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QMargins margins = line->textMargins();
            const int room =
                line->style()->subElementRect(QStyle::SE_LineEditContents, &panel, line).width() -
                margins.left() - margins.right() - 4;
            QVERIFY2(room >= widest + 1, qPrintable(QStringLiteral("%1 (%2): %3 pixels for %4")
                                                        .arg(name, QApplication::style()->name())
                                                        .arg(room)
                                                        .arg(widest + 1)));
            QVERIFY(edit->rect().contains(line->geometry()));
        }
    }

    // The months' table beside the chart shows its columns whole, with no
    // horizontal scroll bar, whatever the style's frames and scroll bars.
    void theMonthsTableNeedsNoSidewaysScroll()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        window.findChild<QTabWidget *>("Onglets")->setCurrentWidget(Stop(window, "PageGraphique"));
        auto *view = window.findChild<QTableView *>("TableauGraphique");
        // Every row measured, as QTableView::sizeHintForColumn measures only
        // the rows in view once the table is shown; and the grid's line.
        const QAbstractItemModel *model = view->model();
        int needed = 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            int widest = view->horizontalHeader()->sectionSizeHint(column);
            for (int row = 0; row < model->rowCount(); ++row)
                widest =
                    std::max(widest, view->sizeHintForIndex(model->index(row, column)).width() +
                                         (view->showGrid() ? 1 : 0));
            needed += widest;
        }
        const auto state = [&] {
            return QStringLiteral("%1: viewport %2 for columns of %3, scroll bar %4, range %5")
                .arg(QApplication::style()->name())
                .arg(view->viewport()->width())
                .arg(needed)
                .arg(view->horizontalScrollBar()->isVisible() ? "shown" : "hidden")
                .arg(view->horizontalScrollBar()->maximum());
        };
        QTRY_VERIFY2(view->isVisible() && view->viewport()->width() >= needed, qPrintable(state()));
        QVERIFY2(!view->horizontalScrollBar()->isVisible(), qPrintable(state()));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }

    // The summary is read-only text: Tab reaches it, no caret blinks in it
    // (a label draws one when selectable by keyboard), and Ctrl+C copies it
    // whole, Ctrl+A first or not.
    void summaryIsReachedAndCopiedWithoutACaret()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        auto *summary = window.findChild<QLabel *>("Resume");
        QVERIFY(!summary->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QCOMPARE(summary->focusPolicy(), Qt::StrongFocus);
        summary->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(summary->hasFocus());
        for (const bool all : {false, true}) {
            QApplication::clipboard()->clear();
            if (all)
                QTest::keyClick(summary, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(summary, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), Summary(window));
        }
    }

    // The summary, the dates and the reading are named for screen readers;
    // the summary whole, on one line; the progress bar lies beside the
    // tables, where a screen reader speaks it.
    void summaryDatesAndProgressAreNamed()
    {
        QVERIFY(Opened());
        MainWindow &window = *FWindow;
        QCOMPARE(Accessible(window.findChild<QLabel *>("Resume"))->text(QAccessible::Name),
                 QStringLiteral("Résumé : ") + Summary(window).replace(u'\n', u' '));
        QVERIFY(Summary(window).startsWith("Période : du 04/02/2020 au 19/05/2026, 657 tirages.\n"
                                           "Mise : 59 130,00 €."));
        for (const auto &[name, label, description] :
             {std::tuple{"Du", "Du", "Premier jour de la période"},
              std::tuple{"Au", "au", "Dernier jour de la période"}}) {
            QAccessibleInterface *date = Accessible(window.findChild<QDateEdit *>(name));
            QCOMPARE(date->text(QAccessible::Name), QString(label));
            QCOMPARE(date->text(QAccessible::Description), QString(description));
        }
        auto *progress = window.findChild<QProgressBar *>("Progression");
        QVERIFY(!progress->isVisible());
        window.Open({Archive});
        QVERIFY(progress->isVisible());
        QVERIFY(window.findChild<QPushButton *>("Annuler")->isVisible());
        QCOMPARE(Accessible(progress)->text(QAccessible::Name),
                 QStringLiteral("Lecture des fichiers"));
        for (QWidget *parent = progress; parent != nullptr; parent = parent->parentWidget())
            QVERIFY2(qobject_cast<QStatusBar *>(parent) == nullptr,
                     "Orca leaves a status bar's progress unspoken");
        QSignalSpy loaded(&window.Loader(), &HistoryLoader::Loaded);
        QVERIFY(loaded.wait(30000));
        QVERIFY(!progress->isVisible());
    }
};

CARLUNE_COMPONENT_TEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
