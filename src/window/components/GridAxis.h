// One direction of a string grid, columns or rows: track 0 is fixed and
// always first, the tracks from First() on scroll past it. Each track takes
// its size plus one grid line; a track of size 0 or less takes no room.
#pragma once

#include <functional>
#include <vector>

namespace Components {

// The header row and column: one of each, always first, never scrolled.
inline constexpr int FixedTracks = 1;

struct GridTrack {
    int Index;
    int Start; // where the track begins in the client area
    int Size;  // grid line excluded
};

class GridAxis {
  public:
    using SizeOf = std::function<int(int index)>;

    GridAxis(int count, int first, int lineWidth, SizeOf size);

    int Extent(int index) const;
    // The fixed track then the scrolled ones, as far as the client reaches;
    // tracks that take no room are left out.
    std::vector<GridTrack> Visible(int clientExtent) const;
    bool Fits(int clientExtent) const;
    // The first scrolled track that shows `last` whole at the far edge, or
    // `last` itself when it is larger than the room beside the fixed track.
    int FirstShowing(int last, int clientExtent) const;
    int LastFirst(int clientExtent) const;
    // Scrolled tracks wholly in view, at least 1.
    int WholeInView(int clientExtent) const;

  private:
    int FCount;
    int FFirst;
    int FLineWidth;
    SizeOf FSize;
};

} // namespace Components
