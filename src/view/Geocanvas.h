#pragma once
// GeoCanvas: the chart view held by each chart window. It keeps what the
// window shows (the base grid that defines the view's pixel space, the chart
// opened in it, resampling, rotation, scroll position, the quilt slots, the
// merged palette and the cached chart layer) and converts between three
// spaces:
// - screen: pixels of the window's drawing area, x right, y down;
// - view pixels: the base grid's pixel space, or, while one chart is shown
//   without quilting, the chart's own pixels divided by Resampling;
// - positions in degrees.
// Object positions are WGS-84 while a chart is calibrated in its own datum:
// conversions of object positions pass DatumShift::On, which applies the
// shift of the chart under the window centre; the view's own geometry
// (scrolling, zoom windows, the chart layer, graticule and scale bar) converts
// with DatumShift::Off. The choice is an argument of every conversion, never
// a state left behind between calls.
#include <QImage>
#include <QSet>
#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "objects/Zone.h"
#include "traffic/PerTargetMemo.h"
#include "traffic/TargetHandle.h"
#include "platform/DibBlock.h"
#include "view/CourseUpLayer.h"
#include "view/KeptQuiltLayer.h"
#include "view/ViewChart.h"
#include "view/ViewServices.h"

class Anota;
struct ChartPlacement;
class DeviceContext;
class EstimatedPosition;
class GeoObject;
class Icone;
class Notice;
class PMark;
class Route;
class StagedFiles;
class Target;
class TargetSymbols;
class TileCache;
class Track;
class TrackManager;
class Vessel;
class WayPoint;
class Zone;
class GeoPoint;
template <class T>
class LinkedList;
template <class T>
class FastLinkedList;

enum class DatumShift : bool { Off = false, On = true };

// Direction of a datum shift.
enum class ShiftDirection : int { ToWgs84 = 0, ToChart = 1 };

// A rectangle of screen pixels: left and top inclusive, right and bottom the
// far edges (width = right - left).
struct ViewRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const ViewRect&) const = default;
};

// A point in screen or view pixels.
struct ViewPoint {
    double X = 0;
    double Y = 0;
};

// One chart drawn by the last render, with the rectangle it was drawn into.
struct QuiltSlot {
    QString Name;                     // file path (raster) or cell name (vector cell)
    std::shared_ptr<ViewChart> Chart; // null marks a free slot (shared with the quilt's chart cache)
    GeoBounds Bounds;
    bool InUse() const { return Chart != nullptr; }
};

// What ChartInfoAt reports of the chart under a point.
struct ChartInfo {
    QString Title;
    QString ChartId;
    QString EditionDate; // at most 50 characters
    double Scale = 0;
};

// What a work area is asked to hold, and how its files are written.
struct WorkAreaSaveOptions {
    bool Chart = false;
    bool Targets = false;
    bool Waypoints = false;
    bool Routes = false;
    bool EstimatedPositions = false;
    bool Zones = false;
    bool Tracks = false;
    bool Texts = false;
    bool Icons = false;
    bool CopyToAutoload = false;
    bool ClearAutoload = false;
    // A copy: every object keeps the file name and saved flag it had, so the
    // user's objects go on saving to their own files.
    bool KeepNames = false;
    bool Overwrite = false;
    // When set, receives each file or folder that could not be written.
    std::vector<QString>* Failed = nullptr;
    // When set, the work area and its object files are only staged there, to
    // take their places together with the rest of the set (the auto-load
    // options are then the caller's to carry out).
    StagedFiles* Staged = nullptr;
};

// How the end of the program saves a chart window's work area: its chart,
// and with withObjects every object list but the targets, staged in staged
// when set. The close makes the auto-load set of the saved files itself.
WorkAreaSaveOptions ExitSaveOptions(bool withObjects, StagedFiles* staged = nullptr);

// The chart and view a work area records.
struct ViewChartState {
    QString ChartPath;
    double PixelsPerRadian = 0;
    double Resampling = 1;
    double Latitude = 0, Longitude = 0;
    bool Quilt = false, AutoChart = false, RelativeMotion = false, BestChart = false;
};

// A view's state put aside while the view renders something else (an
// exported image) and put back exactly afterwards.
struct HeldView {
    std::unique_ptr<ViewChart> Grid;  // set while another chart is shown alone
    std::unique_ptr<ViewChart> Chart;
    double GridWidth = 0, GridHeight = 0;
    double Resampling = 1, Rotation = 0;
    double OriginX = 0, OriginY = 0;
    ViewRect Client;
    bool Quilting = false, QuiltSetting = false;
    std::array<QuiltSlot, 50> Slots;
    std::vector<QString> ShownIds;
};

class GeoCanvas {
public:
    static constexpr int QuiltSlotCount = 50;
    static constexpr double WorldGridPixelsPerRadian = 1000000.0;

    explicit GeoCanvas(const ViewServices& services);
    ~GeoCanvas();
    GeoCanvas(const GeoCanvas&) = delete;
    GeoCanvas& operator=(const GeoCanvas&) = delete;

    // ---- state and transforms
    void SetClientRect(int left, int top, int right, int bottom);
    const ViewRect& ClientRect() const { return ClientRect_; }
    void SetAtlas(ViewAtlas* atlas);

