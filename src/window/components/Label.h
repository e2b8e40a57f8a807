// A label that reports a click of the left mouse button on it.
#pragma once

#include <QLabel>

namespace Components {

class Label : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace Components
