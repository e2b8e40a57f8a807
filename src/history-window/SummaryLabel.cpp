#include "history-window/SummaryLabel.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace HistoryWindow {

SummaryLabel::SummaryLabel(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setMargin(6);
}

void SummaryLabel::Show(const QString &text)
{
    setText(text);
    // The whole summary in its name: Orca 43 reads a label's name as it takes
    // the focus, not its description.
    setAccessibleName(tr("Résumé : %1").arg(QString(text).replace(u'\n', u' ')));
}

QString SummaryLabel::CopiedText() const
{
    // A label's selection ends its lines with U+2029, which pasted text
    // should not hold.
    return hasSelectedText() ? selectedText().replace(QChar::ParagraphSeparator, u'\n') : text();
}

void SummaryLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect();
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace HistoryWindow
