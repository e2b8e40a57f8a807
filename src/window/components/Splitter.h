// A vertical bar that sets the width of the control on its left. While the
// mouse button is held a hatched line follows the mouse; the new width applies on
// release. The control on the right keeps at least MinSize pixels, and a drag
// that leaves the left one MinSize pixels wide or narrower collapses it to 0.
#pragma once

#include <QWidget>

namespace Components {

class Splitter : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MinSize = 30;

    explicit Splitter(QWidget *parent = nullptr);
    void SetResizedControl(QWidget *control) { FControl = control; }

    // The width a release with the bar's left edge at `barLeft` (in the
    // parent's coordinates) gives the control.
    int DraggedWidth(int barLeft) const;

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    int BarLeft(const QMouseEvent *event) const;

    QWidget *FControl = nullptr;
    QWidget *FLine = nullptr; // shown while the button is held
    int FGrabX = 0;
};

} // namespace Components
