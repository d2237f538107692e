#pragma once
// GeoObject: the base of every object on the chart (waypoints, routes, tracks,
// zones, icons, texts, notices, bearing marks, estimated positions, the
// closest-point-of-approach marker, targets and the own ship). It holds what
// they share: name and comment, the points (point 0 is the object's position),
// time stamp, colour, course, speed and heading, the flags the chart view
// reads, the symbol outline and the files it belongs to. The chart view draws,
// hit-tests, alarms and lists objects only through this interface.
//
// Objects are destroyed through this class: the destructor is virtual, so a
// list deleting a GeoObject* runs the kind's destructor, then this one.
#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "config/FixedText.h"
#include "geo/Georegion.h"

class DeviceContext;
class StagedFiles;
enum class HatchStyle;

class GeoObject
{
public:
    GeoObject();
    virtual ~GeoObject();
    GeoObject(const GeoObject&) = delete;
    GeoObject& operator=(const GeoObject&) = delete;

    // ---- the operations each kind may override (in this order)
    virtual void SetWorkArea(const QString& fileName);
    virtual int GetPointCount() const;
    virtual int GetFirstShownPoint() const;
    // Exclusive end of the points drawn.
    virtual int GetShownPointEnd() const;
    virtual bool GetPoint(int index, double& latitude, double& longitude) const;
    virtual bool SetPoint(int index, double latitude, double longitude);
    // The kind's symbol at a screen point; the base draws nothing.
    virtual bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom,
                            int rangePixels, double rotation);
    // The object's line or outline through its screen points.
    virtual bool DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                           int bottom);
    virtual bool DrawPolygon(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                             int bottom, bool fill, const QColor& colour);
    virtual bool EditProperties(int pointIndex);
    virtual bool OpenContent();
    // Writes the object's file; with staged, the file is staged there and
    // takes its place only when the whole set is committed.
    virtual bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr);
    virtual bool LoadFromFile(const QString& fileName);
    virtual int GetTrailCount() const;
    virtual bool GetTrailPoint(int index, double& latitude, double& longitude) const;
    virtual bool ContainsPosition(double latitude, double longitude) const;
    // The course vector in nautical miles.
    virtual double GetRangeNm() const;
    virtual bool IsRangeShown() const;
    virtual int UpdateTrail(double elapsedSeconds);
    virtual int GetKind() const;

    // ---- texts (the marked ones clear the saved flag)
    void SetName(const QString& name); // saved flag cleared
    QString GetName() const { return Name.toQString(); }
    void SetComment(const QString& comment); // saved flag cleared
    // Until given one, the comment is the time the object was made
    // ("dd/mm/yyyy hh:mm:ss").
    QString GetComment() const;
    void SetTime(double days);
    double GetTime() const { return TimeStamp; }
    // Time stamp from a local date-time text ("dd/mm/yyyy hh:nn:ss", seconds
    // or the time optional); false and unchanged when it does not read.
    bool SetTimeText(const QString& text);
    // Setting a file name marks the object saved exactly when the name is not empty.
    void SetFileName(const QString& fileName);
    QString GetFileName() const { return FileName.toQString(); }
    bool IsSaved() const { return Saved; }
    // Puts back a file name and saved flag taken earlier (after a copy was saved).
    void RestoreFileState(const QString& fileName, bool saved)
    {
        FileName = fileName;
        Saved = saved;
    }
    QString GetWorkArea() const { return WorkAreaFile.toQString(); }
    void SetContact(const QString& contact) { Contact = contact; }
    QString GetContact() const { return Contact.toQString(); }

    // ---- flags
    void SetActive() { Active = true; }
    void ClearActive() { Active = false; }
    bool IsActive() const { return Active; }
    void SetVisible(bool visible) { Visible = visible; }
    bool IsVisible() const { return Visible; }
    void SetOrientedSymbol(bool on) { OrientedSymbol = on; }
    bool IsOrientedSymbol() const { return OrientedSymbol; }
    void SetProtectedSymbol(bool on) { ProtectedSymbol = on; }
    bool IsProtectedSymbol() const { return ProtectedSymbol; }
    void SetSymbolHidden(bool hidden) { HideSymbol = hidden; }
    bool IsSymbolHidden() const { return HideSymbol; }

    // ---- position (point 0); false when the object has no point
    bool GetPosition(GeoPoint& point) const;
    bool GetPositionDegrees(double& latitude, double& longitude) const;
    bool SetPositionPoint(const GeoPoint& point); // saved flag cleared
    bool SetPosition(double latitude, double longitude); // limited; saved flag cleared
    bool SetLatitude(double degrees);  // saved flag cleared
    bool SetLongitude(double degrees); // saved flag cleared

    // ---- motion and colour
    void SetColor(int16_t red, int16_t green, int16_t blue);
    void GetColor(int16_t& red, int16_t& green, int16_t& blue) const;
    int16_t GetAlpha() const { return ColourAlpha; }
    void SetAlpha(int16_t alpha) { ColourAlpha = alpha; }
    // Ignored beyond 10000 in magnitude; otherwise brought into 0..360.
    void SetCourse(double degrees);
    double GetCourse() const { return Course; }
    void SetSpeed(double knots); // ignored beyond 10000 in magnitude
    double GetSpeed() const { return Speed; }
    // Turned once into 0..360; an invalid heading is stored as 0. True.
    bool SetHeading(double degrees, bool valid);
    bool GetHeading(double& heading, bool& valid) const;
    void SetVectorSeconds(int seconds) { VectorSeconds = seconds; }
    int GetVectorSeconds() const { return VectorSeconds; }
    // 1 fixed, 2 dead reckoning, 4 GPS; 0 for objects that do not move.
    void SetPositionMode(int mode) { PositionMode = mode; }
    int GetPositionMode() const { return PositionMode; }
    void SetVectorWidthMeters(double metres) { VectorWidth = metres; }
    double GetVectorWidthMeters() const { return VectorWidth; }
    void SetVectorHeightMeters(double metres) { VectorLength = metres; }
    double GetVectorHeightMeters() const { return VectorLength; }

    // Moves point 0 by plane sailing over the elapsed seconds at the object's
    // course and speed. Crossing a pole comes back down the other meridian
    // (latitude reflected, longitude turned by 180); the longitude stays
    // within +-180. The saved flag is not touched. False without a point.
    bool DeadReckon(double seconds);
    // While the position mode is 2 (dead reckoning): DeadReckon, and mode 1
    // when that fails.
    void UpdateDeadReckoning(double seconds);

    // ---- symbols (GeoobjectSymbols.cpp)
    void SetTag(const QString& tag);
    QString GetTag() const { return Tag.toQString(); }
    void SetTagPrefix(const QString& prefix);
    QString GetSymbolSection() const { return SymbolSection.toQString(); }
    // The section ".." stands for the true-scale outline drawn from the vector
    // width and length.
    bool IsVectorSymbol() const;
    // Reads the outline of a section of a symbols file (an empty file name
    // leaves the object without outline).
    void LoadSymbolOutline(const QString& section, const QString& fileName);
    // Red, green and blue from three 3-digit fields; false (colour unchanged)
    // for a text shorter than its nine digits or not made of digits.
    bool ParseColor(const QString& text);
    // The outline at a screen point, turned by a screen angle (degrees
    // counter-clockwise from east, 90 = up) when the symbol is oriented.
    bool DrawSymbolOutline(DeviceContext& dc, int x, int y, double angle, int left, int top, int right,
                           int bottom);
    // The course vector from a screen point along a screen angle.
    bool DrawVectorLine(DeviceContext& dc, int x, int y, double angle, int lengthPixels);
    void DrawMarkerSquare(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom);
    // True when nothing of the polyline (closed: outline) shows in the rectangle.
    bool IsPolylineOutside(const QPoint* points, int count, int left, int top, int right, int bottom,
                           bool closed) const;

    void SetFill(bool fill) { Fill = fill; }
    bool IsFilled() const { return Fill; }
    double GetSymbolZoom() const { return SymbolZoom; }
    void SetSymbolZoom(double zoom) { SymbolZoom = zoom; }
    int GetSymbolWidth() const { return SymbolWidth; }
    int GetSymbolHeight() const { return SymbolHeight; }
    // The outline points (x, y upward, pixels about the symbol's centre).
    const std::vector<QPoint>& GetOutline() const { return OutlinePoints(); }
    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show) { ShowName = show; }

    // ---- outline parts (zones imported with several parts)
    static constexpr int MaxOutlineParts = 10;
    // Appends the index of the first point of a part; false when the table is full.
    bool AddOutlinePart(int firstPoint);
    int GetOutlinePartCount() const { return Shape ? Shape->PartCount : 0; }
    int GetOutlinePartStart(int part) const;
    void ClearOutlineParts()
    {
        if (Shape)
            Shape->PartCount = 0;
    }

    // Upper bound of NumPoints read from a symbols file.
    static constexpr int MaxSymbolPoints = 1000;
    // A symbol's points are pixels about its position: farther than any
    // screen reaches is taken as this, so that no sum with a screen
    // position overflows.
    static constexpr int MaxSymbolCoordinate = 10000;

