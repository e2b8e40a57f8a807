// The toolkit's floor for start-up: one empty window, shown, then the event
// loop ends as soon as it starts, as the program does with
// CARLUNE_QUIT_AFTER_SHOW=1.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
