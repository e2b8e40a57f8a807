// The window as it starts, fits its grid, paints, and answers the link, the
// splitter, the clover and the keyboard.
#include "GlyphInk.h"
#include "MainFormDriver.h"
#include "WindowTestMain.h"
#include "window/HandlerGuard.h"
#include "window/WebAddresses.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFontInfo>
#include <QMenu>
#include <QTabBar>

#include <optional>

using namespace Components;

namespace {

// The client size the window is designed for, and its least size.
constexpr QSize DesignedSize(584, 274);
// The form does not go below this size; it is two pixels lower than the designed height, so
// windowCannotBeMadeSmallerThanItsLeastSize can tell the limit from the start size.
constexpr QSize LeastSize(584, 272);

// Sizes the grid so that its client area is `client`, as the layout would.
void SetGridClientSize(StringGrid &grid, QSize client)
{
    // A single resize can change what the frame and scroll bars take from the grid. A second pass
    // measures the client area again and corrects the leftover difference.
    for (int pass = 0; pass < 2; ++pass)
        grid.resize(grid.width() + client.width() - grid.ClientWidth(),
                    grid.height() + client.height() - grid.ClientHeight());
}

// Moves the splitter so that the panel gets `width`.
void DragSplitter(TMainForm &form, int width)
{
    // Each drag starts on a fresh splitter position. The current x of the bar is read so the move
    // can be worked out from it.
    Splitter *bar = form.Splitter1();
    const QPoint grab(1, 100);
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    // The target is given in the bar's own coordinates. At the designed layout the bar stands at x
    // = 227, so a wanted width of 400 gives 400 - 227 + 1 = 174. That is a move of 173 pixels from
    // the grab point.
    const QPoint target(width - bar->x() + grab.x(), grab.y());
    QTest::mouseMove(bar, target);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, target);
}

// Right-clicks a control through the window, as the platform delivers it.
void RightClick(TMainForm &form, QWidget *control)
{
    // The click goes to the window handle at the mapped point, not to the control. This way the
    // platform's own hit testing and context-menu delivery decide which widget gets it.
    const QPoint position = control->mapTo(&form, control->rect().center());
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, position);
}

// The columns and rows of `area` holding pixels that differ from `fill`.
std::optional<QRect> InkBounds(const QImage &image, const QRect &area, const QColor &fill)
{
    // A default QRect is null, and uniting a null rect with a 1×1 rect gives that rect. So the
    // union grows from the first differing pixel on.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != fill)
                ink |= QRect(x, y, 1, 1);
    // No pixel differed from `fill` anywhere in `area`. Callers read this as "no ink", not as an
    // empty rectangle at the origin.
    if (ink.isNull())
        return std::nullopt;
    return ink;
}

// The viewport is grabbed rather than the grid, so cell rectangles from CellRect index the image
// directly, without the frame offset.
QImage GridImage(StringGrid &grid) { return grid.viewport()->grab().toImage(); }

// Receives the URLs that QDesktopServices would hand to a browser. The tests can then compare what
// was opened without launching anything.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    // Every call appends, so a link that fired twice would show two entries and fail the
    // single-element comparisons.
    QList<QUrl> Opened;
  public slots:
    // QDesktopServices::setUrlHandler calls its handler by method name through the meta-object
    // system. So this must be a slot, under the exact name "Open" passed there.
    void Open(const QUrl &url) { Opened.append(url); }
};

// Can return null for an object without an accessible interface. Callers that need a non-null
// result check it with QVERIFY first.
QAccessibleInterface *Accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// QtTest runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name without it, which is then run once per row.
class MainFormTest : public QObject {
    Q_OBJECT
  private slots:
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void startsWithTheFileTabAndEmptyResults();
    void screenReaderHearsTheDrawBoxByItsLabel();
    void labelsShowTheirCaptionsInTheirFonts();
    void boldCaptionCarriesMoreInkThanTheRegular();
    void wideCaptionOfAFixedLabelIsCentredAndCutAtBothEdges();
    void picturesAreTransparentAndTheSecondCoinsMirrored();
    void setGridLinesFitsTheRows_data();
    void setGridLinesFitsTheRows();
    void setGridLinesFitsTheColumns_data();
    void setGridLinesFitsTheColumns();
    void combinationColumnLeavesRoomForANewScrollBar();
    void resizingTheWindowFitsTheGridAlsoBehindTheFileTab();
    void movingTheSplitterKeepsTheColumnWidths();
    void rowsBeyondTheCountShowTheirTextsWhenTheyComeBack();
    void headersArePaintedCentredOnTheButtonFace();
    void emptySelectedRowShowsTheHighlight();
    void windowCannotBeMadeSmallerThanItsLeastSize();
    void cloverShowsOnlyOnceThePanelIsWiderThan456_data();
    void cloverShowsOnlyOnceThePanelIsWiderThan456();
    void cloverMenuShowsTheHiddenMessage();
    void noOtherControlOpensAMenu();
    void linkOpensThePageAddressNotTheOneShown();
    void enterInTheDrawBoxDoesNotStartTheCheck();
    void keyboardFocusStartsOnTheTabsAndFollowsTheTabOrder();
    void tabAndShiftTabLeaveEveryStop_data();
    void tabAndShiftTabLeaveEveryStop();
    void arrowKeysInTheGridShowTheRowsVerification_data();
    void arrowKeysInTheGridShowTheRowsVerification();
    void controlsHaveFrenchAccessibleNames_data();
    void controlsHaveFrenchAccessibleNames();
    void gridCellsReachTheAccessibilityTree();
    void linkIsALinkAScreenReaderCanActivate();
};

