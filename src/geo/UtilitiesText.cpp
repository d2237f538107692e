// Utilities: text and path operations, and the modal message window.
#include "geo/Utilities.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/MessageWindow.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// Longest duration shown: beyond it the day count would not fit the text.
constexpr double MaxDurationSeconds = 1e12;

bool IsPathSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

// Shows the largest unit that is not zero and what follows it: 3725 gives "01:02:05s", while 90061
// gives "1d  01:01", without its seconds. A value that is not finite is shown as zero. The text
// goes into out and is returned as well.
QString Utilities::FormatDuration(double seconds, QString& out) const
{
    const double s = std::isfinite(seconds)
                         ? std::clamp(seconds, -MaxDurationSeconds, MaxDurationSeconds)
                         : 0.0;
    // Floor keeps the remainder from going negative: -1 second becomes day -1 and 86399 seconds,
    // shown as "-1d  23:59".
    const double days = std::floor(s / 86400);
    double r = s - days * 86400;
    const double hours = std::floor(r / 3600);
    r -= hours * 3600;
    const double minutes = std::floor(r / 60);
    const int secs = static_cast<int>(std::floor(r - minutes * 60));
    const int d = static_cast<int>(days), h = static_cast<int>(hours),
              m = static_cast<int>(minutes);
    if (d != 0)
        out = QString::asprintf("%dd  %02d:%02d", d, h, m);
    else if (h != 0)
        out = QString::asprintf("%02d:%02d:%02ds", h, m, secs);
    else if (m != 0)
        out = QString::asprintf("%02d:%02ds", m, secs);
    else
        out = QString::asprintf("%d s", secs);
    return out;
}

// Takes out separators and marks but keeps digits and letters, so 12°30.5'N becomes 12305N. The
// decimal point goes too: the reader of the result must know how many digits each part has.
void Utilities::StripCoordinateText(QString& text) const
{
    if (text.size() < 2)
        return;
    // the last character stays whatever it is
    const QChar last = text.back();
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char('\'') ||
            c == QLatin1Char('.') || c == QLatin1Char(',') || c == QChar(0x00B0))
            continue;
        kept.append(c);
    }
    kept.append(last);
    text = kept;
}

// Changes the name in place and returns it. Characters are dropped, not replaced, so "a:b" and
// "ab" end up alike and a name may become empty.
QString& Utilities::CleanFileName(QString& name) const
{
    static const QString Forbidden = QStringLiteral("\"*/:<>?\\|");
    name.removeIf([](QChar c) { return Forbidden.contains(c); });
    return name;
}

// Cuts at the last separator, which goes into neither part. Without one it returns 1, with the
// whole path in folder and fileName untouched.
int Utilities::SplitPath(const QString& path, QString& folder, QString& fileName) const
{
    folder = path;
    qsizetype i = path.size() - 1;
    while (i >= 0 && !IsPathSeparator(path[i]))
        --i;
    if (i < 0)
        return 1;
    folder = path.left(i);
    fileName = path.mid(i + 1);
    return 0;
}

// The extension comes without its dot. The list is complete before the first deletion, so removing
// files does not disturb the search.
void Utilities::DeleteFilesByExtension(const QString& folder, const QString& extension) const
{
    const QList<FoundFile> found =
        FindFiles(folder + QStringLiteral("/*.") + extension, FindWhat::Files);
    for (const FoundFile& file : found) {
        // ordinary files only: not hidden, not sockets, pipes or devices
        if (file.name.startsWith(QLatin1Char('.')) || !QFileInfo(file.path).isFile())
            continue;
        DeleteFile(file.path);
    }
}

int Utilities::ShowMessageWindow(const QString& text, const QString& caption) const
{
    return ShowOrDeferMessageWindow(text, caption);
}