    void ScreenToChartPixel(ViewPoint& point, const ViewRect& rect) const;
    void ChartPixelToScreen(ViewPoint& point, const ViewRect& rect) const;
    // The same, not rounded to a whole screen pixel.
    void ChartPixelToScreenUnrounded(ViewPoint& point, const ViewRect& rect) const;
    // Chart pixels to the screen of a rectangle, its angles worked out once
    // for the many points of a shape.
    struct ScreenTransform {
        double HalfWidth = 0, HalfHeight = 0, CentreX = 0, CentreY = 0, Scale = 1, Cos = 1, Sin = 0;
        // inline: a zone's thousands of vertices go through it at every zoom
        void Apply(ViewPoint& point) const
        {
            if (Scale == 1 && Cos == 1 && Sin == 0) {
                // north up and unscaled: the same sums without multiplying by one
                point.X = std::floor(HalfWidth + (point.X - CentreX) + 0.5);
                point.Y = std::floor(HalfHeight - (CentreY - point.Y) + 0.5);
                return;
            }
            ApplyUnrounded(point);
            // rounded half up, as every conversion to the screen
            point.X = std::floor(point.X + 0.5);
            point.Y = std::floor(point.Y + 0.5);
        }
        void ApplyUnrounded(ViewPoint& point) const
        {
            const double gx = (point.X - CentreX) / Scale;
            const double gy = (CentreY - point.Y) / Scale;
            const double xr = gx * Cos - gy * Sin;
            const double yr = gx * Sin + gy * Cos;
            point.X = HalfWidth + xr;
            point.Y = HalfHeight - yr;
        }
    };
    ScreenTransform ChartToScreenTransform(const ViewRect& rect) const;
    bool GeoToChartPixel(double latitude, double longitude, ViewPoint& point) const;
    bool ChartPixelToGeo(double x, double y, double& latitude, double& longitude) const;
    bool ScreenToGeo(double x, double y, double& latitude, double& longitude, const ViewRect& rect,
                     DatumShift shift = DatumShift::Off) const;
    bool GeoToScreen(double latitude, double longitude, ViewPoint& point, const ViewRect& rect,
                     DatumShift shift = DatumShift::Off) const;
    // The smallest rectangle of positions that holds the whole screen rectangle.
    bool ScreenRectToGeoBounds(const ViewRect& rect, GeoBounds& bounds) const;
    bool ViewHalfHeightDistance(double& nm) const;
    // The datum rule: the shift of the chart under the window centre.
    void ApplyChartDatumShift(ShiftDirection direction, double& latitude, double& longitude) const;
    // Index of the first zone of the zone list, other than skip, whose alarm
    // test with the inside flag holds at the position; -1 when none.
    int ZoneAt(double latitude, double longitude, int skip) const;

    // ---- the program-wide object lists and the navigation state (GeocanvasLists.cpp)
    // Every change sets ForceRender unless said otherwise. Indexes are list
    // indexes at the time of the call; an index out of range does nothing and
    // gives false (null, -1). Object positions convert with the datum shift on.
    LinkedList<WayPoint>& Waypoints() const;
    LinkedList<Route>& Routes() const;
    LinkedList<PMark>& BearingMarks() const;
    LinkedList<EstimatedPosition>& EstimatedPositions() const;
    LinkedList<Zone>& Zones() const;
    LinkedList<Track>& Tracks() const;
    LinkedList<Icone>& Icons() const;
    FastLinkedList<Target>& Targets() const;
    FastLinkedList<Anota>& Texts() const;
    int TrackCount() const;
    // (Named apart from the program-wide OwnVessel and ActiveWaypoint, which
    // the view's members read.)
    Vessel& GetOwnVessel() const;
    WayPoint* GetActiveWaypoint() const;
    bool VesselPosition(GeoPoint& point) const;
    double VesselSpeed() const;
    double VesselCourse() const;
    bool ShowExpiredNotices() const { return ExpiredNoticesShown_; }
    bool ShowValidNotices() const { return ValidNoticesShown_; }

    // Creating: each new object goes to the end of its list; when the append
    // fails the object is destroyed (also one handed in) and the result is false.
    // A screen point that does not convert adds nothing and gives true.
    bool AddWaypointAt(int x, int y);
    bool AddWaypoint(const QString& name, double latitude, double longitude, bool edit, double arrivalRadius,
                     bool activate);
    bool AddNamedWaypoint(const QString& name, double latitude, double longitude, bool edit);
    void AddRouteFromPoints(const std::vector<GeoPoint>& points, const QString& name);
    // False (the route stays with the caller) for null or a failed append.
    bool AddRoute(Route* route);
    bool AddTarget(const QString& name, double latitude, double longitude, double course, double speed);
    bool AddTargetAt(int x, int y);
    bool AddBearingMarkAt(int x, int y, const QString& landmark, double bearing, double time);
    bool AddEstimatedPositionAt(int x, int y, double course, double speed);
    bool AddEstimatedPosition(double latitude, double longitude, double course, double speed);
    bool AddZone(Zone* zone);
    bool AddBlankZone(const QString& name, int vertexCount);
    bool AddZoneFromPoints(int type, const QString& name, const std::vector<GeoPoint>& points,
                           std::uint32_t colour, int trace, int thickness, bool closed, bool hatch,
                           bool transparent, int alpha, bool solid, bool alarmActive, bool alarmInside);
    bool AddNotice(int type, const std::vector<GeoPoint>& points, const QString& number, const QString& text,
                   double validFrom, double validUntil);
    // Takes the notice; false (it is deleted) for null or a failed append.
    bool AddNotice(Notice* notice);
    bool AddIcon(Icone* icon);
    bool AddText(Anota* text);
    // A track recording into the file (continued when it exists) attached to
    // the recorder; a new file asks the track's dialog when ask is set, and a
    // cancelled dialog deletes the file. No ForceRender.
    bool AddRecordingTrack(const QString& path, TrackManager& recorder, bool ask, bool visible);

