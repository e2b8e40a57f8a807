#include "Splitter.h"

#include <QLayout>
#include <QMouseEvent>
#include <QRubberBand>

#include <algorithm>

namespace Components {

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
    FLine = new QRubberBand(QRubberBand::Line, parentWidget());
    FLine->setGeometry(geometry());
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
