// A file or a stream read once: the start read to tell its format comes
// again in the first reads, and every byte read is counted.
#include "history/RawBytes.h"

#include "SourcesTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace SourcesTestSupport;

class RawBytesTest : public TFolderTest {};

// Reads in pieces of `chunk` bytes until Read returns 0, and joins what each call gave.
std::string ReadRest(TBytes &bytes, std::size_t chunk)
{
    std::string read(chunk, '\0'), all;
    while (const std::size_t got = bytes.Read(read.data(), chunk))
        all.append(read.data(), got);
    return all;
}

TEST_F(RawBytesTest, TheStartComesAgainInTheReads)
{
    const std::string content = Csv + std::string(10000, '1');
    const std::string path = Write("a.csv", content);
    // The starts are none, four bytes, and more than the whole content.
    for (const std::size_t start : {std::size_t{0}, std::size_t{4}, content.size() + 10})
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
            // One counter is shared by both sources, so after both are read it must hold twice the
            // content size.
            const auto counter = std::make_shared<std::atomic<std::uint64_t>>(0);
            std::istringstream stream(content);
            TRawBytes file("a.csv", OpenFile(path), counter);
            TRawBytes in("(entrée standard)", stream, counter);
            for (TRawBytes *bytes : {&file, &in}) {
                // Start gives the first `start` bytes, or the whole content when it is shorter.
                EXPECT_EQ(bytes->Start(start), content.substr(0, start));
                // Reading afterwards begins again from byte 0.
                EXPECT_EQ(ReadRest(*bytes, chunk), content) << start << ' ' << chunk;
            }
            // Counted as read, not as looked at.
            EXPECT_EQ(counter->load(), 2 * content.size());
        }
}

// Release hands back a FILE that is still at its first byte, although Start looked at four bytes.
TEST_F(RawBytesTest, AFileReleasedFromItsStart)
{
    const std::string path = Write("a.zip", "PK\x03\x04 and the rest");
    TRawBytes raw("a.zip", OpenFile(path), std::make_shared<std::atomic<std::uint64_t>>(0));
    EXPECT_EQ(raw.Start(4), "PK\x03\x04");
    // The caller now owns the FILE and closes it.
    std::FILE *file = raw.Release();
    // Zero-filled, so std::string(read) stops after the two bytes read.
    char read[8] = {};
    EXPECT_EQ(std::fread(read, 1, 2, file), 2u);
    EXPECT_EQ(std::string(read), "PK");
    std::fclose(file);
}

} // namespace
