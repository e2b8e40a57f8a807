/*
 * Keeps the recent-files menu in step with OpeningMemory. AddMenu must come first, because
 * UpdateMenu, called from both AddMenu and Remember, writes into the menu that AddMenu creates.
 * Each entry emits OpenAsked with its one path, and VanishedText words the last opening's missing
 * files.
 */
#include "history-window/RecentFiles.h"

#include <QMenu>

namespace HistoryWindow {

QMenu *RecentFiles::AddMenu(QMenu *file)
{
    FMenu = file->addMenu(tr("Fichiers &récents"));
    FMenu->setObjectName(QStringLiteral("FichiersRecents"));
    UpdateMenu();
    return FMenu;
}

TNewDraws RecentFiles::Remember(const HistoryDocument &document)
{
    TNewDraws fresh = FMemory.Remember(document.FileDates());
    UpdateMenu();
    return fresh;
}

void RecentFiles::UpdateMenu()
{
    FMenu->clear();
    const QStringList recent = FMemory.RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        const QString &path = recent[i];
        // Entry i is shown as "&(i+1) path", so its number is its mnemonic; the third file reads
        // "&3 path". The path is captured by value, so it outlives the list.
        FMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this,
                         [this, path] { emit OpenAsked({path}); });
    }
    FMenu->setEnabled(!recent.isEmpty());
}

QString RecentFiles::VanishedText(const OpeningMemory::TLastOpening &last)
{
    const QString names = last.Vanished.join(QStringLiteral(", "));
    // There are three wordings: several files gone; one gone while others of that opening remain;
    // or the opening's only file gone.
    if (last.Vanished.size() > 1)
        return tr("Des derniers fichiers ouverts n'existent plus : %1.").arg(names);
    if (!last.Present.isEmpty())
        return tr("Un des derniers fichiers ouverts n'existe plus : %1.").arg(names);
    return tr("Le dernier fichier ouvert, %1, n'existe plus.").arg(names);
}

} // namespace HistoryWindow
