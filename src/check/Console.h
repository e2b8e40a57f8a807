// Where the program meets its system: its arguments in UTF-8 on every
// system, and its UTF-8 texts shown as the French they are on a Windows
// console, while files and pipes get the bytes as written.
#pragma once

#include "history/Utf8.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneCheck {

// What a standard stream reaches, as far as its bytes are concerned.
enum class TStreamTarget {
    Bytes,   // a file, a pipe or a device such as NUL; on every system but Windows, anything
    Console, // a Windows console, which shows text rightly only when written as UTF-16
};

// What Windows tells of a handle: GetFileType's FILE_TYPE_CHAR, and whether
// GetConsoleMode succeeds on it.
struct THandleKind {
    bool CharacterDevice = false;
    bool ConsoleMode = false;
};

// A console is a character device with a console mode; NUL and serial ports
// are character devices without one, and take bytes like files and pipes.
TStreamTarget ChooseStreamTarget(THandleKind kind);

// Windows: the choice for `handle` (a HANDLE). Elsewhere: Bytes.
TStreamTarget StreamTarget(void *handle);

using CarluneHistory::PathFromUtf8;
using CarluneHistory::WholeCharactersLength;

// A stream buffer that hands what it is given to a writer in pieces that end
// on whole UTF-8 characters: a character split across two writes is held
// until its end comes. The writer returns false when it fails; the stream
// then fails too.
class TWholeCharacterBuffer final : public std::streambuf {
  public:
    using TWriter = std::function<bool(std::string_view)>;
    explicit TWholeCharacterBuffer(TWriter write);
    ~TWholeCharacterBuffer() override;
    TWholeCharacterBuffer(const TWholeCharacterBuffer &) = delete;
    TWholeCharacterBuffer &operator=(const TWholeCharacterBuffer &) = delete;

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool Flush(bool all);

    TWriter FWrite;
    std::array<char, 4096> FBuffer{};
};

#ifdef _WIN32
using CarluneHistory::Utf8FromWide;
using CarluneHistory::WideFromUtf8;

// The arguments of a command line as CommandLineToArgvW splits it, in
// UTF-8, without the program's name.
std::vector<std::string> ArgumentsOfCommandLine(const wchar_t *commandLine);
#endif

// For the life of the program. On Windows: the standard streams in binary
// mode (the bytes of Linux: LF line ends, no CR LF translation and no end of
// input at a Ctrl-Z byte), std::cout and std::cerr written as UTF-16 when
// they reach a console, and the arguments read from the wide command line.
// Elsewhere: the arguments as given.
class TProgramStreams {
  public:
    TProgramStreams(int argc, char *argv[]);
    ~TProgramStreams();
    TProgramStreams(const TProgramStreams &) = delete;
    TProgramStreams &operator=(const TProgramStreams &) = delete;

    const std::vector<std::string> &Arguments() const { return FArguments; }

  private:
    std::vector<std::string> FArguments;
    struct TConsoleStream {
        std::ostream *Stream;
        std::streambuf *Replaced;
        std::unique_ptr<TWholeCharacterBuffer> Buffer;
    };
    std::vector<TConsoleStream> FConsoleStreams;
};

} // namespace CarluneCheck
