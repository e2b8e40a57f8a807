/*
 * Finds the libzip functions once, on first use, and keeps them for the rest of the run. On Linux
 * the library is opened with dlopen and each function is looked up by name. Failure then holds
 * dlerror's text or the first name not found. Elsewhere the table takes the linked functions'
 * addresses and Failure stays empty. The function-local static in LoadedLibzip makes the load
 * happen once even when threads ask together.
 */
#include "history/Libzip.h"

#include "history/Sources.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <type_traits>

namespace CarluneHistory {

namespace {

struct TLoadedLibzip {
    TLibzip Functions;
    std::string Failure; // why it could not be loaded; empty once loaded
};

TLoadedLibzip LoadLibzip()
{
    TLoadedLibzip loaded;
    TLibzip &zip = loaded.Functions;
#ifdef __linux__
    // Never unloaded: its functions serve every later ZIP.
    void *library = dlopen(CARLUNE_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.Failure = dlerror();
        return loaded;
    }
    // Casts dlsym's pointer to the field's own function pointer type; only the first missing name
    // is kept, and later ones leave the message as it is.
    const auto find = [&](auto &function, const char *name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (function == nullptr && loaded.Failure.empty())
            loaded.Failure = std::string(CARLUNE_LIBZIP_SONAME) + " sans " + name;
    };
    find(zip.Discard, "zip_discard");
    find(zip.ErrorCodeSystem, "zip_error_code_system");
    find(zip.ErrorCodeZip, "zip_error_code_zip");
    find(zip.ErrorFini, "zip_error_fini");
    find(zip.ErrorInit, "zip_error_init");
    find(zip.ErrorSystemType, "zip_error_system_type");
    find(zip.Fclose, "zip_fclose");
    find(zip.FileGetError, "zip_file_get_error");
    find(zip.FopenIndex, "zip_fopen_index");
    find(zip.Fread, "zip_fread");
    find(zip.GetError, "zip_get_error");
    find(zip.GetName, "zip_get_name");
    find(zip.GetNumEntries, "zip_get_num_entries");
    find(zip.OpenFromSource, "zip_open_from_source");
    find(zip.SourceFilepCreate, "zip_source_filep_create");
    find(zip.SourceFree, "zip_source_free");
    find(zip.StatIndex, "zip_stat_index");
#else
    zip = {&zip_discard,         &zip_error_code_system, &zip_error_code_zip,
           &zip_error_fini,      &zip_error_init,        &zip_error_system_type,
           &zip_fclose,          &zip_file_get_error,    &zip_fopen_index,
           &zip_fread,           &zip_get_error,         &zip_get_name,
           &zip_get_num_entries, &zip_open_from_source,  &zip_source_filep_create,
           &zip_source_free,     &zip_stat_index};
#endif
    return loaded;
}

const TLoadedLibzip &LoadedLibzip()
{
    // Initialised on the first call only; C++ makes concurrent first calls wait for it to finish.
    static const TLoadedLibzip loaded = LoadLibzip();
    return loaded;
}

} // namespace

const std::string &LibzipFailure() { return LoadedLibzip().Failure; }

const TLibzip &Zip() { return LoadedLibzip().Functions; }

// True when every function was found; Zip() is meant for use only then.
bool LoadZipLibrary() { return LibzipFailure().empty(); }

} // namespace CarluneHistory