// Expected geometries at the designed client size, each relative to the named parent. The clover's
// x of 456 lies far right of the panel's 227-pixel width, so at this size it is placed out of
// sight.
void MainFormTest::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    const QString panel = QStringLiteral("PanelCommandes");
    QTest::newRow("panel") << panel << "MainForm" << QRect(0, 0, 227, 274);
    QTest::newRow("splitter") << "Splitter1"
                              << "MainForm" << QRect(227, 0, 3, 274);
    QTest::newRow("pages") << "PageControl1"
                           << "MainForm" << QRect(230, 0, 354, 274);
    QTest::newRow("lottery") << "LabelLoterie" << panel << QRect(4, 40, 218, 13);
    QTest::newRow("address") << "LabelUrl" << panel << QRect(8, 256, 217, 13);
    QTest::newRow("clover") << "Image1" << panel << QRect(456, 8, 34, 33);
    QTest::newRow("coins") << "Image2" << panel << QRect(79, 4, 32, 32);
    QTest::newRow("mirrored coins") << "Image3" << panel << QRect(115, 4, 32, 32);
    QTest::newRow("draw") << "EditCombinaisonGagnante" << panel << QRect(8, 72, 209, 24);
    QTest::newRow("button") << "ButtonTestStart" << panel << QRect(36, 136, 161, 41);
    QTest::newRow("verification") << "EditVerif" << panel << QRect(8, 224, 209, 24);
}

void MainFormTest::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    MainFormDriver window;
    // Geometries are only meaningful at the designed size. If the window opened at another size,
    // every row would fail here first rather than on a shifted control.
    QCOMPARE(window.Form().size(), DesignedSize);
    auto *control = window.Form().findChild<QWidget *>(name);
    QVERIFY(control != nullptr);
    // Checking the parent by object name keeps the expected rectangles tied to the coordinate
    // system they are given in.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
}

void MainFormTest::startsWithTheFileTabAndEmptyResults()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    QCOMPARE(form.objectName(), QStringLiteral("MainForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Carlune Euromillions en 36 grilles"));
    QCOMPARE(window.ActivePage(), form.TBFichierCombinaisons());
    QCOMPARE(form.PageControl1()->tabText(0), QStringLiteral("Combinaisons gagnantes"));
    QCOMPARE(form.PageControl1()->tabText(1), QStringLiteral("Fichier de combinaisons"));

    // The memo holds the 36 built-in grids from the start. The first line's layout, with tab,
    // padded numbers and stars, is pinned exactly; the last is only checked for its "C 36" prefix.
    const QStringList lines = form.MemoComb()->Lines();
    QCOMPARE(lines.size(), 36);
    QCOMPARE(lines.front(), QStringLiteral("C 1\t:    01    03    25    38    47    ¤ 01    ¤ 02"));
    QCOMPARE(lines.back().left(5), QStringLiteral("C 36\t"));
    QVERIFY(form.MemoComb()->isReadOnly());

    // Row 0 is the header row; every row after it must start empty.
    QCOMPARE(window.Row(0), (ResultRow{"N°", "Comb", "Trouvé"}));
    for (int row = 1; row < window.Grid().RowCount(); ++row)
        QCOMPARE(window.Row(row), ResultRow{});
    QCOMPARE(window.Grid().ColCount(), 3);
    // The sheet has room for 13 rows below the headers, as at the designed
    // size: the 5 rows of the layout become 14.
    QCOMPARE(window.Grid().ClientHeight() / 18, 13);
    // With 242 pixels of client height, 242 / 18 = 13 data rows fit, plus the header row, giving
    // the 14 rows.
    QCOMPARE(window.Grid().RowCount(), 14);
    QCOMPARE(window.Grid().ColWidth(0), 50);
    // The first and third columns keep 50 pixels each. The combination column gets the rest of the
    // client width less 104, which is 4 pixels more than the two fixed columns.
    QCOMPARE(window.Grid().ColWidth(1), window.Grid().ClientWidth() - 104);
    QCOMPARE(window.Grid().ColWidth(2), 50);
    // The selection starts on the first data row, below the header.
    QCOMPARE(window.Grid().Row(), 1);
    QVERIFY(form.EditCombinaisonGagnante()->text().isEmpty());
    QVERIFY(window.Verification().isEmpty());
    QCOMPARE(SoftwareUtils::GameRules, SoftwareUtils::EuroMillionsRules);
}

