// The inputs of a history as texts: plain, gzip'd and ZIP files made here,
// each read back whole, or refused with its reason; each opened, checked and
// inflated once.
#include "history/Sources.h"
#include "history/ShellQuoting.h"

#include "SourcesTestSupport.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace SourcesTestSupport;

class SourcesTest : public TFolderTest {};

// Each file is opened once, each text's start checked once and each
// compressed text inflated once, between the check and the reading: a text
// is read on from where its check left it.
TEST_F(SourcesTest, EachInputOpenedCheckedAndInflatedOnce)
{
    const std::string big = Csv + std::string(100000, '1') + "\n";
    const std::string zip =
        Zip(Path("two.zip"), {{"a.csv", big}, {"notes.txt", "x"}, {"b.csv", Csv}});
    const std::string gzip = Write("list.gz", Gzip(big));
    const std::string plain = Write("plain.csv", big);
    const struct {
        std::vector<std::string> Paths;
        std::string StandardInput;
        TSourcesWork Work;
        std::size_t Texts;
    } cases[] = {
        {{plain}, "", {1, 1, 0}, 1},      {{gzip}, "", {1, 1, 1}, 1},
        {{zip}, "", {1, 2, 2}, 2},        {{"-"}, big, {0, 1, 0}, 1},
        {{"-"}, Gzip(big), {0, 1, 1}, 1}, {{plain, zip, gzip, "-"}, Csv, {3, 5, 3}, 5},
    };
    for (const auto &c : cases) {
        std::istringstream in(c.StandardInput);
        THistorySources sources(c.Paths, in);
        const TRead read = ReadAll(sources);
        const std::string name = c.Paths.front() + " and " + std::to_string(c.Paths.size() - 1);
        ASSERT_EQ(read.Refused, "") << name;
        EXPECT_EQ(read.Texts.size(), c.Texts) << name;
        EXPECT_EQ(sources.Work().Opened, c.Work.Opened) << name;
        EXPECT_EQ(sources.Work().Sniffed, c.Work.Sniffed) << name;
        EXPECT_EQ(sources.Work().Inflated, c.Work.Inflated) << name;
        for (const auto &[text, bytes] : read.Texts)
            EXPECT_TRUE(bytes == big || bytes == Csv) << text;
    }
}

// Any number of files reads under the open-file limit: past the first
// ones, each file is closed once checked and opened again to be read.
TEST_F(SourcesTest, AnyNumberOfFilesReadsUnderTheOpenFileLimit)
{
    const std::size_t count = 3 * THistorySources::KeptOpenMost;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i)
        paths.push_back(Write("f" + std::to_string(i) + ".csv", Csv));
#ifndef _WIN32
    // Room for what the process holds already and the files kept open, not
    // for every file: the open files are counted in /proc/self/fd.
    const auto held =
        static_cast<rlim_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit lowered = before;
    lowered.rlim_cur = held + THistorySources::KeptOpenMost + 16;
    ASSERT_LT(lowered.rlim_cur, held + count);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
#endif
    std::istringstream in;
    THistorySources sources(paths, in);
    const TRead read = ReadAll(sources);
#ifndef _WIN32
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
#endif
    ASSERT_EQ(read.Refused, "");
    ASSERT_EQ(read.Texts.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(read.Texts[i].first, ShownOnOneLine(paths[i]));
        EXPECT_EQ(read.Texts[i].second, Csv) << i;
    }
    // The first files were opened once, the others twice.
    EXPECT_EQ(sources.Work().Opened, count + (count - THistorySources::KeptOpenMost));
}

// A file closed after its check that no longer holds the texts checked is
// refused when it is read, not read as something else.
TEST_F(SourcesTest, AFileChangedAfterItsCheckIsRefused)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i <= THistorySources::KeptOpenMost; ++i)
        paths.push_back(Write("f" + std::to_string(i) + ".csv", Csv));
    std::istringstream in;
    THistorySources sources(paths, in);
    sources.Check();
    // The last one, closed once checked, becomes an archive of two texts.
    std::filesystem::remove(paths.back());
    Zip(paths.back(), {{"a.csv", Csv}, {"b.csv", Csv}});
    std::size_t read = 0;
    try {
        while (sources.Next())
            ++read;
        FAIL() << "the changed file was read";
    } catch (const EUnreadable &refusal) {
        EXPECT_EQ(refusal.Reason(), "le fichier a changé depuis sa vérification");
    }
    EXPECT_EQ(read, THistorySources::KeptOpenMost);
}

