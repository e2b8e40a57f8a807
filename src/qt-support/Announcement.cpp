#include "qt-support/Announcement.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>

namespace QtSupport {

namespace {

// The message as a static text inside its source. Its source does not list
// it among its children: it is not part of the window, only heard.
class AnnouncementAccessible : public QAccessibleInterface {
  public:
    AnnouncementAccessible(QWidget *source, const QString &text) : FSource(source), FText(text) {}

    bool isValid() const override { return !FSource.isNull(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return FSource.isNull() ? nullptr : QAccessible::queryAccessibleInterface(FSource.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? FText : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (FSource.isNull())
            return {};
        return {FSource->mapToGlobal(QPoint(0, 0)), FSource->size()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

  private:
    QPointer<QWidget> FSource;
    QString FText;
};

} // namespace

void Announce(QWidget *source, const QString &text)
{
    if (!QAccessible::isActive() || source == nullptr || text.isEmpty())
        return;
    // Each message is a new object, so that the same text twice is heard
    // twice. The one before is kept until then: the screen reader may still
    // be reading it.
    static QAccessible::Id last = 0;
    auto *message = new AnnouncementAccessible(source, text);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(message);
    QAccessibleEvent event(message, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
    if (last != 0 && QAccessible::accessibleInterface(last) != nullptr)
        QAccessible::deleteAccessibleInterface(last);
    last = id;
}

} // namespace QtSupport
