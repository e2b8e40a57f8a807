// The libzip functions the ZIP input calls. On Linux the library is loaded
// by the first ZIP opened, not at every start: with the libcrypto and libbz2
// it pulls in, loading it took 6 to 9 ms of each start of a window that may
// open no ZIP (docs/architecture.md). Elsewhere the program links it.
// Includes libzip's header, which only the engine's own sources see.
#pragma once

#include <zip.h>

#include <string>

namespace CarluneHistory {

struct TLibzip {
    decltype(&zip_discard) Discard = nullptr;
    decltype(&zip_error_code_system) ErrorCodeSystem = nullptr;
    decltype(&zip_error_code_zip) ErrorCodeZip = nullptr;
    decltype(&zip_error_fini) ErrorFini = nullptr;
    decltype(&zip_error_init) ErrorInit = nullptr;
    decltype(&zip_error_system_type) ErrorSystemType = nullptr;
    decltype(&zip_fclose) Fclose = nullptr;
    decltype(&zip_file_get_error) FileGetError = nullptr;
    decltype(&zip_fopen_index) FopenIndex = nullptr;
    decltype(&zip_fread) Fread = nullptr;
    decltype(&zip_get_error) GetError = nullptr;
    decltype(&zip_get_name) GetName = nullptr;
    decltype(&zip_get_num_entries) GetNumEntries = nullptr;
    decltype(&zip_open_from_source) OpenFromSource = nullptr;
    decltype(&zip_source_filep_create) SourceFilepCreate = nullptr;
    decltype(&zip_source_free) SourceFree = nullptr;
    decltype(&zip_stat_index) StatIndex = nullptr;
};

// Loads the library the first time it is asked (once, whatever the thread):
// why it could not be loaded, empty once loaded.
const std::string &LibzipFailure();

// Its functions, once LibzipFailure() has said it is loaded.
const TLibzip &Zip();

} // namespace CarluneHistory
