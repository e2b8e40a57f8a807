// A picture, drawn through its transparent pixels, with an optional popup
// menu that a right-click on it opens at the mouse.
#pragma once

#include <QLabel>

class QMenu;

namespace Components {

class Picture : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    void SetPopupMenu(QMenu *menu) { FPopupMenu = menu; }

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    QMenu *FPopupMenu = nullptr;
};

} // namespace Components
