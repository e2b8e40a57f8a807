#include "window/components/PageControl.h"

#include <QLayout>
#include <QSignalBlocker>

namespace Components {

void PageControl::ShowSheet(QWidget *sheet)
{
    const QSignalBlocker blocker(this);
    setCurrentWidget(sheet);
}

void PageControl::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    for (int i = 0; i < count(); ++i) {
        QWidget *sheet = widget(i);
        sheet->setGeometry(sheet->parentWidget()->rect());
        if (QLayout *layout = sheet->layout())
            layout->setGeometry(sheet->rect());
    }
}

} // namespace Components
