// The one place where carlune-check writes its messages on standard error:
// each on a line of its own, after the program's name.
#pragma once

#include "history/HistoryEngine.h"

#include <ostream>
#include <string_view>

namespace CarluneCheck {

class TLog final : public CarluneHistory::THistoryLog {
  public:
    explicit TLog(std::ostream &err) : FErr(err) {}

    // "carlune-check: " and `message`, on a line.
    void Write(std::string_view message) override;

  private:
    std::ostream &FErr;
};

} // namespace CarluneCheck
