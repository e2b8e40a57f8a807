/*
 * A function-local list and the previous handler are shared by the handler installed on
 * construction and by Release, which puts that handler back and replays the list through it.
 * Construction must come before the messages to hold, and Release, called directly or by the
 * destructor, acts only once.
 */
#include "qt-support/StartupMessages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace QtSupport {

namespace {

struct HeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};

std::vector<HeldMessage> &Held()
{
    static std::vector<HeldMessage> held;
    return held;
}

QtMessageHandler PreviousHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The line is flushed first because _Exit ends the process at once, running no destructors and
    // no atexit handlers.
    if (type == QtFatalMsg) {
        std::fputs(NoDisplayLine, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // The category is copied into a std::string so the held message does not depend on the
    // context's pointer once this call returns.
    Held().push_back({type, context.category != nullptr ? context.category : "", text});
}

} // namespace

StartupMessages::StartupMessages() { PreviousHandler = qInstallMessageHandler(HoldMessage); }

StartupMessages::~StartupMessages() { Release(); }

void StartupMessages::Release()
{
    if (!FHolding)
        return;
    FHolding = false;
    qInstallMessageHandler(PreviousHandler);
    for (const HeldMessage &message : Held())
        qt_message_output(message.Type,
                          QMessageLogContext(nullptr, 0, nullptr, message.Category.c_str()),
                          message.Text);
    Held().clear();
}

} // namespace QtSupport
