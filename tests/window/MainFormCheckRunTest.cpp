// The check run through the window: typed draws, the test button, the result
// rows, the verification box and the message boxes.
#include "MainFormDriver.h"
#include "WindowTestMain.h"
#include "WorkedRun.h"
#include "window/HandlerGuard.h"

#include <QClipboard>
#include <QFile>
#include <QRegularExpression>

namespace {

// The built-in file's grids, read here without the program's parser: the
// label's number and the numbers after the colon.
struct FileGrid {
    // The digits after "C " on the grid's line, kept as text so they compare directly with the
    // grid's first column.
    QString Number;
    // Every run of digits after the colon, in file order, with leading zeros kept.
    QStringList Numbers;
};

// Returns an empty list when the file cannot be opened, which then fails the count of 36 in
// drawEqualToAGridListsItWithAllNumbersFound_data. Lines that do not match the label pattern are
// skipped.
QList<FileGrid> FileGrids()
{
    QFile file(QStringLiteral(CARLUNE_COMBINATION_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<FileGrid> grids;
    const QRegularExpression line(QStringLiteral("^C (\\d+)\\t:(.*)$"));
    const QRegularExpression number(QStringLiteral("\\d+"));
    for (const QByteArray &bytes : file.readAll().split('\n')) {
        // fromLatin1 maps each byte to one character, and trimmed drops the carriage return a CRLF
        // line would keep, so "$" can match the end of the line.
        const auto match = line.match(QString::fromLatin1(bytes).trimmed());
        if (!match.hasMatch())
            continue;
        FileGrid grid{match.captured(1), {}};
        // Any non-digit separates, so a line part such as "12-30 ¤04" gives 12, 30 and 04.
        for (const auto &found : number.globalMatch(match.captured(2)))
            grid.Numbers.append(found.captured());
        grids.append(grid);
    }
    return grids;
}

// The results row that shows grid `number`, or 0.
int RowOfGrid(MainFormDriver &window, const QString &number)
{
    // Row 0 is the header, so the search starts at row 1. A row counts only if its combination
    // cell is filled, because rows without a result still show a number in column 0.
    for (int row = 1; row < window.Grid().RowCount(); ++row)
        if (window.Grid().Cell(0, row) == number && !window.Grid().Cell(1, row).isEmpty())
            return row;
    return 0;
}

// What stays of the window through a run that changes no result.
struct WindowState {
    QWidget *ActivePage = nullptr;
    // RowCount and Row catch a refused run that resized the grid or moved the selection.
    int RowCount = 0;
    int Row = 0;
    // Column 0 of every row, so a run that rewrote the grid numbers is seen as well.
    QStringList Numbers;
    // The defaulted comparison checks every member in order, and the page by its pointer.
    friend bool operator==(const WindowState &, const WindowState &) = default;
};

WindowState StateOf(MainFormDriver &window)
{
    WindowState state{window.ActivePage(), window.Grid().RowCount(), window.Grid().Row(), {}};
    // Three cells past the last row are read too, so they also take part in the comparison.
    for (int row = 0; row < window.Grid().RowCount() + 3; ++row)
        state.Numbers.append(window.Grid().Cell(0, row));
    return state;
}

// After a run of the worked draw, with row 4 selected and the file tab in
// front, runs `draw`, which must show `expected` and change nothing that
// lasts: the tab, the row count, the current row and the numbers column stay,
// and the results and the verification are empty.
void CheckFailingDraw(MainFormDriver &window, const QString &draw, const ShownBox &expected)
{
    window.Check(WorkedDraw);
    // Row 4 is selected because a run selects row 1, so a refused run that still moved the
    // selection would change Row.
    window.ClickCell(1, 4);
    // The file tab is put in front, so a refused run that brought the results forward would change
    // ActivePage.
    window.Form().PageControl1()->setCurrentWidget(window.Form().TBFichierCombinaisons());
    const WindowState before = StateOf(window);

    window.TypeDraw(draw);
    // Typing alone must show no box; the message may only come from the click on the test button.
    QVERIFY(window.Boxes().isEmpty());
    window.ClickTest();

    QCOMPARE(window.Boxes(), QList<ShownBox>{expected});
    QCOMPARE(StateOf(window), before);
    QVERIFY(ResultCellsEmpty(window));
    QVERIFY(window.Verification().isEmpty());
}

} // namespace

class MainFormCheckRunTest : public QObject {
    Q_OBJECT
  private slots:
    void workedRunListsFiveGrids();
    void resultRowsAreSpokenWithTheirStarsInWords_data();
    void resultRowsAreSpokenWithTheirStarsInWords();
    void selectingAResultRowShowsWhatItShares_data();
    void selectingAResultRowShowsWhatItShares();
    void selectingARowWithoutAResultKeepsTheVerification();
    void clicksOnTheNumberColumnOrTheHeadersSelectNothing_data();
    void clicksOnTheNumberColumnOrTheHeadersSelectNothing();
    void keyboardSelectionShowsWhatTheRowShares();
    void secondRunBringsBackTheEarlierNumbers();
    void refusedDrawShowsItsMessageAndChangesNothingElse_data();
    void refusedDrawShowsItsMessageAndChangesNothingElse();
    void boundaryValuesPass_data();
    void boundaryValuesPass();
    void drawFormsListTheSameRows_data();
    void drawFormsListTheSameRows();
    void pastedDrawWithTabsListsTheSameRows();
    void repeatedNumberCountsAtEveryPosition();
    void conversionErrorReachesTheErrorBoxAndTheWindowGoesOn_data();
    void conversionErrorReachesTheErrorBoxAndTheWindowGoesOn();
    void changingTheDrawEmptiesTheResults_data();
    void changingTheDrawEmptiesTheResults();
    void sameDrawTwiceGivesTheSameResults();
    void runListingFewerGridsSelectsRowOne();
    void combinationTextStandsLeftOfTheCentre();
    void drawEqualToAGridListsItWithAllNumbersFound_data();
    void drawEqualToAGridListsItWithAllNumbersFound();
};

void MainFormCheckRunTest::workedRunListsFiveGrids()
{
    MainFormDriver window;
    window.Check(WorkedDraw);

    QCOMPARE(window.Rows(1, 5), WorkedRows);
    QVERIFY(window.Grid().RowCount() >= 6);
    // The row count follows the client height at 18 pixels a row plus the header row: a client
    // height of 180 gives 11 rows.
    QCOMPARE(window.Grid().RowCount(), window.Grid().ClientHeight() / 18 + 1);
    for (int row = 6; row < window.Grid().RowCount(); ++row)
        QCOMPARE(window.Row(row), ResultRow{});
    QVERIFY(window.ResultsInFront());
    QCOMPARE(window.Grid().Row(), 1);
    // The five main numbers are joined by dashes, each star follows as "¤NN", and every part ends
    // with a space.
    QCOMPARE(window.Verification(), QStringLiteral("01-03-25-38-47 ¤01 ¤02 "));
}

void MainFormCheckRunTest::resultRowsAreSpokenWithTheirStarsInWords_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("combination");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("note"); // once the row is selected
    // Row 1 is already current after the run; the click checks that selecting it again changes
    // nothing.
    QTest::newRow("row 1, selected by the run")
        << 1 << "01-03-25-38-47, étoiles 01 et 02"
        << "5 numéros et 2 étoiles"
        << "Numéros gagnants : 01-03-25-38-47, étoiles 01 et 02";
    QTest::newRow("row 2") << 2 << "01-21-32-38-50, étoiles 01 et 03"
                           << "2 numéros et 1 étoile"
                           << "Numéros gagnants : 01-38, étoile 01";
    QTest::newRow("row 5, no star found") << 5 << "10-25-32-47-50, étoiles 04 et 11"
                                          << "2 numéros"
                                          << "Numéros gagnants : 25-47";
}

// What a screen reader hears of a row: its cells with the star sign in words,
// then, once the row is reached, what the verification box shows for it.
void MainFormCheckRunTest::resultRowsAreSpokenWithTheirStarsInWords()
{
    QFETCH(int, row);
    QFETCH(QString, combination);
    QFETCH(QString, found);
    QFETCH(QString, note);
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.ClickCell(1, row);
    const Components::StringGrid &grid = window.Grid();
    QCOMPARE(grid.SpokenCell(1, row), combination);
    QCOMPARE(grid.SpokenCell(2, row), found);
    QCOMPARE(grid.RowNote(row), note);
    QCOMPARE(window.Rows(1, 5), WorkedRows); // what the grid shows stays as it was
}

void MainFormCheckRunTest::selectingAResultRowShowsWhatItShares_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("verification");
    QTest::newRow("row 2") << 1 << 2 << "01-38 ¤01 ";
    // A click on the found cell in column 2 selects the row just as a click on the combination
    // does.
    QTest::newRow("row 3 by its found cell") << 2 << 3 << "01-38 ¤01 ";
    QTest::newRow("row 4") << 1 << 4 << "25-47 ¤02 ";
    // A row that shares no star gives only the main numbers and their trailing space.
    QTest::newRow("row 5, no star shared") << 2 << 5 << "25-47 ";
}

