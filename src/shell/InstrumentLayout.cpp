/*
 * Computes where the instrument windows and the navigation rows go, how large they are and which
 * part of a window a point hits. A window's index is shared by the kind table and the box array,
 * so both must keep the order of InstrumentIndex. The group functions edit the caller's boxes in
 * place: sizes change first, then Regroup rebuilds the column from the head's rectangle. The font
 * functions search for the largest size that fits, asking a measure object that keeps its metrics
 * between calls.
 */
#include "shell/InstrumentLayout.h"

#include <cmath>

#include "shell/ToolWindowPlacement.h"

#include "platform/ViewFont.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

const std::array<InstrumentKind, kInstrumentWindows>& InstrumentKinds()
{
    using C = ValueColour;
    // The rows stand in InstrumentIndex order, because InstrumentIndexOf returns a row's position
    // as the window's index. A row moved here would pair a window with another one's titles and
    // colour.
    static const std::array<InstrumentKind, kInstrumentWindows> kinds = {{
        {"LatLonCtrlForm", "LatLon1", 6715, 6716, C::Blue, false, 12, Instrument::LatLon},
        {"COGCtrlForm", "COG1", 6719, 6720, C::Blue, false, 16, Instrument::Cog},
        {"DPTCtrlForm", "DPT1", 6735, 6736, C::Blue, true, 16, Instrument::Dpt},
        {"DPTOffsetCtrlForm", "dDPT1", 6737, 6738, C::Red, true, 16, Instrument::DptOffset},
        {"HDGCtrlForm", "HDG1", 6739, 6740, C::Blue, true, 16, Instrument::Hdg},
        {"SOGCtrlForm", "SOG1", 6717, 6718, C::Blue, false, 16, Instrument::Sog},
        {"WPTCtrlForm", "WPTDestino1", 6731, 6732, C::ButtonText, false, 16, Instrument::Wpt},
        {"RTECtrlForm", "DerrotaDestino1", 6733, 6734, C::ButtonText, false, 16, Instrument::Rte},
        {"BRGCtrlForm", "BRG1", 6721, 6722, C::ButtonText, false, 16, Instrument::Brg},
        {"DTGCtrlForm", "DTG1", 6723, 6724, C::ButtonText, false, 16, Instrument::Dtg},
        {"TTGCtrlForm", "TTG1", 6727, 6728, C::ButtonText, false, 16, Instrument::Ttg},
        {"ETACtrlForm", "ETA1", 6729, 6730, C::ButtonText, false, 16, Instrument::Eta},
        {"XTECtrlForm", "XTE1", 6725, 6726, C::Red, false, 16, Instrument::Xte},
    }};
    return kinds;
}

int InstrumentIndexOf(Instrument readout)
{
    const auto& kinds = InstrumentKinds();
    for (int i = 0; i < kInstrumentWindows; ++i)
        if (kinds[static_cast<std::size_t>(i)].Readout == readout)
            return i;
    return -1;
}

const std::array<int, kInstrumentWindows>& ShowAllOrder()
{
    static const std::array<int, kInstrumentWindows> order = {
        kLatLonWindow, kSogWindow, kCogWindow, kDptWindow, kDptOffsetWindow, kHdgWindow, kBrgWindow,
        kDtgWindow,    kXteWindow, kTtgWindow, kEtaWindow, kWptWindow,       kRteWindow};
    return order;
}

// ---- hit test

int InstrumentHitTest(int x, int y, const HitFrame& f, bool leftButtonDown)
{
    // Comes before the edge tests, so a held button over the upper half wins. W - CW is the width
    // of both side borders together: with W 208 and CW 200 the zone spans x 9 to 199, and the
    // leftmost pixels stay free for sizing.
    if (leftButtonDown && y >= 0 && y <= f.CH * 0.5 && x < f.CW && x > f.W - f.CW)
        return HTCAPTION;
    // The bottom strip is tested before the sides so that its ends answer with the corner codes;
    // the side tests below would otherwise claim them.
    if (y >= f.CH && y <= f.H) {
        if (x >= f.CW && x <= f.W)
            return HTBOTTOMRIGHT;
        if (x <= f.W - f.CW)
            return HTBOTTOMLEFT;
        return HTBOTTOM;
    }
    if (x >= f.CW && x <= f.W)
        return HTRIGHT;
    if (x <= f.W - f.CW)
        return HTLEFT;
    return HTCLIENT;
}

