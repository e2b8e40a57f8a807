/*
 * Runs the reading of history files for the window: it starts a HistoryLoader on given paths or on
 * files picked in a dialog, and passes the loader's signals on to a progress row and to the
 * announcements. BuildBar must run before any reading starts, because the handlers use the bar and
 * the progress bar it creates. A reading ends in one of three ways: it is loaded and Read is
 * emitted, it is refused with a warning box, or it is cancelled with a message. Each way hides the
 * bar.
 */
#include "history-window/ReadingSession.h"

#include "history-window/ActivationBack.h"
#include "history-window/Announcements.h"
#include "history-window/WindowTexts.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace HistoryWindow {

// Every stage of the loader is routed here, and the loader is a member, so it lives exactly as
// long as the session.
ReadingSession::ReadingSession(QWidget *window, Announcements &news) : FWindow(window), FNews(news)
{
    connect(&FLoader, &HistoryLoader::Started, this, &ReadingSession::Started);
    connect(&FLoader, &HistoryLoader::Progress, this, &ReadingSession::Progressed);
    connect(&FLoader, &HistoryLoader::Loaded, this, &ReadingSession::Ended);
    connect(&FLoader, &HistoryLoader::Refused, this, &ReadingSession::Refused);
    connect(&FLoader, &HistoryLoader::Cancelled, this, &ReadingSession::Cancelled);
}

QWidget *ReadingSession::BuildBar()
{
    // Beside the tables, not in the status bar: Orca leaves unspoken the
    // progress bars of a status bar (its setting ignoreStatusBarProgressBars,
    // on by default, orca/settings.py).
    FBar = new QWidget(FWindow);
    FBar->setObjectName(QStringLiteral("Chargement"));
    FBar->setAccessibleName(tr("Chargement"));
    auto *row = new QHBoxLayout(FBar);
    row->setContentsMargins(0, 0, 0, 0);
    FProgress = new QProgressBar(FBar);
    FProgress->setObjectName(QStringLiteral("Progression"));
    FProgress->setAccessibleName(tr("Lecture des fichiers"));
    // Progress is counted in thousandths so it can move smoothly; the %p format still shows a
    // whole percentage.
    FProgress->setRange(0, 1000);
    FProgress->setFormat(tr("%p %"));
    FCancelButton = new QPushButton(tr("Annuler"), FBar);
    FCancelButton->setObjectName(QStringLiteral("Annuler"));
    row->addWidget(FProgress, 1);
    row->addWidget(FCancelButton);
    // Cancel goes straight to the loader, whose Cancelled signal then hides the bar.
    connect(FCancelButton, &QPushButton::clicked, &FLoader, &HistoryLoader::Cancel);
    // The bar stays hidden until the loader reports Started.
    FBar->hide();
    return FBar;
}

void ReadingSession::Start(const QStringList &paths, const QDate &today)
{
    // An empty list, as when the file dialog is dismissed, starts nothing and leaves the current
    // view as it is.
    if (paths.isEmpty())
        return;
    FLoader.Start(paths, today);
}

void ReadingSession::StartFromDialog(const QDate &today)
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        FWindow, tr("Ouvrir un historique des tirages"), QString(),
        tr("Historiques (*.csv *.txt *.zip *.gz);;Tous les fichiers (*)"));
    // This runs after the dialog closes, whether or not files were chosen.
    AskActivationBack(FWindow);
    Start(paths, today);
}

void ReadingSession::Started()
{
    // Shown first: a progress bar tells its value only while it is shown.
    FBar->show();
    FProgress->setValue(0);
    FNews.SetLine(tr("Lecture en cours…"));
    FNews.Say(tr("Lecture des fichiers en cours"));
}

void ReadingSession::Progressed(qint64 read, qint64 total)
{
    // A total of zero or less shows 0 instead of dividing by it; 300 bytes read of 1200 gives 250,
    // shown as 25 %.
    FProgress->setValue(total <= 0 ? 0 : static_cast<int>(read * 1000 / total));
}

void ReadingSession::Ended()
{
    FBar->hide();
    emit Read();
    // The message names every path the loader read, separated by commas.
    FNews.Show(tr("Lecture terminée : %1.").arg(FLoader.Paths().join(QStringLiteral(", "))));
}

void ReadingSession::Refused(const QString &file, const QStringList &reasons)
{
    FBar->hide();
    FNews.DropUnsaid(); // the reading's start is past news
    FNews.SetLine(FNews.WithNote(tr("Fichier refusé : %1").arg(file)));
    // The message box is the one announcement of the refusal: screen readers
    // read a dialog as it opens.
    QMessageBox box(QMessageBox::Warning, Caption(),
                    tr("Le fichier %1 ne peut être ouvert ; la vue reste celle d'avant.").arg(file),
                    QMessageBox::Ok, FWindow);
    box.setObjectName(QStringLiteral("Refus"));
    box.setInformativeText(reasons.join(u'\n'));
    // exec() blocks until the user closes the box, and only then is AskActivationBack called.
    box.exec();
    AskActivationBack(FWindow);
}

void ReadingSession::Cancelled()
{
    // The previous view is kept because no Read signal is emitted.
    FBar->hide();
    FNews.Show(tr("Lecture annulée ; la vue reste celle d'avant."));
}

} // namespace HistoryWindow
