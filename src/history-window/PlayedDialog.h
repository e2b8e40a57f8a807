// Which draws the player played, as carlune-check's --joue, --depuis and
// --pause say it: the dialog that sets it, by mouse, keyboard or screen
// reader, and its place in the settings.
#pragma once

#include "history/PlayedDraws.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QSettings;

namespace HistoryWindow {

// The choice kept in `settings`; every draw when none is, or when what is
// kept does not read (a value left out, the rest kept).
CarluneHistory::TPlayedDraws PlayedOfSettings(const QSettings &settings);
void SavePlayed(QSettings &settings, const CarluneHistory::TPlayedDraws &played);

class PlayedDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows `played`; the dates are offered up to the end of `today`'s year.
    PlayedDialog(const CarluneHistory::TPlayedDraws &played, const QDate &today,
                 QWidget *parent = nullptr);

    // The choice as the dialog shows it.
    CarluneHistory::TPlayedDraws Played() const;

  private:
    void AddPause();
    void RemovePause();
    void ShowPauses();

    QComboBox *FDays = nullptr;
    QCheckBox *FFromOn = nullptr;
    QDateEdit *FFrom = nullptr;
    QListWidget *FPauseList = nullptr;
    QDateEdit *FPauseFirst = nullptr;
    QDateEdit *FPauseLast = nullptr;
    QPushButton *FRemove = nullptr;
    std::vector<CarluneHistory::TPause> FPauses;
};

} // namespace HistoryWindow