    // Loading from the objects' files; a failed load leaves the list as it was.
    bool LoadWaypoint(const QString& path, int& index);
    bool LoadRoute(const QString& path);
    bool LoadTarget(const QString& path);
    bool LoadZone(const QString& path);
    bool LoadNotice(const QString& path);
    bool LoadTrack(const QString& path);
    bool LoadEstimatedPosition(const QString& path);
    bool LoadText(const QString& path);
    bool LoadIcon(const QString& path);
    // Every notice file of the data folder not loaded yet; true.
    bool LoadNoticeFiles();

    // Removing. A removed waypoint leaves every route, routes left empty go,
    // and the navigation state never keeps it.
    bool RemoveWaypoint(int index);
    bool RemoveRoute(int index);
    bool RemoveTarget(int index);
    // The target a handle names; false when it is gone.
    bool RemoveTarget(TargetHandle handle);
    // Every target the predicate picks, in list order, as RemoveTarget
    // removes each, in one pass however many go; the number removed.
    int RemoveTargets(const std::function<bool(const Target&)>& pick);
    // Refused while the track records.
    bool RemoveTrack(int index);
    bool RemoveZone(int index);
    bool RemoveZoneObject(const Zone* zone);
    // The zone goes when one vertex or none remains.
    bool RemoveZonePoint(int zoneIndex, int vertexIndex);
    bool RemoveNotice(int index);
    bool RemoveNoticePoint(int noticeIndex, int pointIndex);
    bool RemoveText(int index);
    // Part 0 the text, part 1 its arrow only.
    bool RemoveTextPart(int index, int part);
    bool RemoveBearingMark(int index);
    bool RemoveEstimatedPosition(int index);
    bool RemoveIcon(int index);
    bool RemoveSpareZone(int index);
    bool ClearWaypoints();
    bool ClearRoutes();
    bool ClearTargets();
    // Tracks being recorded stay.
    bool ClearTracks();
    bool ClearZones();
    bool ClearNotices();
    bool ClearTexts();
    bool ClearBearingMarks();
    bool ClearEstimatedPositions();
    bool ClearIcons();
    bool ClearSpareZones();
    bool ClearAll();

    // Centring: the most detailed chart holding the object's first shown
    // point, at its native resolution.
    bool CenterOnObject(GeoObject& object);
    bool CenterOnWaypoint(int index);
    bool CenterOnRoute(int index);
    bool CenterOnTrack(int index);
    bool CenterOnZone(int index);
    bool CenterOnIcon(int index);
    bool CenterOnText(int index);
    bool CenterOnTarget(int index);
    bool CenterOnTarget(TargetHandle handle);
    bool CenterOnEstimatedPosition(int index);
    bool CenterOnVessel();

    // Finding (names ignore case, file names do not).
    GeoObject* FindByName(const QString& name) const;
    WayPoint* FindWaypoint(const QString& name) const;
    Target* FindTarget(const QString& name) const;
    Zone* FindZone(const QString& name) const;
    int TargetIndex(const QString& name) const;
    Target* FindTargetById(const QString& identifier) const;
    bool IsZoneNameFree(const QString& name) const;
    bool NamedPosition(const QString& tag, GeoPoint& point) const;
    bool WaypointIndexByFile(const QString& path, int& index) const;
    int TrackIndexByFile(const QString& path) const;
    bool HasEstimatedPositionFile(const QString& path) const;
    bool HasTextFile(const QString& path) const;
    bool HasIconFile(const QString& path) const;
    bool HasZoneFile(const QString& path) const;
    bool HasNoticeFile(const QString& path) const;
    bool AnyTrackActive() const;

    // Navigation, notices, own ship and traffic.
    void SetActiveWaypoint(WayPoint* waypoint);
    void SetActiveRoute(Route* route);
    void SetShowExpiredNotices(bool show);
    void SetShowValidNotices(bool show);
    // The marker of the closest point of approach is one for the program, so
    // whether it is shown is one flag for every view.
    void ShowPma();
    void HidePma();
    bool PmaShown() const;
    bool MoveVesselToScreenPoint(int x, int y);
    void VesselHeadingUp();
    void VesselHeadingDown();
    bool EditTarget(int index);
    // The properties of the target a handle names; false when it is gone.
    bool EditTarget(TargetHandle handle);
    // Removes every radar target closer than 0.01 nm to a target of the AIS.
    void DropRadarDuplicates();
    bool RecordVesselPoint(char kind, const QString& text, TrackManager& recorder, double depth);
    // A mark the navigator asked for: always written (the kind of the record
    // before does not matter); empty date and time stand for now.
    bool RecordEventPoint(const QString& text, TrackManager& recorder, double latitude, double longitude,
                          double depth, const QString& date = QString(), const QString& time = QString());
    // The recorder's track, closed and detached (null when none). No ForceRender.
    Track* DetachRecordingTrack(TrackManager& recorder);