protected:
    // Told after any point of the object moved (an index that files the
    // object by its position follows it from here).
    virtual void PositionChanged() {}
    // PositionChanged when changed; gives changed back.
    bool AfterMove(bool changed);
    void MarkUnsaved() { Saved = false; }
    GeoRegion& Region() { return Points; }
    const GeoRegion& Region() const { return Points; }
    // A comment read from a file: the saved flag is left as it is.
    void TakeComment(const QString& comment);
    const std::vector<QPoint>& OutlinePoints() const;

    // Widest fields first and the small ones packed at the end: an object
    // without holes, as a million waypoints are a million of these.
    BoundedText<80> Name;
    GeoRegion Points;
    BoundedText<255> FileName;
    BoundedText<4> SymbolSection;
    BoundedText<5> Tag;
    BoundedText<4> TagPrefix;
    double Speed = 0.0;
    double Course = 0.0;
    double Heading = 0.0;
    double VectorWidth = 0.0;
    double VectorLength = 0.0;
    BoundedText<255> WorkAreaFile;
    BoundedText<50> Contact;
    double SymbolZoom = 1.0;

private:
    // What few objects have, made when the first of it comes: an outline
    // loaded for the symbol (until then the square every object starts with,
    // OutlinePoints, not copied into each of a million waypoints) and the
    // parts of an outline imported in several.
    struct ShapeExtras {
        std::optional<std::vector<QPoint>> Outline;
        std::array<int32_t, MaxOutlineParts> PartStarts{};
        int32_t PartCount = 0;
    };
    ShapeExtras& MadeShape();
    std::unique_ptr<ShapeExtras> Shape;

    // Empty with CommentIsCreationTime: the comment is the creation time,
    // made into text only when read (the time stamp keeps it until changed).
    BoundedText<255> Comment;
    double TimeStamp = 0.0;