void MainFormCheckRunTest::selectingAResultRowShowsWhatItShares()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, verification);
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.ClickCell(col, row);
    QCOMPARE(window.Grid().Row(), row);
    QCOMPARE(window.Verification(), verification);
}

void MainFormCheckRunTest::selectingARowWithoutAResultKeepsTheVerification()
{
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.ClickCell(1, 4);
    // Row 7 lies past the five results: the current row moves there, but the verification of row 4
    // stays.
    window.ClickCell(2, 7);
    QCOMPARE(window.Grid().Row(), 7);
    QCOMPARE(window.Verification(), QStringLiteral("25-47 ¤02 "));
}

void MainFormCheckRunTest::clicksOnTheNumberColumnOrTheHeadersSelectNothing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    // Clicks on column 0 or on row 0 must leave row 4 current and keep its verification.
    QTest::newRow("number of row 2") << 0 << 2;
    QTest::newRow("header of the combinations") << 1 << 0;
    QTest::newRow("header of the found counts") << 2 << 0;
    QTest::newRow("corner") << 0 << 0;
}

void MainFormCheckRunTest::clicksOnTheNumberColumnOrTheHeadersSelectNothing()
{
    QFETCH(int, col);
    QFETCH(int, row);
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.ClickCell(1, 4);
    window.ClickCell(col, row);
    QCOMPARE(window.Grid().Row(), 4);
    QCOMPARE(window.Verification(), QStringLiteral("25-47 ¤02 "));
}

