// The summary at the top of the window: read-only text that Tab reaches.
// Selectable with the mouse only, so that no caret blinks in it as in a text
// to edit; Ctrl+A selects it all the same, and the window's Ctrl+C copies it
// (CopiedText). The style's focus frame shows where the focus is, as on a
// check box's text.
#pragma once

#include <QLabel>

namespace HistoryWindow {

class SummaryLabel final : public QLabel {
  public:
    explicit SummaryLabel(QWidget *parent);

    // Shows `text`, and gives it whole to screen readers.
    void Show(const QString &text);
    // What Ctrl+C copies of it: what is selected, or all of it.
    QString CopiedText() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace HistoryWindow
