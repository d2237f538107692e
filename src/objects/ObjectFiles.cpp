#include "objects/ObjectFiles.h"

#include "geo/Utilities.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <cmath>
#include <string>

QString ObjectFileStem(const QString& name)
{
    QString stem = name;
    Utilities().CleanFileName(stem);
    // A character Windows-1252 cannot hold comes back from the file layer as '?'.
    stem.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.isSurrogate(); });
    QString kept;
    kept.reserve(stem.size());
    for (QChar c : stem)
        if (FromCp1252(ToCp1252(QString(c))) == QString(c))
            kept.append(c);
    if (kept.isEmpty() || kept.startsWith(QLatin1Char('.')))
        kept.prepend(QLatin1Char('_'));
    return kept;
}

QString FreeObjectFileName(const QString& folder, const QString& name, const QString& extension)
{
    const QString stem = ObjectFileStem(name);
    const QString base = folder.isEmpty() ? stem : folder + QLatin1Char('/') + stem;
    QString candidate = base + QLatin1Char('.') + extension;
    for (int n = 0; FileExists(candidate); ++n)
        candidate = base + QString::number(n) + QLatin1Char('.') + extension;
    return candidate;
}

bool SaveObjectFile(const QString& path, const IniDocument& document)
{
    const bool ok = WriteFileDurably(path, document.Serialize());
    ForgetProfileFile(ResolvePath(path));
    return ok;
}

namespace {

// The number at the start of the text; none when no number starts there.
bool LeadingNumber(const QString& text, double& value, bool& nonFinite)
{
    const std::string bytes = text.trimmed().toStdString();
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    nonFinite = false;
    if (ParseDecimal(first, last, value))
        return true;
    // what strtod would read as a special value
    std::string rest = bytes.substr(bytes.empty() || (bytes[0] != '+' && bytes[0] != '-') ? 0 : 1, 3);
    for (char& c : rest)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    nonFinite = rest == "nan" || rest == "inf";
    return false;
}

} // namespace

double ObjectFileNumber(const QString& text)
{
    double value = 0.0;
    bool nonFinite = false;
    if (!LeadingNumber(text, value, nonFinite) || !std::isfinite(value))
        return 0.0;
    return value;
}

bool ObjectFileCoordinate(const QString& text, double& value)
{
    double v = 0.0;
    bool nonFinite = false;
    if (!LeadingNumber(text, v, nonFinite))
        v = 0.0;
    if (nonFinite || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString StoredFileName(const QString& stored)
{
    qsizetype i = stored.size() - 1;
    while (i >= 0 && stored[i] != QLatin1Char('\\') && stored[i] != QLatin1Char('/') && stored[i] != QLatin1Char(':'))
        --i;
    return stored.mid(i + 1);
}

QString StoredPathOnDisk(const QString& stored)
{
    return NormalizeSeparators(stored);
}