void MainFormCheckRunTest::keyboardSelectionShowsWhatTheRowShares()
{
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.Grid().setFocus();
    // The run leaves row 1 current, so one Down reaches row 2. The two more Downs below reach row
    // 4.
    QTest::keyClick(&window.Grid(), Qt::Key_Down);
    QCOMPARE(window.Grid().Row(), 2);
    QCOMPARE(window.Verification(), QStringLiteral("01-38 ¤01 "));
    QTest::keyClick(&window.Grid(), Qt::Key_Down);
    QTest::keyClick(&window.Grid(), Qt::Key_Down);
    QCOMPARE(window.Verification(), QStringLiteral("25-47 ¤02 "));
}

void MainFormCheckRunTest::secondRunBringsBackTheEarlierNumbers()
{
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.Check(QStringLiteral("49 48 46 45 44 09 10"));

    // The draw lists shared numbers in draw order. Against grid 33 (12-30-41-48-49 ¤04 ¤10), the
    // draw 49 48 46 45 44 ¤09 ¤10 shares 49 and 48, and star 10. This gives "2 + 1" here and
    // "49-48 ¤10 " as the verification.
    QCOMPARE(window.Row(1), (ResultRow{"33", Comb("12-30-41-48-49 ¤04 ¤10"), "2 + 1"}));
    // Rows 2 to 5 keep only a number in column 0, with their combination and found cells empty.
    QCOMPARE(window.Rows(2, 5),
             (QList<ResultRow>{{"2", "", ""}, {"3", "", ""}, {"18", "", ""}, {"34", "", ""}}));
    // The row count stays tied to the client height, even though fewer grids are listed.
    QCOMPARE(window.Grid().RowCount(), window.Grid().ClientHeight() / 18 + 1);
    QCOMPARE(window.Grid().Row(), 1);
    QCOMPARE(window.Verification(), QStringLiteral("49-48 ¤10 "));
}

