/*
 * Formats the lines and size-limited texts for listed features and search results, and reads the
 * result index back out of a search line. Callers take an empty text from one of the factory
 * functions, which set its limit and tail, and add lines until it closes. Attribute and search
 * lines end with the line end, while edge and node lines begin with it because they follow a
 * heading. Apart from the constant strings and class list, the only state is inside each capped
 * text.
 */
#include "vector/S57FeatureTexts.h"

#include <cmath>

#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "platform/Numbers.h"

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// A whole number of degrees, three digits.
QString Degrees3(double degrees)
{
    // The cast cuts the fraction off rather than rounding: 7.8 gives 007 and 359.9 gives 359, so
    // 360 cannot appear for a bearing below it.
    return QStringLiteral("%1").arg(static_cast<int>(degrees), 3, 10, QLatin1Char('0'));
}

QString LatLon(double latitude, double longitude)
{
    return DisplayCoordinate(Latitude(latitude), 3) + QLatin1Char(' ') + DisplayCoordinate(Longitude(longitude), 3);
}

} // namespace

bool S57CappedText::Add(const QString& line)
{
    if (closed_)
        return false;
    // The length is checked before the line goes in, so the last line may run past the cap: at cap
    // 100, a text of 99 characters still takes a line of 40 and ends at 139. Only the next line
    // offered brings the tail.
    if (text_.size() < cap_) {
        text_ += line;
        return true;
    }
    text_ += tail_;
    closed_ = true;
    return false;
}

void S57CappedText::Restart(const QString& text)
{
    // Replaces what was collected, but a closed text stays as it is, tail included.
    if (!closed_)
        text_ = text;
}

// Attribute lines already end with a line end, so this tail leaves an empty line before the dots,
// which S57TextBoxLines drops.
S57CappedText S57AttributeText() { return S57CappedText(400, QStringLiteral("\r\n...")); }

void S57AddAttribute(S57CappedText& text, const QString& name, const QString& value)
{
    if (!name.isEmpty() && !value.isEmpty())
        text.Add(name + QStringLiteral(" : ") + value + LineEnd);
}

S57CappedText S57PrimitiveText() { return S57CappedText(100, QStringLiteral("\r\n...")); }

// The tail is added once: the text stays within the box that shows it.
S57CappedText S57SearchText() { return S57CappedText(4000, QStringLiteral("...\r\n")); }

void S57AddSearchAttribute(S57CappedText& text, const QString& name, const QString& value)
{
    // Unlike S57AddAttribute, this keeps attributes with an empty value.
    text.Add(name + QStringLiteral(" = ") + value + LineEnd);
}

QString S57PrimitiveKindName(int kind)
{
    switch (kind) {
    case 4: return QStringLiteral("Point");
    case 5: return QStringLiteral("Sounding");
    case 6: return QStringLiteral("Line");
    case 7: return QStringLiteral("Area");
    default: return QString();
    }
}

QString S57EdgePointLine(double latitude, double longitude, bool withDepth, double depth)
{
    QString line = LineEnd + LatLon(latitude, longitude);
    if (withDepth)
        line += QStringLiteral("   ") + DisplayDecimalText(depth, 2);
    return line;
}

QString S57NodeLine(double latitude, double longitude, double z, double distanceNm, double bearing)
{
    return LineEnd + LatLon(latitude, longitude) + QStringLiteral("   z=") + DisplayDecimalText(z, 2)
           + QStringLiteral("   (d=") + DisplayDecimalText(distanceNm, 3) + QStringLiteral("M ")
           + Degrees3(bearing) + QStringLiteral("°T)");
}

double S57RelativeBearing(double bearing, double course)
{
    // With both angles in [0, 360) one correction is enough: 10 - 350 = -340 becomes 20. The
    // second test is still needed, because a tiny negative difference plus 360 rounds to exactly
    // 360.
    double r = bearing - course;
    if (r < 0)
        r += 360;
    if (r >= 360)
        r -= 360;
    return r;
}

