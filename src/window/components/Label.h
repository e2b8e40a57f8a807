// A label that reports a click of the left mouse button on it. Screen
// readers see a link whose one action is that click; like the label it
// is, it takes no keyboard focus.
#pragma once

#include <QLabel>

namespace Components {

class Label : public QLabel {
    Q_OBJECT
  public:
    explicit Label(QWidget *parent = nullptr);
    explicit Label(const QString &text, QWidget *parent = nullptr);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace Components
