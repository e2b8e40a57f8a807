#include "ModalBoxes.h"

#include "window/components/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

ShownBox Describe(QWidget *box)
{
    ShownBox shown;
    shown.Title = box->windowTitle();
    if (auto *messageBox = qobject_cast<QMessageBox *>(box)) {
        shown.Text = messageBox->text();
        shown.Icon = messageBox->icon();
    } else if (auto *ours = qobject_cast<Components::MessageBox *>(box)) {
        shown.Text = ours->Text();
    }
    for (const QPushButton *button : box->findChildren<QPushButton *>())
        shown.Buttons.append(button->text());
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box))
        shown.Role = accessible->role();
    return shown;
}

QPushButton *OkButton(QWidget *box)
{
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("OK"))
            return button;
    return nullptr;
}

} // namespace

char *toString(const ShownBox &box)
{
    return QTest::toString(QStringLiteral("[%1 | %2 | icon %3 | %4 | role 0x%5]")
                               .arg(box.Title, box.Text)
                               .arg(box.Icon)
                               .arg(box.Buttons.join(u','))
                               .arg(int(box.Role), 0, 16));
}

ModalBoxes::ModalBoxes()
{
    connect(&FTimer, &QTimer::timeout, this, &ModalBoxes::CloseActiveBox);
    FTimer.start(5);
}

// A box without an "OK" button is still closed, so that a wrong box fails
// the test instead of hanging it.
void ModalBoxes::CloseActiveBox()
{
    QWidget *box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isVisible())
        return;
    FShown.append(Describe(box));
    if (QPushButton *ok = OkButton(box))
        ok->click();
    else if (auto *dialog = qobject_cast<QDialog *>(box))
        dialog->reject();
    else
        box->close();
}
