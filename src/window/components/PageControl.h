// Tabbed pages, one sheet in front at a time.
#pragma once

#include <QTabWidget>

namespace Components {

class PageControl : public QTabWidget {
    Q_OBJECT
  public:
    using QTabWidget::QTabWidget;

    // Brings `sheet` to the front without raising currentChanged.
    void ShowSheet(QWidget *sheet);
    QWidget *ActivePage() const { return currentWidget(); }

  protected:
    // Every sheet, not only the one in front, is kept at the size of the page
    // area, so that a control on a hidden sheet can be fitted to its place.
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace Components