LatLonGlyphs PlaceLatLonGlyphs(int clientWidth, int plusWidth, int plusHeight, int minusWidth)
{
    LatLonGlyphs g;
    // The cells are laid from the right edge inwards. With a client width of 200, a plus 12 wide
    // and a minus 8 wide, Plus spans 173 to 185 and Minus 160 to 168.
    g.Plus.Left = clientWidth - 15 - plusWidth;
    g.Plus.Right = clientWidth - 15;
    // A third of the height lies above the client area: a height of 20 gives a top of -6 and a
    // bottom of 14.
    g.Plus.Top = -plusHeight / 3;
    g.Plus.Bottom = g.Plus.Top + plusHeight;
    g.Minus.Left = g.Plus.Left - 5 - minusWidth;
    g.Minus.Right = g.Plus.Left - 5;
    g.Minus.Top = g.Plus.Top;
    g.Minus.Bottom = g.Plus.Top + plusHeight;
    return g;
}

GlyphRect GroupDragSquare(int clientWidth)
{
    // Both bounds count, so this is 8 by 8 pixels. At width 200 it starts at x 190, clear of the
    // plus cell, which ends at 185.
    return {clientWidth - 10, 2, clientWidth - 3, 9};
}

LatLonHit LatLonHitTest(int x, int y, const HitFrame& frame, bool leftButtonDown, const LatLonGlyphs& glyphs,
                        bool groupDrag)
{
    LatLonHit hit;
    hit.GroupDrag = groupDrag;
    hit.Code = InstrumentHitTest(x, y, frame, leftButtonDown);
    // The square and the glyphs are looked at only within the caption zone, so they answer only
    // while the left button is down.
    if (hit.Code != HTCAPTION)
        return hit;
    if (GroupDragSquare(frame.CW).Contains(x, y)) {
        hit.GroupDrag = true;
        return hit;
    }
    // A glyph press answers HTNOWHERE instead of the caption code and keeps the group-drag flag as
    // it came in. Cells not yet painted, at -1 all round, cannot match because the caption zone
    // starts at y 0.
    if (glyphs.Plus.Contains(x, y)) {
        hit.Code = HTNOWHERE;
        hit.Post = 9;
        return hit;
    }
    if (glyphs.Minus.Contains(x, y)) {
        hit.Code = HTNOWHERE;
        hit.Post = 10;
        return hit;
    }
    // A press elsewhere in the caption zone ends an earlier group drag, so the flag does not
    // outlast a press on the square.
    hit.GroupDrag = false;
    return hit;
}

// ---- value font

namespace {

QFont BundledFont(int pixelSize, bool bold)
{
    QFont font(ViewFontFace());
    // Qt accepts only pixel sizes above zero, hence the floor of 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    return font;
}

} // namespace

const QFontMetrics& BundledFontMeasure::Metrics(int pixelSize) const
{
    // The size alone is enough as a key because the weight is fixed for each object. Map nodes do
    // not move on insertion, so references handed out earlier stay valid.
    auto it = metrics_.find(pixelSize);
    if (it == metrics_.end())
        it = metrics_.emplace(pixelSize, QFontMetrics(BundledFont(pixelSize, bold_))).first;
    return it->second;
}

int BundledFontMeasure::TextWidth(int pixelSize, const QString& text) const
{
    return Metrics(pixelSize).horizontalAdvance(text);
}

int BundledFontMeasure::LineHeight(int pixelSize) const
{
    return Metrics(pixelSize).height();
}

namespace {

// The largest size in [1, upper] that passes; sizes pass from 1 up to some
// size and fail above it, but hinting may let a size fail between two that
// pass, so the answer is checked and stepped down until it passes.
template <typename Passes>
int LargestPassing(int upper, Passes passes)
{
    int low = 1, high = std::max(1, upper);
    while (low < high) {
        // Rounded up so that the search advances: with low 3 and high 4, rounding down would test
        // 3 again and again if it passes.
        const int mid = low + (high - low + 1) / 2;
        if (passes(mid))
            low = mid;
        else
            high = mid - 1;
    }
    // Size 1 is returned even if it fails the test, so callers get a usable size but no promise of
    // a fit.
    while (low > 1 && !passes(low))
        --low;
    return low;
}

} // namespace