// An input refused at the check leaves nothing to read, not even the
// inputs checked before it.
TEST_F(SourcesTest, NothingReadAfterARefusedCheck)
{
    const std::string plain = Write("plain.csv", Csv);
    std::istringstream in;
    THistorySources sources({plain, Path("missing.csv"), plain}, in);
    EXPECT_THROW(sources.Check(), EUnreadable);
    EXPECT_EQ(sources.Input(), 1u);
    EXPECT_THROW(sources.Check(), EUnreadable);
    EXPECT_THROW(sources.Next(), EUnreadable);
    EXPECT_EQ(sources.Work().Opened, 2u);
}

TEST_F(SourcesTest, EveryTextReadWholeInOrder)
{
    const std::string zip = Zip(
        Path("archive.zip"),
        {{"euromillions.csv", Csv}, {"LISEZMOI.txt", "not read"}, {"old/2019.CSV", Other, true}});
    const std::string plain = Write("plain.csv", Csv);
    const std::string gzip = Write("list.txt.gz", Gzip(Other));
    // Two members joined, as `cat a.gz b.gz` makes them.
    const std::string joined = Write("joined.gz", Gzip(Csv) + Gzip(Other));
    const std::string big = std::string(300000, 'x') + "\n" + Csv;
    const std::string bigGzip = Write("big.gz", Gzip(big));

    const TRead read = ReadPaths({plain, zip, gzip, joined, bigGzip});

    EXPECT_EQ(read.Refused, "");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {plain, Csv},
        {zip + ":euromillions.csv", Csv},
        {zip + ":old/2019.CSV", Other},
        {gzip, Other},
        {joined, Csv + Other},
        {bigGzip, big}};
    EXPECT_EQ(read.Texts, expected);
}

TEST_F(SourcesTest, StandardInputReadWholeAfterItsCheck)
{
    const std::string big = Csv + std::string(100000, '1') + "\n";
    for (const std::string &bytes : {Csv, big, Gzip(big)}) {
        std::istringstream in(bytes);
        THistorySources sources({"-"}, in);
        const TRead read = ReadAll(sources);
        ASSERT_EQ(read.Refused, "");
        ASSERT_EQ(read.Texts.size(), 1u);
        EXPECT_EQ(read.Texts[0].first, "(entrée standard)");
        EXPECT_EQ(read.Texts[0].second, bytes == Csv ? Csv : big);
    }
}

TEST_F(SourcesTest, ZipOnStandardInputRefused)
{
    std::istringstream in(ReadBytes(Zip(Path("a.zip"), {{"a.csv", Csv}})));
    THistorySources sources({"-"}, in);
    const TRead read = ReadAll(sources);
    EXPECT_TRUE(read.RefusedAtCheck);
    EXPECT_EQ(read.Refused, "(entrée standard) : une archive ZIP se lit dans un fichier, pas dans "
                            "un flux : enregistrez-la d'abord");
}

TEST_F(SourcesTest, SystemRefusalsInWords)
{
    fs::create_directory(Dir / "folder");
    const struct {
        std::string Path;
        int Error;
        std::string Reason;
    } cases[] = {{Path("missing.csv"), ENOENT, "fichier introuvable"},
                 {Path("folder"), EISDIR, "c'est un dossier, pas un fichier"}};
    for (const auto &c : cases) {
        const TRead read = ReadPaths({c.Path});
        EXPECT_TRUE(read.RefusedAtCheck);
        EXPECT_EQ(read.Error, c.Error) << c.Path;
        EXPECT_EQ(read.Refused, c.Path + " : " + c.Reason);
    }
}

TEST_F(SourcesTest, ProgressCountsTheBytesOnDisk)
{
    std::string rows;
    for (int i = 0; i < 20000; ++i)
        rows += std::to_string(i) + ";01 02 03 04 05 01 02\n";
    const std::string zip =
        Zip(Path("a.zip"), {{"a.csv", rows}, {"skipped.txt", rows}, {"b.csv", rows}});
    const std::string gzip = Write("b.gz", Gzip(rows));
    const std::string plain = Write("c.csv", rows);
    std::istringstream in(Csv);
    THistorySources sources({zip, "-", gzip, plain}, in);
    sources.Check();
    const std::uint64_t total = fs::file_size(zip) + fs::file_size(gzip) + fs::file_size(plain);
    EXPECT_EQ(sources.Progress().Total, total);
    EXPECT_EQ(sources.Progress().Read, 0u);
    std::uint64_t last = 0;
    std::vector<std::uint64_t> seen;
    while (auto text = sources.Next()) {
        char buffer[4096];
        while (text->Read(buffer, sizeof buffer) != 0) {
            const TReadProgress progress = sources.Progress();
            EXPECT_GE(progress.Read, last);
            EXPECT_EQ(progress.Total, total);
            last = progress.Read;
            seen.push_back(last);
        }
    }
    EXPECT_EQ(sources.Progress().Read, total);
    // Moved along within each file, not only between them.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GT(seen.size(), 20u);
}

} // namespace