void MainFormTest::labelsShowTheirCaptionsInTheirFonts()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    QCOMPARE(form.LabelLoterie()->text(), QStringLiteral("Pour Euromillions à 11 étoiles"));
    QCOMPARE(form.LabelUrl()->text(), QString::fromLatin1(WebAddress::Home));
    QCOMPARE(form.LabelInscrivezUneCombinaison()->text(),
             QStringLiteral("Inscrivez une combinaison gagnante :"));
    QCOMPARE(form.LabelNumerosSeparesPar()->text(),
             QStringLiteral("(Numéros séparés par un espace, les"));
    QCOMPARE(form.LabelEtoilesEnDernier()->text(),
             QStringLiteral("les étoiles ou le complémentaire en dernier)"));
    QCOMPARE(form.Label1()->text(), QStringLiteral("Cliquez sur un tirage dans la grille pour"));
    QCOMPARE(form.Label2()->text(), QStringLiteral("contrôler les numéros gagnants."));
    QCOMPARE(form.ButtonTestStart()->text(), QStringLiteral("Tester la combinaison"));

    const QFontInfo windowFont(form.Label1()->font());
    // QFontInfo reports the font actually resolved, so this fails if Tahoma is not installed and a
    // substitute is used.
    QCOMPARE(windowFont.family(), QStringLiteral("Tahoma"));
    QCOMPARE(windowFont.pixelSize(), 11);
    for (QWidget *control :
         std::initializer_list<QWidget *>{form.GridCombinations(), form.MemoComb(),
                                          form.EditCombinaisonGagnante(), form.EditVerif()})
        QCOMPARE(QFontInfo(control->font()).pixelSize(), 13);
    QVERIFY(form.LabelLoterie()->font().bold());
    QVERIFY(form.LabelNumerosSeparesPar()->font().italic());
    QVERIFY(form.LabelEtoilesEnDernier()->font().italic());
    QVERIFY(form.LabelUrl()->font().underline());
    QCOMPARE(form.LabelLoterie()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(form.LabelUrl()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(form.LabelUrl()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(form.PanelCommandes()->palette().color(QPalette::Window), QColor(153, 180, 209));

    // Sized to their whole text, within the panel whatever Tahoma sets them.
    const int panelRight = form.PanelCommandes()->contentsRect().right();
    // A label sized to its text should be within 4 pixels of the text's advance in its own font
    // metrics. It must also still end inside the panel's contents, whatever metrics the installed
    // Tahoma gives.
    for (QLabel *sizedToText : {form.LabelInscrivezUneCombinaison(), form.LabelNumerosSeparesPar(),
                                form.LabelEtoilesEnDernier(), form.Label1(), form.Label2()}) {
        QVERIFY(qAbs(sizedToText->width() -
                     sizedToText->fontMetrics().horizontalAdvance(sizedToText->text())) <= 4);
        QVERIFY2(sizedToText->geometry().right() <= panelRight,
                 qPrintable(QStringLiteral("%1 ends at %2, past the panel's %3")
                                .arg(sizedToText->objectName())
                                .arg(sizedToText->geometry().right())
                                .arg(panelRight)));
    }
}

// "Pour Euromillions à 11 étoiles" in the window's bold Tahoma, against the
// same label in the regular: a fifth more ink at the least.
void MainFormTest::boldCaptionCarriesMoreInkThanTheRegular()
{
#ifdef Q_OS_WIN
    // On Windows the offscreen platform is skipped for the reason given in the message; the check
    // still runs on the windows platform.
    if (QGuiApplication::platformName() == u"offscreen")
        QSKIP("offscreen under Wine draws from Wine's font folder, whose Tahoma Bold is the "
              "regular's outlines (docs/windows.md); checked on the windows platform");
#endif
    MainFormDriver window;
    QLabel *caption = window.Form().LabelLoterie();
    QVERIFY(caption->font().bold());
    // The top-left pixel of the grabbed caption is taken as the background. Ink is then measured
    // against it, so palette changes do not matter.
    const auto inkOf = [caption] {
        const QImage image = caption->grab().toImage();
        return GlyphInk::InkOf(image, image.pixelColor(0, 0));
    };
    const qint64 bold = inkOf();
    QFont font = caption->font();
    font.setBold(false);
    caption->setFont(font);
    const qint64 regular = inkOf();
    // bold * 5 >= regular * 6 means the bold needs at least 1.2 times the regular ink. For
    // example, 1000 units of regular ink need 1200 or more in bold. The integer form avoids
    // floating point, and regular > 0 rules out a blank grab passing.
    QVERIFY2(
        regular > 0 && bold * 5 >= regular * 6,
        qPrintable(QStringLiteral("ink in the bold %1, in the regular %2").arg(bold).arg(regular)));
}

// The address label has a fixed width, so a caption longer than that width is clipped rather than
// widening the label.
void MainFormTest::wideCaptionOfAFixedLabelIsCentredAndCutAtBothEdges()
{
    MainFormDriver window;
    Label *address = window.Form().LabelUrl();
    const QColor blue(0, 0, 255);
    // For each column, only the first blue pixel counts, and the inner loop stops there. The list
    // thus holds each column index that has any blue at all, in ascending order.
    const auto inkColumns = [&] {
        const QImage image = address->grab().toImage();
        QList<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == blue) {
                    columns.append(x);
                    break;
                }
        return columns;
    };
    // The underline runs under the whole caption, so it shows where the
    // caption starts and ends.
    const QList<int> shown = inkColumns();
    QVERIFY(!shown.isEmpty());
    // The blank margin on the left, shown.front(), must match the blank margin on the right, width
    // - 1 - shown.back(), to within one pixel.
    QVERIFY(qAbs(shown.front() - (address->width() - 1 - shown.back())) <= 1);

    // Three copies of the address make a caption clearly wider than the label, to force clipping.
    address->setText(QStringLiteral("https://www.carlune.fr/").repeated(3));
    QVERIFY(address->fontMetrics().horizontalAdvance(address->text()) > address->width());
    const QList<int> cut = inkColumns();
    // One entry per pixel column means the underline reaches both edges. The clipped caption
    // therefore overflows on the left and on the right, as centring would make it.
    QCOMPARE(cut.size(), address->width());
    QVERIFY(address->alignment() & Qt::AlignHCenter);
    // The height stays 13, so the long caption neither wraps nor grows the label.
    QCOMPARE(address->height(), 13);
}

void MainFormTest::picturesAreTransparentAndTheSecondCoinsMirrored()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    // The pictures are scaled into their 32-pixel frames, so the source pixmap keeps its own 48×48
    // size.
    const QImage coins = form.Image2()->pixmap().toImage();
    QCOMPARE(coins.size(), QSize(48, 48));
    QVERIFY(form.Image2()->hasScaledContents());
    QVERIFY(form.Image3()->hasScaledContents());
    // Image3 is converted to Image2's format first, because QImage equality also depends on the
    // pixel format.
    QCOMPARE(form.Image3()->pixmap().toImage().convertToFormat(coins.format()),
             coins.mirrored(true, false));
    // Without this, a symmetric picture would pass the mirror check trivially.
    QVERIFY(coins != coins.mirrored(true, false));
    // The bottom-left pixel of each picture must be fully transparent, so the panel colour shows
    // through there.
    for (const QImage &picture : {coins, form.Image1()->pixmap().toImage(),
                                  form.ButtonTestStart()->icon().pixmap(16, 16).toImage()})
        QCOMPARE(picture.pixelColor(0, picture.height() - 1).alpha(), 0);
    QCOMPARE(form.windowIcon().availableSizes(),
             (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

// The grid's row height is 18 pixels. 242 gives the 14 rows of the designed layout, and a height
// that fits fewer rows than already exist never removes rows. The last two rows pin the edge: 15 ×
// 18 = 270 raises 14 rows to 16, one pixel less keeps 14.
void MainFormTest::setGridLinesFitsTheRows_data()
{
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("designed height raises 5 rows to 14") << 5 << 242 << 14;
    QTest::newRow("a lower height leaves them") << 14 << 100 << 14;
    QTest::newRow("room for no row changes nothing") << 14 << 17 << 14;
    QTest::newRow("as many rows as there are") << 14 << 14 * 18 << 14;
    QTest::newRow("one more row than there are") << 14 << 15 * 18 << 16;
    QTest::newRow("one pixel short of it") << 14 << 15 * 18 - 1 << 14;
}

void MainFormTest::setGridLinesFitsTheRows()
{
    QFETCH(int, rowsBefore);
    QFETCH(int, clientHeight);
    QFETCH(int, rowsAfter);
    MainFormDriver window;
    StringGrid &grid = window.Grid();
    grid.SetRowCount(rowsBefore);
    // A narrow combination column keeps the grid from needing a horizontal scroll bar while the
    // client height is set.
    grid.SetColWidth(1, 50);
    SetGridClientSize(grid, QSize(325, clientHeight));
    QCOMPARE(grid.ClientHeight(), clientHeight);

    window.Form().SetGridLines();
    QCOMPARE(grid.RowCount(), rowsAfter);
}

// The combination column gets clientWidth - 104: 325 gives 221, 700 gives 596, 104 gives 0, and 80
// gives -24. The negative width is stored as it is.
void MainFormTest::setGridLinesFitsTheColumns_data()
{
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("combinationWidth");
    QTest::newRow("designed width") << 325 << 221;
    QTest::newRow("wide") << 700 << 596;
    QTest::newRow("nothing left") << 104 << 0;
    QTest::newRow("less than nothing") << 80 << -24;
}

void MainFormTest::setGridLinesFitsTheColumns()
{
    QFETCH(int, clientWidth);
    QFETCH(int, combinationWidth);
    MainFormDriver window;
    StringGrid &grid = window.Grid();
    SetGridClientSize(grid, QSize(clientWidth, 5 * 19));
    QCOMPARE(grid.ClientWidth(), clientWidth);

    window.Form().SetGridLines();
    QCOMPARE(grid.ColWidth(0), 50);
    QCOMPARE(grid.ColWidth(1), combinationWidth);
    QCOMPARE(grid.ColWidth(2), 50);
    // With no width left, the combination cell has no visible area.
    if (combinationWidth <= 0)
        QVERIFY(grid.CellRect(1, 1).isEmpty());
}

// Raising 5 rows to 14 in a 242-pixel-high grid brings a vertical scroll bar. That narrows the
// client area, and the column width must be computed after it appears, or a horizontal scroll bar
// would follow.
void MainFormTest::combinationColumnLeavesRoomForANewScrollBar()
{
    MainFormDriver window;
    StringGrid &grid = window.Grid();
    grid.SetRowCount(5);
    SetGridClientSize(grid, QSize(325, 242));
    QCOMPARE(grid.ClientWidth(), 325);

    window.Form().SetGridLines();
    QCOMPARE(grid.RowCount(), 14);
    QVERIFY(grid.ClientWidth() < 325);
    QCOMPARE(grid.ColWidth(1), grid.ClientWidth() - 104);
}

void MainFormTest::resizingTheWindowFitsTheGridAlsoBehindTheFileTab()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    StringGrid &grid = window.Grid();
    // The results grid starts behind the file tab, hidden. It must still be fitted when the window
    // is resized.
    QCOMPARE(window.ActivePage(), form.TBFichierCombinaisons());
    const int heightBefore = grid.ClientHeight();

    form.resize(700, 600);
    const int clientHeight = grid.ClientHeight();
    // The window grows from 274 to 600 pixels high, so the grid's client area grows by the same
    // 326 pixels.
    QCOMPARE(clientHeight, heightBefore + 600 - DesignedSize.height());
    // Here the row count follows the new height exactly: room for clientHeight / 18 rows, plus the
    // header row.
    QCOMPARE(grid.RowCount(), clientHeight / 18 + 1);
    QCOMPARE(grid.ColWidth(1), grid.ClientWidth() - 104);

    window.ShowResultsTab();
    // Bringing the sheet to the front must not change the grid's size, since it was already fitted
    // while hidden.
    QCOMPARE(grid.ClientHeight(), clientHeight);
}

void MainFormTest::movingTheSplitterKeepsTheColumnWidths()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    StringGrid &grid = window.Grid();
    const int combinationWidth = grid.ColWidth(1);
    const int pagesWidth = form.PageControl1()->width();

    // The panel grows from 227 to 400 pixels, and the pages lose those 173 pixels.
    DragSplitter(form, 400);
    QCOMPARE(form.PanelCommandes()->width(), 400);
    QCOMPARE(form.PageControl1()->width(), pagesWidth - 173);
    // Moving the splitter alone leaves the combination column at its old width, even though the
    // grid is now narrower.
    QCOMPARE(grid.ColWidth(1), combinationWidth);

    // A one-pixel window resize is enough to make the form fit the columns to the new client width
    // again.
    form.resize(form.width() + 1, form.height());
    QCOMPARE(grid.ColWidth(1), grid.ClientWidth() - 104);
}

void MainFormTest::rowsBeyondTheCountShowTheirTextsWhenTheyComeBack()
{
    MainFormDriver window;
    StringGrid &grid = window.Grid();
    const int count = grid.RowCount();
    // These cells lie at and just past the current row count, outside the rows that are shown.
    grid.SetCell(0, count, QStringLiteral("77"));
    grid.SetCell(1, count + 1, QStringLiteral("beyond"));

    // 3 × 19 = 57 extra pixels gives room for three more 18-pixel rows, enough to bring both cells
    // back in range.
    window.Form().resize(DesignedSize.width(), DesignedSize.height() + 3 * 19);
    QVERIFY(grid.RowCount() > count + 1);
    QCOMPARE(grid.Cell(0, count), QStringLiteral("77"));
    QCOMPARE(grid.Cell(1, count + 1), QStringLiteral("beyond"));
}

void MainFormTest::headersArePaintedCentredOnTheButtonFace()
{
    MainFormDriver window;
    window.ShowResultsTab();
    StringGrid &grid = window.Grid();
    const QImage image = GridImage(grid);
    const QColor face = grid.palette().color(QPalette::Button);

    for (int col = 0; col < 3; ++col) {
        // The raised edge takes the outer pixel on each side.
        const QRect cell = grid.CellRect(col, 0).adjusted(1, 1, -1, -1);
        const auto ink = InkBounds(image, cell.adjusted(1, 1, -1, -1), face);
        QVERIFY2(ink.has_value(), "a header shows no text");
        const int left = ink->left() - cell.left();
        const int right = cell.right() - ink->right();
        // The blank space left and right of the text may differ by up to 2 pixels, which allows
        // for odd widths and glyph side bearings.
        QVERIFY2(qAbs(left - right) <= 2,
                 qPrintable(QStringLiteral("column %1: %2 | %3").arg(col).arg(left).arg(right)));
        // Centred on its line, whose descent lies below the letters.
        QVERIFY(ink->top() > cell.top() && ink->bottom() < cell.bottom() - 1);
    }
}

void MainFormTest::emptySelectedRowShowsTheHighlight()
{
    MainFormDriver window;
    window.ShowResultsTab();
    StringGrid &grid = window.Grid();
    const QImage image = GridImage(grid);
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    // Row 1 is selected at start. Its empty combination and found cells must be filled with the
    // highlight colour edge to edge.
    for (int col = 1; col < 3; ++col) {
        const QRect cell = grid.CellRect(col, 1);
        QVERIFY(!InkBounds(image, cell, highlight).has_value());
    }
    // The number column is painted like the headers. Its empty cell, inset 2 pixels, must show
    // only the button face.
    const QRect emptyNumber = grid.CellRect(0, 1).adjusted(2, 2, -2, -2);
    QVERIFY(!InkBounds(image, emptyNumber, grid.palette().color(QPalette::Button)).has_value());
}

void MainFormTest::windowCannotBeMadeSmallerThanItsLeastSize()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    form.resize(100, 100);
    QCOMPARE(form.size(), LeastSize);
    // Only the height is clamped here; the width of 590 is above the least width and is kept.
    form.resize(590, 200);
    QCOMPARE(form.size(), QSize(590, LeastSize.height()));
    form.resize(700, 500);
    QCOMPARE(form.size(), QSize(700, 500));
}

