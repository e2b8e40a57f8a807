/*
 * Keeps, of the addresses a drag carries, the local files, judged by QUrl::isLocalFile.
 */
#include "history-window/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace HistoryWindow {

bool OnlyLocalFiles(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    // An empty list answers false, where all_of alone would answer true.
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

QStringList LocalFiles(const QMimeData &data)
{
    QStringList paths;
    // Other addresses are dropped without a word, so the list can be empty.
    for (const QUrl &url : data.urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    return paths;
}

} // namespace HistoryWindow
