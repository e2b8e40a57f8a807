// A top-level window that reports when it is about to be shown and when its
// size has changed, and that stands at the centre of the desktop when first
// shown.
#pragma once

#include <QWidget>

namespace Components {

class Form : public QWidget {
    Q_OBJECT
  public:
    // The form's plain containers are groupings for screen readers.
    explicit Form(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

  signals:
    // Just before the window becomes visible, before it is placed.
    void aboutToShow();
    // After the controls have been aligned to the new size.
    void resized();

  protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void MoveToDesktopCentre();
    void TellFocus();

    bool FPlaced = false;
};

} // namespace Components
