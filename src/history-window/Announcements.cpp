/*
 * Announcements keeps the text to speak in FToSay until the window is active. Say speaks at once
 * when it is; otherwise ActivationChanged speaks it later through a zero-delay timer. WithNote
 * consumes the pending note.
 */
#include "history-window/Announcements.h"

#include "qt-support/Announcement.h"

#include <QLabel>
#include <QTimer>

namespace HistoryWindow {

void Announcements::Attach(QLabel *status, QWidget *speaker)
{
    FStatus = status;
    FSpeaker = speaker;
}

QString Announcements::WithNote(const QString &text)
{
    // With note "N": text "T" gives "T N", an empty text gives "N", and no note gives the text
    // unchanged.
    const QString joined = FNote.isEmpty() ? text : text.isEmpty() ? FNote : text + u' ' + FNote;
    FNote.clear();
    return joined;
}

void Announcements::Show(const QString &text)
{
    const QString shown = WithNote(text);
    FStatus->setText(shown);
    Say(shown);
}

void Announcements::SetLine(const QString &text) { FStatus->setText(text); }

void Announcements::Say(const QString &text)
{
    FToSay = text;
    if (FWindow->isActiveWindow())
        SayNow();
}

void Announcements::SayNow()
{
    if (FToSay.isEmpty())
        return;
    // The control that has the focus in this window, or had it before a
    // dialog.
    QWidget *focus = FWindow->focusWidget();
    // With no focused control, or a hidden one, FSpeaker speaks instead.
    QWidget *source = focus != nullptr && focus->isVisible() ? focus : FSpeaker;
    QtSupport::Announce(source, FToSay);
    // Cleared so that a later activation does not say it again.
    FToSay.clear();
}

void Announcements::ActivationChanged()
{
    // After the window's focus has been told.
    if (FWindow->isActiveWindow() && !FToSay.isEmpty())
        QTimer::singleShot(0, FWindow, [this] { SayNow(); });
}

} // namespace HistoryWindow
