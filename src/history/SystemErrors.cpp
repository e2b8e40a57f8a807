#include "history/SystemErrors.h"

#include <cerrno>

namespace CarluneHistory {

std::string ErrorReason(int error, TAccess access)
{
    const bool reading = access == TAccess::Read;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return reading ? "fichier introuvable" : "dossier introuvable";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EISDIR:
        return "c'est un dossier, pas un fichier";
    case ENOMEM:
        return "mémoire insuffisante";
    case ENOSPC:
        return "plus de place sur le disque";
    case EPIPE:
        return "la sortie a été fermée avant la fin";
    case EBADF:
        return "elle est fermée";
    default:
        return std::string(reading ? "erreur de lecture" : "erreur d'écriture") + " (code " +
               std::to_string(error) + ")";
    }
}

} // namespace CarluneHistory
