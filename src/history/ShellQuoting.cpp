#include "history/ShellQuoting.h"

#include <cstdint>

namespace CarluneHistory {

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0
// (Unicode 15, table 3-7: no overlong form, no surrogate, nothing past
// U+10FFFF).
std::size_t CharacterLength(std::string_view text)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char least = 0x80, most = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, least = lead == 0xE0 ? 0xA0 : 0x80, most = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, least = lead == 0xF0 ? 0x90 : 0x80, most = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return 0;
    if (text.size() < length || byte(1) < least || byte(1) > most)
        return 0;
    for (std::size_t at = 2; at < length; ++at)
        if (byte(at) < 0x80 || byte(at) > 0xBF)
            return 0;
    return length;
}

// How many bytes at the start of `text` must be escaped: a C0 control, DEL,
// a C1 control (U+0080 to U+009F, which some terminals obey as ESC [) or a
// byte that starts no well-formed character. 0: a printable character.
std::size_t EscapedLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x20 || lead == 0x7F)
        return 1;
    const std::size_t length = CharacterLength(text);
    if (length == 0)
        return 1;
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0)
        return 2;
    return 0;
}

// A byte inside $'…', as ls writes it: the C escapes it has letters for,
// every other byte in three octal digits.
void AppendEscaped(std::string &out, unsigned char byte)
{
    switch (byte) {
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        out += '\\';
        out += static_cast<char>('0' + ((byte >> 6) & 7));
        out += static_cast<char>('0' + ((byte >> 3) & 7));
        out += static_cast<char>('0' + (byte & 7));
    }
}

bool NeedsQuoting(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        if (EscapedLength(text.substr(at)) != 0)
            return true;
        at += CharacterLength(text.substr(at));
    }
    return false;
}

} // namespace

std::string ShownOnOneLine(std::string_view text)
{
    if (!NeedsQuoting(text))
        return std::string(text);
    std::string out = "'";
    bool quoted = true; // inside '…'
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        if (const std::size_t escaped = EscapedLength(rest)) {
            out += quoted ? "'$'" : "";
            if (!quoted)
                out.pop_back(); // the run of escapes goes on in the same $'…'
            for (std::size_t i = 0; i < escaped; ++i)
                AppendEscaped(out, static_cast<unsigned char>(rest[i]));
            out += '\'';
            quoted = false;
            at += escaped;
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        const std::size_t length = CharacterLength(rest);
        if (rest[0] == '\'')
            out += "'\\''";
        else
            out.append(rest.substr(0, length));
        at += length;
    }
    if (quoted)
        out += '\'';
    return out;
}

} // namespace CarluneHistory
