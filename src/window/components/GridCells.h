// The texts of a string grid, kept by column and row apart from the grid's
// counts: any cell may be written, also beyond the last row or column, and
// a cell never written reads as empty. A cell holds its texts by role, as an
// item model's does: the text shown (Qt::DisplayRole) and what a screen
// reader reads in its place (Qt::AccessibleTextRole); a row holds a note
// (Qt::AccessibleDescriptionRole).
#pragma once

#include <QString>

#include <map>
#include <tuple>

namespace Components {

class GridCells {
  public:
    QString Text(int col, int row, int role) const;
    // Keeps `text`, an empty one forgotten; tells whether anything changed.
    // A new shown text drops the cell's spoken one, which was made for the
    // text before it.
    bool SetText(int col, int row, int role, const QString &text);
    QString RowNote(int row) const;
    bool SetRowNote(int row, const QString &note);

    // What a screen reader reads as a cell's name: its accessible text, and
    // its shown text where it has none, the order in which Qt's item views
    // read a model's roles.
    QString AccessibleName(int col, int row) const;

  private:
    std::map<std::tuple<int, int, int>, QString> FTexts; // by column, row, role
    std::map<int, QString> FRowNotes;
};

} // namespace Components
