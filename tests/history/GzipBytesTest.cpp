// gzip'd files cut short or damaged, refused with their reason.
#include "history/GzipBytes.h"

#include "SourcesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SourcesTestSupport;

class GzipBytesTest : public TFolderTest {};

TEST_F(GzipBytesTest, GzipRefusals)
{
    const std::string big = Csv + std::string(200000, '1') + "\n";
    const std::string whole = Gzip(big);
    std::string damaged = whole;
    // A gzip trailer is the CRC-32 and then the 4-byte size, so size − 6 is the CRC's third byte.
    damaged[damaged.size() - 6] ^= 0x55; // in the trailer's CRC-32 (RFC 1952, 2.2)
    const struct {
        std::string Name, Bytes, Reason;
    } cases[] = {
        {"cut.gz", whole.substr(0, whole.size() - 4), "fichier gzip coupé avant sa fin"},
        {"cut-start.gz", whole.substr(0, 6), "fichier gzip coupé avant sa fin"},
        {"crc.gz", damaged, "fichier gzip abîmé : somme de contrôle (CRC) fausse"},
        {"garbage.gz", whole.substr(0, 10) + std::string(100, '\xFF'),
         "fichier gzip abîmé : données compressées illisibles"},
    };
    for (const auto &c : cases) {
        const std::string path = Write(c.Name, c.Bytes);
        EXPECT_EQ(ReadPaths({path}).Refused, path + " : " + c.Reason);
    }
}

} // namespace
