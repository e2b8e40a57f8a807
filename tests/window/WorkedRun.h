// The draw that the window tests check most, the rows it lists, and what the
// results look like when they are empty.
#pragma once

#include "MainFormDriver.h"

#include <QList>
#include <QString>

inline const QString WorkedDraw = QStringLiteral("01 03 25 38 47 01 02");
inline const QString WorkedVerification = QStringLiteral("01-03-25-38-47 ¤01 ¤02 ");

// A grid's display text: its numbers, a space after the last star, then the
// four closing spaces.
inline QString Comb(const QString &numbers) { return numbers + QStringLiteral("     "); }

inline const QList<ResultRow> WorkedRows{{"1", Comb("01-03-25-38-47 ¤01 ¤02"), "5 + 2"},
                                         {"2", Comb("01-21-32-38-50 ¤01 ¤03"), "2 + 1"},
                                         {"3", Comb("01-10-38-43-45 ¤01 ¤04"), "2 + 1"},
                                         {"18", Comb("21-25-43-45-47 ¤02 ¤10"), "2 + 1"},
                                         {"34", Comb("10-25-32-47-50 ¤04 ¤11"), "2"}};

// No combination or found text in any row below the row count, and nothing
// of them for a screen reader either: no spoken form, no row note.
inline bool ResultCellsEmpty(MainFormDriver &window)
{
    const Components::StringGrid &grid = window.Grid();
    for (int row = 1; row < grid.RowCount(); ++row)
        for (int col = 1; col <= 2; ++col)
            if (!grid.Cell(col, row).isEmpty() || !grid.SpokenCell(col, row).isEmpty() ||
                !grid.RowNote(row).isEmpty())
                return false;
    return true;
}