// The clover stands at x = 456 in the panel and is 34 pixels wide. Its visible width is panelWidth
// - 456, kept between 0 and 34: 457 shows 1, 480 shows 24, and 490 or more shows all 34.
void MainFormTest::cloverShowsOnlyOnceThePanelIsWiderThan456_data()
{
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<int>("visibleWidth");
    QTest::newRow("designed width") << 227 << 0;
    QTest::newRow("reaching its left edge") << 456 << 0;
    QTest::newRow("one pixel beyond") << 457 << 1;
    QTest::newRow("most of it") << 480 << 24;
    QTest::newRow("whole") << 490 << 34;
    QTest::newRow("wider still") << 540 << 34;
}

void MainFormTest::cloverShowsOnlyOnceThePanelIsWiderThan456()
{
    QFETCH(int, panelWidth);
    QFETCH(int, visibleWidth);
    MainFormDriver window;
    TMainForm &form = window.Form();
    DragSplitter(form, panelWidth);
    QCOMPARE(form.PanelCommandes()->width(), panelWidth);
    QCOMPARE(form.Image1()->visibleRegion().boundingRect().width(), visibleWidth);
}

void MainFormTest::cloverMenuShowsTheHiddenMessage()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    // At 500 pixels the panel shows the whole clover, so the right click lands on it.
    DragSplitter(form, 500);
    RightClick(form, form.Image1());
    QCOMPARE(QApplication::activePopupWidget(), form.PopupMenu1());
    const QList<QAction *> items = form.PopupMenu1()->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.front()->text(), QStringLiteral("Don't click here"));

    QVERIFY(window.Boxes().isEmpty());
    // The popup is closed before the action runs, because the action shows a modal box. The
    // ModalBoxes recorder notes and closes that box.
    form.PopupMenu1()->close();
    items.front()->trigger();
    QCOMPARE(window.Boxes().size(), 1);
    const ShownBox &box = window.Boxes().front();
    QCOMPARE(box.Title, QStringLiteral("Carlune"));
    QCOMPARE(box.Text, QStringLiteral(
                           "Congratulations ! You're one of those who found the hidden message !"));
    QCOMPARE(box.Icon, QMessageBox::NoIcon);
    QCOMPARE(box.Role, QAccessible::AlertMessage);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
}

