// The reading of the files opened, as the window shows it: the loading bar
// with its progress and its cancel button, what is said as a reading starts
// and ends, and a refusal shown in a message box. The reading itself is
// HistoryLoader's, off the UI thread.
#pragma once

#include "history-window/HistoryLoader.h"

#include <QObject>

class QProgressBar;
class QPushButton;
class QWidget;

namespace HistoryWindow {

class Announcements;

class ReadingSession : public QObject {
    Q_OBJECT
  public:
    // `window` holds the loading bar and owns the message boxes; `news`
    // tells the reading's news.
    ReadingSession(QWidget *window, Announcements &news);

    HistoryLoader &Loader() { return FLoader; }
    // The loading bar, hidden but while a reading is under way.
    QWidget *BuildBar();
    // Reads `paths`, dates checked against `today`; nothing for none.
    void Start(const QStringList &paths, const QDate &today);
    // Reads the files chosen in the open dialog.
    void StartFromDialog(const QDate &today);

  signals:
    // Every file read: the loader's document is the one to show. Its news
    // follows in the status bar.
    void Read();

  private:
    void Started();
    void Progressed(qint64 read, qint64 total);
    void Ended();
    void Refused(const QString &file, const QStringList &reasons);
    void Cancelled();

    QWidget *FWindow;
    Announcements &FNews;
    HistoryLoader FLoader;
    QWidget *FBar = nullptr;
    QProgressBar *FProgress = nullptr;
    QPushButton *FCancelButton = nullptr;
};

} // namespace HistoryWindow
