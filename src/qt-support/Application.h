// The application object: the program's title, and Qt's own texts in French.
#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>

namespace QtSupport {

// A program file's name without its folder, cut before its first full stop,
// every character after the first in lower case: "/opt/CHECKER.EXE" gives
// "Checker".
QString TitleFromFileName(const QString &programPath);

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int &argc, char **argv);

    // The running program's title; it captions every message box.
    static QString Title();

  private:
    QTranslator FQtTranslation;
};

} // namespace QtSupport
