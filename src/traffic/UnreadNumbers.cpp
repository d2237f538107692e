/*
 * Shows a single warning that names the given fields, separated by commas, or nothing for an empty
 * list.
 */
#include "traffic/UnreadNumbers.h"

#include "platform/Messages.h"

void ReportUnreadNumbers(const QStringList& fields, const QString& caption)
{
    if (fields.isEmpty())
        return;
    ShowMessage(QStringLiteral("Sem número válido em %1: mantido o valor anterior.").arg(fields.join(QStringLiteral(", "))),
                caption, MB_OK, MB_ICONWARNING);
}
