// Every error number a path, an open, a read or a write can give, in words.
#include "history/SystemErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace CarluneHistory;

namespace {

// For every listed number and both directions, the table must have an entry. The full reason must
// not use "code" or "inattendue", the words of the fallback sentence, so no listed number falls
// through to it.
TEST(SystemErrors, EveryFileErrorHasItsFrenchReason)
{
    std::vector<int> errors = {ENOENT, ENOTDIR, EACCES, EPERM,  EISDIR, ENAMETOOLONG, EMFILE,
                               ENFILE, EBUSY,   EROFS,  ENOSPC, EIO,    EXDEV,        EFBIG,
                               EINVAL, ENXIO,   ENODEV, ENOMEM, EPIPE,  EBADF,        EAGAIN,
                               EINTR,  EEXIST,  EILSEQ, ESPIPE};
#ifndef _WIN32
    // These numbers are added only outside Windows, where the build guards them.
    errors.insert(errors.end(), {ELOOP, ETXTBSY, EOVERFLOW, EDQUOT, ESTALE, ETIMEDOUT});
#endif
    for (const int error : errors)
        for (const TAccess access : {TAccess::Read, TAccess::Write}) {
            EXPECT_FALSE(TabledErrorReason(error, access).empty()) << error;
            const std::string reason = ErrorReason(error, access);
            EXPECT_EQ(reason.find("code"), std::string::npos) << reason;
            EXPECT_EQ(reason.find("inattendue"), std::string::npos) << reason;
        }
    // The same number reads differently by direction: ENOENT is a missing file when reading but a
    // missing folder when writing.
    EXPECT_EQ(ErrorReason(ENOENT, TAccess::Read), "fichier introuvable");
    EXPECT_EQ(ErrorReason(ENOENT, TAccess::Write), "dossier introuvable");
    EXPECT_EQ(ErrorReason(EMFILE, TAccess::Read), "trop de fichiers ouverts par le programme");
}

// A number outside the table still gets a French sentence, with the
// system's own words and no bare number.
TEST(SystemErrors, AnyOtherErrorGetsAGeneralSentence)
{
#ifdef ENOTSOCK
    // ENOTSOCK is guarded since not every platform defines it. It must be absent from the table,
    // so it takes the general sentence.
    EXPECT_TRUE(TabledErrorReason(ENOTSOCK, TAccess::Read).empty());
    const std::string reason = ErrorReason(ENOTSOCK, TAccess::Read);
    EXPECT_TRUE(reason.starts_with("erreur inattendue du système en lisant : ")) << reason;
    // The prefix must be followed by the system's own words, so the reason is longer than the
    // prefix alone.
    EXPECT_GT(reason.size(), std::string("erreur inattendue du système en lisant : ").size());
    EXPECT_TRUE(ErrorReason(ENOTSOCK, TAccess::Write)
                    .starts_with("erreur inattendue du système en écrivant"));
#endif
}

} // namespace