    // ---- hit testing and object kinds (GeocanvasHitTest.cpp)
    // Kind codes of the objects, in the order the lists are searched.
    enum ObjectKind : int {
        KindOwnShip = 19,
        KindWaypoint = 1,
        KindText = 17,
        KindIcon = 18,
        KindRoute = 5,
        KindTarget = 7,
        KindBearingMark = 6,
        KindEstimatedPosition = 8,
        KindZone = 9,
        KindNotice = 12,
        KindTrack = 16,
    };
    static constexpr int HitRadius = 8;
    // Whether a shown point of the object lies within the hit radius of the
    // mouse; index: the last such point (its own index), -1 when none.
    bool HitTestObject(const ViewRect& rect, int x, int y, const GeoObject& object, int& index) const;
    // The first object hit in search order (routes never: their waypoints),
    // with its point index and a description; null when none.
    GeoObject* HitTest(const ViewRect& rect, int x, int y, int& index, QString& description, bool tracks) const;
    GeoObject* HitTestAt(int x, int y, int& index, QString& description, bool tracks) const;
    // The object's list index and kind code; -1 (kind untouched) when in no list.
    int ObjectKindOf(const GeoObject* object, int& kind) const;
    Route* RouteOfWaypoint(const WayPoint* waypoint) const;
    bool ToggleDestinationAt(int x, int y);
    // The waypoint becomes the destination, or stops being it; false for null.
    bool ToggleDestination(WayPoint* waypoint);
    bool DeleteAt(int x, int y);
    bool DeleteRouteAt(int x, int y);
    bool EditAt(int x, int y, bool objectsOnly);

    // ---- chart management
    bool OpenChart(const QString& path, bool user);
    bool OpenWorldGrid(bool user);
    bool OpenBestChartAt(double latitude, double longitude, bool user);
    bool GoToPosition(double latitude, double longitude, bool user);
    bool CenterOn(double latitude, double longitude);
    bool CenterOnScreenPoint(int x, int y, bool edgeSwitching);
    bool ScrollBy(int dx, int dy, bool edgeSwitching);
    bool CenterOnChart();
    bool UpdateScrollLimits(const ViewRect& rect);
    bool CanQuilt() const;
    // The window centre is converted with the given datum shift (a handler
    // of the chart window converts with it on).
    bool QuiltOn(DatumShift shift = DatumShift::Off);
    bool QuiltOff(DatumShift shift = DatumShift::Off);
    bool SetQuilt(bool on, DatumShift shift = DatumShift::Off);
    bool GetQuilt() const;
    // The program-wide view options: every chart window reads them at its
    // next use. The three with a result never fail (a switch of the record);
    // the result lets a caller treat them as it treats SetQuilt.
    void SetAutoChart(bool on);
    bool GetAutoChart() const;
    void SetAutoChartScroll(bool on);
    bool GetAutoChartScroll() const;
    void SetBestChart(bool on);
    bool GetBestChart() const;
    bool SetAlways1To1(bool on);
    bool GetAlways1To1() const;
    bool SetPickObjects(bool on);
    bool GetPickObjects() const;
    bool SetPaintScale(bool on);
    bool GetPaintScale() const;
    // Brings this view's grid to the program-wide quilting setting when another
    // window changed it.
    void FollowQuiltSetting();
    bool Quilting() const { return Quilting_; }
    ViewChart* ChartAt(double latitude, double longitude) const;
    bool ChartInfoAt(double x, double y, ChartInfo& info, DatumShift shift) const;
    bool ChartNameAtCentre(QString& chartId) const;
    int NextChartForZoom(double x, double y, bool moreDetailed, DatumShift shift) const;
    void AutoChart();
    // 0 done, 1 zoom limit, 2 failure.
    int ZoomByResampling(double factor, double x, double y, DatumShift shift);
    bool CanZoomNative() const;
    bool ZoomNativeAt(double x, double y, DatumShift shift = DatumShift::Off);

    // ---- tiles, palettes and quilt drawing
    // Tile size in chart pixels by chart kind and decimation (0, 0: the whole image).
    static void TileSize(int kind, int decimation, int& width, int& height);
    // The report, when given, tells what was drawn where. A placement, when
    // given, puts the chart's pixels on the target by that mapping rather
    // than by stretching the area's window onto it.
    void DrawChartTiles(ViewChart& chart, const GeoBounds& area, const ViewRect& target,
                        DeviceContext& dc, TileDrawReport* report = nullptr,
                        const ChartPlacement* placement = nullptr);
    // The mapping from the chart's pixels to the layer being rendered, from
    // the corners of the chart's outline box.
    bool QuiltPlacement(ViewChart& chart, const GeoBounds& outline, ChartPlacement& placement) const;
    // Draws the catalogue's best charts over the area, recursively filling what
    // each leaves uncovered, excludes each drawn rectangle from dc's clipping
    // and records the charts in the quilt slots; then the boxes of the charts
    // left out of quilting. (The paint draws those boxes after its fill of the
    // uncovered areas instead.)
    void DrawQuilt(const GeoBounds& area, const ViewRect& target, DeviceContext& dc,
                   double pixelsPerRadian);
    // The vector cells over the chart layer, drawn by the vector kernel;
    // false when they left every pixel of the layer as it was.
    bool DrawVectorCells(DeviceContext& dc, int width, int height, const GeoBounds& bounds);
    // Ages the tile cache after a render of this view.
    void AgeTileCache();
    // Frees every tile (the night-vision colours changed).
    void FreeTileCache();
    const QRgb* Palette() const { return Palette_.data(); }
    int PaletteCount() const { return PaletteCount_; }
    void ClearPalette() { PaletteCount_ = 0; }