int PixelSizeForCell(const ValueFontMeasure& measure, int cellHeight)
{
    return LargestPassing(cellHeight, [&](int size) { return measure.LineHeight(size) <= cellHeight; });
}

int FitValueFont(const ValueFontMeasure& measure, const QStringList& texts, int clientWidth, int room, int lines)
{
    lines = std::max(1, lines);
    // a line never gets smaller than its pixel size, so the room bounds the search
    int size = LargestPassing(std::max(1, room), [&](int s) {
        // Strictly less than the room, with 2 pixels counted between lines: two lines of 20 need
        // 42, so they pass only from a room of 43.
        return lines * measure.LineHeight(s) + (lines - 1) * 2 < room;
    });
    const auto fits = [&](int s, const QString& text) { return measure.TextWidth(s, text) <= clientWidth; };
    // A text's width grows about in step with the size: one measurement
    // places the size to within a step or two of the largest that fits.
    for (const QString& text : texts) {
        const int width = measure.TextWidth(size, text);
        if (width <= clientWidth)
            continue;
        // Scales by the overshoot: size 40 measuring 240 in a client 180 wide gives 30. The
        // product is taken in 64 bits so that it cannot overflow int.
        int s = std::max(1, static_cast<int>(static_cast<long long>(size) * clientWidth / width));
        while (s > 1 && !fits(s, text))
            --s;
        // Stops below the current size, which this text has just failed. The size can therefore
        // only shrink from text to text, and the height limit found first is not exceeded.
        while (s + 1 < size && fits(s + 1, text))
            ++s;
        size = s;
    }
    // hinting can make a smaller size wider for a text passed at a larger one
    if (texts.size() < 2)
        return size;
    const auto allFit = [&](int s) {
        for (const QString& text : texts)
            if (!fits(s, text))
                return false;
        return true;
    };
    while (size > 1 && !allFit(size))
        --size;
    return size;
}

QPoint CentreValue(int clientWidth, int clientHeight, int titleHeight, QSize value)
{
    // The title's height is taken out before halving and added back after: in a client of 200 by
    // 100 with a title of 20, a value of 80 by 30 lands at (60, 45).
    return {static_cast<int>((clientWidth - value.width()) * 0.5),
            static_cast<int>((clientHeight - titleHeight - value.height()) * 0.5) + titleHeight};
}

LatLonPlacement CentreLatLon(int clientWidth, int clientHeight, int titleHeight, QSize latitude, QSize longitude)
{
    LatLonPlacement p;
    // The latitude's height stands for both lines. With client height 100, title 20 and value
    // height 30, the latitude starts at 31 and the longitude at 62.
    p.Latitude = {static_cast<int>((clientWidth - latitude.width()) * 0.5),
                  static_cast<int>((clientHeight - titleHeight - 2 * latitude.height() + 2) * 0.5) + titleHeight};
    p.Longitude = {static_cast<int>((clientWidth - longitude.width()) * 0.5),
                   p.Latitude.y() + latitude.height() + 1};
    return p;
}

// ---- the group

QSize ClampInstrumentSize(QSize size)
{
    return {std::max(kInstrumentMinWidth, size.width()), std::max(kInstrumentMinHeight, size.height())};
}

int GroupHead(const InstrumentBoxes& boxes)
{
    static const std::array<int, kInstrumentWindows> headOrder = {
        kLatLonWindow, kCogWindow, kDptWindow, kDptOffsetWindow, kHdgWindow, kSogWindow, kWptWindow,
        kRteWindow,    kBrgWindow, kDtgWindow, kTtgWindow,       kEtaWindow, kXteWindow};
    // Only existence counts here: a hidden window can still be the head and anchor the column.
    for (int i : headOrder)
        if (boxes[static_cast<std::size_t>(i)].Exists)
            return i;
    return -1;
}

