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

void TSpool::WriteLines(std::ostream &out, std::string_view text, std::span<const TInsert> &inserts)
{
    while (!inserts.empty()) {
        std::size_t at = 0;
        for (; FLinesWritten < inserts.front().AfterLines; ++FLinesWritten) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        if (FLinesWritten < inserts.front().AfterLines)
            break; // the place is past this text
        out.write(text.data(), static_cast<std::streamsize>(at));
        text.remove_prefix(at);
        out << inserts.front().Text;
        inserts = inserts.subspan(1);
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    CheckWritten(out);
}

void TSpool::WriteTo(std::ostream &out, std::span<const TInsert> inserts)
{
    FLinesWritten = 0;
    if (FFile) {
        Spill();
        if (std::fflush(FFile) != 0 || std::fseek(FFile, 0, SEEK_SET) != 0)
            throw EWriteFailed(TemporaryFileName, errno);
        std::string block(std::size_t{1} << 16, '\0');
        while (const std::size_t read = std::fread(block.data(), 1, block.size(), FFile))
            WriteLines(out, std::string_view(block.data(), read), inserts);
        if (std::ferror(FFile))
            throw EWriteFailed(TemporaryFileName, errno);
        std::fclose(FFile);
        FFile = nullptr;
    }
    WriteLines(out, FText, inserts);
    for (const TInsert &insert : inserts)
        out << insert.Text;
    FText.clear();
    CheckWritten(out);
}

} // namespace CarluneCheck
