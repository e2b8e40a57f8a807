#include "window/components/MessageBox.h"

#include "qt-support/AccessibleFactory.h"
#include "qt-support/Application.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Components {

namespace {

// A message the user must answer is an alert, as the error box is. Its
// text is its label's, which a screen reader reads with the alert: told
// again as the alert's description, it would be heard twice.
class MessageBoxAccessible : public QAccessibleWidget {
  public:
    explicit MessageBoxAccessible(MessageBox *box)
        : QAccessibleWidget(box, QAccessible::AlertMessage)
    {
    }
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(type);
    }
};

} // namespace

MessageBox::MessageBox(const QString &text, QWidget *parent)
    : QDialog(parent), FText(new QLabel(text))
{
    QtSupport::InstallAccessibility<MessageBox, MessageBoxAccessible>();
    setWindowTitle(QtSupport::Application::Title());
    FText->setObjectName(QStringLiteral("MessageText"));
    FText->setTextFormat(Qt::PlainText);
    FText->setWordWrap(true);
    FText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A word-wrapped label asks for a narrow width of its own; give it the
    // width its text needs on one line, up to half the screen.
    const int widest = screen()->geometry().width() / 2;
    const QRect needed =
        FText->fontMetrics().boundingRect(QRect(0, 0, widest, 0), Qt::TextWordWrap, text);
    FText->setFixedWidth(qMin(needed.width(), widest));

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FText);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString MessageBox::Text() const { return FText->text(); }

void MessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QRect screenArea = screen()->geometry();
    const QSize frame = frameGeometry().size();
    move(screenArea.x() + (screenArea.width() - frame.width()) / 2,
         screenArea.y() + (screenArea.height() - frame.height()) / 2);
}

void ShowMessage(const QString &text)
{
    MessageBox box(text, QApplication::activeWindow());
    box.exec();
}

void ShowErrorBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QtSupport::Application::Title(), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace Components
