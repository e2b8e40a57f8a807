#include "window/components/Label.h"

#include "qt-support/AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace Components {

namespace {

class LabelAccessible : public QAccessibleWidget {
  public:
    explicit LabelAccessible(Label *label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return TheLabel()->text();
        return QAccessibleWidget::text(type);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            emit TheLabel()->clicked();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

  private:
    Label *TheLabel() const { return static_cast<Label *>(widget()); }
};

} // namespace

Label::Label(QWidget *parent) : Label(QString(), parent) {}

Label::Label(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    QtSupport::InstallAccessibility<Label, LabelAccessible>();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace Components