void Regroup(InstrumentBoxes& boxes)
{
    // The Lat/Lon window is left out because it is the head whenever it exists. The heading comes
    // before the depths here, unlike in the index order.
    static const std::array<int, kInstrumentWindows - 1> columnOrder = {
        kCogWindow, kHdgWindow, kDptWindow, kDptOffsetWindow, kSogWindow, kWptWindow,
        kRteWindow, kBrgWindow, kDtgWindow, kTtgWindow,       kEtaWindow, kXteWindow};
    const int head = GroupHead(boxes);
    if (head < 0)
        return;
    QRect previous = boxes[static_cast<std::size_t>(head)].Bounds;
    for (int i : columnOrder) {
        InstrumentBox& box = boxes[static_cast<std::size_t>(i)];
        if (i == head || !box.Exists || !box.Visible)
            continue;
        // Uses left + width because QRect's right() is one pixel less. Under a window at left 100,
        // top 50, sized 80 by 20, one 60 wide goes to left 120, top 70.
        box.Bounds.moveTo(previous.left() + previous.width() - box.Bounds.width(), previous.top() + previous.height());
        previous = box.Bounds;
    }
}

void FitColumnIntoClient(InstrumentBoxes& boxes, int clientHeight)
{
    const int head = GroupHead(boxes);
    if (head < 0)
        return;
    // the column: the head, shown or not, and the shown windows stacked under it
    const auto inColumn = [&](int i) {
        const InstrumentBox& box = boxes[static_cast<std::size_t>(i)];
        return box.Exists && (i == head || box.Visible);
    };
    const auto extent = [&](int& top, int& bottom) {
        // Starts from the head even when it is hidden, since the column hangs from its rectangle.
        // The + 1 turns QRect's inclusive bottom into the edge below it.
        top = boxes[static_cast<std::size_t>(head)].Bounds.top();
        bottom = boxes[static_cast<std::size_t>(head)].Bounds.bottom() + 1;
        for (int i = 0; i < kInstrumentWindows; ++i)
            if (inColumn(i) && boxes[static_cast<std::size_t>(i)].Visible) {
                top = std::min(top, boxes[static_cast<std::size_t>(i)].Bounds.top());
                bottom = std::max(bottom, boxes[static_cast<std::size_t>(i)].Bounds.bottom() + 1);
            }
    };
    int top = 0, bottom = 0;
    extent(top, bottom);
    if (bottom <= clientHeight)
        return;
    // The shift is limited by the space above: with top 30, bottom 250 and a client height of 200,
    // the column overhangs by 50 but moves up 30, and the remaining 20 must come from the heights.
    const int up = std::min(bottom - clientHeight, std::max(0, top));
    for (int i = 0; i < kInstrumentWindows; ++i)
        if (inColumn(i))
            boxes[static_cast<std::size_t>(i)].Bounds.translate(0, -up);
    extent(top, bottom);
    if (bottom <= clientHeight)
        return;
    // shorter alike: what is shown shares the room from the column's top down
    int shown = 0;
    for (int i = 0; i < kInstrumentWindows; ++i)
        if (inColumn(i) && boxes[static_cast<std::size_t>(i)].Visible)
            shown += boxes[static_cast<std::size_t>(i)].Bounds.height();
    // a hidden head keeps its height above the column
    const InstrumentBox& headBox = boxes[static_cast<std::size_t>(head)];
    const int room = clientHeight - std::max(0, headBox.Bounds.top()) - (headBox.Visible ? 0 : headBox.Bounds.height());
    const double scale = shown > 0 ? std::max(0.0, double(room) / shown) : 1.0;
    for (int i = 0; i < kInstrumentWindows; ++i)
        if (inColumn(i) && boxes[static_cast<std::size_t>(i)].Visible) {
            QRect& bounds = boxes[static_cast<std::size_t>(i)].Bounds;
            // With 240 pixels shown and room for 180 the scale is 0.75: a height of 48 becomes 36,
            // while 24 would become 18 and is held at 20. The minimum wins over the fit, so a very
            // low client area can still be overrun.
            bounds.setHeight(std::max(kInstrumentMinHeight, static_cast<int>(std::floor(bounds.height() * scale))));
        }
    // Shrinking keeps each window's top where it was, which opens gaps; stacking again closes
    // them.
    Regroup(boxes);
}