    // ---- graticule and scale bar
    bool DrawGraticule(DeviceContext& dc, const ViewRect& rect, const ViewRect& clip, bool labels,
                       bool worldStyle, bool print);
    bool DrawGraticuleLine(DeviceContext& dc, const ViewRect& rect, const ViewRect& clip,
                           double lat1, double lon1, double lat2, double lon2, bool labels,
                           bool worldStyle, QRgb colour);
    bool SetGraticuleSpacing(double north, double west, double south, double east);
    static double RoundGraticuleStep(double minutes);
    void DrawScaleBar(DeviceContext& dc, const ViewRect& rect);

    // ---- the object layer (GeocanvasObjects.cpp): the program-wide lists, the
    // own ship and the closest-approach marker over the chart layer. Object
    // positions are converted with the datum shift on; objects clip to the
    // object rectangle (with the print flag, zones and routes to no right edge).
    bool DrawObjects(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects, bool print);
    bool DrawObject(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects, GeoObject& object);
    // A target drawn to scale from its hull dimensions.
    bool DrawTargetSymbol(DeviceContext& dc, Target& target, const ViewRect& draw);
    // The same target with its hull and trail drawn now, its other figures
    // added to a fleet's layers.
    bool CollectTargetSymbol(DeviceContext& dc, TargetSymbols& figures, Target& target, const ViewRect& draw);
    static QColor TargetColour();
    // The corners of a triangle about a screen point, pointing along a screen
    // angle (radians, anticlockwise from east); false when it is off the drawn area.
    static bool TriangleAt(const ViewPoint& screen, double angle, const ViewRect& draw, int length, int width,
                           QPoint (&points)[3]);
    // The cross-track lines of a leg, distanceNm either side of it.
    void DrawBox(DeviceContext& dc, const ViewRect& draw, double latitude1, double longitude1,
                 double latitude2, double longitude2, double distanceNm);

    // ---- navigation alarm monitor (GeocanvasAlarms.cpp)
    // The alarm of this update (0 none, 1 to 10) with its text, the name of the
    // waypoint, zone or target concerned and, for the zone alarms 3 and 6, the
    // zone (valid until the zone list changes). Of the alarms that hold and
    // were not raised with the same text within the alarm interval, the one
    // raised longest ago is returned (one never raised first, then the order
    // of the checks) and remembered. depthFromChart: the depth is the vector
    // chart's, not the sounder's; it serves the depth alarm but tells nothing
    // of the sounder, whose failure stands.
    int CheckAlarms(QString& text, QString& name, bool depthKnown, double depth, bool sounderFailure,
                    Zone** zone = nullptr, bool depthFromChart = false);
    // The alarm step of the navigation cycle: the sounder's flag is taken at
    // every update, the checks run only on a chart window's view (0 without).
    static int CheckAlarmsOf(GeoCanvas* view, QString& text, QString& name, bool depthKnown, double depth,
                             bool sounderFailure, Zone** zone = nullptr, bool depthFromChart = false);
    bool AlarmRecentlyRaised(const QString& text) const;
    void RememberAlarm(const QString& text);

    // ---- view state read by the other parts of the view and by tests
    ViewChart* BaseGrid() const { return BaseGrid_.get(); }
    ViewChart* CurrentChart() const { return CurrentChart_.get(); }
    double Resampling() const { return Resampling_; }
    double Rotation() const { return Rotation_; }
    void SetRotation(double degrees) { Rotation_ = degrees; }
    double ScrollOriginX() const { return ScrollOriginX_; }
    double ScrollOriginY() const { return ScrollOriginY_; }
    void SetScrollOrigin(double x, double y);
    double ScrollLimitX() const { return ScrollLimitX_; }
    double ScrollLimitY() const { return ScrollLimitY_; }
    double GraticuleStepLat() const { return GraticuleStepLat_; }
    double GraticuleStepLon() const { return GraticuleStepLon_; }
    double VesselScreenX() const { return VesselScreenX_; }
    double VesselScreenY() const { return VesselScreenY_; }
    const std::array<QuiltSlot, QuiltSlotCount>& QuiltSlots() const { return QuiltSlots_; }
    void ClearQuiltSlots();
    bool AddQuiltSlot(const QString& name, std::shared_ptr<ViewChart> chart, const GeoBounds& bounds);

    // ---- the overview window's operations (GeocanvasOverview.cpp)
    // The picture of the raster chart under the window centre, at most
    // maxWidth x maxHeight: the cached one when given, else its file, else
    // made from the chart and kept in the file. chart: the chart under the
    // centre (null when none). Null without a position or a raster chart there.
    DibBlock OverviewBitmap(int maxWidth, int maxHeight, const DibBlock& cached, ViewChart*& chart);
    // The rectangle the window shows on a pictureWidth x pictureHeight picture
    // of the chart, and the view's rotation; false when it cannot be had.
    bool OverviewFrame(const ViewChart& chart, int pictureWidth, int pictureHeight, int& left, int& top,
                       int& right, int& bottom, double& rotation) const;
    // Centres the view on a fraction (0..1) of the chart's picture, the same
    // fraction OverviewFrame maps; relative motion, automatic chart and best
    // chart go off. Nothing without a current chart.
    void ScrollToFraction(double fx, double fy);

