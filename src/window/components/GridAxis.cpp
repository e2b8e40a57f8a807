/*
 * Lays one grid direction out along the client area, with sizes read through a callback. The fixed
 * track comes first, then the scrolled tracks from the first one shown. Each track's extent, its
 * size plus one grid line, drives fitting, the track to scroll to and the count of tracks wholly
 * in view.
 */
#include "window/components/GridAxis.h"

#include <algorithm>
#include <utility>

namespace Components {

GridAxis::GridAxis(int count, int first, int lineWidth, SizeOf size)
    : FCount(count), FFirst(first), FLineWidth(lineWidth), FSize(std::move(size))
{
}

int GridAxis::Extent(int index) const
{
    const int size = FSize(index);
    // A hidden track takes no line either: size 20 with a line of 1 takes 21, and size 0 takes 0.
    return size > 0 ? size + FLineWidth : 0;
}

std::vector<GridTrack> GridAxis::Visible(int clientExtent) const
{
    std::vector<GridTrack> tracks;
    int start = 0;
    const auto place = [&](int index) {
        if (const int size = FSize(index); size > 0) {
            tracks.push_back({index, start, size});
        }
        start += Extent(index);
    };
    for (int index = 0; index < std::min(FixedTracks, FCount); ++index) {
        place(index);
    }
    // Stops once a track would start at or past the far edge, so the last track placed may be cut
    // off.
    for (int index = std::max(FFirst, FixedTracks); index < FCount && start < clientExtent;
         ++index) {
        place(index);
    }
    return tracks;
}

bool GridAxis::Fits(int clientExtent) const
{
    int total = 0;
    for (int index = 0; index < FCount; ++index) {
        total += Extent(index);
        if (total > clientExtent) {
            return false;
        }
    }
    return true;
}

int GridAxis::FirstShowing(int last, int clientExtent) const
{
    const int room = clientExtent - Extent(0);
    int first = last;
    int taken = Extent(last);
    while (first > FixedTracks && taken + Extent(first - 1) <= room) {
        --first;
        taken += Extent(first);
    }
    return first;
}

int GridAxis::LastFirst(int clientExtent) const
{
    return FCount > FixedTracks ? FirstShowing(FCount - 1, clientExtent) : FixedTracks;
}

int GridAxis::WholeInView(int clientExtent) const
{
    const auto tracks = Visible(clientExtent);
    const auto whole = std::count_if(tracks.begin(), tracks.end(), [&](const GridTrack &track) {
        return track.Index >= FixedTracks && track.Start + track.Size <= clientExtent;
    });
    return std::max(1, static_cast<int>(whole));
}

} // namespace Components
