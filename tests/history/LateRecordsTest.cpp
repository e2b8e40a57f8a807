// The records handed over late put back where their draws were read.
#include "history/LateRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using CarluneHistory::TLateRecords;

// Records on time "0", "1"...; the late ones "L" and their place, in the
// order handed.
std::string InOrder(std::size_t onTime, const std::vector<std::pair<std::size_t, char>> &late)
{
    TLateRecords<std::string> records;
    for (const auto &[after, name] : late)
        records.Add(after, std::string("L") + name);
    std::string order;
    const auto put = [&](std::string &item) { order += item + ' '; };
    for (std::size_t i = 0; i < onTime; ++i) {
        records.BeforeOnTime(put);
        order += std::to_string(i) + ' ';
    }
    records.AfterLast(put);
    return order;
}

TEST(LateRecords, EachAfterTheRecordsHandedBeforeIt)
{
    const struct {
        std::size_t OnTime;
        std::vector<std::pair<std::size_t, char>> Late;
        std::string Order;
    } cases[] = {
        {3, {}, "0 1 2 "},
        {0, {{0, 'a'}, {0, 'b'}}, "La Lb "},
        {3, {{0, 'a'}}, "La 0 1 2 "},
        {3, {{1, 'a'}}, "0 La 1 2 "},
        {3, {{3, 'a'}}, "0 1 2 La "},
        // Several in one place keep the order they were handed in.
        {3, {{1, 'a'}, {1, 'b'}, {2, 'c'}}, "0 La Lb 1 Lc 2 "},
        // A place past the last record: after it.
        {2, {{1, 'a'}, {5, 'b'}}, "0 La 1 Lb "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InOrder(c.OnTime, c.Late), c.Order) << c.Order;
}

TEST(LateRecords, StartsAgainAfterTheLast)
{
    TLateRecords<int> records;
    records.Add(0, 7);
    std::vector<int> put;
    const auto keep = [&](int item) { put.push_back(item); };
    records.AfterLast(keep);
    EXPECT_TRUE(records.Empty());
    records.BeforeOnTime(keep);
    records.AfterLast(keep);
    EXPECT_EQ(put, std::vector<int>{7});
}

} // namespace
