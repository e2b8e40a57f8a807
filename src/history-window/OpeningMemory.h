// What the history window remembers between its runs, in its settings: the
// files opened recently, the files of the last opening, and the dated draws
// each archive held when last opened, to tell the draws new since then.
#pragma once

#include "history-window/HistoryDocument.h"

#include <QStringList>

class QSettings;

namespace HistoryWindow {

inline constexpr int MostRecentFiles = 8;

class OpeningMemory {
  public:
    explicit OpeningMemory(QSettings &settings);

    // The files opened recently, the latest first, MostRecentFiles at most:
    // the first absolute paths of the settings' list, once each, whatever
    // the list holds after them.
    QStringList RecentFiles() const;

    // The last opening's files, those gone forgotten: the next start will
    // not tell them again.
    struct TLastOpening {
        QStringList Present;
        QStringList Vanished;
    };
    TLastOpening TakeLastOpening();

    // Remembers an opening, each file's path made absolute: its files the
    // last opening and the most recent, and the dated draws each holds.
    // Returns the draws new since the last time: the draws held by a file
    // that remembered an opening which none of the files opened remembered.
    // A draw one file held last time is not new, even to another file just
    // grown by it: it was shown then. A file opened for the first time makes
    // no draw new. The memory of the archives is then cut down to the
    // recent files and this opening's, those still there.
    TNewDraws Remember(const QVector<TFileDates> &files);

  private:
    void Prune(const QStringList &kept);

    QSettings &FSettings;
};

} // namespace HistoryWindow
