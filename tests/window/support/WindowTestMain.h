// The main of a window test: the program's own application object, so that
// errors leaving a handler reach its error box as they do in the program.
#pragma once

#include "Application.h"

#include <QTest>

#define CARLUNE_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Components::Application application(argc, argv);                                           \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
