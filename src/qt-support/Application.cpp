#include "qt-support/Application.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace QtSupport {

QString TitleFromFileName(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    const QString name = fileName.left(fileName.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The window speaks French whatever the system's language, and so do the
    // texts Qt shows itself: standard buttons, editing menus, key names.
    if (FQtTranslation.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTranslation);
}

QString Application::Title() { return TitleFromFileName(applicationFilePath()); }

} // namespace QtSupport
