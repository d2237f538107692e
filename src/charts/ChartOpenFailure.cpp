/*
 * Words the message for a chart that did not open by testing its file at the time of the call.
 * Existence is tested before permission because a missing file is not readable either.
 */
#include "charts/ChartOpenFailure.h"

#include "platform/Files.h"

#include <QFileInfo>

QString ChartOpenFailureText(const QString& chartPath)
{
    // The tests use the resolved path; the message shows the caller's.
    const QFileInfo info(ResolvePath(chartPath));
    const QString name = QFileInfo(chartPath).fileName();
    if (!info.exists())
        return QStringLiteral("A carta %1 não foi aberta: o arquivo %2 não existe mais. Atualize a lista em "
                              "\"Diretórios de Cartas\".")
            .arg(name, chartPath);
    if (!info.isReadable())
        return QStringLiteral("A carta %1 não foi aberta: sem permissão para ler o arquivo %2.").arg(name, chartPath);
    return QStringLiteral("A carta %1 não foi aberta: o arquivo %2 está danificado ou não é uma carta que o "
                          "programa saiba desenhar.")
        .arg(name, chartPath);
}
