/*
 * Sets up the program's arguments and standard streams for the whole run. On Windows,
 * TProgramStreams reads the arguments from the wide command line as UTF-8, puts stdin, stdout and
 * stderr in binary mode, and swaps the buffer of std::cout or std::cerr for a
 * TWholeCharacterBuffer when it reaches a console. That buffer passes only whole UTF-8 characters
 * to a writer, which converts them to UTF-16 for WriteConsoleW. The destructor must run before the
 * streams are used for the last time, since it puts the original buffers back. On other systems
 * the arguments are copied and the streams are left alone.
 */
#include "check/Console.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <utility>

#ifdef _WIN32
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs
#endif

namespace CarluneCheck {

using namespace CarluneHistory;

// WriteConsole fails on a handle that is not a console's, and GetConsoleMode
// succeeding is the way to tell one (learn.microsoft.com, WriteConsole,
// Remarks).
TStreamTarget ChooseStreamTarget(THandleKind kind)
{
    return kind.CharacterDevice && kind.ConsoleMode ? TStreamTarget::Console : TStreamTarget::Bytes;
}

TWholeCharacterBuffer::TWholeCharacterBuffer(TWriter write) : FWrite(std::move(write))
{
    // The put area spans the whole array, so overflow is reached only once all 4096 bytes are
    // filled.
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

// Passing true writes even the bytes of an unfinished character, which would otherwise be lost.
TWholeCharacterBuffer::~TWholeCharacterBuffer() { Flush(true); }

TWholeCharacterBuffer::int_type TWholeCharacterBuffer::overflow(int_type c)
{
    // Relies on Flush leaving room in the put area for the one byte stored below.
    if (!Flush(false))
        return traits_type::eof();
    // An eof argument is a plain flush request; not_eof reports that it succeeded.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

// Returning -1 when the writer fails makes the owning stream fail as well.
int TWholeCharacterBuffer::sync() { return Flush(false) ? 0 : -1; }

// Writes the whole characters held, or all the bytes; keeps the rest.
bool TWholeCharacterBuffer::Flush(bool all)
{
    const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // For example, if 4096 bytes are held and the last one starts a two-byte character, then whole
    // is 4095 and that one byte is kept for the next call.
    const std::size_t whole = all ? held.size() : WholeCharactersLength(held);
    // When nothing is whole, the writer is not called and this counts as success.
    const bool written = whole == 0 || FWrite(held.substr(0, whole));
    const std::size_t rest = held.size() - whole;
    // The kept tail moves to the front of the array. When whole is 0 it is copied onto itself.
    std::copy(held.end() - static_cast<std::ptrdiff_t>(rest), held.end(), FBuffer.data());
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    // Moves pptr past the kept bytes so that new output is appended after them.
    pbump(static_cast<int>(rest));
    return written;
}

#ifdef _WIN32

TStreamTarget StreamTarget(void *handle)
{
    // A null or invalid handle means no stream is attached, so it is treated as taking bytes.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return TStreamTarget::Bytes;
    DWORD mode = 0;
    return ChooseStreamTarget(
        {GetFileType(handle) == FILE_TYPE_CHAR, GetConsoleMode(handle, &mode) != 0});
}

std::vector<std::string> ArgumentsOfCommandLine(const wchar_t *commandLine)
{
    // The array is one block, freed with LocalFree (learn.microsoft.com,
    // CommandLineToArgvW).
    int count = 0;
    // Index 0 of the returned array is the program's name, so the loop below starts at 1.
    wchar_t **words = CommandLineToArgvW(commandLine, &count);
    if (words == nullptr)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(words[i]));
    LocalFree(words);
    return arguments;
}

TProgramStreams::TProgramStreams(int argc, char *argv[])
{
    // main's argv is in the ANSI code page, where a name outside it is lost;
    // the wide command line holds it whole.
    FArguments = ArgumentsOfCommandLine(GetCommandLineW());
    // An empty result, whether from failure or from a line with no arguments, falls back to argv.
    if (FArguments.empty() && argc > 1)
        FArguments.assign(argv + 1, argv + argc);
    for (std::FILE *stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    for (const auto &[stream, which] :
         {std::pair{&std::cout, STD_OUTPUT_HANDLE}, std::pair{&std::cerr, STD_ERROR_HANDLE}}) {
        const HANDLE handle = GetStdHandle(which);
        // Streams that do not reach a console keep their own buffer and get the raw bytes.
        if (StreamTarget(handle) != TStreamTarget::Console)
            continue;
        // Each piece is whole UTF-8 text. A short write counts as a failure, and errno is set to
        // EIO so the stream's failure has a cause.
        auto buffer = std::make_unique<TWholeCharacterBuffer>([handle](std::string_view utf8) {
            const std::wstring wide = WideFromUtf8(utf8);
            DWORD written = 0;
            if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                              nullptr) &&
                written == wide.size())
                return true;
            errno = EIO;
            return false;
        });
        // Flushing before the swap sends bytes already buffered through the old buffer, in their
        // order.
        stream->flush();
        // rdbuf returns the buffer it replaced, which is kept for the destructor. The unique_ptr
        // owns the new buffer.
        FConsoleStreams.push_back({stream, stream->rdbuf(buffer.get()), std::move(buffer)});
    }
}

#else

TStreamTarget StreamTarget(void * /* handle */) { return TStreamTarget::Bytes; }

TProgramStreams::TProgramStreams(int argc, char *argv[]) : FArguments(argv + 1, argv + argc) {}

#endif

TProgramStreams::~TProgramStreams()
{
    // Each stream is flushed through the console buffer and then given back its original buffer
    // before FConsoleStreams destroys the console buffers. This way std::cout and std::cerr never
    // point at a freed buffer.
    for (const TConsoleStream &console : FConsoleStreams) {
        console.Stream->flush();
        console.Stream->rdbuf(console.Replaced);
    }
}

} // namespace CarluneCheck
