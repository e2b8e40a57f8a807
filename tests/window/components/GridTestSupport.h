// What the string grid tests share: a shown grid of the results grid's size
// that records every select-cell event, a palette of distinct colours, and
// helpers that read a rendered image.
#pragma once

#include "window/components/StringGrid.h"

#include <QImage>
#include <QList>
#include <QPalette>
#include <QTest>

namespace GridTest {

using Components::StringGrid;

struct Selection {
    int Col;
    int Row;
    int CurrentRow; // the grid's row while the event is handled
    bool FromGrid;  // the sender is the grid itself

    friend bool operator==(const Selection &, const Selection &) = default;
};

inline char *toString(const Selection &selection)
{
    return QTest::toString(QStringLiteral("col %1 row %2 (current %3%4)")
                               .arg(selection.Col)
                               .arg(selection.Row)
                               .arg(selection.CurrentRow)
                               .arg(selection.FromGrid ? "" : ", foreign sender"));
}

inline QPalette DistinctPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 160));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::Light, QColor(250, 220, 220));
    palette.setColor(QPalette::Dark, QColor(90, 60, 60));
    palette.setColor(QPalette::Mid, QColor(120, 160, 120));
    return palette;
}

inline QColor PaletteColour(QPalette::ColorRole role) { return DistinctPalette().color(role); }

// A grid of three columns, sized as the results grid, shown, in the
// palette above and with a font drawn without smoothing so that text pixels
// carry exactly the text colour.
class GridFixture {
  public:
    explicit GridFixture(int rows = 5, QSize size = QSize(346, 246))
    {
        Grid.SetColCount(3);
        Grid.SetRowCount(rows);
        Grid.resize(size);
        Grid.setPalette(DistinctPalette());
        QFont font = Grid.font();
        font.setPixelSize(13);
        font.setStyleStrategy(QFont::NoAntialias);
        Grid.setFont(font);
        QObject::connect(&Grid, &StringGrid::selectCell,
                         [this](StringGrid *sender, int col, int row, bool &canSelect) {
                             Events.append({col, row, Grid.Row(), sender == &Grid});
                             canSelect = Allow;
                         });
        Grid.show();
        Exposed = QTest::qWaitForWindowExposed(&Grid);
    }

    // The header row and, in grid row 4, the worked run's fourth result.
    void WriteWorkedRow()
    {
        const QStringList header{QStringLiteral("N°"), QStringLiteral("Comb"),
                                 QStringLiteral("Trouvé")};
        const QStringList result{QStringLiteral("18"),
                                 QStringLiteral("21-25-43-45-47 ¤02 ¤10     "),
                                 QStringLiteral("2 + 1")};
        for (int col = 0; col < 3; ++col) {
            Grid.SetCell(col, 0, header[col]);
            Grid.SetCell(col, 4, result[col]);
        }
    }

    // Paints texts centred, as the results window does.
    void DrawTextsCentred()
    {
        QObject::connect(&Grid, &StringGrid::drawCell,
                         [](StringGrid *sender, int col, int row, const QRect &rect,
                            Components::GridDrawStates) {
                             const QString text = sender->Cell(col, row);
                             if (!text.isEmpty()) {
                                 sender->Canvas().FillRect(rect);
                                 sender->Canvas().DrawTextCentred(rect, text);
                             }
                         });
    }

    QImage Render() { return Grid.viewport()->grab().toImage(); }

    void Click(int col, int row)
    {
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.CellRect(col, row).center());
    }

    StringGrid Grid;
    QList<Selection> Events;
    bool Allow = true;
    bool Exposed = false;
};

// The smallest rectangle holding every pixel of `ink` within `area`; empty
// when there is none.
inline QRect InkBox(const QImage &image, const QRect &area, const QColor &ink)
{
    QRect box;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y) == ink) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace GridTest
