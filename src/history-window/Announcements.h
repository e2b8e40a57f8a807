// What the window tells of its news: the status bar's line, a note kept for
// the next news there, and the same said to screen readers once the window
// is active.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace HistoryWindow {

class Announcements {
  public:
    explicit Announcements(QWidget *window) : FWindow(window) {}

    // The status bar's line, and the control that speaks when the focus is
    // on none of the window's; once the window's controls are built.
    void Attach(QLabel *status, QWidget *speaker);

    // `text` in the status bar, with the note pending, and said.
    void Show(const QString &text);
    // `text` in the status bar alone, said or not.
    void SetLine(const QString &text);
    // Says `text` to screen readers, once the window is active.
    void Say(const QString &text);
    // What was to be said, now past news, left unsaid.
    void DropUnsaid() { FToSay.clear(); }

    // A note for the status bar, joined to the next news there.
    void SetNote(const QString &note) { FNote = note; }
    // `text` followed by the note pending, which is then gone.
    QString WithNote(const QString &text);

    // From the window's changeEvent: a screen reader drops what an inactive
    // window says, which is said once the window is active again.
    void ActivationChanged();

  private:
    void SayNow();

    QWidget *FWindow;
    QLabel *FStatus = nullptr;
    QWidget *FSpeaker = nullptr;
    QString FToSay;
    QString FNote;
};

} // namespace HistoryWindow
