/*
 * Rewrites dialog filters, extensions and start folders by plain text rules, without looking at
 * the disk.
 */
#include "platform/FileDialogTexts.h"

#include <QDir>
#include <QStringList>

QString FileDialogFilter(const QString& designFilter)
{
    const QStringList parts = designFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions and patterns alternate, so "Log|*.log;*.txt" becomes "Log (*.log *.txt)". A
    // last description without patterns is kept as it is.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        // A parenthesis is taken as a sign that the description already lists its patterns.
        if (description.contains(QLatin1Char('(')) || patterns.isEmpty())
            filters << description;
        else
            filters << description + QStringLiteral(" (") + QString(patterns).replace(u';', u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

QString FileDialogSuffix(const QString& designExtension)
{
    QString suffix = designExtension.trimmed();
    // "*.tar.gz" gives "tar.gz", and "*.*" gives an empty suffix.
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

QString DialogStartFolder(const QString& designFolder)
{
    if (designFolder.compare(QStringLiteral("A:\\"), Qt::CaseInsensitive) == 0
        || designFolder.compare(QStringLiteral("A:/"), Qt::CaseInsensitive) == 0)
        return QDir::homePath();
    return designFolder;
}