void MainFormCheckRunTest::refusedDrawShowsItsMessageAndChangesNothingElse_data()
{
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("message");
    const QString none = QStringLiteral("Entrez d'abord une combinaison gagnante.");
    const QString tooFew =
        QStringLiteral("La combinaison doit contenir 7 numéros en tout, incluant "
                       "les étoiles ou le complémentaire.");
    const QString tooMany = QStringLiteral("Il y a un numéro en trop.");
    const QString numbers = QStringLiteral("Les numéros doivent être compris entre 1 et 50.");
    const QString stars =
        QStringLiteral("Les étoiles ou N°Chance doivent être compris entre 1 et 11.");
    QTest::newRow("empty") << "" << none;
    QTest::newRow("no digit") << "un deux trois" << none;
    QTest::newRow("spaces only") << "   " << none;
    QTest::newRow("six numbers") << "1 2 3 4 5 6" << tooFew;
    QTest::newRow("eight numbers") << "1 2 3 4 5 6 7 8" << tooMany;
    // The count is checked before the range, so 0 and 99 here are never reported as out of range.
    QTest::newRow("too many before too big") << "0 2 3 4 5 6 7 99" << tooMany;
    QTest::newRow("main number 0") << "0 2 3 4 5 1 2" << numbers;
    QTest::newRow("main number 51") << "1 2 3 4 51 1 2" << numbers;
    // Values above 255 must be refused on their full value: read as one byte, 300 would pass as 44
    // and 267 as 11.
    QTest::newRow("main number 256") << "1 2 256 4 5 1 2" << numbers;
    QTest::newRow("main number 300, 44 in its low byte") << "1 2 300 4 5 1 2" << numbers;
    QTest::newRow("star 0") << "1 2 3 4 5 0 2" << stars;
    QTest::newRow("star 12") << "1 2 3 4 5 1 12" << stars;
    QTest::newRow("star 267, 11 in its low byte") << "1 2 3 4 5 1 267" << stars;
    // The main numbers are checked before the stars, so main number 0 is reported even though star
    // 12 is also wrong.
    QTest::newRow("main numbers before stars") << "0 2 3 4 5 1 12" << numbers;
}

void MainFormCheckRunTest::refusedDrawShowsItsMessageAndChangesNothingElse()
{
    QFETCH(QString, draw);
    QFETCH(QString, message);
    MainFormDriver window;
    // A refused draw shows a plain box with no icon, unlike the Critical box of a conversion
    // error.
    CheckFailingDraw(window, draw,
                     {QStringLiteral("Carlune"), message, QMessageBox::NoIcon,
                      QStringList{QStringLiteral("OK")}});
}

void MainFormCheckRunTest::boundaryValuesPass_data()
{
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QStringList>("grids");
    QTest::newRow("lowest and highest") << "1 2 3 4 50 1 11" << QStringList{"1", "2", "5"};
    QTest::newRow("highest first") << "50 49 48 47 46 11 10" << QStringList{"33", "34"};
}

void MainFormCheckRunTest::boundaryValuesPass()
{
    QFETCH(QString, draw);
    QFETCH(QStringList, grids);
    MainFormDriver window;
    window.Check(draw);
    QVERIFY(window.Boxes().isEmpty());
    QVERIFY(window.ResultsInFront());
    QStringList listed;
    // Listing stops at the first row whose combination cell is empty.
    for (int row = 1; !window.Grid().Cell(1, row).isEmpty(); ++row)
        listed.append(window.Grid().Cell(0, row));
    QCOMPARE(listed, grids);
}

void MainFormCheckRunTest::drawFormsListTheSameRows_data()
{
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("verification");
    QTest::newRow("no leading zeros") << "1 3 25 38 47 1 2"
                                      << "01-03-25-38-47 ¤01 ¤02 ";
    QTest::newRow("as the program writes it") << "01-03-25-38-47 ¤01 ¤02"
                                              << "01-03-25-38-47 ¤01 ¤02 ";
    QTest::newRow("any separators") << "1,3;25/38 47*01__2"
                                    << "01-03-25-38-47 ¤01 ¤02 ";
    QTest::newRow("extra spaces") << "  01   03 25  38 47 01 02  "
                                  << "01-03-25-38-47 ¤01 ¤02 ";
    // The listed rows do not depend on the order, but the verification follows the draw's order,
    // stars included.
    QTest::newRow("another order") << "47 38 25 03 01 02 01"
                                   << "47-38-25-03-01 ¤02 ¤01 ";
}

void MainFormCheckRunTest::drawFormsListTheSameRows()
{
    QFETCH(QString, draw);
    QFETCH(QString, verification);
    MainFormDriver window;
    window.Check(draw);
    QVERIFY(window.Boxes().isEmpty());
    QCOMPARE(window.Rows(1, 5), WorkedRows);
    QCOMPARE(window.Row(6), ResultRow{});
    QCOMPARE(window.Verification(), verification);
}

void MainFormCheckRunTest::pastedDrawWithTabsListsTheSameRows()
{
    MainFormDriver window;
    QApplication::clipboard()->setText(QStringLiteral("01\t03\t25\t38\t47\t01\t02"));
    // The key is sent straight to the edit box, so the tabs must act as separators just like
    // spaces do.
    QTest::keyClick(window.Form().EditCombinaisonGagnante(), Qt::Key_V, Qt::ControlModifier);
    window.ClickTest();
    QVERIFY(window.Boxes().isEmpty());
    QCOMPARE(window.Rows(1, 5), WorkedRows);
}

