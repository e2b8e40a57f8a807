// Errors leaving the window's handlers: the error box shows their
// Windows-1252 message with its full stop, and the program goes on.
#include "window/HandlerGuard.h"
#include "ModalBoxes.h"
#include "WindowTestMain.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// Fails with a Windows-1252 message, from a slot or from its event handler.
class Thrower : public QObject {
  public:
    // Counts the calls to Fail, so each test can tell that the handler was reached twice even
    // though every call ends in a throw.
    int Calls = 0;
    void Fail()
    {
        ++Calls;
        // The message is given as 8-bit bytes; ThrowerErrorBox expects the box to show it as
        // Unicode text with a full stop added.
        throw std::runtime_error("valeur enti\xE8re incorrecte");
    }

  protected:
    // Only QEvent::User reaches Fail; every other event goes on to QObject::event unchanged.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            Fail();
        return QObject::event(event);
    }
};

// Title, text, icon and single OK button that one failed call must show.
ShownBox ThrowerErrorBox()
{
    return {QStringLiteral("Carlune"), QStringLiteral("valeur entière incorrecte."),
            QMessageBox::Critical, QStringList{QStringLiteral("OK")}};
}

} // namespace

class HandlerGuardTest : public QObject {
    Q_OBJECT
  private slots:
    void errorLeavingAGuardedHandlerShowsTheErrorBox();
    void errorLeavingAnEventHandlerShowsTheErrorBox();
};

void HandlerGuardTest::errorLeavingAGuardedHandlerShowsTheErrorBox()
{
    Thrower thrower;
    QPushButton button(QStringLiteral("Go"));
    // The slot is connected through Handled, so the test expects each throw to end as an error box
    // and not to leave the click.
    connect(&button, &QPushButton::clicked, &thrower, Handled(&thrower, &Thrower::Fail));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    ModalBoxes boxes;
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click shows that the program goes on after the first error: the slot runs again
    // and a second identical box is shown.
    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(thrower.Calls, 2);
    QCOMPARE(boxes.Shown(), QList<ShownBox>(2, ThrowerErrorBox()));
    // The throw must not leave the button stuck in its pressed state.
    QVERIFY(!button.isDown());
}

void HandlerGuardTest::errorLeavingAnEventHandlerShowsTheErrorBox()
{
    Thrower thrower;
    ModalBoxes boxes;
    QEvent first(QEvent::User);
    // sendEvent must still report the first event as handled although event() threw; the second
    // send checks only that the program goes on.
    QVERIFY(QCoreApplication::sendEvent(&thrower, &first));
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &second);

    QCOMPARE(thrower.Calls, 2);
    QCOMPARE(boxes.Shown(), QList<ShownBox>(2, ThrowerErrorBox()));
}

CARLUNE_WINDOW_TEST_MAIN(HandlerGuardTest)
#include "HandlerGuardTest.moc"
