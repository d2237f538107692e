/*
 * Checks what the user typed, builds the chart's path, registers the result in the catalogue and
 * words the converter's events and failures. The functions keep no state; what lasts is in the
 * Atlas passed in. OziKapPath does not check its id, so IsChartIdFileName has to be asked first.
 * After a conversion, the folder must be among the catalogue's directories for the new scan to
 * reach the chart.
 */
#include "charts/OziConversionRules.h"

#include "charts/Atlas.h"
#include "charts/Kapgen.h"
#include "charts/RgbImage.h"

#include <QDir>
#include <QFileInfo>
#include <cstdint>

bool ParseScaleDenominator(const QString& text, int& scale)
{
    const QString digits = text.trimmed();
    // Ten digits are enough for the largest int and keep the sum below far from overflowing 64
    // bits. Leading zeros count towards the ten.
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    qint64 value = 0;
    for (const QChar c : digits) {
        // Compared with the plain digits, so signs, points, inner blanks and the digits of other
        // scripts are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // "250" grows as 2, 25, 250.
        value = value * 10 + (c.unicode() - '0');
    }
    // Refuses 0 and whatever an int cannot hold: 2147483647 passes, 2147483648 does not. The
    // caller's scale is written only after this test.
    if (value < 1 || value > 0x7FFFFFFF)
        return false;
    scale = static_cast<int>(value);
    return true;
}

QString OziMapsFolder(const QString& programFolder)
{
    // The cleaning removes doubled separators and "." or ".." steps that the program folder's text
    // may bring.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral("Data/OziMaps")));
}

QString OziKapPath(const QString& folder, const QString& chartId)
{
    // QDir::filePath returns an absolute name unchanged, so an id beginning with a separator would
    // leave the folder.
    return QDir(folder).filePath(chartId + QStringLiteral("_1.kap"));
}

bool IsChartIdFileName(const QString& chartId)
{
    // Both separators are refused on every platform, since either could lead to another folder on
    // some system. A null character would cut the name short where it is passed on as a C string.
    return !chartId.isEmpty() && chartId != QStringLiteral(".") && chartId != QStringLiteral("..")
        && !chartId.contains(QLatin1Char('/')) && !chartId.contains(QLatin1Char('\\'))
        && !chartId.contains(QChar(0));
}

