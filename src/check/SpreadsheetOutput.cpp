#include "check/SpreadsheetOutput.h"

#include <string_view>

namespace CarluneCheck {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

TSpreadsheetBuffer::TSpreadsheetBuffer(std::streambuf &target) : FTarget(target) {}

bool TSpreadsheetBuffer::Start()
{
    const auto size = static_cast<std::streamsize>(ByteOrderMark.size());
    return FTarget.sputn(ByteOrderMark.data(), size) == size;
}

TSpreadsheetBuffer::int_type TSpreadsheetBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize TSpreadsheetBuffer::xsputn(const char *text, std::streamsize size)
{
    std::streamsize done = 0;
    while (done < size) {
        const std::string_view rest(text + done, static_cast<std::size_t>(size - done));
        const std::size_t lineEnd = rest.find('\n');
        const auto plain = static_cast<std::streamsize>(std::min(lineEnd, rest.size()));
        if (FTarget.sputn(rest.data(), plain) != plain)
            return done;
        done += plain;
        if (lineEnd == std::string_view::npos)
            break;
        if (FTarget.sputn("\r\n", 2) != 2)
            return done;
        ++done;
    }
    return done;
}

int TSpreadsheetBuffer::sync() { return FTarget.pubsync(); }

} // namespace CarluneCheck
