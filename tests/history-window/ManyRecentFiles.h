// How many recent files the tests' settings hold to show that the list is
// bounded when read: 100 000, as a settings file was seen to hold. Under
// AddressSanitizer, whose realloc moves every block, Qt's INI writer grows
// its buffer entry by entry: writing 100 000 entries there took over four
// minutes, where it takes a fraction of a second without it. 10 000, still
// over a thousand times the bound, take seconds.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int ManyRecentFiles = 10000;
#else
inline constexpr int ManyRecentFiles = 100000;
#endif
