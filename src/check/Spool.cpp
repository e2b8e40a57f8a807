#include "check/Spool.h"

#include "check/CommandSupport.h"

#include <cerrno>

namespace CarluneCheck {

namespace {
constexpr std::string_view TemporaryFileName = "un fichier temporaire";
}

TSpool::~TSpool()
{
    if (FFile)
        std::fclose(FFile);
}

void TSpool::Append(std::string_view text)
{
    FText += text;
    if (FText.size() >= FInMemory)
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
    if (FFile) {
        Spill();
        if (std::fflush(FFile) != 0 || std::fseek(FFile, 0, SEEK_SET) != 0)
            throw EWriteFailed(TemporaryFileName, errno);
        std::string block(std::size_t{1} << 16, '\0');
        while (const std::size_t read = std::fread(block.data(), 1, block.size(), FFile)) {
            out.write(block.data(), static_cast<std::streamsize>(read));
            CheckWritten(out);
        }
        if (std::ferror(FFile))
            throw EWriteFailed(TemporaryFileName, errno);
        std::fclose(FFile);
        FFile = nullptr;
    }
    out << FText;
    FText.clear();
    CheckWritten(out);
}

} // namespace CarluneCheck