void MainFormTest::noOtherControlOpensAMenu()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    // The memo is on the file sheet, which is in front at start, so it is clicked before the
    // sheets are switched.
    RightClick(form, form.MemoComb());
    QVERIFY2(QApplication::activePopupWidget() == nullptr, "MemoComb");
    // The results sheet is brought forward so the grid can receive the click. The panel controls
    // are visible either way.
    window.ShowResultsTab();
    for (QWidget *control : std::initializer_list<QWidget *>{
             form.PanelCommandes(), form.Label1(), form.LabelUrl(), form.GridCombinations(),
             form.Image2(), form.ButtonTestStart()}) {
        RightClick(form, control);
        // The object name in the message says which control opened a menu.
        QVERIFY2(QApplication::activePopupWidget() == nullptr, qPrintable(control->objectName()));
    }
}

void MainFormTest::linkOpensThePageAddressNotTheOneShown()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    UrlRecorder browser;
    // Both schemes are routed to the recorder, so the link is caught whichever scheme its page
    // address uses.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "Open");

    QTest::mouseClick(form.LabelUrl(), Qt::LeftButton);
    // The handlers are removed right after the click, before `browser` is destroyed at the end of
    // the function.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    QCOMPARE(browser.Opened, QList<QUrl>{QUrl(QString::fromLatin1(WebAddress::Page))});
    // The label shows one address while the click opens another. This keeps the two from being the
    // same string.
    QVERIFY(QString::fromLatin1(WebAddress::Page) != form.LabelUrl()->text());
}

