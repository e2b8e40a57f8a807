// The bytes of a gzip'd file, inflated a chunk at a time with zlib; members
// joined one after another (`cat a.gz b.gz`) read as one, as gzip reads them.
#pragma once

#include "history/Bytes.h"

#include <memory>
#include <string>

namespace CarluneHistory {

class TGzipBytes final : public TBytes {
  public:
    // `compressed`: the file's bytes, from its start.
    TGzipBytes(std::string name, std::shared_ptr<TBytes> compressed, TSourcesWork &work);
    ~TGzipBytes() override;
    TGzipBytes(const TGzipBytes &) = delete;
    TGzipBytes &operator=(const TGzipBytes &) = delete;

    // Throws EUnreadable when the file is cut short or damaged.
    std::size_t Read(char *buffer, std::size_t size) override;

  private:
    struct TState;
    std::unique_ptr<TState> FState;
};

} // namespace CarluneHistory