bool SameDirectory(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The texts are compared, not the folders on disk: links are not followed and letter case
    // counts. A relative path is first completed from the current directory, so with "/prog"
    // current, "Data/./OziMaps/" equals "/prog/Data/OziMaps".
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool AddCatalogueDirectory(Atlas& atlas, const QString& folder)
{
    for (int i = 0; i < atlas.DirectoryCount(); ++i) {
        QString path;
        // An entry the catalogue cannot give is passed over and does not stop the search.
        if (atlas.GetDirectory(i, path) && SameDirectory(path, folder))
            return false;
    }
    // False therefore means either that the folder was already there or that the catalogue did not
    // take it.
    return atlas.AddDirectory(folder);
}

void CatalogueConvertedChart(Atlas& atlas, const QString& kapPath)
{
    // The drop must come before the scan, so that the scan does not meet the entry of the file as
    // it was before the conversion.
    atlas.DropChartFile(kapPath);
    atlas.Build(true);
}

bool OziStatusText(int eventId, const void* data, QString& text)
{
    // The event decides what data points to: UTF-8 text for a tag, a 32-bit integer for a row. A
    // new event that carries data needs its own case with the matching cast.
    switch (eventId) {
    case KapGen::EventTag:
        text = data ? QString::fromUtf8(static_cast<const char*>(data)) : QString();
        return true;
    case KapGen::EventRowCount:
    case KapGen::EventFailed:
    case KapGen::EventDone:
        // True with empty text wipes the status line, whereas the default's false leaves the text
        // untouched.
        text.clear();
        return true;
    case KapGen::EventRow:
        text = data ? QString::number(*static_cast<const std::int32_t*>(data)) : QString();
        return true;
    case KapGen::EventReadingJpeg:
        text = QStringLiteral("Lendo JPG...");
        return true;
    case KapGen::EventConvertingJpeg:
        text = QStringLiteral("Convertendo JPG para BMP...");
        return true;
    case KapGen::EventSavingBitmap:
        text = QStringLiteral("Salvando bitmap...");
        return true;
    case KapGen::EventReducingColours:
        text = QStringLiteral("Reduzindo cores...");
        return true;
    default:
        return false;
    }
}

namespace {

// What each failure means to the user, said after the converter's code.
QString OziErrorSentence(int code)
{
    // Codes with the same remedy share a sentence. Those that name a subject or a limit are worded
    // in OziErrorMessage and do not reach this switch; a code without a case gets the general
    // sentence.
    switch (code) {
    case KapGen::ErrCantCreateKapFile:
    case KapGen::ErrCantCreatePtrFile:
        return QStringLiteral("O arquivo da carta não pode ser criado na pasta Data/OziMaps.");
    case KapGen::ErrSaving:
    case KapGen::ErrLineTooLong:
        return QStringLiteral("A gravação do arquivo da carta falhou (disco cheio ou sem permissão?).");
    case KapGen::ErrOziNoId:
        return QStringLiteral("Falta a identificação da carta, ou ela não serve de nome de arquivo.");
    case KapGen::ErrOziNoTitle:
        return QStringLiteral("Falta o título da carta.");
    case KapGen::ErrOziJpegNotFound:
        return QStringLiteral("A imagem que o arquivo .MAP indica não foi encontrada.");
    case KapGen::ErrOziCannotReadJpeg:
        return QStringLiteral("A imagem que o arquivo .MAP indica não pode ser lida como JPEG.");
    case KapGen::ErrOziCannotCreateBmp:
        return QStringLiteral("O arquivo de trabalho da conversão não pode ser criado na pasta temporária.");
    case KapGen::ErrOziCannotOpenMap:
        return QStringLiteral("O arquivo .MAP não pode ser aberto.");
    case KapGen::ErrOziNoHeader:
        return QStringLiteral("O arquivo não é um arquivo .MAP do OziExplorer.");
    case KapGen::ErrOziPointParse:
    case KapGen::ErrOziCornerParse:
        return QStringLiteral("Um ponto de calibração do arquivo .MAP não pode ser lido.");
    case KapGen::ErrOziFewPoints:
        return QStringLiteral("O arquivo .MAP tem menos de dois pontos de calibração.");
    case KapGen::ErrOziInvalidCorners:
        return QStringLiteral("O arquivo .MAP não traz os cantos da carta (MMPLL) dentro dos limites de "
                              "latitude e longitude.");
    case KapGen::ErrOziDegeneratePoints:
        return QStringLiteral("Os pontos de calibração do arquivo .MAP estão alinhados ou repetidos.");
    case KapGen::ErrOziBadScale:
        return QStringLiteral("A escala deve ser um número inteiro maior que zero, sem pontos (ex.: 50000).");
    default:
        return QStringLiteral("A carta não foi convertida.");
    }
}

} // namespace

QString OziErrorMessage(int code, const char* name, const char* subject)
{
    // The number goes in first and the name last, so a percent sign in the name is not taken for a
    // place marker. A null name gives empty text.
    QString text = QStringLiteral("Error #%1 - %2").arg(code).arg(QString::fromUtf8(name ? name : ""));
    const QString what = QString::fromUtf8(subject ? subject : "");
    // Each sentence is filled in before it is appended, so the text already built is not searched
    // for markers again.
    if (code == KapGen::ErrOziUnknownDatum)
        text += QStringLiteral("\nO datum \"%1\" do arquivo .MAP não pode ser convertido para WGS-84.").arg(what);
    else if (code == KapGen::ErrOziUnknownProjection)
        text += QStringLiteral("\nA projeção \"%1\" do arquivo .MAP não pode ser convertida.").arg(what);
    else if (code == KapGen::ErrOziImageNotJpeg)
        text += QStringLiteral("\nA imagem \"%1\" que o arquivo .MAP indica não é JPEG, o único tipo que o "
                               "conversor lê: salve-a como JPEG com o nome do arquivo .MAP e importe de novo.")
                    .arg(what);
    else if (code == KapGen::ErrOziImageTooLarge)
        text += QStringLiteral("\nA imagem JPEG declara um tamanho que o arquivo não pode conter ou maior "
                               "que %1 milhões de pixels: a carta não foi convertida.")
                    .arg(kMaxJpegPixels / 1'000'000);
    else
        text += QLatin1Char('\n') + OziErrorSentence(code);
    return text;
}