// The link takes no place in the tab order; a screen reader activates it.
void MainFormTest::linkIsALinkAScreenReaderCanActivate()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    UrlRecorder browser;
    // The recorder is set for https only here.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    QAccessibleInterface *link = Accessible(form.LabelUrl());
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), form.LabelUrl()->text());
    // The link takes no keyboard focus, so the accessible press action is the one non-mouse way to
    // open it.
    QCOMPARE(form.LabelUrl()->focusPolicy(), Qt::NoFocus);
    QAccessibleActionInterface *actions = link->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.Opened, QList<QUrl>{QUrl(QString::fromLatin1(WebAddress::Page))});
}

void MainFormTest::enterInTheDrawBoxDoesNotStartTheCheck()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    window.TypeDraw(QStringLiteral("01 03 25 38 47 01 02"));
    // Both the main Return key and the keypad Enter are tried.
    QTest::keyClick(form.EditCombinaisonGagnante(), Qt::Key_Return);
    QTest::keyClick(form.EditCombinaisonGagnante(), Qt::Key_Enter);
    // No check ran: the file sheet stays in front and the grid's first data row is still empty.
    QCOMPARE(window.ActivePage(), form.TBFichierCombinaisons());
    QVERIFY(window.Grid().Cell(1, 1).isEmpty());

    form.ButtonTestStart()->setFocus();
    // Space on the focused button runs the check: the results sheet comes forward and row 1 gets
    // number "1".
    QTest::keyClick(form.ButtonTestStart(), Qt::Key_Space);
    QVERIFY(window.ResultsInFront());
    QCOMPARE(window.Row(1).Number, QStringLiteral("1"));
}

