// The string grid's painting, read back from rendered images.
#include "GlyphInk.h"
#include "GridTestSupport.h"
#include "window/components/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

using namespace GridTest;
using Components::GridDrawState;
using Components::GridDrawStates;
using Components::StringGrid;

// Palette roles have to be a registered metatype to serve as data columns.
Q_DECLARE_METATYPE(QPalette::ColorRole)

namespace {
// This records what the drawCell handler saw for one cell: the canvas brush, text colour and font,
// the state flags and the rectangle.
struct PaintedCell {
    QColor Brush;
    QColor Text;
    QFont Font;
    GridDrawStates State;
    QRect Rect;
};

// This is shorthand so that expected pixel colours can be written as palette roles.
QColor Ink(QPalette::ColorRole role) { return PaletteColour(role); }

// Where text stands in a cell, as the midpoint of its pixels.
double InkCentreX(const QRect &ink) { return ink.left() + (ink.width() - 1) / 2.0; }
double InkCentreY(const QRect &ink) { return ink.top() + (ink.height() - 1) / 2.0; }
// It uses the same pixel-midpoint formula as the ink centres. A rectangle from 10 that is 5 wide
// covers 10 to 14 and centres at 12.
double CentreX(const QRect &rect) { return rect.left() + (rect.width() - 1) / 2.0; }
double CentreY(const QRect &rect) { return rect.top() + (rect.height() - 1) / 2.0; }
} // namespace

class StringGridPaintTest : public QObject {
    Q_OBJECT

  private slots:
    void fillsEachCellByItsState();
    void fillsEachCellByItsState_data();
    void handsTheHandlerTheCellsColoursAndState();
    void handsTheHandlerTheCellsColoursAndState_data();
    void highlightFollowsTheCurrentRow();
    void writesTextFromTheCellsTopLeftCutAtItsEdge();
    void handlerPaintsOverTheTextAndUnderTheRaisedEdge();
    void canvasPaintsOnlyWhilePainting();
    void drawsTextCentred();
    void drawsTextCentred_data();
    void cutsCentredTextAtBothEdges();
    void drawsTheHyphensAndTheDegreeSignInTahoma();
    void keepsFixedRowAndColumnInViewWhenScrolled();
    void framesTheCurrentRowWhileFocused();
};

void StringGridPaintTest::fillsEachCellByItsState_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QPalette::ColorRole>("fill");
    QTest::newRow("current row, Comb") << 1 << 1 << QPalette::Highlight;
    QTest::newRow("current row, Trouvé") << 2 << 1 << QPalette::Highlight;
    // Column 0 is fixed and keeps the button fill even on the current row.
    QTest::newRow("current row, N°") << 0 << 1 << QPalette::Button;
    QTest::newRow("header") << 1 << 0 << QPalette::Button;
    QTest::newRow("corner") << 0 << 0 << QPalette::Button;
    // Row 3 is not current, so its cells take the base fill.
    QTest::newRow("other row") << 2 << 3 << QPalette::Base;
    QTest::newRow("other row, N°") << 0 << 4 << QPalette::Button;
}

void StringGridPaintTest::fillsEachCellByItsState()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QPalette::ColorRole, fill);
    GridFixture fixture;
    const QImage image = fixture.Render();
    const QRect cell = fixture.Grid.CellRect(col, row);
    QCOMPARE(image.pixelColor(cell.center()), Ink(fill));

    // After the last column and below the last row lies the window colour.
    const QRect lastCell = fixture.Grid.CellRect(2, 4);
    // Five pixels past the last column, and five below the last row, is area with no cells. There
    // the base colour shows.
    QCOMPARE(image.pixelColor(lastCell.right() + 5, cell.center().y()), Ink(QPalette::Base));
    QCOMPARE(image.pixelColor(cell.center().x(), lastCell.bottom() + 5), Ink(QPalette::Base));
}

void StringGridPaintTest::handsTheHandlerTheCellsColoursAndState_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QPalette::ColorRole>("brush");
    QTest::addColumn<QPalette::ColorRole>("text");
    QTest::addColumn<GridDrawStates>("state");
    QTest::newRow("selected") << 2 << 1 << QPalette::Highlight << QPalette::HighlightedText
                              << GridDrawStates(GridDrawState::Selected);
    QTest::newRow("fixed column") << 0 << 1 << QPalette::Button << QPalette::Text
                                  << GridDrawStates(GridDrawState::Fixed);
    QTest::newRow("fixed row") << 1 << 0 << QPalette::Button << QPalette::Text
                               << GridDrawStates(GridDrawState::Fixed);
    QTest::newRow("plain") << 1 << 2 << QPalette::Base << QPalette::Text << GridDrawStates();
}

