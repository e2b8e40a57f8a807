#include "check/Spool.h"

#include "check/CommandSupport.h"

#include <algorithm>
#include <cerrno>

namespace CarluneCheck {

namespace {
constexpr std::string_view TemporaryFileName = "un fichier temporaire";
constexpr std::size_t SpillBlock = std::size_t{1} << 18;
} // namespace

TSpool::~TSpool()
{
    if (FFile)
        std::fclose(FFile);
}

void TSpool::Append(std::string_view text)
{
    FText += text;
    // Once a file holds the text, it gets it a block at a time: a block that
    // stays in the processor's cache is copied from there to the file.
    if (FText.size() >= (FFile ? std::min(FInMemory, SpillBlock) : FInMemory))
        Spill();
}

void TSpool::Spill()
{
    if (!FFile && !(FFile = std::tmpfile()))
        throw EWriteFailed(TemporaryFileName, errno);
    if (std::fwrite(FText.data(), 1, FText.size(), FFile) != FText.size())
        throw EWriteFailed(TemporaryFileName, errno);
    FText.clear();
}

void TSpool::WriteTo(std::ostream &out)
{
    const auto write = [&](std::string_view text) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        CheckWritten(out);
    };
    if (FFile) {
        Spill();
        if (std::fflush(FFile) != 0 || std::fseek(FFile, 0, SEEK_SET) != 0)
            throw EWriteFailed(TemporaryFileName, errno);
        std::string block(std::size_t{1} << 16, '\0');
        while (const std::size_t read = std::fread(block.data(), 1, block.size(), FFile))
            write(std::string_view(block.data(), read));
        if (std::ferror(FFile))
            throw EWriteFailed(TemporaryFileName, errno);
        std::fclose(FFile);
        FFile = nullptr;
    }
    write(FText);
    FText.clear();
}

} // namespace CarluneCheck
