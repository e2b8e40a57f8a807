// The period's date box typed as people type a date, a key at a time, with
// what QDateEdit loses of it: a day beyond the month shown, a date past the
// range before its year, a "/" after a day that moved on by itself.
#include "history-window/DateEdit.h"
#include "WindowTestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using HistoryWindow::DateEdit;

Q_DECLARE_METATYPE(Qt::FocusReason)

namespace {

// A key of a typing: a text, or a named key between braces.
void Press(QWidget *widget, const QString &keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] == u'{') {
            const qsizetype end = keys.indexOf(u'}', i);
            const QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            if (name == QLatin1String("Backspace"))
                QTest::keyClick(widget, Qt::Key_Backspace);
            else if (name == QLatin1String("Up"))
                QTest::keyClick(widget, Qt::Key_Up);
            else if (name == QLatin1String("Enter"))
                QTest::keyClick(widget, Qt::Key_Return);
            else if (name == QLatin1String("Tab"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QFAIL(qPrintable(QStringLiteral("no key named ") + name));
        } else {
            QTest::keyClicks(widget, QString(keys[i]));
        }
    }
}

} // namespace

class DateEditTest : public QObject {
    Q_OBJECT
  private:
    struct TBox {
        QWidget Window;
        QPushButton *Before;
        DateEdit *Edit;
        QPushButton *After;
    };

    static std::unique_ptr<TBox> Shown(const QDate &date)
    {
        auto box = std::make_unique<TBox>();
        auto *layout = new QVBoxLayout(&box->Window);
        box->Before = new QPushButton(QStringLiteral("avant"));
        box->Edit = new DateEdit;
        box->After = new QPushButton(QStringLiteral("après"));
        for (QWidget *widget :
             {static_cast<QWidget *>(box->Before), static_cast<QWidget *>(box->Edit),
              static_cast<QWidget *>(box->After)})
            layout->addWidget(widget);
        box->Edit->setDateRange(QDate(2004, 1, 1), QDate(2026, 12, 31));
        box->Edit->setDate(date);
        box->Window.show();
        box->Window.activateWindow();
        if (!QTest::qWaitForWindowActive(&box->Window))
            return nullptr;
        return box;
    }

