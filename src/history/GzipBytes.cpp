/*
 * Inflates a gzip stream on demand: each Read pulls compressed bytes from Compressed in 64 KiB
 * chunks into In and lets zlib write straight into the caller's buffer. TState keeps the zlib
 * stream and whether a member has just ended, so that more input after a member's end starts the
 * next member instead of failing.
 */
#include "history/GzipBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace CarluneHistory {

namespace {
// What zlib is fed at a time.
constexpr std::size_t CompressedChunk = 1 << 16;
} // namespace

struct TGzipBytes::TState {
    std::string Name;
    std::shared_ptr<TBytes> Compressed;
    std::unique_ptr<char[]> In = std::make_unique_for_overwrite<char[]>(CompressedChunk);
    z_stream Stream{};
    // Set on Z_STREAM_END; tells Read that running out of input there is a clean end, and that
    // further bytes begin a new member.
    bool MemberEnded = false;

    std::string Damage() const
    {
        // zlib's own words for a trailer that does not match (inflate.c).
        const bool checksum =
            Stream.msg != nullptr && (std::string_view(Stream.msg) == "incorrect data check" ||
                                      std::string_view(Stream.msg) == "incorrect length check");
        return checksum ? "fichier gzip abîmé : somme de contrôle (CRC) fausse"
                        : "fichier gzip abîmé : données compressées illisibles";
    }
};

TGzipBytes::TGzipBytes(std::string name, std::shared_ptr<TBytes> compressed, TSourcesWork &work)
    : FState(std::make_unique<TState>())
{
    FState->Name = std::move(name);
    FState->Compressed = std::move(compressed);
    ++work.Inflated;
    // 16 + the largest window: gzip's header and trailer (zlib.h).
    if (inflateInit2(&FState->Stream, 16 + MAX_WBITS) != Z_OK)
        throw EUnreadable(FState->Name, ENOMEM, "");
}

TGzipBytes::~TGzipBytes() { inflateEnd(&FState->Stream); }

std::size_t TGzipBytes::Read(char *buffer, std::size_t size)
{
    TState &s = *FState;
    z_stream &stream = s.Stream;
    stream.next_out = reinterpret_cast<Bytef *>(buffer);
    // avail_out is a zlib uInt, so one call writes at most 1 GiB; a larger request just gets less
    // back.
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    const uInt wanted = stream.avail_out;
    // Loops until zlib has written at least one byte, so a return of 0 means only the end of the
    // data, or a size of 0.
    while (stream.avail_out == wanted) {
        if (stream.avail_in == 0) {
            const std::size_t got = s.Compressed->Read(s.In.get(), CompressedChunk);
            // Input ran out: inside a member the file is cut short; after a member's end it is the
            // end of the data.
            if (got == 0) {
                if (!s.MemberEnded)
                    throw EUnreadable(s.Name, 0, "fichier gzip coupé avant sa fin");
                break;
            }
            stream.next_in = reinterpret_cast<Bytef *>(s.In.get());
            stream.avail_in = static_cast<uInt>(got);
        }
        // Bytes after a member's end start another member; inflateReset readies the stream for its
        // header.
        if (s.MemberEnded) {
            inflateReset(&stream);
            s.MemberEnded = false;
        }
        switch (inflate(&stream, Z_NO_FLUSH)) {
        case Z_OK:
        case Z_BUF_ERROR: // more input needed
            break;
        case Z_STREAM_END:
            s.MemberEnded = true;
            break;
        case Z_MEM_ERROR:
            throw EUnreadable(s.Name, ENOMEM, "");
        default: // Z_DATA_ERROR, Z_NEED_DICT
            // Damage tells a trailer whose checksum or length does not match from compressed data
            // that does not read.
            throw EUnreadable(s.Name, 0, s.Damage());
        }
    }
    return wanted - stream.avail_out;
}

} // namespace CarluneHistory