void MainFormTest::keyboardFocusStartsOnTheTabsAndFollowsTheTabOrder()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    QVERIFY(window.Activate());
    // On activation the focus lands on the tab strip, not on the first control of the panel.
    QCOMPARE(QApplication::focusWidget(), form.PageControl1()->tabBar());
    // It shows the focus as it does once Tab has gone round to it.
    const QImage atStart = form.PageControl1()->tabBar()->grab().toImage();
    // Five stops make the whole tab order with the file sheet in front: tabs, MemoComb, the draw
    // box, the button and the verification box. Five presses therefore return to the tab strip.
    for (int stop = 0; stop < 5; ++stop)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.PageControl1()->tabBar());
    QCOMPARE(atStart, form.PageControl1()->tabBar()->grab().toImage());

    form.EditCombinaisonGagnante()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.ButtonTestStart());
    // The tab order runs from the draw box to the button, then to the verification box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.EditVerif());
}

// A focus stop by name; "tabs" is the tab strip of PageControl1.
QWidget *FocusStop(TMainForm &form, const QString &name)
{
    // The tab bar is not a named child that findChild could reach, so it is fetched through
    // PageControl1.
    if (name == QLatin1String("tabs"))
        return form.PageControl1()->tabBar();
    return form.findChild<QWidget *>(name);
}

QString FocusName(TMainForm &form)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus == nullptr)
        return QStringLiteral("<none>");
    if (focus == form.PageControl1()->tabBar())
        return QStringLiteral("tabs");
    // A focused widget with no object name falls back to its class name, so a failure still names
    // what has the focus.
    return focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                         : focus->objectName();
}

void MainFormTest::tabAndShiftTabLeaveEveryStop_data()
{
    QTest::addColumn<bool>("resultsInFront");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    const QStringList panel{QStringLiteral("EditCombinaisonGagnante"),
                            QStringLiteral("ButtonTestStart"), QStringLiteral("EditVerif")};
    // Two chains are built, one per sheet in front. Only the sheet's own control changes: MemoComb
    // for the file sheet, GridCombinations for the results.
    for (const bool results : {false, true}) {
        QStringList chain{QStringLiteral("tabs"), results ? QStringLiteral("GridCombinations")
                                                          : QStringLiteral("MemoComb")};
        chain += panel;
        for (qsizetype i = 0; i < chain.size(); ++i) {
            const QString &stop = chain[i];
            // The chain wraps around. With five stops, index 4 (EditVerif) has tabs as its next,
            // and index 0 (tabs) has (0 + 5 - 1) % 5 = 4, EditVerif, as its previous.
            const QString &next = chain[(i + 1) % chain.size()];
            const QString &previous = chain[(i + chain.size() - 1) % chain.size()];
            QTest::addRow("%s sheet: %s", results ? "results" : "file", qPrintable(stop))
                << results << stop << next << previous;
        }
    }
}

// Every stop of the tab order passes the focus on both ways: no control keeps
// Tab for itself, and the control of the sheet behind is skipped.
void MainFormTest::tabAndShiftTabLeaveEveryStop()
{
    QFETCH(bool, resultsInFront);
    QFETCH(QString, stop);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    MainFormDriver window;
    TMainForm &form = window.Form();
    QVERIFY(window.Activate());
    if (resultsInFront)
        window.ShowResultsTab();
    QWidget *start = FocusStop(form, stop);
    QVERIFY(start != nullptr);

    // The focus is set again before each key, so the Tab and Shift+Tab steps both start from the
    // same stop.
    start->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusName(form), next);

    start->setFocus(Qt::OtherFocusReason);
    // Shift+Tab arrives as Key_Backtab together with the Shift modifier.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(form), previous);
}

void MainFormTest::arrowKeysInTheGridShowTheRowsVerification_data()
{
    // Keys are kept as int in the data table and cast to Qt::Key when they are sent.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("verification");
    const QString first = QStringLiteral("01-03-25-38-47 ¤01 ¤02 ");
    QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 2 << QStringLiteral("01-38 ¤01 ");
    QTest::newRow("Down x3") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 4
                             << QStringLiteral("25-47 ¤02 ");
    QTest::newRow("Down x3, Up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                 << 3 << QStringLiteral("01-38 ¤01 ");
    QTest::newRow("Down, Down, Home")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Home} << 1 << first;
    // End goes to row 13, the last of the 14 rows. That row is empty, so the verification text
    // stays the one from row 1, where the selection started.
    QTest::newRow("End: an empty row leaves the text") << QList<int>{Qt::Key_End} << 13 << first;
    QTest::newRow("Down x3, Page Down to the last, Page Up")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp}
        << 2 << QStringLiteral("01-38 ¤01 "); // a page: the 11 whole rows in view
    QTest::newRow("Up at the first row stays") << QList<int>{Qt::Key_Up} << 1 << first;
}