void MainFormCheckRunTest::repeatedNumberCountsAtEveryPosition()
{
    MainFormDriver window;
    window.Check(QStringLiteral("14 14 14 14 14 01 02"));
    // Each of the five 14s matches the grid's single 14, so grid 12 (09-14-15-16-44 ¤02 ¤04)
    // counts 5 numbers plus star 02. Grid 23 has neither star 01 nor 02, so it shows "5".
    QCOMPARE(window.Rows(1, 3), (QList<ResultRow>{{"12", Comb("09-14-15-16-44 ¤02 ¤04"), "5 + 1"},
                                                  {"16", Comb("09-14-19-23-40 ¤02 ¤08"), "5 + 1"},
                                                  {"23", Comb("02-09-13-14-28 ¤03 ¤07"), "5"}}));
    QCOMPARE(window.Row(4), ResultRow{});
    for (int row = 1; row <= 3; ++row) {
        window.ClickCell(1, row);
        // Every listed row shows the repeated 14 five times in its verification, since each
        // position of the draw found it.
        QVERIFY2(window.Verification().startsWith(QStringLiteral("14-14-14-14-14")),
                 qPrintable(window.Verification()));
    }
}

void MainFormCheckRunTest::conversionErrorReachesTheErrorBoxAndTheWindowGoesOn_data()
{
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QString>("message");
    // 99999999999 and 2147483648 both lie just past what a 32-bit int holds, the second by one, so
    // converting them fails.
    QTest::newRow("alone") << "99999999999"
                           << "'99999999999' n'est pas une valeur entière correcte.";
    QTest::newRow("after six numbers") << "01 03 25 38 47 01 2147483648"
                                       << "'2147483648' n'est pas une valeur entière correcte.";
    QTest::newRow("leading zeros kept in the message")
        << "0099999999999"
        << "'0099999999999' n'est pas une valeur entière correcte.";
}

void MainFormCheckRunTest::conversionErrorReachesTheErrorBoxAndTheWindowGoesOn()
{
    QFETCH(QString, draw);
    QFETCH(QString, message);
    MainFormDriver window;
    CheckFailingDraw(window, draw,
                     {QStringLiteral("Carlune"), message, QMessageBox::Critical,
                      QStringList{QStringLiteral("OK")}});
    // A failed QCOMPARE inside CheckFailingDraw returns only from the helper, so the rest is
    // skipped here to avoid checking a window in an unknown state.
    if (QTest::currentTestFailed())
        return;

    window.ClickCell(1, 2);
    // The results were emptied, so selecting row 2 shows no verification.
    QVERIFY(window.Verification().isEmpty());
    window.Check(WorkedDraw);
    QCOMPARE(window.Rows(1, 5), WorkedRows);
    // The worked run shows no second box: the count stays at the conversion error's one.
    QCOMPARE(window.Boxes().size(), 1);
}

void MainFormCheckRunTest::changingTheDrawEmptiesTheResults_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a typed character") << "type";
    QTest::newRow("a deleted character") << "delete";
    QTest::newRow("a cut") << "cut";
    QTest::newRow("a paste") << "paste";
}

