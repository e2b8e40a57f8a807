#include "history-window/PlayedDialog.h"

#include "core/GamePeriods.h"
#include "history-window/DateEdit.h"
#include "history-window/DayDates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace HistoryWindow {

using namespace CarluneHistory;
using namespace std::chrono;

namespace {

// The words carlune-check takes, so that the settings read as its options.
const QString DaysKey = QStringLiteral("tirages-joues/jours");
// Each key keeps one part of the choice, and SavePlayed removes the key of a part that is absent.
const QString FromKey = QStringLiteral("tirages-joues/depuis");
const QString PausesKey = QStringLiteral("tirages-joues/pauses");

// Pairs a TPlayedDays value with its label, which is left untranslated here and translated by tr()
// when the combo box is filled.
struct TDaysChoice {
    TPlayedDays Days;
    const char *Text;
};
// The order of these entries is the combo box's index order, and Played() turns an index back into
// a value through this same array.
constexpr std::array<TDaysChoice, 3> DaysChoices = {{
    {TPlayedDays::Every, "Tous les tirages"},
    {TPlayedDays::Tuesdays, "Les mardis"},
    {TPlayedDays::Fridays, "Les vendredis"},
}};

// Copies from an explicit length, so the view does not need a terminating null.
QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The range runs to the end of today's year, and the box starts on today until a saved date
// replaces it.
DateEdit *NewDateEdit(QWidget *parent, const QString &name, const QString &accessibleName,
                      const QDate &today)
{
    auto *edit = new DateEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    edit->setCalendarPopup(true);
    // From the first draw's year (13/02/2004, core/GamePeriods.cpp), as the
    // period's boxes.
    edit->setDateRange(QDate(2004, 1, 1), QDate(today.year(), 12, 31));
    edit->setDate(today);
    return edit;
}

} // namespace

// Each key is read on its own, so a value that does not read keeps only that part at the default
// of TPlayedDraws, while the others still apply.
TPlayedDraws PlayedOfSettings(const QSettings &settings)
{
    TPlayedDraws played;
    if (const auto days = PlayedDaysOfText(settings.value(DaysKey).toString().toStdString()))
        played.SetDays(*days);
    if (const auto from =
            SoftwareUtils::DateOfText(settings.value(FromKey).toString().toStdString()))
        played.SetFrom(from);
    for (const QString &text : settings.value(PausesKey).toStringList()) {
        // The variant holds either a TPause or, when the text did not read, a string; such entries
        // are skipped and the remaining pauses are still added.
        const std::variant<TPause, std::string> pause = PauseOfText(text.toStdString());
        if (const auto *read = std::get_if<TPause>(&pause))
            played.AddPause(*read);
    }
    return played;
}

// The days are always written; the start date and the pauses are removed when absent, so that
// reading them back gives the defaults again.
void SavePlayed(QSettings &settings, const TPlayedDraws &played)
{
    settings.setValue(DaysKey, Text(PlayedDaysWord(played.Days())));
    if (played.From())
        settings.setValue(FromKey, Text(SoftwareUtils::DateText(*played.From())));
    else
        settings.remove(FromKey);
    QStringList pauses;
    for (const TPause &pause : played.Pauses())
        pauses.push_back(Text(PauseText(pause)));
    if (pauses.isEmpty())
        settings.remove(PausesKey);
    else
        settings.setValue(PausesKey, pauses);
}

