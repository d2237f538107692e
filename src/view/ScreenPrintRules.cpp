/*
 * Holds the print dialog's rules as plain functions: which controls an export area enables, the
 * enlargement choices and their reading, the export centre and the size question.
 */
#include "view/ScreenPrintRules.h"

#include "platform/StringTable.h"
#include "view/Geocanvas.h"

ScreenPrintEnabling ScreenPrintEnablingFor(ExportArea area)
{
    ScreenPrintEnabling e;
    e.Enlargement = e.WideLines = area == ExportArea::EnlargedScreen;
    e.Print = area != ExportArea::Chart;
    e.PrintUnticked = area == ExportArea::Chart;
    e.Border = area == ExportArea::Chart;
    return e;
}

QStringList EnlargementItems()
{
    QStringList items;
    for (int k = 1; k <= 10; ++k)
        items << QStringLiteral("%1:1").arg(k);
    items << QStringLiteral("20:1");
    return items;
}

int EnlargementOf(const QString& item)
{
    int k = 0;
    // Reads the leading digits, so "20:1" gives 20 and a text without any gives 0. The limit stops
    // long numbers before they overflow: "12345" ends at 1234.
    for (QChar c : item) {
        if (!c.isDigit() || k > 1000)
            break;
        k = k * 10 + c.digitValue();
    }
    return k;
}

ScreenPoint ExportPointFor(const std::optional<ScreenPoint>& point, const ViewRect& client)
{
    if (point)
        return *point;
    return ScreenPoint{(client.Left + client.Right) / 2, (client.Top + client.Bottom) / 2};
}

qint64 KilobytesRoundedUp(qint64 bytes)
{
    // A started kilobyte counts whole: 1024 bytes give 1, 1025 give 2.
    return bytes <= 0 ? 0 : (bytes + 1023) / 1024;
}

QString PrintQuestionText(const QString& fileName, qint64 bytes)
{
    QString text = LoadStr(4727);
    text.replace(QLatin1String("%s"), fileName);
    text.replace(QLatin1String("%d"), QString::number(KilobytesRoundedUp(bytes)));
    return text;
}