    // ---- exports (GeocanvasExport.cpp)
    HeldView HoldView() const;
    // Shows the chart alone at its own resolution, the grid and chart of the
    // view moving into held; false (view unchanged) when it cannot be opened.
    bool ShowChartAlone(const QString& path, HeldView& held);
    void RestoreView(HeldView& held);

    // ---- painting and the render cache
    // Draws the view into target: the chart layer (cached), the objects and
    // the scale bar; only the update rectangle is copied.
    bool Paint(DeviceContext& target, const ViewRect& draw, const ViewRect& update, bool panCross,
               bool print);
    bool RenderCacheValid(double originX, double originY, double rotation, const ViewRect& rect,
                          const GeoBounds& bounds);
    void SetCourseUp(bool on);
    bool GetCourseUp() const;
    bool GetRelativeMove() const;
    void SetRelativeMove(bool on);
    // A change that the chart layer shows without a change of the cache key.
    void SetForceRender() { ForceRender_ = true; }
    // The clean chart layer of the last render (null before the first).
    const QImage& CachedBitmap() const { return CachedBitmap_; }
    // Renders that turned the kept north-up layer instead of drawing tiles.
    int ReusedTurnCount() const { return ReusedTurnCount_; }
    // Renders made so far (each new chart layer counts one).
    int RenderCount() const { return RenderCount_; }
    // Renders that moved the last layer and drew only what it uncovered.
    int ScrolledLayerCount() const { return ScrolledLayerCount_; }
    int RenderOffsetX() const { return RenderOffsetX_; }
    int RenderOffsetY() const { return RenderOffsetY_; }

    // ---- shapefile import: each ring of the file's polylines or polygons
    // becomes a zone of ZoneList; all of them or, on any fault, none.
    // zone: the UTM zone and band letter ("25M"), unless a ".prj" beside the
    // file names the zone.
    bool ImportShapefileUtm(const QString& path, const QString& zone);
    bool ImportShapefileLatLon(const QString& path);
    // The name text of attribute record `record` (from 0) of a ".dbf"; false
    // (text empty) when the file or the record cannot be read.
    static bool ReadDbfName(const QString& path, int record, QString& text);

