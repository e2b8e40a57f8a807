// A single-line edit box that takes a text of any length.
#pragma once

#include <QLineEdit>

namespace Components {

class Edit : public QLineEdit {
    Q_OBJECT
  public:
    explicit Edit(QWidget *parent = nullptr);
};

} // namespace Components
