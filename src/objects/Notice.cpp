#include "objects/Notice.h"

#include "objects/Noticecfg.h"
#include "platform/Messages.h"

#include "geo/Utilities.h"
#include "geo/Geoobject.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectFiles.h"
#include "platform/DeviceContext.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/ViewFont.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Notice");

QString TypeText(int type)
{
    switch (type) {
    case Notice::TypeStandard: return QStringLiteral("STND");
    case Notice::TypeCancellation: return QStringLiteral("CANC");
    case Notice::TypeArea: return QStringLiteral("AREA");
    default: return QString(); // reads back as no type
    }
}

// Matches through TypeText, so reading and writing share one set of names. An empty or unknown
// text gives 0, a type for which DrawShape paints nothing.
int TypeOf(const QString& text)
{
    for (const int type : {Notice::TypeStandard, Notice::TypeCancellation, Notice::TypeArea})
        if (text.compare(TypeText(type), Qt::CaseInsensitive) == 0)
            return type;
    return 0;
}

} // namespace

Notice::Notice()
{
    SetColor(255, 0, 0);
}

// Number and text are cut to the same limits as in SetNumber and SetText; the members are set
// directly, without the setters' MarkUnsaved.
Notice::Notice(int type, const std::vector<GeoPoint>& points, const QString& number, const QString& text,
               double validFrom, double validUntil)
    : type_(type), number_(number.left(MaxNumber)), text_(text.left(MaxText)), validFrom_(validFrom),
      validUntil_(validUntil)
{
    SetColor(255, 0, 0);
    for (const GeoPoint& p : points)
        Points.AppendPoint(p);
}

void Notice::SetType(int type)
{
    type_ = type;
    MarkUnsaved();
}

void Notice::SetNumber(const QString& number)
{
    number_ = number.left(MaxNumber);
    MarkUnsaved();
}

void Notice::SetText(const QString& text)
{
    text_ = text.left(MaxText);
    MarkUnsaved();
}

void Notice::SetValidFrom(double days)
{
    validFrom_ = days;
    MarkUnsaved();
}

void Notice::SetValidUntil(double days)
{
    validUntil_ = days;
    MarkUnsaved();
}

bool Notice::DeletePoint(int index)
{
    MarkUnsaved();
    return Points.RemovePoint(index);
}

bool Notice::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int, double)
{
    const QPoint point(x, y);
    return DrawShape(dc, &point, 1, left, top, right, bottom);
}

QPoint NoticeLabelPoint(const QPoint* points, int count)
{
    if (count <= 0)
        return {};
    int x = 0, y = 0;
    // A centroid of exactly (0, 0) is treated as no result and falls through to the mean.
    if (Utilities().PolygonCentroidInt(points, count, x, y) && !(x == 0 && y == 0))
        return {x, y};
    // no area: the label stays with the points, not at the screen's corner
    double sx = 0.0, sy = 0.0;
    // Sums in double, so large screen coordinates cannot overflow an int. Points (10,10), (20,10)
    // and (31,10) give 61 / 3 and 30 / 3, truncated to (20, 10).
    for (int i = 0; i < count; ++i) {
        sx += points[i].x();
        sy += points[i].y();
    }
    return {static_cast<int>(std::trunc(sx / count)), static_cast<int>(std::trunc(sy / count))};
}

bool Notice::DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right, int bottom)
{
    if (!IsVisible() || count <= 0 || !points)
        return true;
    // a one-point notice is culled by its 30-pixel margin below
    if (type_ == TypeArea && IsPolylineOutside(points, count, left, top, right, bottom, true))
        return true;
    int16_t r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    const QColor colour = NightColour(r, g, b);
    // Centres the number on the point, 8 pixels below it: a text 40 wide at x 100 starts at 80.
    // Colours and background mode are put back because the device context is shared with whatever
    // is drawn next.
    const auto label = [&](QPoint at) {
        SelectedFont font(dc, ViewFont(12, 0, 900));
        const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
        const QColor oldBk = dc.SetBkColor(QColor(0, 0, 0));
        const QColor oldText = dc.SetTextColor(QColor(255, 255, 255));
        dc.TextOut(at.x() - dc.TextExtent(number_).width() / 2, at.y() + 8, number_);
        dc.SetTextColor(oldText);
        dc.SetBkColor(oldBk);
        dc.SetBkMode(oldMode);
    };
    if (type_ == TypeArea) {
        SelectedPen pen(dc, Pen::Make(PenStyle::Dash, 1, colour));
        DrawHatchPasses(dc, HatchStyle::DiagCross, QColor(255, 0, 0), [&] { dc.Polygon(points, count); });
        label(NoticeLabelPoint(points, count));
        return true;
    }
    if (type_ != TypeStandard && type_ != TypeCancellation)
        return true;
    const int x = points[0].x();
    const int y = points[0].y();
    // The margin keeps a symbol whose point lies just outside the rectangle but whose strokes
    // reach in: with left at 0, x = -30 is still drawn and -31 is not.
    if (x < left - 30 || x > right + 30 || y < top - 30 || y > bottom + 30)
        return true;
    {
        // The inner block ends the pen's lifetime before the label is drawn.
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, colour));
        if (type_ == TypeStandard) {
            // The arrow spans 30 pixels with the notice's point in its middle, and the two short
            // diagonals cross at that point.
            Utilities().DrawArrow(dc, x - 15, y, x + 15, y, left, top, right, bottom, 15);
            dc.MoveTo(x - 3, y - 3);
            dc.LineTo(x + 3, y + 3);
            dc.MoveTo(x + 3, y - 3);
            dc.LineTo(x - 3, y + 3);
        } else {
            SelectedFont font(dc, ViewFont(30, 0, 900));
            const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
            const QColor oldText = dc.SetTextColor(QColor(255, 0, 0));
            // The letter is measured in the font just selected, so it stays centred on the point
            // at any font size; the diagonal below strikes it through.
            const QSize size = dc.TextExtent(QStringLiteral("C"));
            dc.TextOut(x - size.width() / 2, y - size.height() / 2, QStringLiteral("C"));
            dc.SetTextColor(oldText);
            dc.SetBkMode(oldMode);
            dc.MoveTo(x + 7, y - 10);
            dc.LineTo(x - 13, y + 10);
        }
    }
    label(points[0]);
    return true;
}

