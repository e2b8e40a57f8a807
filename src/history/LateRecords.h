// The records the engine hands over late (TScoredDraw::LateAfter), put back
// where their draws were read: each after the records handed on time before
// it was read, the late ones among themselves in the order handed. The one
// place that order is made, for every reader that keeps the records.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace CarluneHistory {

// `TItem`: what a reader keeps of a late record.
template <typename TItem> class TLateRecords {
  public:
    // A late record, to go after the first `after` records on time.
    void Add(std::size_t after, TItem item) { FLate.push_back({after, std::move(item)}); }
    bool Empty() const { return FLate.empty(); }

    // Before the next record on time, in order: `put` is given each late
    // item that goes before it.
    template <typename TPut> void BeforeOnTime(TPut &&put)
    {
        for (; FNext < FLate.size() && FLate[FNext].After <= FOnTime; ++FNext)
            put(FLate[FNext].Item);
        ++FOnTime;
    }

    // After the last record on time: `put` is given the late items left,
    // and the records start again from none.
    template <typename TPut> void AfterLast(TPut &&put)
    {
        for (; FNext < FLate.size(); ++FNext)
            put(FLate[FNext].Item);
        FLate.clear();
        FNext = FOnTime = 0;
    }

  private:
    struct TLate {
        std::size_t After = 0;
        TItem Item;
    };

    std::vector<TLate> FLate;
    std::size_t FNext = 0, FOnTime = 0;
};

} // namespace CarluneHistory
