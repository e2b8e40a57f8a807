// The main of a window test, with the application object the code under test
// runs with: the components' own, or the program's, whose error box catches
// errors leaving a handler as it does in the program.
#pragma once

#include "qt-support/Application.h"

#include <QTest>

#define CARLUNE_TEST_MAIN(ApplicationClass, TestClass)                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        ApplicationClass application(argc, argv);                                                  \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#define CARLUNE_COMPONENT_TEST_MAIN(TestClass) CARLUNE_TEST_MAIN(QtSupport::Application, TestClass)
#define CARLUNE_WINDOW_TEST_MAIN(TestClass) CARLUNE_TEST_MAIN(GuardedApplication, TestClass)
