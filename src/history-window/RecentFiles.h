// The menu of the files opened recently, over what the window remembers of
// its openings (OpeningMemory): updated at each opening remembered, each
// entry asking for its file to be opened; and the last opening's files gone,
// named.
#pragma once

#include "history-window/OpeningMemory.h"

#include <QObject>

class QMenu;
class QSettings;

namespace HistoryWindow {

class RecentFiles : public QObject {
    Q_OBJECT
  public:
    explicit RecentFiles(QSettings &settings) : FMemory(settings) {}

    // The menu "Fichiers récents" added to `file`, with the recent files.
    QMenu *AddMenu(QMenu *file);

    // Remembers the opening of `document`'s files, and shows them in the
    // menu; the draws new since the last time (OpeningMemory::Remember).
    TNewDraws Remember(const HistoryDocument &document);
    OpeningMemory::TLastOpening TakeLastOpening() { return FMemory.TakeLastOpening(); }

    // The last opening's files gone, named: "Le dernier fichier ouvert, F,
    // n'existe plus."
    static QString VanishedText(const OpeningMemory::TLastOpening &last);

  signals:
    void OpenAsked(const QStringList &paths);

  private:
    void UpdateMenu();

    OpeningMemory FMemory;
    QMenu *FMenu = nullptr;
};

} // namespace HistoryWindow