void GrowInstrumentBoxes(InstrumentBoxes& boxes, int step)
{
    // Hidden windows are resized too, so they match the others when shown later. setSize keeps the
    // top left corner, so the head grows to the right and Regroup brings the others to its new
    // right edge.
    for (InstrumentBox& box : boxes)
        if (box.Exists)
            box.Bounds.setSize(
                ClampInstrumentSize({box.Bounds.width() + 3 * step, box.Bounds.height() + step}));
    Regroup(boxes);
}

QSize DefaultInstrumentSize(int index, QSize screen)
{
    const bool latLon = index == kLatLonWindow;
    // On a 1920 by 1080 screen this gives 320 by 90 for the Lat/Lon window and 320 by 67 for the
    // rest. The divisors are written out here, not read from InstrumentKinds.
    return ClampInstrumentSize({screen.width() / 6, screen.height() / (latLon ? 12 : 16)});
}

QRect ClampIntoClient(const QRect& bounds, QSize client)
{
    return OntoArea(bounds, QRect(QPoint(0, 0), client));
}

void DefaultLayout(InstrumentBoxes& boxes, QSize client, QSize screen)
{
    for (int i = 0; i < kInstrumentWindows; ++i) {
        InstrumentBox& box = boxes[static_cast<std::size_t>(i)];
        if (box.Exists)
            box.Bounds.setSize(DefaultInstrumentSize(i, screen));
    }
    // clamped at its new size, so that its right edge and its top are both in sight
    InstrumentBox& head = boxes[kLatLonWindow];
    if (head.Exists)
        head.Bounds = ClampIntoClient(head.Bounds, client);
    // Without a Lat/Lon window the column hangs from the next head at that window's present
    // position.
    Regroup(boxes);
}

QRect CreationBounds(const InstrumentGeometry& stored, QSize client)
{
    const QSize size = ClampInstrumentSize({stored.Width, stored.Height});
    // Needs the clamped size: in a client 800 wide, a window 160 wide with a stored Left of 0 goes
    // to 635, leaving 5 pixels at the right.
    const int left = stored.Left == 0 ? client.width() - size.width() - 5 : stored.Left;
    return ClampIntoClient(QRect(QPoint(left, stored.Top), size), client);
}

int StoredLeft(const QRect& bounds, int clientWidth)
{
    // against the right side, as the toolbar's slide leaves it: stored as
    // such, so that a larger screen does not find it in the chart's middle
    const int gap = clientWidth - (bounds.right() + 1);
    // A window at 635, 160 wide, in a client of 800 has a gap of 5 and is stored as 0, which
    // CreationBounds turns back into the right side. One reaching past the edge has a negative gap
    // and keeps its left.
    return gap >= 0 && gap <= kRightSideGap ? 0 : bounds.left();
}

bool CreationVisible(const InstrumentGeometry& stored, bool touchLayout)
{
    return stored.Visible && !touchLayout;
}

bool StoredVisibility(bool shown, bool loaded, bool touchLayout)
{
    return touchLayout ? loaded : shown;
}

int SlideLeft(int left, int width, int clientWidth)
{
    const int rightmost = clientWidth - width - 5;
    const int leftmost = clientWidth - width - kRightSideGap;
    // For a width of 160 in a client of 800 the range is 625 to 635: 100 becomes 625, 630 stays
    // and 700 becomes 635. Each result lies within the gap that StoredLeft stores as 0.
    return std::max(leftmost, std::min(left, rightmost));
}

NavRowsLayout StackRows(const std::array<int, kNavRows>& rowHeights,
                        const std::array<int, kNavRows - 1>& splitterHeights)
{
    NavRowsLayout layout;
    int top = 0;
    for (int i = 0; i < kNavRows; ++i) {
        layout.RowTop[static_cast<std::size_t>(i)] = top;
        // A negative height counts as zero, so a row never starts above the one before it. Rows of
        // 20 and 30 with a splitter of 4 start at 0 and 24, the splitter at 20.
        top += std::max(0, rowHeights[static_cast<std::size_t>(i)]);
        if (i < kNavRows - 1) {
            layout.SplitterTop[static_cast<std::size_t>(i)] = top;
            top += std::max(0, splitterHeights[static_cast<std::size_t>(i)]);
        }
    }
    layout.ClientHeight = top;
    return layout;
}
