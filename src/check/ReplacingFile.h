// A file written whole or not at all: the content goes to a new file beside
// it, renamed over it once complete; on any failure, nothing is left behind.
#pragma once

#include <string>
#include <string_view>

namespace CarluneCheck {

class TReplacingFile {
  public:
    // Creates the new file in `path`'s folder, so that a missing folder or a
    // refused write is known at once. Throws EWriteFailed.
    explicit TReplacingFile(std::string path);
    // Removes the new file unless it was committed.
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile &) = delete;
    TReplacingFile &operator=(const TReplacingFile &) = delete;

    // Writes `content` and puts the file in place. Throws EWriteFailed.
    void Commit(std::string_view content);

  private:
    void Discard();

    std::string FPath, FTemporary;
    int FFile = -1;
};

} // namespace CarluneCheck
