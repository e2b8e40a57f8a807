/*
 * Gives the program its title and its error box. The title comes from the program file's name.
 * notify catches any std::exception thrown while an event is delivered, shows it under that title
 * and lets the loop go on.
 */
#include "Application.h"

#include "Windows1252.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Components {

QString TitleFromFileName(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    // With no full stop, indexOf gives -1 and left(-1) keeps the whole name.
    const QString name = fileName.left(fileName.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

QString Application::Title() { return TitleFromFileName(applicationFilePath()); }

void Application::ShowError(const std::exception &error)
{
    const QString message =
        QString::fromStdU16String(SoftwareUtils::DecodeWindows1252(error.what()));
    QMessageBox box(QMessageBox::Critical, Title(), ErrorBoxText(message), QMessageBox::NoButton,
                    activeWindow());
    // The one OK button answers both Enter and Escape.
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowError(error);
        // Returning true reports the event as handled.
        return true;
    }
}

} // namespace Components
