#include "window/components/Splitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Components {

namespace {

// The drag line: every other pixel, over whatever lies beneath it.
class HatchedLine : public QWidget {
  public:
    explicit HatchedLine(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SplitterLine"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
    }
};

} // namespace

Splitter::Splitter(QWidget *parent) : QWidget(parent) { setCursor(Qt::SplitHCursor); }

int Splitter::DraggedWidth(int barLeft) const
{
    const int widest = parentWidget()->width() - FControl->x() - width() - MinSize;
    const int dragged = std::min(barLeft - FControl->x(), widest);
    return dragged <= MinSize ? 0 : dragged;
}

int Splitter::BarLeft(const QMouseEvent *event) const
{
    return mapToParent(event->position().toPoint()).x() - FGrabX;
}

void Splitter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FControl == nullptr)
        return;
    FGrabX = event->position().toPoint().x();
    FLine = new HatchedLine(parentWidget());
    FLine->setGeometry(geometry());
    FLine->raise();
    FLine->show();
}

void Splitter::mouseMoveEvent(QMouseEvent *event)
{
    if (FLine == nullptr)
        return;
    const int left = FControl->x() + DraggedWidth(BarLeft(event));
    FLine->move(left, y());
}

void Splitter::mouseReleaseEvent(QMouseEvent *event)
{
    if (FLine == nullptr || event->button() != Qt::LeftButton)
        return;
    delete FLine;
    FLine = nullptr;
    FControl->setFixedWidth(DraggedWidth(BarLeft(event)));
    if (QLayout *layout = parentWidget()->layout())
        layout->activate();
}

} // namespace Components