void StringGridPaintTest::handsTheHandlerTheCellsColoursAndState()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QPalette::ColorRole, brush);
    QFETCH(QPalette::ColorRole, text);
    QFETCH(GridDrawStates, state);
    GridFixture fixture;
    QList<PaintedCell> painted;
    QObject::connect(
        &fixture.Grid, &StringGrid::drawCell,
        [&](StringGrid *sender, int c, int r, const QRect &rect, GridDrawStates s) {
            // Only the cell under test is recorded, so a size of 1 below shows that it was drawn
            // exactly once per render.
            if (c == col && r == row) {
                // The canvas is read inside the handler, while it still holds this cell's colours
                // and font.
                const auto &canvas = sender->Canvas();
                painted.append({canvas.BrushColor(), canvas.TextColor(), canvas.Font(), s, rect});
            }
        });

    fixture.Render();

    QCOMPARE(painted.size(), 1);
    QCOMPARE(painted[0].Brush, Ink(brush));
    QCOMPARE(painted[0].Text, Ink(text));
    // The canvas font must equal the grid's own font.
    QCOMPARE(painted[0].Font, fixture.Grid.font());
    QCOMPARE(painted[0].State, state);
    QCOMPARE(painted[0].Rect, fixture.Grid.CellRect(col, row));
}

void StringGridPaintTest::highlightFollowsTheCurrentRow()
{
    GridFixture fixture;
    fixture.Grid.SetRow(3);
    const QImage image = fixture.Render();
    QCOMPARE(image.pixelColor(fixture.Grid.CellRect(1, 3).center()), Ink(QPalette::Highlight));
    QCOMPARE(image.pixelColor(fixture.Grid.CellRect(2, 3).center()), Ink(QPalette::Highlight));
    // Row 1 is no longer current and goes back to the base fill.
    QCOMPARE(image.pixelColor(fixture.Grid.CellRect(1, 1).center()), Ink(QPalette::Base));
}

