// The history window's French texts that more than one of its parts shows.
#pragma once

#include <QString>

namespace HistoryWindow {

// The window's title, and the caption of its message boxes.
QString Caption();

} // namespace HistoryWindow
