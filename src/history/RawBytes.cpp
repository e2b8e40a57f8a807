/*
 * Wraps a FILE or an istream as TBytes: Start buffers the first bytes, Read hands them back before
 * reading on, and every byte handed out is added to the counter.
 */
#include "history/RawBytes.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace CarluneHistory {

std::FILE *OpenFile(const std::filesystem::path &path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

TRawBytes::TRawBytes(std::string name, std::FILE *file, TCounter read)
    : FName(std::move(name)), FFile(file), FCounter(std::move(read))
{
}

TRawBytes::TRawBytes(std::string name, std::istream &in, TCounter read)
    : FName(std::move(name)), FIn(&in), FCounter(std::move(read))
{
}

TRawBytes::~TRawBytes()
{
    if (FFile)
        std::fclose(FFile);
}

std::string_view TRawBytes::Start(std::size_t size)
{
    while (FStart.size() < size) {
        char buffer[1 << 12];
        // Reads in 4 KiB pieces until `size` bytes are kept or the input ends.
        const std::size_t got = ReadUnder(buffer, std::min(size - FStart.size(), sizeof buffer));
        if (got == 0)
            break;
        FStart.append(buffer, got);
    }
    return std::string_view(FStart).substr(0, size);
}

std::FILE *TRawBytes::Release()
{
    // Rewound and with the kept bytes dropped, so the new reader starts at byte 0.
    std::rewind(FFile);
    FStart.clear();
    return std::exchange(FFile, nullptr);
}

std::size_t TRawBytes::Read(char *buffer, std::size_t size)
{
    std::size_t got = 0;
    if (FAt < FStart.size()) {
        got = std::min(size, FStart.size() - FAt);
        std::copy_n(FStart.data() + FAt, got, buffer);
        FAt += got;
    } else {
        got = ReadUnder(buffer, size);
    }
    FCounter->fetch_add(got);
    return got;
}

std::size_t TRawBytes::ReadUnder(char *buffer, std::size_t size)
{
    errno = 0;
    if (FFile) {
        const std::size_t got = std::fread(buffer, 1, size, FFile);
        // If errno is still 0 after a failed read, the error becomes EIO.
        if (got == 0 && std::ferror(FFile))
            throw EUnreadable(FName, errno != 0 ? errno : EIO, "");
        return got;
    }
    const std::streamsize got =
        FIn->rdbuf() ? FIn->rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size)) : 0;
    // errno was cleared first, so a value set now marks a failed read; EAGAIN counts as no data.
    if (got <= 0 && errno != 0 && errno != EAGAIN)
        throw EUnreadable(FName, errno, "");
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

} // namespace CarluneHistory
