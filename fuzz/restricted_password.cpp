// Fuzz target: the stored password's record of restricted mode. Any bytes
// read without a fault and match no password unless they are a record; a
// record made for a password matches it and nothing shorter.
#include "shell/RestrictedMode.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    MatchesRestrictedPasswordRecord(bytes, QStringLiteral("segredo"));
    MatchesRestrictedPasswordRecord(bytes, QString());

    const QString password = QString::fromUtf8(bytes).left(kMaxRestrictedPassword);
    if (password.isEmpty())
        return 0;
    const QByteArray salt = bytes.left(16).leftJustified(16, '\0');
    const QByteArray record = RestrictedPasswordRecord(password, salt);
    if (!MatchesRestrictedPasswordRecord(record, password))
        __builtin_trap();
    if (password.size() > 1 && MatchesRestrictedPasswordRecord(record, password.left(password.size() - 1)))
        __builtin_trap();
    return 0;
}