  private slots:
    void typedDatesAreSetOnce_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<Qt::FocusReason>("reachedBy");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        const QDate may(2026, 5, 19), february(2026, 2, 19), first(2020, 2, 4);
        QTest::newRow("with slashes")
            << may << Qt::TabFocusReason << "31/12/2021" << QDate(2021, 12, 31);
        QTest::newRow("a slash after a full day")
            << first << Qt::TabFocusReason << "01/01/2021" << QDate(2021, 1, 1);
        QTest::newRow("digits only")
            << may << Qt::TabFocusReason << "31122021" << QDate(2021, 12, 31);
        QTest::newRow("a day beyond the month shown")
            << february << Qt::TabFocusReason << "31/12/2021" << QDate(2021, 12, 31);
        QTest::newRow("single digits")
            << may << Qt::TabFocusReason << "1/1/2021" << QDate(2021, 1, 1);
        QTest::newRow("a day of its own, 4")
            << may << Qt::TabFocusReason << "4/7/2022" << QDate(2022, 7, 4);
        QTest::newRow("two digits of year, then Tab")
            << may << Qt::TabFocusReason << "31/12/21{Tab}" << QDate(2021, 12, 31);
        QTest::newRow("a day and a month, then Enter")
            << may << Qt::TabFocusReason << "15/06{Enter}" << QDate(2026, 6, 15);
        QTest::newRow("a 29 February of no leap year: the month's last day")
            << may << Qt::TabFocusReason << "29022021" << QDate(2021, 2, 28);
        QTest::newRow("before the range: its first day")
            << may << Qt::TabFocusReason << "01/01/2003" << QDate(2004, 1, 1);
        QTest::newRow("a month 13 is not taken")
            << may << Qt::TabFocusReason << "01/13/2021" << QDate(2021, 1, 1);
        QTest::newRow("erased back into the month")
            << may << Qt::TabFocusReason << "3112{Backspace}{Backspace}05/2021"
            << QDate(2021, 5, 31);
        QTest::newRow("reached backwards: the year alone")
            << first << Qt::BacktabFocusReason << "2021" << QDate(2021, 2, 4);
        QTest::newRow("reached backwards, Up")
            << first << Qt::BacktabFocusReason << "{Up}" << QDate(2021, 2, 4);
    }

    // The date is set once, when it is typed whole: the tables it rules
    // are not refreshed for every key.
    void typedDatesAreSetOnce()
    {
        QFETCH(QDate, shown);
        QFETCH(Qt::FocusReason, reachedBy);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        const std::unique_ptr<TBox> box = Shown(shown);
        QVERIFY(box != nullptr);
        (reachedBy == Qt::TabFocusReason ? box->Before : box->After)->setFocus();
        box->Edit->setFocus(reachedBy);
        QSignalSpy changed(box->Edit, &QDateEdit::dateChanged);
        Press(box->Edit, keys);
        QCOMPARE(box->Edit->date(), date);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.front().front().toDate(), date);
        QCOMPARE(box->Edit->text(), date.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // A French keyboard types its digits and "/" with Shift: each key comes
    // after a Shift pressed alone, which must not end the typing.
    void shiftBeforeEachKeyIsNoKey_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::newRow("with slashes") << "31/12/2021" << QDate(2021, 12, 31);
        QTest::newRow("single digits, two of year") << "1/1/21" << QDate(2021, 1, 1);
    }
    void shiftBeforeEachKeyIsNoKey()
    {
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        const std::unique_ptr<TBox> box = Shown(QDate(2026, 2, 19));
        QVERIFY(box != nullptr);
        box->Edit->setFocus(Qt::TabFocusReason);
        QSignalSpy changed(box->Edit, &QDateEdit::dateChanged);
        for (const QChar key : keys) {
            QTest::keyPress(box->Edit, Qt::Key_Shift);
            QTest::keyClicks(box->Edit, QString(key), Qt::ShiftModifier);
            QTest::keyRelease(box->Edit, Qt::Key_Shift, Qt::ShiftModifier);
        }
        QTest::keyClick(box->Edit, Qt::Key_Tab);
        QCOMPARE(box->Edit->date(), date);
        QCOMPARE(changed.size(), 1);
    }

    // While typed, the box shows the keys as typed, the parts not yet typed
    // as they were; the date stays until the year is typed.
    void theTypingShowsAsTyped()
    {
        const std::unique_ptr<TBox> box = Shown(QDate(2026, 2, 19));
        QVERIFY(box != nullptr);
        box->Edit->setFocus(Qt::TabFocusReason);
        Press(box->Edit, QStringLiteral("31/1"));
        QCOMPARE(box->Edit->text(), QStringLiteral("31/1/2026"));
        QCOMPARE(box->Edit->date(), QDate(2026, 2, 19));
        Press(box->Edit, QStringLiteral("2"));
        // The year next, selected to be typed over.
        QCOMPARE(box->Edit->findChild<QLineEdit *>()->selectedText(), QStringLiteral("2026"));
        Press(box->Edit, QStringLiteral("20"));
        QCOMPARE(box->Edit->text(), QStringLiteral("31/12/20"));
        QCOMPARE(box->Edit->date(), QDate(2026, 2, 19));
    }

    // One stop each way: the sections are not stops of the window's order.
    void tabLeavesTheBox_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab") << true;
        QTest::newRow("Shift+Tab") << false;
    }
    void tabLeavesTheBox()
    {
        QFETCH(bool, forward);
        const std::unique_ptr<TBox> box = Shown(QDate(2026, 5, 19));
        QVERIFY(box != nullptr);
        box->Edit->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (forward)
            QTest::keyClick(box->Edit, Qt::Key_Tab);
        else
            QTest::keyClick(box->Edit, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), forward ? box->After : box->Before);
    }
};

CARLUNE_COMPONENT_TEST_MAIN(DateEditTest)
#include "DateEditTest.moc"