    // ---- work areas (GeocanvasWorkAreas.cpp)
    // Writes the work area and the object files it names; false when the work
    // area, or any object file, could not be written (each failure logged).
    bool SaveWorkArea(const QString& path, const WorkAreaSaveOptions& options);
    // Reads a work area into the object lists and opens its chart; always true.
    bool LoadWorkArea(const QString& path, bool user, bool keepNames);
    bool ChartState(ViewChartState& state) const;
    // The per-chart work areas brought in line with the charts the last paint
    // showed; true when one was loaded or unloaded. Runs queued after a paint.
    bool SyncChartWorkAreas();
    bool LoadChartWorkArea(const QString& chartId);
    bool MarkChartWorkAreaShown(const QString& chartId);
    void UnloadWorkAreaObjects(const QString& path);
    // The ids of the charts the last paint showed (quilt slots, or the chart).
    const std::vector<QString>& ShownChartIds() const { return ShownChartIds_; }
    // Notes the charts shown now, as the paint does.
    void NoteShownCharts();

private:
    // The closest point of each target as the alarm check found it, kept for
    // as long as the own and the target's position and motion stay the same.
    struct AlarmCpaInputs {
        double OwnLatitude = 0, OwnLongitude = 0, OwnCourse = 0, OwnSpeed = 0;
        double Latitude = 0, Longitude = 0, Course = 0, Speed = 0;
        bool operator==(const AlarmCpaInputs&) const = default;
    };
    struct AlarmCpa {
        bool Ahead = false;
        double Cpa = 0, Tcpa = 0;
    };
    PerTargetMemo<AlarmCpaInputs, AlarmCpa> AlarmCpas;
    // LoadWorkArea; a per-chart work area leaves the chart alone.
    bool LoadWorkAreaFile(const QString& path, bool user, bool keepNames, bool withChart);
    bool LoadChartWorkAreaFile(const QString& path, const QString& chartId);
    // The chart under the window centre and its shift, looked up once per
    // view state (scroll origin, client rectangle, rotation, resampling, base
    // grid, current chart, quilt slots, quilting).
    struct CentreDatum {
        bool Valid = false;
        double OriginX = 0, OriginY = 0, Rotation = 0, Resampling = 0;
        ViewRect Client;
        bool Quilt = false;
        std::uint64_t Epoch = 0;
        bool HasChart = false;
        int Datum = DatumWgs84;
        double DLat = 0, DLon = 0;
    };
    const CentreDatum& CentreDatumMemo() const;
    // The position at the centre of the window.
    bool CentreToGeo(double& latitude, double& longitude, DatumShift shift = DatumShift::Off) const;
    // Marks a change of the base grid, the current chart or the quilt slots.
    void ChartsChanged() { ++ChartEpoch_; }
    void ForgetVesselScreenPoint() { VesselScreenX_ = VesselScreenY_ = -1; }
    void InvalidateRenderCache()
    {
        CacheOriginX_ = -1;
        CacheScrolls_ = false;
    }
    // A chart of the catalogue opened for the quilt, from the view's bounded
    // cache of loaded charts (path and modification time) or loaded anew.
    std::shared_ptr<ViewChart> QuiltChart(const ViewChart& record);
    // Without a device context it only records the charts in the quilt slots.
    void DrawQuiltArea(const GeoBounds& area, const ViewRect& target, DeviceContext* dc, double r,
                       std::vector<GeoBounds>* excludedBoxes, std::vector<QString>* excludedIds,
                       int depth, KeptQuiltLayer::DrawLog* log = nullptr);
    void DrawExcludedChartBoxes(DeviceContext& dc, const std::vector<GeoBounds>& boxes,
                                const std::vector<QString>& ids);
    // The smallest view pixel x and y of the corners of a screen rectangle.
    ViewPoint ViewPixelBoxOrigin(const ViewRect& rect) const;
    // The corners of the current chart's pixel window that shows the view
    // pixels from origin over the size of target, as positions (the first
    // and the last pixel), so the window is exactly as large as the target.
    bool ChartWindowBounds(const ViewPoint& origin, const ViewRect& target, GeoBounds& window) const;
    // The single-point path of DrawObject: trail, symbol, guard sector and hull.
    bool DrawSinglePoint(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects,
                         GeoObject& object);
    void DrawOwnHull(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects,
                     const ViewChart& chart, double latitude, double longitude,
                     const ViewPoint& ship);
    void DrawGuardSector(DeviceContext& dc, const ViewRect& draw, double latitude, double longitude,
                         const ViewPoint& ship);
    void DrawRangeRings(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects);
    // The box around the leg to the active waypoint, on the active route.
    void DrawActiveLeg(DeviceContext& dc, const ViewRect& draw, GeoObject& route);
    // The range of pixels of a distance at a position on a chart, in view pixels.
    int ViewPixelsForDistance(const ViewChart& chart, double distanceNm, double latitude,
                              double longitude) const;
    // What a zone's cached screen points depend on besides the scroll origin.
    std::vector<double> ZoneCacheState() const;
    // A position already in the datum of the chart under the window centre
    // (as GeoToScreen with the shift on leaves it) on the screen.
    bool ShiftedToScreen(double latitude, double longitude, ViewPoint& point, const ViewRect& rect) const;
    // The latitude and longitude of the zone's vertices first to end moved
    // into that datum, kept in the zone while the shift and the vertices
    // stay; empty when a vertex cannot be read.
    const std::vector<double>& ShiftedZoneVertices(Zone& zone, int first, int end);
    // The Mercator ordinates of those latitudes, beside them in the zone.
    const std::vector<double>& ShiftedZoneOrdinates(Zone& zone);
    // Those positions in the pixels of the chart shown in its own pixels,
    // unzoomed, beside them in the zone; empty when one has no pixel.
    const std::vector<double>& ShiftedZoneChartPixels(Zone& zone);
    Zone::ScreenPoints* ZoneCacheEntry(Zone& zone);
    void ApplyCourseUp();
    void ApplyRelativeMotion();
    bool RenderChartLayer(const ViewRect& draw, const GeoBounds& bounds, bool print);
    enum class KeptTurn { None, Drawn, Reused };
    // The chart layer drawn whole (or turned from a kept one): false on
    // failure. Scrollable tells whether a north-up quilt may scroll from it.
    bool RenderWholeLayer(const ViewRect& draw, const GeoBounds& bounds, const ViewRect& render,
                          const ViewPoint& box, bool print, bool keptQuilt, bool scrolls, QImage& layer,
                          KeptTurn& kept, bool& scrollable);
    // The turned layer of the current chart from the kept north-up layer
    // (drawn first when it is missing or does not reach the window); the
    // view's palette becomes the one it was drawn in. Box and render are the
    // view pixel box and extent a render of the turned layer would draw.
    KeptTurn TurnKeptLayer(const ViewPoint& box, const ViewRect& render, int width, int height,
                           QImage& into);
    bool KeepNorthUpLayer(const CourseUpLayer::Key& key, int width, int height);
    // The north-up square around the window that holds it turned to any
    // course: its first view pixel and its size.
    void NorthUpSquare(int width, int height, ViewPoint& origin, ViewRect& square);
    // The layer being rendered shows the view pixels from box on.
    void PlaceRenderAt(const ViewPoint& box);
    // The quilt over render, with the fill of what no chart covers and the
    // boxes of the charts left out.
    bool DrawQuiltLayer(const ViewRect& render, const GeoBounds& bounds, DeviceContext& dc, bool print,
                        KeptQuiltLayer::DrawLog* log = nullptr);
    KeptQuiltLayer::Key QuiltKey() const;
    // The layer of a north-up quilt that only scrolled by whole pixels since
    // the last render: the last one moved, the charts drawn where it leaves
    // the window uncovered. False when that cannot give a render's pixels.
    bool ScrollQuiltLayer(const ViewRect& draw, QImage& layer);
    // The quilt slots a render of the quilt over bounds records, without drawing.
    void RecordQuiltSlots(const GeoBounds& bounds, const ViewRect& render);
    // Whether a quilt layer drawn as logged over rect can be scrolled: charts
    // cover all of it (no graticule fill, no boxes of charts left out) and
    // none had its colours pulled onto a full palette.
    bool ScrollsFrom(const KeptQuiltLayer::DrawLog& log, const QRect& rect) const;
    KeptTurn TurnKeptQuilt(const ViewPoint& box, const ViewRect& render, int width, int height, QImage& into);
    CourseUpLayer::Key NorthUpKey() const;
    // The marker colours the layer's palette ends with, after the charts'.
    void AddMarkerColours();
    void SwitchAutomaticOptionsOff();
    bool ChartUsesOwnPixels() const;
    // The chart whose pixels the view shows (the current chart, else the base
    // grid): a figure placed on the screen takes its north angle and scale,
    // also at a position off the chart.
    const ViewChart* PixelChart() const;
    std::unique_ptr<ViewChart> FittedGridFor(const ViewChart& chart) const;
    void ReplaceBaseGrid(std::unique_ptr<ViewChart> grid);
    // Shows the chart (null: none) over its grid at the chart's own
    // resolution; a user's choice switches the automatic chart options off.
    void ShowChart(std::unique_ptr<ViewChart> grid, std::unique_ptr<ViewChart> chart, bool user);
    // Appends the colours of a table that are not in Palette yet (while there is room).
    void MergePalette(const QRgb* colours, int count);
    // A tile's image, from the cache or decoded (and stored); null when it
    // cannot be decoded.
    DibBlock TileImage(ViewChart& chart, int x, int y, int width, int height, int level);

