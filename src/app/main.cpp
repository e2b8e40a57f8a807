#include "Application.h"
#include "MainForm.h"
#include "StartupMessages.h"

int main(int argc, char *argv[])
{
    Components::StartupMessages startupMessages;
    Components::Application application(argc, argv);
    startupMessages.Release();

    TMainForm MainForm;
    MainForm.show();
    return application.exec();
}
