// Records and closes every modal box the program shows while an action runs:
// start one before the action, read what was shown after it.
#pragma once

#include <QAccessible>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

struct ShownBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    // Every box of the program is an alert to screen readers.
    QAccessible::Role Role = QAccessible::AlertMessage;
    friend bool operator==(const ShownBox &, const ShownBox &) = default;
};

char *toString(const ShownBox &box);

class ModalBoxes : public QObject {
    Q_OBJECT
  public:
    ModalBoxes();
    const QList<ShownBox> &Shown() const { return FShown; }

  private:
    void CloseActiveBox();

    QTimer FTimer;
    QList<ShownBox> FShown;
};