    ViewServices Services_;

    double ScrollLimitX_ = 0, ScrollLimitY_ = 0;
    double Resampling_ = 1.0;
    double Rotation_ = 0;
    double ScreenScale_ = 1.0;
    std::unique_ptr<ViewChart> BaseGrid_;
    std::unique_ptr<ViewChart> CurrentChart_;
    double GraticuleStepLat_ = 0, GraticuleStepLon_ = 0;
    std::array<QuiltSlot, QuiltSlotCount> QuiltSlots_;
    double VesselScreenX_ = -1, VesselScreenY_ = -1;
    // Relative motion has kept the ship somewhere in this view.
    bool ShipFollowed_ = false;
    int RenderOffsetX_ = 0, RenderOffsetY_ = 0;
    bool ExpiredNoticesShown_ = false;
    bool ValidNoticesShown_ = true;
    double ScrollOriginX_ = 0, ScrollOriginY_ = 0;
    ViewRect ClientRect_;
    bool ForceRender_ = false;
    // Whether this view's base grid is the quilt's world grid. Quilting is a
    // program-wide setting, but each view's grid follows it on its own: a view
    // whose grid no longer matches the setting switches itself.
    bool Quilting_ = false;

    std::array<QRgb, 256> Palette_{};
    int PaletteCount_ = 0;
    // Charts whose tiles failed to decode, told once in the log.
    QSet<QString> DecodeFailuresLogged_;

    // Render cache: the clean chart layer and the key it was made for.
    QImage CachedBitmap_;
    double CacheOriginX_ = -1, CacheOriginY_ = 0, CacheRotation_ = 0;
    ViewRect CacheRect_;
    GeoBounds CacheBounds_;
    bool CacheNight_ = false;
    float CacheNightFactor_ = 0;
    int BlitOffsetX_ = 0, BlitOffsetY_ = 0;
    int RenderCount_ = 0;
    // What a north-up quilt layer scrolls from: its key without the phase,
    // the screen's scale, the palette's chart colours.
    bool CacheScrolls_ = false;
    KeptQuiltLayer::Key CacheQuiltKey_;
    double CacheScreenScale_ = 0;
    int CacheChartColours_ = 0;
    int ScrolledLayerCount_ = 0;
    // The north-up layer a course-up view turns at each new course.
    CourseUpLayer NorthUp_;
    KeptQuiltLayer KeptQuilt_;
    int ReusedTurnCount_ = 0;
    // Charts loaded for the quilt, most recently used first.
    struct LoadedChart {
        QString Path;
        QDateTime Modified;
        std::shared_ptr<ViewChart> Chart;
    };
    std::vector<LoadedChart> LoadedCharts_;
    static constexpr std::size_t LoadedChartLimit = 24;

    std::uint64_t ChartEpoch_ = 0;
    mutable CentreDatum CentreDatum_;
    // The owner of this view's entries in the zones' screen-point caches:
    // renewed when the view's pixel space changes, which orphans them all.
    std::shared_ptr<int> ZoneCacheOwner_ = std::make_shared<int>(0);
    // Each route's screen points as last drawn, beside the positions they
    // were converted from: reused, moved by the scroll, while the pixel space
    // and every position stay the same. Entries of routes not drawn in a
    // paint are dropped at its end.
    struct RouteScreenPoints {
        std::vector<double> state;
        std::vector<double> positions; // latitude, longitude of each point
        double originX = 0.0;
        double originY = 0.0;
        std::vector<QPoint> points;
        bool drawn = false;
    };
    std::unordered_map<const GeoObject*, RouteScreenPoints> RouteScreens_;
    std::vector<QString> ShownChartIds_;
};
