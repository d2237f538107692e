/*
 * Stores and checks the password of the restricted mode and lists the folders and files that mode
 * works with. The password is kept as a one-line record of scheme, salt and hash, separated by
 * dollar signs; storing builds the record with a new random salt, and checking hashes the typed
 * word with the salt read back. Both sides go through Hash, so a change there makes existing
 * records stop matching.
 */
#include "shell/RestrictedMode.h"

#include "config/SettingsFiles.h"
#include "objects/WorkAreaFiles.h"
#include "platform/FdWrite.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "shell/StartupFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kSaltBytes = 16;
// scheme, 32 hexadecimal digits of salt and 64 of hash, with room to spare
constexpr qsizetype kMaxRecordBytes = 512;
const QByteArray kScheme = QByteArrayLiteral("sha256");

// Salt first, then the UTF-8 password, cut to the maximum length. Storing and checking share the
// cut, so an overlong password still matches itself.
QByteArray Hash(const QByteArray& salt, const QString& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.left(kMaxRestrictedPassword).toUtf8());
    return hash.result();
}

// Compares without stopping at the first difference.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every byte pair; it stays zero only when all pairs are equal.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

bool RestrictedUnlocks(const QStringList& arguments, const QString& typed, const QString& passwordFile)
{
    const QString word = typed.left(kMaxRestrictedPassword);
    if (word.isEmpty())
        return false;
    // Starts after the program name and stops one short of the end, so a trailing -r with no word
    // after it is never read past the list.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if ((a == QLatin1String("-r") || a == QLatin1String("-R")) && arguments.at(i + 1) == word)
            return true;
    }
    return MatchesRestrictedPassword(passwordFile, word);
}

QString RestrictedPasswordFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("restrito.psw"));
}

bool StoreRestrictedPassword(const QString& file, const QString& password)
{
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray line = RestrictedPasswordRecord(password, salt);
    // made with the owner's permissions only, so the hash is never readable
    // by others, and renamed over the old file once it is whole on the disk
    const QByteArray target = QFile::encodeName(file);
    // A leftover from an interrupted run is removed first, since O_EXCL refuses a name that
    // already exists.
    const QByteArray temporary = target + ".tmp";
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The umask can take bits away from the mode given to open, so it is set again exactly. The
    // sync comes before the rename, so the final name does not point at data still unwritten.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteFully(fd, line.constData(), line.size()) == line.size()
              && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after a failure, and its own error counts too.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temporary.constData());
    return ok;
}

QByteArray RestrictedPasswordRecord(const QString& password, const QByteArray& salt)
{
    // 16 bytes of salt become 32 hexadecimal digits and the 32-byte hash becomes 64.
    return kScheme + '$' + salt.toHex() + '$' + Hash(salt, password).toHex() + '\n';
}

bool MatchesRestrictedPassword(const QString& file, const QString& password)
{
    QFile in(file);
    if (password.isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
    return MatchesRestrictedPasswordRecord(in.read(kMaxRecordBytes), password);
}

bool MatchesRestrictedPasswordRecord(const QByteArray& record, const QString& password)
{
    if (password.isEmpty() || record.size() > kMaxRecordBytes)
        return false;
    // Only the first line counts, and a record without a line end is accepted.
    const qsizetype end = record.indexOf('\n');
    const QList<QByteArray> parts = record.left(end < 0 ? record.size() : end).trimmed().split('$');
    if (parts.size() != 3 || parts.at(0) != kScheme)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(1));
    const QByteArray stored = QByteArray::fromHex(parts.at(2));
    // fromHex skips characters that are not hexadecimal, so damaged fields show up here as wrong
    // lengths.
    if (salt.size() != kSaltBytes || stored.size() != 32)
        return false;
    return SameBytes(Hash(salt, password), stored);
}

bool RunRestrictedPasswordCommand(const QString& file)
{
    QString password;
    // An empty entry brings the question back; cancelling leaves the stored password as it was.
    do {
        password.clear();
        if (!InputQuery(LoadStr(1944), LoadStr(1945), password))
            return false;
    } while (password.isEmpty());
    if (StoreRestrictedPassword(file, password))
        return true;
    ShowMessage(QStringLiteral("Não foi possível gravar a senha do modo restrito em %1.").arg(file), LoadStr(1944),
                MB_OK, MB_ICONERROR);
    return false;
}

RestrictedWriteFolders RestrictedWritableFolders(const QString& programFolder)
{
    RestrictedWriteFolders folders;
    folders.ProgramFolder = programFolder;
    folders.DataFolder = WorkAreaDataFolder();
    folders.DataSubfolders = DataSubfolders();
    const QDir program(programFolder);
    for (const char* name : {"orvo.ini", "orvodef.ini", "redov.ini"})
        folders.ProtectedFiles << program.filePath(QLatin1String(name));
    // With the three ini files this makes five protected paths. They follow from the program
    // folder, so the same folder must be passed here as elsewhere.
    folders.ProtectedFiles << RestrictedPasswordFile(programFolder) << InstanceLock::LockPath(programFolder);
    return folders;
}
