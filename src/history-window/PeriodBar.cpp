#include "history-window/PeriodBar.h"

#include "history-window/DateEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace HistoryWindow {

QWidget *PeriodBar::Build(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("Periode"));
    bar->setAccessibleName(tr("Période"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const auto dateEdit = [&](const QString &label, const QString &name,
                              const QString &description) {
        auto *caption = new QLabel(label, bar);
        auto *edit = new DateEdit(bar);
        edit->setObjectName(name);
        edit->setAccessibleDescription(description);
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        caption->setBuddy(edit);
        row->addWidget(caption);
        row->addWidget(edit);
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            emit Edited({FFrom->date(), FTo->date()});
        });
        return edit;
    };
    // Alt+D opens the Édition menu, Alt+A is the "au" box's.
    FFrom = dateEdit(tr("D&u"), QStringLiteral("Du"), tr("Premier jour de la période"));
    FTo = dateEdit(tr("&au"), QStringLiteral("Au"), tr("Dernier jour de la période"));
    row->addSpacing(12);
    const auto quick = [&](const QString &text, const QString &name, auto period) {
        auto *button = new QPushButton(text, bar);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, period] { emit Chosen(period()); });
        row->addWidget(button);
    };
    quick(tr("Cette a&nnée"), QStringLiteral("CetteAnnee"), [this] { return ThisYear(FToday); });
    quick(tr("Les &12 derniers mois"), QStringLiteral("DouzeMois"),
          [this] { return LastTwelveMonths(FToday); });
    quick(tr("&Tout"), QStringLiteral("Tout"), [] { return WholeHistory(); });
    row->addStretch(1);
    return bar;
}

void PeriodBar::SetHistory(const QDate &first, const QDate &last)
{
    // Whole years from 2004, the first draw's (13/02/2004, core/GamePeriods.cpp),
    // whatever the files hold: a day and a month typed before their year
    // stay within the range.
    for (QDateEdit *edit : {FFrom, FTo}) {
        const QSignalBlocker blocker(edit);
        edit->setEnabled(first.isValid());
        edit->setDateRange(QDate(2004, 1, 1), QDate(std::max(last, FToday).year(), 12, 31));
    }
}

void PeriodBar::Show(const TPeriod &period, const QDate &first, const QDate &last)
{
    // A date being typed is left alone: setting it again would move the
    // typing back to its first section.
    for (const auto &[edit, date] : {std::pair{FFrom, period.From.isValid() ? period.From : first},
                                     std::pair{FTo, period.To.isValid() ? period.To : last}})
        if (date.isValid() && edit->date() != date) {
            const QSignalBlocker blocker(edit);
            edit->setDate(date);
        }
}

} // namespace HistoryWindow
