// Errors leaving the history window's handlers: a message box says which
// action stopped and why, in the history's UTF-8 French, and the program
// goes on to the next event.
#include "history-window/GuardedApplication.h"
#include "ModalBoxes.h"
#include "WindowTestMain.h"

#include <QTest>

#include <stdexcept>

namespace {

class Thrower : public QObject {
  public:
    int Calls = 0;

  protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++Calls;
        throw std::runtime_error("mémoire insuffisante pour tout lire");
    }
};

} // namespace

class GuardedApplicationTest : public QObject {
    Q_OBJECT
  private slots:
    void errorLeavingAnEventHandlerShowsItsBoxAndTheProgramGoesOn();
};

void GuardedApplicationTest::errorLeavingAnEventHandlerShowsItsBoxAndTheProgramGoesOn()
{
    Thrower thrower;
    ModalBoxes boxes;
    for (int i = 0; i < 2; ++i) {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
    }
    QCOMPARE(thrower.Calls, 2);
    const ShownBox expected{QStringLiteral("Carlune — historique des tirages"),
                            QStringLiteral("L'action en cours s'est arrêtée : mémoire "
                                           "insuffisante pour tout lire"),
                            QMessageBox::Critical, QStringList{QStringLiteral("OK")}};
    QCOMPARE(boxes.Shown(), QList<ShownBox>(2, expected));
}

CARLUNE_TEST_MAIN(HistoryWindow::GuardedApplication, GuardedApplicationTest)
#include "GuardedApplicationTest.moc"
