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

// French for the few texts of Qt's own file dialog that its French
// translation (qtbase_fr.qm of Qt 6.4) lacks: the types of
// QAbstractFileIconProvider, a context Qt 6 gave them, where the translation
// still has them under QFileIconProvider. Nothing for any other text, which
// the next translator answers.
class QtWordsTranslator final : public QTranslator {
  public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
};

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int &argc, char **argv);

    // The running program's title; it captions every message box.
    static QString Title();

  private:
    QTranslator FQtTranslation;
    QtWordsTranslator FQtWords;
};

} // namespace QtSupport