void StringGridPaintTest::writesTextFromTheCellsTopLeftCutAtItsEdge()
{
    GridFixture fixture;
    // The run of M's is far wider than the 64-pixel cell.
    fixture.Grid.SetCell(1, 2, QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    fixture.Grid.SetCell(1, 1, QStringLiteral("Hi"));
    const QImage image = fixture.Render();

    const QRect cell = fixture.Grid.CellRect(1, 2);
    // The search box reaches 3 pixels past the cell on each side, so any ink that spilled out
    // would be found.
    const QRect ink = InkBox(image, cell.adjusted(-3, -3, 3, 3), Ink(QPalette::Text));
    QVERIFY(!ink.isEmpty());
    // The text starts 2 to 4 pixels in from the cell's left edge and 2 or more pixels down from
    // its top.
    QVERIFY(ink.left() >= cell.left() + 2 && ink.left() <= cell.left() + 4);
    QVERIFY(ink.top() >= cell.top() + 2);
    QCOMPARE(ink.right(), cell.right()); // cut, not wrapped nor spilt
    // The next cell stays free of ink, which shows the text was clipped and not carried over.
    QVERIFY(InkBox(image, fixture.Grid.CellRect(2, 2), Ink(QPalette::Text)).isEmpty());

    const QRect selected = fixture.Grid.CellRect(1, 1);
    // On the current row the text is drawn in the highlighted-text colour.
    const QRect selectedInk = InkBox(image, selected, Ink(QPalette::HighlightedText));
    QVERIFY(!selectedInk.isEmpty());
    QVERIFY(selectedInk.left() <= selected.left() + 4);
}

void StringGridPaintTest::handlerPaintsOverTheTextAndUnderTheRaisedEdge()
{
    GridFixture fixture;
    fixture.Grid.SetCell(0, 2, QStringLiteral("18"));
    fixture.Grid.SetCell(1, 2, QStringLiteral("21-25-43"));
    QObject::connect(&fixture.Grid, &StringGrid::drawCell,
                     [](StringGrid *sender, int, int, const QRect &rect, GridDrawStates) {
                         // The handler covers the whole cell with the brush the canvas holds for
                         // it.
                         sender->Canvas().FillRect(rect);
                     });
    const QImage image = fixture.Render();

    for (const int col : {0, 1}) {
        const QRect cell = fixture.Grid.CellRect(col, 2);
        // No text ink is left in either cell, so the grid's text was drawn before the handler's
        // fill.
        QVERIFY2(InkBox(image, cell, Ink(QPalette::Text)).isEmpty(),
                 qPrintable(QString::number(col)));
    }
    const QRect fixed = fixture.Grid.CellRect(0, 2);
    // The fixed cell's light top-left and dark bottom-right pixels are drawn after the handler's
    // fill, which gives the raised edge.
    QCOMPARE(image.pixelColor(fixed.topLeft()), Ink(QPalette::Light));
    QCOMPARE(image.pixelColor(fixed.bottomRight()), Ink(QPalette::Dark));
    QCOMPARE(image.pixelColor(fixed.center()), Ink(QPalette::Button));
    const QRect plain = fixture.Grid.CellRect(1, 2);
    // The plain cell gets no edge, so its corner keeps the base brush.
    QCOMPARE(image.pixelColor(plain.topLeft()), Ink(QPalette::Base));
}

// Kept by the grid between two draw-cell events, the canvas paints nothing
// and keeps the last cell's font and colours.
void StringGridPaintTest::canvasPaintsOnlyWhilePainting()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Components::GridCanvas canvas;
    const QRect all(0, 0, 8, 8);
    // There is no painter yet, so these calls must leave the image white.
    canvas.FillRect(all);
    canvas.DrawTextCentred(all, QStringLiteral("M"));
    QFont bold;
    bold.setBold(true);
    {
        // For the life of this scope the canvas paints with this painter, font, brush and text
        // colour. Here it fills the left half red.
        const Components::GridCanvas::Painting painting(canvas, &painter, bold, Qt::red, Qt::blue);
        canvas.FillRect(QRect(0, 0, 4, 8));
    }
    // The scope has ended, so this fill draws nothing. The right half stays white at (6, 4).
    canvas.FillRect(all);
    painter.end();
    QCOMPARE(image.pixelColor(1, 4), QColor(Qt::red));
    QCOMPARE(image.pixelColor(6, 4), QColor(Qt::white));
    // The colours and font of the last painting can still be read after it ends.
    QCOMPARE(canvas.BrushColor(), QColor(Qt::red));
    QCOMPARE(canvas.TextColor(), QColor(Qt::blue));
    QCOMPARE(canvas.Font(), bold);
}

void StringGridPaintTest::drawsTextCentred_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("spacesBefore");
    QTest::addColumn<int>("spacesAfter");
    QTest::addColumn<QPalette::ColorRole>("ink");
    QTest::newRow("N° header") << 0 << 0 << QStringLiteral("N°") << 0 << 0 << QPalette::Text;
    QTest::newRow("Trouvé header")
        << 2 << 0 << QStringLiteral("Trouvé") << 0 << 0 << QPalette::Text;
    QTest::newRow("selected") << 1 << 1 << QStringLiteral("5 + 2") << 0 << 0
                              << QPalette::HighlightedText;
    QTest::newRow("ending in spaces")
        << 1 << 2 << QStringLiteral("01-03-25 ¤01     ") << 0 << 5 << QPalette::Text;
    QTest::newRow("starting with spaces")
        << 1 << 3 << QStringLiteral("    ¤01 ¤02") << 4 << 0 << QPalette::Text;
}