// Reached by Tab, the grid moves its row by the keys and shows each listed
// row's verification text, as a click does; an empty row leaves it.
void MainFormTest::arrowKeysInTheGridShowTheRowsVerification()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, row);
    QFETCH(QString, verification);
    MainFormDriver window;
    TMainForm &form = window.Form();
    QVERIFY(window.Activate());
    window.Check(QStringLiteral("01 03 25 38 47 01 02"));
    // Row counts in the table assume the 14 rows of the designed size.
    QCOMPARE(window.Grid().RowCount(), 14);
    form.PageControl1()->tabBar()->setFocus(Qt::OtherFocusReason);
    // The grid is reached with Tab from the tab strip, so the keys below go to a grid that holds
    // the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.GridCombinations());
    for (const int key : keys)
        QTest::keyClick(form.GridCombinations(), static_cast<Qt::Key>(key));
    QCOMPARE(window.Grid().Row(), row);
    QCOMPARE(window.Verification(), verification);
}

// The two coin pictures share one name, since the second is the first one mirrored.
void MainFormTest::controlsHaveFrenchAccessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("draw") << "EditCombinaisonGagnante"
                          << "Combinaison gagnante";
    QTest::newRow("button") << "ButtonTestStart"
                            << "Tester la combinaison";
    QTest::newRow("verification") << "EditVerif"
                                  << "Numéros gagnants de la grille choisie";
    QTest::newRow("grid") << "GridCombinations"
                          << "Grilles gagnantes trouvées";
    QTest::newRow("file") << "MemoComb"
                          << "Fichier de combinaisons";
    QTest::newRow("clover") << "Image1"
                            << "Trèfle à quatre feuilles";
    QTest::newRow("coins") << "Image2"
                           << "Piles de pièces d'or";
    QTest::newRow("mirrored coins") << "Image3"
                                    << "Piles de pièces d'or";
}

void MainFormTest::controlsHaveFrenchAccessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    MainFormDriver window;
    // The widget is looked up by object name. A misspelt name gives a null widget, and then no
    // interface, which the QVERIFY catches.
    QAccessibleInterface *control = Accessible(window.Form().findChild<QWidget *>(name));
    QVERIFY(control != nullptr);
    QCOMPARE(control->text(QAccessible::Name), accessibleName);
}

void MainFormTest::gridCellsReachTheAccessibilityTree()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    QAccessibleInterface *tabs = Accessible(form.PageControl1()->tabBar());
    QVERIFY(tabs != nullptr);
    QCOMPARE(tabs->child(0)->text(QAccessible::Name), QStringLiteral("Combinaisons gagnantes"));
    QCOMPARE(tabs->child(1)->text(QAccessible::Name), QStringLiteral("Fichier de combinaisons"));

    QAccessibleInterface *grid = Accessible(form.GridCombinations());
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->columnCount(), 3);
    // The accessible table leaves out the header row, so it counts one row fewer than the grid.
    QCOMPARE(table->rowCount(), window.Grid().RowCount() - 1);
    const QStringList headers{QStringLiteral("N°"), QStringLiteral("Comb"),
                              QStringLiteral("Trouvé")};
    for (int col = 0; col < 3; ++col) {
        // Cell (0, col) is the first data row. Each column header is reached through that cell,
        // not as a row of its own.
        const QList<QAccessibleInterface *> header =
            table->cellAt(0, col)->tableCellInterface()->columnHeaderCells();
        QCOMPARE(header.size(), 1);
        QCOMPARE(header.first()->text(QAccessible::Name), headers[col]);
    }
}

// A screen reader names a box by the label that labels it, and takes the
// panel around them for a group of the window, not for a window of its own.
void MainFormTest::screenReaderHearsTheDrawBoxByItsLabel()
{
    MainFormDriver window;
    TMainForm &form = window.Form();
    QAccessibleInterface *box =
        QAccessible::queryAccessibleInterface(form.EditCombinaisonGagnante());
    // Exactly one label relation is expected, so a second label pointing at the box would fail the
    // check.
    const auto labels = box->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->text(QAccessible::Name),
             QStringLiteral("Inscrivez une combinaison gagnante :"));
    // The panel and both sheets must be reported as groups inside the window, not as separate
    // windows.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.PanelCommandes())->role(),
             QAccessible::Grouping);
    for (QWidget *sheet : {form.TBCombinaisonsGagnantes(), form.TBFichierCombinaisons()})
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet)->role(), QAccessible::Grouping);
}

// Every private slot above is run through this entry point. The moc output included after it
// supplies the meta-object code for the Q_OBJECT classes in this file.
CARLUNE_WINDOW_TEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
