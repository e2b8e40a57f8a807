#include "check/Spool.h"
#include "check/CommandSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace CarluneCheck;

namespace {

// Text kept in memory, and text past the memory's share kept in a temporary
// file (then written to it a block at a time), come back whole and in order;
// the spool is empty afterwards.
TEST(Spool, GivesBackAllItKeptInOrder)
{
    for (const auto &[inMemory, rows] :
         {std::pair{std::size_t{1} << 20, 20000}, std::pair{std::size_t{1} << 20, 300000},
          std::pair{std::size_t{7}, 20000}}) {
        TSpool spool(inMemory);
        std::string expected;
        for (int i = 0; i < rows; ++i) {
            const std::string row = "ligne " + std::to_string(i) + " ¤\n";
            spool.Append(row);
            expected += row;
        }
        std::ostringstream out;
        spool.WriteTo(out);
        EXPECT_EQ(out.str(), expected) << "in memory: " << inMemory;
        std::ostringstream again;
        spool.WriteTo(again);
        EXPECT_EQ(again.str(), "") << "in memory: " << inMemory;
    }
}

TEST(Spool, AFailedWriteIsReported)
{
    for (const std::size_t inMemory : {std::size_t{1} << 20, std::size_t{4}}) {
        TSpool spool(inMemory);
        spool.Append("01-03-25-38-47 ¤01 ¤02\n");
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        EXPECT_THROW(spool.WriteTo(out), EWriteFailed) << "in memory: " << inMemory;
    }
}

} // namespace