QString S57SearchLine(double distanceNm, double bearing, double relative, const QString& name,
                      int index)
{
    // Written as a negation so that a distance that is not a number is refused too.
    if (!(distanceNm < 100))
        return QString();
    const QString gap = QStringLiteral("    ");
    // the leading zero makes the text order the distance order
    return (distanceNm < 10 ? QStringLiteral("0") : QString()) + DisplayDecimalText(distanceNm, 3)
           + QLatin1Char('M') + gap + Degrees3(bearing) + QStringLiteral("°") + gap
           + Degrees3(relative) + QStringLiteral("°") + gap + name.leftJustified(20) + gap
           + QStringLiteral("[%1]").arg(index, 5, 10, QLatin1Char('0'));
}

int S57SearchLineIndex(const QString& line)
{
    // Searches from the end, since the object name earlier in the line may hold brackets of its
    // own.
    const qsizetype open = line.lastIndexOf(QLatin1Char('['));
    if (open < 0)
        return -1;
    const qsizetype close = line.indexOf(QLatin1Char(']'), open);
    bool ok = false;
    // Without a closing bracket the rest of the line is taken. "[00012]" gives 12; anything but a
    // whole number clears ok.
    const int index = line.mid(open + 1, close < 0 ? -1 : close - open - 1).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

QStringList S57TextBoxLines(const QString& text, int limit)
{
    // The cut comes before the split, so the last line may be incomplete.
    return text.left(limit).split(LineEnd, Qt::SkipEmptyParts);
}

const QStringList& S57SearchClasses()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList classes = QStringLiteral(
        "ADMARE AIRARE ACHBRT ACHARE BCNCAR BCNISD BCNLAT BCNSAW BCNSPP BERTHS BRIDGE BUISGL BUAARE "
        "BOYCAR BOYINB BOYISD BOYLAT BOYSAW BOYSPP CBLARE CBLOHD CBLSUB CANALS CTSARE CAUSWY CTNARE "
        "CHKPNT CGUSTA COALNE CONZNE COSARE CTRPNT CONVYR CRANES CURENT CUSZNE DAMCON DAYMAR DWRTCL "
        "DWRTPT DEPARE DEPCNT DISMAR DOCARE DRGARE DRYDOC DMPGRD DYKCON EXEZNE FAIRWY FNCLNE FERYRT "
        "FSHZNE FSHFAC FSHGRD FLODOC FOGSIG FORSTC FRPARE GATCON GRIDRN HRBARE HRBFAC HULKES ICEARE "
        "ICNARE ISTZNE LAKARE LNDARE LNDELV LNDRGN LNDMRK LIGHTS LITFLT LITVES LOCMAG LOKBSN LOGPON "
        "MAGVAR MARCUL MIPARE MORFAC NAVLNE OBSTRN OFSPLF OSPARE OILBAR PILPNT PILBOP PIPARE PIPOHD "
        "PIPSOL PONTON PRCARE PRDARE PYLONS RADLNE RADRNG RADRFL RADSTA RTPBCN RDOCAL RDOSTA RAILWY "
        "RAPIDS RCRTCL RECTRC RCTLPT RSCSTA RESARE RETRFL RIVERS ROADWY RUNWAY SNDWAV SEAARE SPLARE "
        "SBDARE SLCONS SISTAT SISTAW SILTNK SLOTOP SLOGRD SMCFAC SOUNDG SPRING STSLNE SUBTLN SWPARE "
        "TESARE TS_PRH TS_PNH TS_PAD TS_TIS T_HMON T_NHMN T_TIMS TIDEWY TOPMAR TSELNE TSSBND TSSCRS "
        "TSSLPT TSSRON TSEZNE TUNNEL TWRTPT UWTROC UNSARE VEGATN WATTUR WATFAL WEDKLP WRECKS")
        .split(QLatin1Char(' '));
    return classes;
}
