#include "qt-support/Application.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include <map>
#include <string_view>

namespace QtSupport {

QString TitleFromFileName(const QString &programPath)
{
    const QString fileName = QFileInfo(programPath).fileName();
    const QString name = fileName.left(fileName.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString QtWordsTranslator::translate(const char *context, const char *sourceText,
                                     const char * /*disambiguation*/, int /*n*/) const
{
    // The texts of QAbstractFileIconProvider::type() in Qt 6.4
    // (src/gui/image/qabstractfileiconprovider.cpp), in the words of the
    // French desktops' file managers.
    static const std::map<std::string_view, const char *> IconProvider = {
        {"Drive", "Lecteur"},  {"File", "Fichier"}, {"File Folder", "Dossier"},
        {"Folder", "Dossier"}, {"Alias", "Alias"},  {"Shortcut", "Raccourci"},
        {"Unknown", "Inconnu"}};
    if (context == nullptr || sourceText == nullptr ||
        std::string_view(context) != "QAbstractFileIconProvider")
        return {};
    const auto found = IconProvider.find(sourceText);
    return found == IconProvider.end() ? QString() : QString::fromUtf8(found->second);
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The window speaks French whatever the system's language, and so do the
    // texts Qt shows itself: standard buttons, editing menus, key names.
    if (FQtTranslation.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&FQtTranslation);
    // Installed last, asked first.
    installTranslator(&FQtWords);
}

QString Application::Title() { return TitleFromFileName(applicationFilePath()); }

} // namespace QtSupport
