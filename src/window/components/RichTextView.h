// A read-only text view: the user can select and copy, not change the text.
// Long lines wrap at the view's width; a vertical scroll bar shows when the
// text is taller than the view.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace Components {

class RichTextView : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit RichTextView(QWidget *parent = nullptr);

    // The text's lines, one for each block of the document.
    QStringList Lines() const;
};

} // namespace Components
