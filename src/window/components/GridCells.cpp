/*
 * Keeps cell texts in a map keyed by column, row and role, and row notes in a map keyed by row.
 * Only non-empty texts are stored, so a missing entry and an empty text read alike.
 */
#include "window/components/GridCells.h"

#include <qnamespace.h>

namespace Components {

namespace {

template <typename Key> QString Kept(const std::map<Key, QString> &texts, const Key &key)
{
    const auto found = texts.find(key);
    return found == texts.end() ? QString() : found->second;
}

// Keeps `text` under `key`, or forgets the key for an empty text; tells
// whether anything changed.
template <typename Key>
bool Keep(std::map<Key, QString> &texts, const Key &key, const QString &text)
{
    const auto found = texts.find(key);
    // Nothing changes when an absent key is given an empty text, or a present key its own text
    // again.
    if (found == texts.end() ? text.isEmpty() : found->second == text)
        return false;
    if (text.isEmpty())
        texts.erase(found);
    else
        texts.insert_or_assign(key, text);
    return true;
}

} // namespace

QString GridCells::Text(int col, int row, int role) const
{
    return Kept(FTexts, std::tuple(col, row, role));
}

bool GridCells::SetText(int col, int row, int role, const QString &text)
{
    if (!Keep(FTexts, std::tuple(col, row, role), text))
        return false;
    // Erased even when the new shown text is empty.
    if (role == Qt::DisplayRole)
        FTexts.erase(std::tuple(col, row, int(Qt::AccessibleTextRole)));
    return true;
}

QString GridCells::RowNote(int row) const { return Kept(FRowNotes, row); }

bool GridCells::SetRowNote(int row, const QString &note) { return Keep(FRowNotes, row, note); }

QString GridCells::AccessibleName(int col, int row) const
{
    const QString spoken = Text(col, row, Qt::AccessibleTextRole);
    return spoken.isEmpty() ? Text(col, row, Qt::DisplayRole) : spoken;
}

} // namespace Components