protected:
    int32_t SymbolWidth = 10;
    int32_t SymbolHeight = 10;
    int32_t VectorSeconds = 0;
    int32_t PositionMode = 0;
    int16_t ColourRed = 255;
    int16_t ColourGreen = 255;
    int16_t ColourBlue = 255;
    int16_t ColourAlpha = 128;
    bool Active = false;
    bool Visible = true;
    bool Saved = false;
    bool Fill = false;
    bool HeadingValid = false;
    bool OrientedSymbol = false;
    bool ProtectedSymbol = true;
    bool HideSymbol = false;
    bool ShowName = true;

private:
    bool CommentIsCreationTime = true;

    void RebuildTagName();
};

// A colour component, and a colour, as objects draw them: while night vision
// is on each component is multiplied by the night factor and truncated.
int NightComponent(int component);
QColor NightColour(int red, int green, int blue);

// A compass direction on a chart turned by rotation degrees, as a screen angle
// counter-clockwise from east (450 - (direction + rotation)) brought into
// 0..360: every drawer of courses, headings and outlines takes it from here.
double ScreenAngle(double direction, double rotation);

// The transparent hatch of the object drawings: a first pass clears the hatch
// lines to black (destination AND black), a second paints them in the colour
// (destination OR colour); the chart shows between the lines. Runs draw once
// per pass with its mix mode, background and hatch brush selected; the device
// context's settings are restored afterwards.
void DrawHatchPasses(DeviceContext& dc, HatchStyle style, const QColor& colour, const std::function<void()>& draw);

// The alarm circle of radius pixels about (x, y), hatched in red so that the
// chart shows between the lines; the outline takes the current pen.
void DrawHatchedCircle(DeviceContext& dc, int x, int y, int radius);

// A label in the selected font: text of a colour on an opaque black ground.
void DrawOpaqueLabel(DeviceContext& dc, int x, int y, const QString& text, const QColor& colour);

// Keeps a decoded value only when it was available; the flag follows the report.
template <class T>
void TakeIfAvailable(bool available, const T& value, T& into, bool& flag)
{
    flag = available;
    if (available)
        into = value;
}

// Local date-time as days since 30/12/1899 (the time stamps of objects and
// their files) and back.
// A day count outside years 100..9999, or not finite, is no date: an invalid
// QDateTime.
double DateTimeToDays(const QDateTime& time);
QDateTime DaysToDateTime(double days);
constexpr double MinDateDays = -657434.0;
constexpr double MaxDateDays = 2958465.0;
bool IsDateDays(double days);
