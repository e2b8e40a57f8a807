#include "history/SystemErrors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace CarluneHistory {

namespace {

struct TReason {
    int Error;
    std::string_view Reading; // when reading, or for both
    std::string_view Writing; // when writing; empty: as when reading
};

// The numbers are those POSIX names for open(), read(), write(), rename(),
// stat() and realpath() (POSIX.1-2017, The Open Group, each
// function's ERRORS), and Linux's own that its man pages list for them
// (open(2), read(2), write(2), rename(2)). Some are missing on Windows, or
// share a value there and on Linux (EWOULDBLOCK and EAGAIN, EOPNOTSUPP and
// ENOTSUP): the first entry of a value is the one used.
const auto Reasons = std::to_array<TReason>({
    {ENOENT, "fichier introuvable", "dossier introuvable"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier", ""},
    {EACCES, "permission refusée", ""},
    {EPERM, "opération non permise (fichier protégé, immuable ou à un autre utilisateur)", ""},
    {EISDIR, "c'est un dossier, pas un fichier", ""},
#ifdef ELOOP
    {ELOOP, "trop de liens symboliques à suivre (une boucle de liens ?)", ""},
#endif
    {ENAMETOOLONG, "nom de fichier trop long", ""},
    {EMFILE, "trop de fichiers ouverts par le programme", ""},
    {ENFILE, "trop de fichiers ouverts sur le système", ""},
    {EBUSY, "fichier ou périphérique occupé", ""},
    {EROFS, "système de fichiers en lecture seule", ""},
    {ENOSPC, "plus de place sur le disque", ""},
#ifdef EDQUOT
    {EDQUOT, "quota de disque dépassé", ""},
#endif
    {EIO, "erreur d'entrée-sortie : le disque ou le support a failli", ""},
    {EXDEV, "pas sur le même système de fichiers", ""},
#ifdef ETXTBSY
    {ETXTBSY, "programme en cours d'exécution", ""},
#endif
    {EFBIG, "fichier trop grand", ""},
#ifdef EOVERFLOW
    {EOVERFLOW, "fichier trop grand pour ce système", ""},
#endif
    {EINVAL, "opération impossible sur ce fichier", ""},
    {ENXIO, "aucun périphérique ni lecteur à cette adresse", ""},
    {ENODEV, "périphérique absent ou qui ne prend pas les fichiers", ""},
    {ENOMEM, "mémoire insuffisante", ""},
    {EPIPE, "la sortie a été fermée avant la fin", ""},
    {EBADF, "elle est fermée", ""},
    {EAGAIN, "ressource momentanément indisponible, réessayez", ""},
    {EINTR, "interrompu par un signal", ""},
    {EEXIST, "le fichier existe déjà", ""},
    {ENOTEMPTY, "le dossier n'est pas vide", ""},
    {EMLINK, "trop de liens", ""},
    {ESPIPE, "ce n'est pas un fichier que l'on peut parcourir", ""},
    {EILSEQ, "suite d'octets invalide", ""},
    {EFAULT, "adresse invalide", ""},
    {EDEADLK, "verrou impossible sans blocage", ""},
    {ENOLCK, "plus de verrou disponible", ""},
#ifdef ENOTSUP
    {ENOTSUP, "opération que ce système de fichiers ne permet pas", ""},
#endif
#ifdef EOPNOTSUPP
    {EOPNOTSUPP, "opération que ce système de fichiers ne permet pas", ""},
#endif
#ifdef ETIMEDOUT
    {ETIMEDOUT, "délai dépassé (un disque en réseau ?)", ""},
#endif
#ifdef ESTALE
    {ESTALE, "fichier disparu du disque en réseau", ""},
#endif
#ifdef ENOMEDIUM
    {ENOMEDIUM, "aucun support dans le lecteur", ""},
#endif
#ifdef ENOLINK
    {ENOLINK, "lien vers le disque en réseau rompu", ""},
#endif
#ifdef ECONNRESET
    {ECONNRESET, "connexion coupée par l'autre bout", ""},
#endif
#ifdef ENOTCONN
    {ENOTCONN, "connexion absente", ""},
#endif
#ifdef EWOULDBLOCK
    {EWOULDBLOCK, "ressource momentanément indisponible, réessayez", ""},
#endif
});

} // namespace

std::string_view TabledErrorReason(int error, TAccess access)
{
    const auto found = std::find_if(Reasons.begin(), Reasons.end(), [error](const TReason &reason) {
        return reason.Error == error;
    });
    if (found == Reasons.end())
        return {};
    return access == TAccess::Write && !found->Writing.empty() ? found->Writing : found->Reading;
}

std::string ErrorReason(int error, TAccess access)
{
    if (const std::string_view tabled = TabledErrorReason(error, access); !tabled.empty())
        return std::string(tabled);
    // The system's own text, in English in the "C" locale the program keeps,
    // at least says what went wrong.
    const char *system = std::strerror(error);
    return std::string(access == TAccess::Read ? "erreur inattendue du système en lisant"
                                               : "erreur inattendue du système en écrivant") +
           (system != nullptr && *system != '\0' ? std::string(" : ") + system : std::string());
}

std::string WriteErrorReason(int error) { return ErrorReason(error, TAccess::Write); }

EWriteFailed::EWriteFailed(std::string_view where, int error)
    : std::runtime_error("impossible d'écrire sur " + std::string(where) + " : " +
                         WriteErrorReason(error)),
      FPipeClosed(error == EPIPE)
{
}

EWriteFailed::EWriteFailed(std::string_view where, const std::string &reason)
    : std::runtime_error("impossible d'écrire sur " + std::string(where) + " : " + reason),
      FPipeClosed(false)
{
}

} // namespace CarluneHistory
