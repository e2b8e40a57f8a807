// The program's modal message box: the application's title as caption, no
// icon, the text wrapped at half the screen's width, a single "OK" button that
// Enter and Escape press, centred on the screen.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace Components {

class MessageBox : public QDialog {
    Q_OBJECT
  public:
    explicit MessageBox(const QString &text, QWidget *parent = nullptr);
    QString Text() const;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QLabel *FText;
};

// Shows `text` and returns when the user has closed the box.
void ShowMessage(const QString &text);

// The error box: the application's title as caption, the stop icon, `text`
// and a single "OK" button that Enter and Escape press.
void ShowErrorBox(const QString &text);

} // namespace Components