bool Notice::EditProperties(int pointIndex)
{
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    if (!dialogs)
        return false;
    // The dialog gets a copy, so cancelling leaves the notice untouched.
    NoticeEdit edit;
    edit.selectedPoint = pointIndex;
    edit.type = type_;
    edit.number = number_;
    edit.text = text_;
    edit.validFrom = validFrom_;
    edit.validUntil = validUntil_;
    for (int i = 0; i < Points.Count(); ++i) {
        GeoPoint p;
        Points.GetGeoPoint(i, p);
        edit.points.push_back(p);
    }
    if (!dialogs->EditNotice(edit))
        return false;
    SetType(edit.type);
    SetNumber(edit.number);
    SetText(edit.text);
    // A date outside the accepted range is skipped on its own: the old one stays while the other
    // edits are applied.
    if (IsDateDays(edit.validFrom))
        SetValidFrom(edit.validFrom);
    if (IsDateDays(edit.validUntil))
        SetValidUntil(edit.validUntil);
    // The point list is replaced as a whole, since the dialog may have added, removed or moved
    // points.
    Points.Clear();
    for (const GeoPoint& p : edit.points)
        Points.AppendPoint(p);
    // Notices live in their own files, read again by every new chart window:
    // an edit not written would come back undone.
    if (!SaveNoticeFile(*this))
        ShowMessage(QStringLiteral("Não foi possível gravar o aviso ") + number_, QStringLiteral("Atenção"));
    // The result is true even when the file could not be written: the edit stands in memory and
    // the user has been told.
    return true;
}

void Notice::ToDocument(IniDocument& document) const
{
    document.Set(kSection, QStringLiteral("Number"), number_);
    document.Set(kSection, QStringLiteral("Text"), text_);
    // Six decimals of a day keep the time to about a tenth of a second.
    document.Set(kSection, QStringLiteral("InitialValDate"), FormatDecimalText(validFrom_, 6));
    document.Set(kSection, QStringLiteral("FinalValDate"), FormatDecimalText(validUntil_, 6));
    document.Set(kSection, QStringLiteral("Type"), TypeText(type_));
    // Points are numbered from P0 without gaps, which FromDocument relies on to find the end of
    // the list.
    for (int i = 0; i < Points.Count(); ++i) {
        double lat = 0.0, lon = 0.0;
        Points.GetPoint(i, lat, lon);
        document.Set(kSection, QStringLiteral("P%1").arg(i), ObjectFileVertexText(lat, lon));
    }
}

bool Notice::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    return SaveObjectDocument(
        *this, fileName,
        [this](IniDocument& d) {
            ToDocument(d);
            return true;
        },
        staged);
}

bool Notice::FromDocument(const IniDocument& document)
{
    // A missing key reads as an empty text, the same as a key without a value.
    const auto value = [&](const QString& key) { return document.Value(kSection, key).value_or(QString()); };
    Points.Clear();
    text_ = value(QStringLiteral("Text")).left(MaxText);
    number_ = value(QStringLiteral("Number")).left(MaxNumber);
    type_ = TypeOf(value(QStringLiteral("Type")));
    double from = 0.0, until = 0.0;
    // Both dates must read before either is assigned, so a failure here leaves the previous period
    // in place, with the points already cleared.
    if (!ObjectFileCoordinate(value(QStringLiteral("InitialValDate")), from) || !IsDateDays(from)
        || !ObjectFileCoordinate(value(QStringLiteral("FinalValDate")), until) || !IsDateDays(until))
        return false;
    validFrom_ = from;
    validUntil_ = until;
    for (int i = 0;; ++i) {
        const QString v = value(QStringLiteral("P%1").arg(i));
        // The first missing or empty key ends the list: with P0, P1 and P3 present, only two
        // points are read. A document without P0 loads with no points and still succeeds.
        if (v.isEmpty())
            break;
        double lat = 0.0, lon = 0.0;
        if (!ObjectFileVertex(v, lat, lon)) {
            // One unreadable vertex discards those already read, so a partial polygon is never
            // kept.
            Points.Clear();
            return false;
        }
        Points.AddPoint(lat, lon);
    }
    return true;
}

bool Notice::LoadFromFile(const QString& fileName)
{
    return LoadObjectDocument(*this, fileName, [this](const IniDocument& d) { return FromDocument(d); });
}
