// Files made for the tests of a history's inputs: plain, gzip'd and ZIP
// files in a folder of each test's own, and their texts read back whole.
#pragma once

#include "history/Sources.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace SourcesTestSupport {

using namespace CarluneHistory;
namespace fs = std::filesystem;

// A short semicolon-separated history under a header row. Texts read back are compared to it byte
// for byte, and the CRC case finds one of its row values in a stored archive to change it.
inline const std::string Csv = "date_de_tirage;boule_1\n19/05/2026;12\n15/05/2026;10\n";
// A second text, distinct from Csv, so a test can tell which file or member a text came from.
inline const std::string Other = "# a plain list\n01 02 03 04 05 01 02\n";

// A folder of its own for each test, removed after it.
class TFolderTest : public ::testing::Test {
  protected:
    // The folder name joins the test's name and a random number so tests and runs do not share a
    // folder. Any leftover of the same name is removed before it is made again.
    void SetUp() override
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir = fs::temp_directory_path() / ("carlune-sources-" + std::string(test->name()) + "-" +
                                           std::to_string(std::random_device()()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    // Removes the folder with every file a test made in it, also after a failed test.
    void TearDown() override { fs::remove_all(Dir); }

    // Only joins a name to the folder and creates nothing, so it also names files still to be made
    // or never made.
    std::string Path(const std::string &name) const { return (Dir / name).string(); }

    // Binary mode writes compressed or control bytes unchanged. The stream is a temporary, so the
    // file is flushed and closed at the end of that statement, before its path is returned.
    std::string Write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    fs::path Dir;
};

inline std::string Gzip(const std::string &text)
{
    // Compresses the whole text in one Z_FINISH call at level 9, then trims the buffer to
    // total_out. Joining two results gives a gzip file of two members.
    z_stream stream{};
    // 16 + the window: a gzip header and trailer (zlib.h).
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound plus a 32-byte margin gives one call room to end the stream; with too little
    // room, deflate would not return Z_STREAM_END and the check would fail.
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
    // zlib's next_in is not const; deflate only reads the input.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Stored keeps the bytes uncompressed in the archive, so a test can find and change them in the
// file.
struct TMember {
    std::string Name, Bytes;
    bool Stored = false;
};

// A ZIP written by libzip, its members deflated unless stored.
inline std::string Zip(const std::string &path, const std::vector<TMember> &members)
{
    int error = 0;
    // ZIP_TRUNCATE replaces any file already at the path. On failure, error receives libzip's
    // code, shown by the check.
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr) << error;
    for (const TMember &member : members) {
        // libzip does not copy the buffer here: the member's bytes must stay alive until zip_close
        // writes the archive, which holds since members outlives it.
        zip_source_t *source =
            zip_source_buffer(archive, member.Bytes.data(), member.Bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, member.Name.c_str(), source, 0);
        EXPECT_GE(index, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 member.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

inline std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Refused stays empty when every text was read. RefusedAtCheck tells a refusal at Check from one
// raised while reading, when Texts keeps what came before it.
struct TRead {
    std::vector<std::pair<std::string, std::string>> Texts; // name, bytes
    std::string Refused;                                    // "name : reason"
    int Error = 0;
    bool RefusedAtCheck = false;
};

// Every text read whole, in small chunks, as the reader takes them.
inline TRead ReadAll(THistorySources &sources)
{
    TRead read;
    try {
        // A refusal at Check returns at once with no texts, since nothing may be read after it.
        sources.Check();
    } catch (const EUnreadable &refusal) {
        read.Refused = refusal.Name() + " : " + refusal.Reason();
        read.Error = refusal.Error();
        read.RefusedAtCheck = true;
        return read;
    }
    try {
        while (auto text = sources.Next()) {
            std::string bytes;
            // Chunks of 777 bytes are far smaller than the larger texts, so these are read in many
            // calls, and each Read must go on from where the last left off.
            char buffer[777];
            // A Read that returns 0 ends the text.
            while (const std::size_t got = text->Read(buffer, sizeof buffer))
                bytes.append(buffer, got);
            read.Texts.emplace_back(text->Name(), std::move(bytes));
        }
    } catch (const EUnreadable &refusal) {
        read.Refused = refusal.Name() + " : " + refusal.Reason();
        read.Error = refusal.Error();
    }
    return read;
}

inline TRead ReadPaths(const std::vector<std::string> &paths)
{
    // Standard input is an empty stream, so only file paths yield texts.
    std::istringstream in;
    THistorySources sources(paths, in);
    return ReadAll(sources);
}

} // namespace SourcesTestSupport
