// A push button with a picture left of its caption, the two centred as a
// group, GlyphSpacing pixels apart.
#pragma once

#include <QPushButton>

namespace Components {

class BitButton : public QPushButton {
    Q_OBJECT
  public:
    static constexpr int GlyphSpacing = 4;

    using QPushButton::QPushButton;

    // Where the picture and the caption are drawn, in the button's
    // coordinates.
    QRect GlyphRect() const;
    QRect CaptionRect() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QRect GroupRect() const;
};

} // namespace Components
