/*
 * Shows an error's message in the error box, decoded from Windows-1252 and put in error-box form.
 */
#include "window/HandlerGuard.h"

#include "core/CheckRun.h"
#include "core/Windows1252.h"
#include "window/components/MessageBox.h"

void ShowError(const std::exception &error)
{
    Components::ShowErrorBox(QString::fromStdU16String(
        SoftwareUtils::DecodeWindows1252(SoftwareUtils::ErrorBoxText(error.what()))));
}
