// The reading of a history as a ZIP, the operator's way of giving it: the
// 2020 archive of 657 draws (tests/data/euromillions_202002.csv) packed into
// a ZIP of one deflated member, read whole by carlune-check and by the
// history window's book.
#include "check/Arguments.h"
#include "check/Commands.h"
#include "history/HistoryBook.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

const char *const Archive = CARLUNE_TEST_DATA "/euromillions_202002.csv";

// The archive packed into a ZIP in the temporary folder, once.
const std::string &ZipOfArchive()
{
    static const std::string path = [] {
        const std::filesystem::path zip =
            std::filesystem::temp_directory_path() / "carlune-reading-benchmark.zip";
        int error = 0;
        zip_t *archive = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t *member = archive ? zip_source_file(archive, Archive, 0, -1) : nullptr;
        if (!member || zip_file_add(archive, "euromillions_202002.csv", member, 0) < 0 ||
            zip_close(archive) != 0) {
            std::cerr << "cannot write " << zip << '\n';
            std::exit(1);
        }
        return zip.string();
    }();
    return path;
}

std::chrono::sys_days Today()
{
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

void CheckReadsTheZip(benchmark::State &state)
{
    const std::vector<std::string_view> arguments = {"--historique", ZipOfArchive()};
    const auto command = std::get<CarluneCheck::TCommand>(CarluneCheck::ParseArguments(arguments));
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out, err;
        if (CarluneCheck::RunCommand(command, {in, out, err}) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(CheckReadsTheZip)->Unit(benchmark::kMillisecond);

void BookReadsTheZip(benchmark::State &state)
{
    const std::vector<std::string> files = {ZipOfArchive()};
    for (auto _ : state) {
        auto read = CarluneHistory::ReadHistoryBook(files, {Today(), false}, {});
        const auto *book = std::get_if<CarluneHistory::THistoryBook>(&read);
        if (!book || book->Records.size() != 657) {
            state.SkipWithError("the archive did not read as 657 draws");
            return;
        }
        benchmark::DoNotOptimize(book->Records.data());
    }
}
BENCHMARK(BookReadsTheZip)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
