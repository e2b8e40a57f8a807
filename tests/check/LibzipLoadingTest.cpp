// libzip is loaded by the first ZIP read, not by a start that reads none:
// a history in plain CSV leaves it unloaded, the same history zipped loads it
// and reads the same.
#include "RunSupport.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace {

#ifdef __linux__
bool LibzipLoaded()
{
    void *library = dlopen(CARLUNE_LIBZIP_SONAME, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    dlclose(library);
    return true;
}
#endif

TEST(LibzipLoading, OnlyAZipLoadsIt)
{
#ifndef __linux__
    GTEST_SKIP() << "linked at build time outside Linux";
#else
    // Its own process under ctest; no other test of this program reads a ZIP.
    ASSERT_FALSE(LibzipLoaded());
    const CheckTest::RunResult plain =
        CheckTest::RunWith({"--history", CARLUNE_TEST_DATA "/history-example.csv"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_FALSE(LibzipLoaded());
    const CheckTest::RunResult zipped =
        CheckTest::RunWith({"--history", CARLUNE_TEST_DATA "/history-example.zip"});
    ASSERT_EQ(zipped.exitCode, 0) << zipped.err;
    EXPECT_TRUE(LibzipLoaded());
    EXPECT_EQ(zipped.out, plain.out);
#endif
}

} // namespace