// FPauses is the dialog's working copy of the pauses: the list widget shows it, and Played() reads
// it back.
PlayedDialog::PlayedDialog(const TPlayedDraws &played, const QDate &today, QWidget *parent)
    : QDialog(parent), FPauses(played.Pauses())
{
    setObjectName(QStringLiteral("TiragesJoues"));
    setWindowTitle(tr("Tirages joués"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("La mise, les gains, les tableaux et le graphique ne comptent que "
                                "les tirages joués ; les autres restent dans les tirages, "
                                "marqués « non » dans la colonne Joué."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    FDays = new QComboBox(this);
    FDays->setObjectName(QStringLiteral("JoursJoues"));
    // A combo box is named by its item, not by its label.
    FDays->setAccessibleName(tr("Tirages joués"));
    // If no entry matches, the current index stays at 0, which QComboBox sets when the first item
    // is added.
    for (const TDaysChoice &choice : DaysChoices) {
        FDays->addItem(tr(choice.Text));
        if (choice.Days == played.Days())
            FDays->setCurrentIndex(FDays->count() - 1);
    }
    auto *daysLabel = new QLabel(tr("&Tirages joués :"), this);
    daysLabel->setBuddy(FDays);
    form->addRow(daysLabel, FDays);

    auto *fromRow = new QHBoxLayout;
    FFromOn = new QCheckBox(tr("Joués &depuis le"), this);
    FFromOn->setObjectName(QStringLiteral("DepuisCoche"));
    FFrom = NewDateEdit(this, QStringLiteral("Depuis"), tr("Premier jour joué"), today);
    // The check box reflects whether a start date exists, and the toggled connection keeps the
    // date box enabled only while it is checked.
    FFromOn->setChecked(played.From().has_value());
    if (played.From())
        FFrom->setDate(QDateOfDay(*played.From()));
    FFrom->setEnabled(FFromOn->isChecked());
    connect(FFromOn, &QCheckBox::toggled, FFrom, &QWidget::setEnabled);
    fromRow->addWidget(FFromOn);
    fromRow->addWidget(FFrom);
    fromRow->addStretch(1);
    form->addRow(fromRow);
    layout->addLayout(form);

    auto *pausesLabel = new QLabel(tr("&Périodes sans jouer :"), this);
    FPauseList = new QListWidget(this);
    FPauseList->setObjectName(QStringLiteral("Pauses"));
    // A list is told by no label: it is given its name.
    FPauseList->setAccessibleName(tr("Périodes sans jouer"));
    pausesLabel->setBuddy(FPauseList);
    layout->addWidget(pausesLabel);
    layout->addWidget(FPauseList);

    auto *pauseRow = new QHBoxLayout;
    auto *firstLabel = new QLabel(tr("D&u"), this);
    FPauseFirst =
        NewDateEdit(this, QStringLiteral("DebutPause"), tr("Premier jour sans jouer"), today);
    firstLabel->setBuddy(FPauseFirst);
    auto *lastLabel = new QLabel(tr("&au"), this);
    FPauseLast =
        NewDateEdit(this, QStringLiteral("FinPause"), tr("Dernier jour sans jouer"), today);
    lastLabel->setBuddy(FPauseLast);
    auto *add = new QPushButton(tr("A&jouter la pause"), this);
    add->setObjectName(QStringLiteral("AjouterPause"));
    // Without auto-default, these buttons never take Enter while they have focus, so Enter keeps
    // going to OK.
    add->setAutoDefault(false);
    FRemove = new QPushButton(tr("&Retirer la pause"), this);
    FRemove->setObjectName(QStringLiteral("RetirerPause"));
    FRemove->setAutoDefault(false);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{firstLabel, FPauseFirst, lastLabel, FPauseLast, add})
        pauseRow->addWidget(widget);
    pauseRow->addStretch(1);
    pauseRow->addWidget(FRemove);
    layout->addLayout(pauseRow);
    connect(add, &QPushButton::clicked, this, &PlayedDialog::AddPause);
    connect(FRemove, &QPushButton::clicked, this, &PlayedDialog::RemovePause);
    // Remove is usable only while a row of the list is current.
    connect(FPauseList, &QListWidget::currentRowChanged, this,
            [this](int row) { FRemove->setEnabled(row >= 0); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The keyboard goes through them as they read, top to bottom.
    QWidget::setTabOrder(FDays, FFromOn);
    QWidget::setTabOrder(FFromOn, FFrom);
    QWidget::setTabOrder(FFrom, FPauseList);
    QWidget::setTabOrder(FPauseList, FPauseFirst);
    QWidget::setTabOrder(FPauseFirst, FPauseLast);
    QWidget::setTabOrder(FPauseLast, add);
    QWidget::setTabOrder(add, FRemove);
    QWidget::setTabOrder(FRemove, buttons);
    // Fills the list and sets Remove's state before the dialog first appears.
    ShowPauses();
    FDays->setFocus();
}

TPlayedDraws PlayedDialog::Played() const
{
    TPlayedDraws played;
    // An index of -1, when no item is current, is clamped to 0, the first choice.
    played.SetDays(DaysChoices[static_cast<std::size_t>(std::max(0, FDays->currentIndex()))].Days);
    if (FFromOn->isChecked())
        played.SetFrom(DayOfQDate(FFrom->date()));
    for (const TPause &pause : FPauses)
        played.AddPause(pause);
    return played;
}

// Typing the 10th then the 1st of a month still adds the pause from the 1st to the 10th.
void PlayedDialog::AddPause()
{
    QDate first = FPauseFirst->date(), last = FPauseLast->date();
    // Dates given the wrong way round still name one period.
    if (last < first)
        std::swap(first, last);
    // The new pause goes through a TPlayedDraws with the pauses already held, and FPauses takes
    // back the list it keeps, so the list shown is the one Played() will rebuild.
    TPlayedDraws joined;
    for (const TPause &pause : FPauses)
        joined.AddPause(pause);
    joined.AddPause({DayOfQDate(first), DayOfQDate(last)});
    FPauses = joined.Pauses();
    ShowPauses();
}

void PlayedDialog::RemovePause()
{
    const int row = FPauseList->currentRow();
    // This does nothing when no row is current or the row has no matching pause.
    if (row < 0 || static_cast<std::size_t>(row) >= FPauses.size())
        return;
    FPauses.erase(FPauses.begin() + row);
    ShowPauses();
    // The selection stays at the same row, or moves to the new last row: with three pauses,
    // removing row 2 selects row 1; removing the only pause gives -1, which leaves nothing
    // selected.
    FPauseList->setCurrentRow(std::min(row, FPauseList->count() - 1));
}

void PlayedDialog::ShowPauses()
{
    // Clearing the list also leaves no current row, so the last line disables Remove until a row
    // is chosen.
    FPauseList->clear();
    for (const TPause &pause : FPauses)
        FPauseList->addItem(tr("du %1 au %2")
                                .arg(Text(SoftwareUtils::DateText(pause.First)),
                                     Text(SoftwareUtils::DateText(pause.Last))));
    FRemove->setEnabled(FPauseList->currentRow() >= 0);
}

} // namespace HistoryWindow
