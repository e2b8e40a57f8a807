#include "check/CommandSupport.h"

#include <cerrno>

namespace CarluneCheck {

std::string RankCell(std::uint8_t rank) { return rank == 0 ? "-" : std::to_string(rank); }

std::string WriteErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
        return "plus de place sur le disque";
    case EPIPE:
        return "la sortie a été fermée avant la fin";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case ENOENT:
    case ENOTDIR:
        return "dossier introuvable";
    case EISDIR:
        return "c'est un dossier, pas un fichier";
    default:
        return "erreur d'écriture (code " + std::to_string(error) + ")";
    }
}

EWriteFailed::EWriteFailed(std::string_view where, int error)
    : std::runtime_error("impossible d'écrire sur " + std::string(where) + " : " +
                         WriteErrorReason(error))
{
}

void CheckWritten(std::ostream &out, std::string_view where)
{
    if (!out)
        throw EWriteFailed(where, errno);
}

} // namespace CarluneCheck
