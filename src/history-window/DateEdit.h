// A date box that takes a date typed as people write it, a key at a time:
// "31/12/2021", "31122021", "1/1/2021" or "31/12/21". QDateEdit checks each
// key against the sections not yet typed, so that a day beyond the month
// shown ("31" over "19/02/2026"), a date beyond the range before its year is
// typed, or a "/" typed after a day that moved on by itself lose the keys
// that follow; this box keeps what is typed and sets the date once the year
// is typed or the typing ends. Tab and Shift+Tab leave the box, as they leave
// every other control: Ctrl+Left and Ctrl+Right, or a separator, move from
// section to section, and Up and Down change the section under the cursor.
#pragma once

#include <QDateEdit>

#include <array>
#include <cstddef>
#include <optional>

namespace HistoryWindow {

class DateEdit : public QDateEdit {
    Q_OBJECT
  public:
    explicit DateEdit(QWidget *parent = nullptr);

    // As wide as the widest date needs in the style and font: QDateTimeEdit
    // sizes a box with a calendar as a spin box (QStyle::CT_SpinBox, Qt 6.4
    // QDateTimeEdit::sizeHint) but lays its text out in a combo box's edit
    // field (SC_ComboBoxEditField), and leaves out the line edit's margins.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    enum TPart : std::size_t { Day, Month, Year };
    struct TTyping {
        std::array<QString, 3> Typed; // digits typed into each part
        std::array<bool, 3> Touched{};
        std::size_t Part = Day;
        bool MovedOn = false; // the part before was full: a separator now is no move
    };

    void Start();
    void TypeDigit(QChar digit);
    void TypeSeparator();
    void EraseDigit();
    void ShowTyping();
    // Sets the date typed, the parts not typed kept; ends the typing.
    void Commit();
    QString PartText(const TTyping &typing, std::size_t part) const;
    // The box's width, from `width` on, at which its edit field holds the
    // widest date.
    int WidthForWidestDate(int width, int height) const;
    int EditFieldWidth(int width, int height) const;

    std::optional<TTyping> FTyping;
};

} // namespace HistoryWindow