void StringGridPaintTest::drawsTextCentred()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, spacesBefore);
    QFETCH(int, spacesAfter);
    QFETCH(QPalette::ColorRole, ink);
    GridFixture fixture;
    fixture.Grid.SetDefaultRowHeight(40); // far from the 2-pixel top indent
    fixture.Grid.SetColWidth(1, 200);
    // From here on the checks expect the grid's texts to be centred in their cells.
    fixture.DrawTextsCentred();
    fixture.Grid.SetCell(col, row, text);
    const QImage image = fixture.Render();

    const QRect cell = fixture.Grid.CellRect(col, row);
    const QRect box = InkBox(image, cell, Ink(ink));
    QVERIFY(!box.isEmpty());
    QVERIFY(cell.contains(box));
    // The spaces at either end count in the width: the visible letters stand
    // off the centre by half the spaces' advance.
    const int space = QFontMetrics(fixture.Grid.font()).horizontalAdvance(QLatin1Char(' '));
    // As an example, five trailing spaces at an advance of 4 put the ink centre 5 * 4 / 2 = 10
    // pixels left of the cell's centre.
    const double expectedX = CentreX(cell) + (spacesBefore - spacesAfter) * space / 2.0;
    // This allows 2 pixels for glyph side bearings horizontally, and 4 pixels vertically for where
    // the letters sit in their line.
    QVERIFY2(qAbs(InkCentreX(box) - expectedX) <= 2.0,
             qPrintable(
                 QStringLiteral("ink centre %1, expected %2").arg(InkCentreX(box)).arg(expectedX)));
    QVERIFY2(qAbs(InkCentreY(box) - CentreY(cell)) <= 4.0,
             qPrintable(QStringLiteral("ink centre %1, cell centre %2")
                            .arg(InkCentreY(box))
                            .arg(CentreY(cell))));
}

void StringGridPaintTest::cutsCentredTextAtBothEdges()
{
    GridFixture fixture;
    fixture.DrawTextsCentred();
    // Thirty W's are far wider than one cell. The next line checks they are at least 20 pixels
    // wider, so the text is cut on both sides.
    const QString text(30, QLatin1Char('W'));
    fixture.Grid.SetCell(1, 2, text);
    const QImage image = fixture.Render();

    const QRect cell = fixture.Grid.CellRect(1, 2);
    QVERIFY(QFontMetrics(fixture.Grid.font()).horizontalAdvance(text) > cell.width() + 20);
    // The search box reaches 10 pixels past each edge, so any ink that spilled out would be found.
    const QRect around = cell.adjusted(-10, 0, 10, 0);
    const QRect box = InkBox(image, around, Ink(QPalette::Text));
    // The ink ends exactly at both edges of the cell, so it was clipped and not spread into the
    // neighbouring cells.
    QCOMPARE(box.left(), cell.left());
    QCOMPARE(box.right(), cell.right());
    QVERIFY(InkBox(image, fixture.Grid.CellRect(0, 2), Ink(QPalette::Text)).isEmpty());
    QVERIFY(InkBox(image, fixture.Grid.CellRect(2, 2), Ink(QPalette::Text)).isEmpty());
}