void MainFormCheckRunTest::changingTheDrawEmptiesTheResults()
{
    QFETCH(QString, change);
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.ClickCell(1, 4);
    const WindowState before = StateOf(window);

    Components::Edit *draw = window.Form().EditCombinaisonGagnante();
    // End puts the cursor after the last character. Typing then appends "3", Backspace removes the
    // last character, and a Shift+Left then Ctrl+X cuts it.
    QTest::keyClick(draw, Qt::Key_End);
    if (change == QLatin1String("type")) {
        QTest::keyClick(draw, Qt::Key_3);
    } else if (change == QLatin1String("delete")) {
        QTest::keyClick(draw, Qt::Key_Backspace);
    } else {
        QTest::keyClick(draw, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(draw, Qt::Key_X, Qt::ControlModifier);
        // The paste puts the cut character back, so the text equals WorkedDraw again, yet the
        // results must still have been emptied by the edits.
        if (change == QLatin1String("paste"))
            QTest::keyClick(draw, Qt::Key_V, Qt::ControlModifier);
    }

    // The text differs from WorkedDraw for every change except the paste.
    QCOMPARE(draw->text() == WorkedDraw, change == QLatin1String("paste"));
    QCOMPARE(StateOf(window), before);
    QVERIFY(ResultCellsEmpty(window));
    QVERIFY(window.Verification().isEmpty());
    // Once emptied, the results stay empty: selecting a row gives no verification.
    window.ClickCell(1, 2);
    QCOMPARE(window.Grid().Row(), 2);
    QVERIFY(window.Verification().isEmpty());
}

void MainFormCheckRunTest::sameDrawTwiceGivesTheSameResults()
{
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.ClickCell(1, 3);
    // A second click on the test button with row 3 selected brings the selection back to row 1.
    window.ClickTest();
    QCOMPARE(window.Rows(1, 5), WorkedRows);
    QCOMPARE(window.Grid().Row(), 1);
    QCOMPARE(window.Verification(), QStringLiteral("01-03-25-38-47 ¤01 ¤02 "));
}

void MainFormCheckRunTest::runListingFewerGridsSelectsRowOne()
{
    MainFormDriver window;
    window.Check(WorkedDraw);
    window.ClickCell(1, 4);
    // This draw lists two grids, so row 3 is left with just its number, and the selection moves
    // from row 4 to row 1.
    window.Check(QStringLiteral("08 29 31 32 49 05 06"));
    QCOMPARE(window.Rows(1, 3), (QList<ResultRow>{{"13", Comb("08-11-27-30-49 ¤02 ¤05"), "2 + 1"},
                                                  {"26", Comb("17-29-31-33-34 ¤03 ¤10"), "2"},
                                                  {"3", "", ""}}));
    QCOMPARE(window.Grid().Row(), 1);
    QCOMPARE(window.Verification(), QStringLiteral("08-49 ¤05 "));
}

void MainFormCheckRunTest::combinationTextStandsLeftOfTheCentre()
{
    MainFormDriver window;
    window.Check(WorkedDraw);
    // Row 3 is selected, so row 2 is drawn on the Base colour and every other pixel in its cell is
    // text.
    window.ClickCell(1, 3);
    Components::StringGrid &grid = window.Grid();
    const QImage image = grid.viewport()->grab().toImage();
    const QColor window_ = grid.palette().color(QPalette::Base);
    const QRect cell = grid.CellRect(1, 2);
    // The bounds start crossed, left at the right edge and right at the left edge, so the first
    // ink pixel sets both. If left < right, then ink was found.
    int left = cell.right();
    int right = cell.left();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, y) != window_) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    QVERIFY(left < right);
    // The combination is laid out with five trailing spaces. If centred, the right margin exceeds
    // the left by their width, within 3 pixels.
    const int trailingSpaces = grid.fontMetrics().horizontalAdvance(QStringLiteral("     "));
    const int marginLeft = left - cell.left();
    const int marginRight = cell.right() - right;
    QVERIFY2(qAbs(marginRight - marginLeft - trailingSpaces) <= 3,
             qPrintable(QStringLiteral("%1 | %2").arg(marginLeft).arg(marginRight)));
}

void MainFormCheckRunTest::drawEqualToAGridListsItWithAllNumbersFound_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("numbers");
    const QList<FileGrid> grids = FileGrids();
    // 36 grids are expected; an unreadable file gives none and fails here.
    QCOMPARE(grids.size(), 36);
    for (const FileGrid &grid : grids)
        QTest::addRow("grid %s", qPrintable(grid.Number)) << grid.Number << grid.Numbers;
}

void MainFormCheckRunTest::drawEqualToAGridListsItWithAllNumbersFound()
{
    QFETCH(QString, number);
    QFETCH(QStringList, numbers);
    // Each grid must hold five main numbers and two stars.
    QCOMPARE(numbers.size(), 7);
    MainFormDriver window;
    window.Check(numbers.join(u' '));

    const int row = RowOfGrid(window, number);
    QVERIFY2(row != 0, "the grid is not listed");
    // The numbers "01 21 32 38 50 01 03" give "01-21-32-38-50 ¤01 ¤03", and the verification is
    // this text plus one trailing space.
    const QString comb = numbers.mid(0, 5).join(u'-') + QStringLiteral(" ¤") + numbers[5] +
                         QStringLiteral(" ¤") + numbers[6];
    QCOMPARE(window.Row(row), (ResultRow{number, Comb(comb), "5 + 2"}));
    window.ClickCell(1, row);
    QCOMPARE(window.Verification(), comb + u' ');
}

CARLUNE_WINDOW_TEST_MAIN(MainFormCheckRunTest)
#include "MainFormCheckRunTest.moc"
