// The toolkit's floor for start-up: one empty window, shown, then the event
// loop ends as soon as it starts, as the programs do with
// CARLUNE_QUIT_AFTER_SHOW=1. With --main-window the window is an empty
// QMainWindow, the floor of the history window.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool mainWindow = QApplication::arguments().contains(QStringLiteral("--main-window"));
    const std::unique_ptr<QWidget> window =
        mainWindow ? std::make_unique<QMainWindow>() : std::make_unique<QWidget>();
    window->show();
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