void StringGridPaintTest::drawsTheHyphensAndTheDegreeSignInTahoma()
{
    // The results grid's font. Under Wine, a Tahoma with bitmap strikes left
    // the hyphens blank and the ring of "N°" open at the bottom: Wine measures
    // those glyphs on their outline and draws them from the strike.
    Components::ProvideFontFamily(QStringLiteral("Tahoma"),
                                  {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")});
    const QFont font = Components::PixelFont(QStringLiteral("Tahoma"), 13);
    GridFixture fixture;
    fixture.Grid.setFont(font);
    // This makes sure the font really resolved to Tahoma, so the test is not measuring a fallback
    // font.
    QCOMPARE(QFontInfo(fixture.Grid.font()).family(), QStringLiteral("Tahoma"));
    fixture.Grid.SetColWidth(1, 200);
    fixture.DrawTextsCentred();
    fixture.WriteWorkedRow();
    const QImage image = fixture.Render();

    // A glyph's advance where the centred text puts it.
    const QFontMetrics metrics(font);
    // This works out the same centring as the grid: cell left + (cell width - text advance) / 2 +
    // the advance of the characters before the index. For example, a 60-pixel text in a 200-pixel
    // cell starts 70 pixels in. The result spans the glyph's own advance over the full height of
    // the cell.
    const auto advanceOf = [&](int col, int row, qsizetype index) {
        const QRect cell = fixture.Grid.CellRect(col, row);
        const QString text = fixture.Grid.Cell(col, row);
        const int left = cell.left() + (cell.width() - metrics.horizontalAdvance(text)) / 2 +
                         metrics.horizontalAdvance(text.left(index));
        return GlyphInk::Advance{left, left + metrics.horizontalAdvance(text.at(index)) - 1,
                                 cell.top(), cell.bottom()};
    };
    const QString combination = fixture.Grid.Cell(1, 4);
    int hyphens = 0;
    for (qsizetype index = 0; index < combination.size(); ++index) {
        if (combination.at(index) != u'-')
            continue;
        ++hyphens;
        // A hyphen counts as drawn if its middle holds pixels that are not the base colour.
        QVERIFY2(GlyphInk::MiddleInked(image, advanceOf(1, 4, index), Ink(QPalette::Base)),
                 qPrintable(QStringLiteral("hyphen %1 left blank").arg(hyphens)));
    }
    // The count shows that the loop really checked the four hyphens in that text.
    QCOMPARE(hyphens, 4);
    const GlyphInk::Ring ring =
        GlyphInk::ReadRing(image, advanceOf(0, 0, 1), Ink(QPalette::Button));
    QVERIFY2(ring.Bottom - ring.Top >= 2 && ring.ClosedAtTop && ring.ClosedAtBottom,
             qPrintable(ring.Describe()));
}

void StringGridPaintTest::keepsFixedRowAndColumnInViewWhenScrolled()
{
    GridFixture fixture(40);
    // A 400-pixel middle column makes the grid scroll horizontally.
    fixture.Grid.SetColWidth(1, 400);
    fixture.DrawTextsCentred();
    fixture.Grid.SetCell(1, 0, QStringLiteral("Comb"));
    for (int row = 1; row < 40; ++row) {
        fixture.Grid.SetCell(0, row, QString::number(row));
    }
    // A value of 20 scrolls data rows 1 to 20 out of view. A horizontal value of 1 scrolls column
    // 1 out.
    fixture.Grid.verticalScrollBar()->setValue(20);
    fixture.Grid.horizontalScrollBar()->setValue(1);
    const QImage image = fixture.Render();

    // Scrolled by whole rows and columns: row 21 and column 2 come right
    // after the fixed ones, which stay at the top and left.
    QCOMPARE(fixture.Grid.CellRect(0, 21), QRect(0, 19, 64, 18));
    QCOMPARE(fixture.Grid.CellRect(2, 0), QRect(65, 0, 64, 18));
    QVERIFY(fixture.Grid.CellRect(1, 1).isEmpty());
    QVERIFY(fixture.Grid.CellRect(1, 20).isEmpty());
    QVERIFY(!InkBox(image, fixture.Grid.CellRect(0, 21), Ink(QPalette::Text)).isEmpty());
    // These points are sampled to the right of the centre, clear of the text, and the fixed cells
    // keep the button fill while scrolled.
    QCOMPARE(image.pixelColor(fixture.Grid.CellRect(0, 21).center() + QPoint(20, 0)),
             Ink(QPalette::Button));
    QCOMPARE(image.pixelColor(fixture.Grid.CellRect(2, 0).center() + QPoint(25, 0)),
             Ink(QPalette::Button));
}

void StringGridPaintTest::framesTheCurrentRowWhileFocused()
{
    GridFixture fixture;
    QWidget *viewport = fixture.Grid.viewport();
    const QRect comb = fixture.Grid.CellRect(1, 1);
    const QRect trouve = fixture.Grid.CellRect(2, 1);
    // This is the one-pixel top line of the current row, from column 1's left edge to column 2's
    // right edge.
    const QRect frameTop(comb.left(), comb.top(), trouve.right() - comb.left() + 1, 1);
    const QRect other = fixture.Grid.CellRect(1, 2);
    // This is the same line for row 2. It must stay free of the frame colour.
    const QRect otherTop(other.left(), other.top(), trouve.right() - other.left() + 1, 1);

    fixture.Grid.activateWindow();
    fixture.Grid.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.Grid));
    QTRY_VERIFY(fixture.Grid.hasFocus());
    // Grabbing the viewport renders it in its current focused state.
    const QImage focused = viewport->grab().toImage();
    QVERIFY(!InkBox(focused, frameTop, Ink(QPalette::HighlightedText)).isEmpty());
    QVERIFY(InkBox(focused, otherTop, Ink(QPalette::HighlightedText)).isEmpty());

    // After focus is lost, the current row's top line must lose the frame colour.
    fixture.Grid.clearFocus();
    QTRY_VERIFY(!fixture.Grid.hasFocus());
    const QImage unfocused = viewport->grab().toImage();
    QVERIFY(InkBox(unfocused, frameTop, Ink(QPalette::HighlightedText)).isEmpty());
}

QTEST_MAIN(StringGridPaintTest)
#include "StringGridPaintTest.moc"
