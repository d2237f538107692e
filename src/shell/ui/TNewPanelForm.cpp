/*
 * Builds a touch panel of captioned readout rows and command buttons, sized for the height
 * available. The constructor makes the widgets and then files them in readouts_ and commands_,
 * whose order decides where ApplyLayout puts them. Values come in by PanelLabel through SetText
 * and SetLook. Clicks go out through RunTouchButton to the port, and the outcome is written back
 * to the navigation and track buttons. A two-second timer, started when the panel is shown, sets
 * Ready.
 */
#include "shell/ui/TNewPanelForm.h"

#include "config/ui/NightWidgets.h"

#include "shell/AlarmBannerPlace.h"
#include "shell/GpsFix.h"

#include "platform/StringTable.h"
#include "platform/ViewFont.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

// The glyph of a GPS state: none, no position yet, fix, invalid fixes, differential fix.
QPixmap StateGlyph(int state)
{
    QPixmap glyph(25, 25);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(GpsStateColour(state));
    // The half-pixel offset centres the one-pixel pen on whole pixels, so the straight edges stay
    // sharp under antialiasing.
    painter.drawRoundedRect(QRectF(2.5, 2.5, 20, 20), 4, 4);
    // Four bars of height 3, 6, 9 and 12 stand on the same base at y = 19. The state is the number
    // of solid bars: state 2 draws bars 0 and 1 in black and the other two faint, and state 0
    // leaves them all faint.
    for (int bar = 0; bar < 4; ++bar) {
        const int h = 3 + bar * 3;
        painter.fillRect(QRect(6 + bar * 4, 19 - h, 2, h), state > bar ? Qt::black : QColor(0, 0, 0, 60));
    }
    return glyph;
}

// The size is in pixels, not points, so the text keeps its proportion to the pixel rows of the
// layout whatever the screen's resolution setting.
QFont PanelFont(int pixels, bool bold)
{
    QFont font(ViewFontFace());
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TNewPanelForm::TNewPanelForm(TouchPanelPort& port, QWidget* owner) : QWidget(owner), port_(port)
{
    setObjectName(QStringLiteral("NewPanelForm"));
    setAutoFillBackground(true);
    SetScreenColour(*this, QPalette::Window, Qt::black);
    // The glyphs are drawn once here, and SetGpsState only picks among them, so its index must
    // stay within 0 to 4.
    for (int state = 0; state < 5; ++state)
        ImageList1[static_cast<std::size_t>(state)] = StateGlyph(state);

    // the two headers run nothing
    GPSSpeedButton = MakeButton("GPSSpeedButton", 950, 978, TouchButton::Nav, false, false);
    // the readout rows: own-ship values in blue, the destination's in the
    // window text colour, the cross-track error in red
    const QColor own = Qt::blue, text = QWidget::palette().color(QPalette::WindowText);
    // A row holds the addresses of the two member pointers, so the loop below can both make the
    // labels and store them in the members that ValueLabel uses later.
    struct Row {
        QLabel** label;
        const char* labelName;
        int caption;
        QLabel** value;
        const char* valueName;
        QColor colour;
    };
    const Row rows[] = {
        {&LatLabel, "LatLabel", 951, &LatValueLabel, "LatValueLabel", own},
        {&LonLabel, "LonLabel", 952, &LonValueLabel, "LonValueLabel", own},
        {&COGLabel, "COGLabel", 953, &COGValueLabel, "COGValueLabel", own},
        {&SOGLabel, "SOGLabel", 954, &SOGValueLabel, "SOGValueLabel", own},
        {&HDGLabel, "HDGLabel", 955, &HDGValueLabel, "HDGValueLabel", own},
        {&DPTLabel, "DPTLabel", 956, &DPTValueLabel, "DPTValueLabel", own},
        {&RouteLabel, "RouteLabel", 958, &RouteNameLabel, "RouteNameLabel", text},
        {&WaypointLabel, "WaypointLabel", 959, &WptNameLabel, "WptNameLabel", text},
        {&BRGLabel, "BRGLabel", 960, &BRGValueLabel, "BRGValueLabel", text},
        {&DTGLabel, "DTGLabel", 961, &DTGValueLabel, "DTGValueLabel", text},
        {&TTGLabel, "TTGLabel", 962, &TTGValueLabel, "TTGValueLabel", text},
        {&ETALabel, "ETALabel", 963, &ETAValueLabel, "ETAValueLabel", text},
        {&XTELabel, "XTELabel", 964, &XTEValueLabel, "XTEValueLabel", Qt::red},
    };
    for (const Row& row : rows) {
        *row.label = MakeLabel(row.labelName, row.caption);
        *row.value = MakeValue(row.valueName, row.colour);
    }
    NAVSpeedButton = MakeButton("NAVSpeedButton", 957, 979, TouchButton::Nav, false);
    RteListSpeedButton = MakeButton("RteListSpeedButton", 0, 994, TouchButton::RouteList, false);
    RteListSpeedButton->setText(QStringLiteral(">"));
    WptListSpeedButton = MakeButton("WptListSpeedButton", 0, 993, TouchButton::WptList, false);
    WptListSpeedButton->setText(QStringLiteral(">"));
    CMDSpeedButton = MakeButton("CMDSpeedButton", 965, 980, TouchButton::Nav, false, false);

    GPSStatSpeedButton = MakeButton("GPSStatSpeedButton", 0, 981, TouchButton::GpsStatus, false);
    // Matches the 25-pixel glyphs; a smaller default icon size would scale them down.
    GPSStatSpeedButton->setIconSize(QSize(25, 25));
    OMNISpeedButton = MakeButton("OMNISpeedButton", 967, 982, TouchButton::Omni, true);
    POSSpeedButton = MakeButton("POSSpeedButton", 968, 983, TouchButton::Position, false);
    ZOOMPSpeedButton = MakeButton("ZOOMPSpeedButton", 969, 984, TouchButton::ZoomIn, false);
    ZOOMMSpeedButton = MakeButton("ZOOMMSpeedButton", 970, 985, TouchButton::ZoomOut, false);
    HCSpeedButton = MakeButton("HCSpeedButton", 971, 986, TouchButton::HyperChart, false);
    NightSpeedButton = MakeButton("NightSpeedButton", 972, 987, TouchButton::Night, false);
    MARKSpeedButton = MakeButton("MARKSpeedButton", 973, 988, TouchButton::Mark, false);
    TRKSpeedButton = MakeButton("TRKSpeedButton", 974, 989, TouchButton::Track, true);
    LIMPASpeedButton = MakeButton("LIMPASpeedButton", 975, 990, TouchButton::Clear, false);
    ALMSpeedButton = MakeButton("ALMSpeedButton", 976, 991, TouchButton::Alarm, true);
    HLPSpeedButton = MakeButton("HLPSpeedButton", 977, 992, TouchButton::Help, false);
    // The position in this list is the index given to ButtonLeft and ButtonTop, so reordering it
    // moves the buttons on the panel: the GPS status button is 0 and help is 11.
    commands_ = {GPSStatSpeedButton, OMNISpeedButton, POSSpeedButton,   ZOOMPSpeedButton,
                 ZOOMMSpeedButton,   HCSpeedButton,   NightSpeedButton, MARKSpeedButton,
                 TRKSpeedButton,     LIMPASpeedButton, ALMSpeedButton,  HLPSpeedButton};
    // Entry i goes to row i + 1, below the GPS header in row 0. The entry with neither label nor
    // value is a section header: NAVSpeedButton at index 6 fills row 7. The table copies the
    // pointers, so it has to be filled after the widgets are made.
    readouts_ = {Readout {LatLabel, LatValueLabel, nullptr},
                 {LonLabel, LonValueLabel, nullptr},
                 {COGLabel, COGValueLabel, nullptr},
                 {SOGLabel, SOGValueLabel, nullptr},
                 {HDGLabel, HDGValueLabel, nullptr},
                 {DPTLabel, DPTValueLabel, nullptr},
                 {nullptr, nullptr, NAVSpeedButton},
                 {RouteLabel, RouteNameLabel, RteListSpeedButton},
                 {WaypointLabel, WptNameLabel, WptListSpeedButton},
                 {BRGLabel, BRGValueLabel, nullptr},
                 {DTGLabel, DTGValueLabel, nullptr},
                 {TTGLabel, TTGValueLabel, nullptr},
                 {ETALabel, ETAValueLabel, nullptr},
                 {XTELabel, XTEValueLabel, nullptr}};

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    // Stopping the timer in its own handler makes it fire once per start.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Ready = true;
        Timer1->stop();
    });
    // Comes last because the layout walks readouts_ and commands_ and uses the header buttons
    // directly.
    ApplyLayout(TouchPanelLayout::DesignHeight);
}

// A caption of 0 leaves the text empty, for buttons that get a ">" or an icon from the caller; the
// hint is loaded in either case. With wired false the button is shown but a click on it runs
// nothing.
QToolButton* TNewPanelForm::MakeButton(const char* name, int caption, int hint, TouchButton button, bool toggle,
                                       bool wired)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    if (caption)
        b->setText(LoadStr(caption));
    b->setToolTip(LoadStr(hint));
    b->setCheckable(toggle);
    // A tap leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    if (wired)
        connect(b, &QToolButton::clicked, this, [this, button, b] { Click(button, b); });
    return b;
}

QLabel* TNewPanelForm::MakeLabel(const char* name, int caption)
{
    auto* label = new QLabel(LoadStr(caption), this);
    label->setObjectName(QString::fromLatin1(name));
    SetScreenColour(*label, QPalette::WindowText, Qt::white);
    return label;
}

QLabel* TNewPanelForm::MakeValue(const char* name, const QColor& colour)
{
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignCenter);
    value->setAutoFillBackground(true);
    value->setBackgroundRole(QPalette::Button);
    // The colour has to be stored before ShowLook, which reads it back from own_.
    own_.insert(value, colour);
    ShowLook(*value);
    return value;
}

// Combines the label's look, Current if none was set, with its own colour. Only the italic flag of
// the present font is changed, so a size that SetText has shrunk is kept.
void TNewPanelForm::ShowLook(QLabel& value)
{
    const LookStyle style = StyleOf(looks_.value(&value, FixLook::Current), own_.value(&value));
    SetScreenColour(value, QPalette::WindowText, style.Colour);
    QFont font = value.font();
    font.setItalic(style.Italic);
    value.setFont(font);
}

// Returns null for the GPS button, which is not a QLabel, so callers have to test the result.
QLabel* TNewPanelForm::ValueLabel(PanelLabel label) const
{
    switch (label) {
    case PanelLabel::GpsButton: return nullptr;
    case PanelLabel::Lat: return LatValueLabel;
    case PanelLabel::Lon: return LonValueLabel;
    case PanelLabel::Sog: return SOGValueLabel;
    case PanelLabel::Cog: return COGValueLabel;
    case PanelLabel::Dpt: return DPTValueLabel;
    case PanelLabel::Hdg: return HDGValueLabel;
    case PanelLabel::Brg: return BRGValueLabel;
    case PanelLabel::Dtg: return DTGValueLabel;
    case PanelLabel::Ttg: return TTGValueLabel;
    case PanelLabel::Eta: return ETAValueLabel;
    case PanelLabel::Xte: return XTEValueLabel;
    case PanelLabel::WptName: return WptNameLabel;
    case PanelLabel::RouteName: return RouteNameLabel;
    }
    return nullptr;
}

void TNewPanelForm::SetLook(PanelLabel label, FixLook look)
{
    QLabel* value = ValueLabel(label);
    // A label without an entry counts as Current, so setting Current on a fresh label stores
    // nothing, and repeating a look does not touch the widget.
    if (!value || looks_.value(value, FixLook::Current) == look)
        return;
    looks_.insert(value, look);
    ShowLook(*value);
}

FixLook TNewPanelForm::Look(PanelLabel label) const
{
    const QLabel* value = ValueLabel(label);
    return value ? looks_.value(value, FixLook::Current) : FixLook::Current;
}

void TNewPanelForm::Click(TouchButton button, QToolButton* source)
{
    // Qt flips a checkable button before it emits clicked, so isChecked is the new state here; for
    // the buttons that are not checkable it is false.
    const TouchOutcome outcome = RunTouchButton(button, source->isChecked(), port_);
    if (outcome.NavCaptionReset)
        NAVSpeedButton->setText(LoadStr(1943));
    // "NAVEGAÇÃO" never stays down; the track button tells the recorder's state
    NAVSpeedButton->setDown(false);
    // Runs after a click on whichever wired button, not just the track button. If a tap on the
    // track button pressed it down but the outcome says TrackDown is false, it comes up again.
    // setChecked does not emit clicked, so this cannot call Click again.
    TRKSpeedButton->setChecked(outcome.TrackDown);
}

void TNewPanelForm::SetText(PanelLabel label, const QString& text)
{
    // The GPS header is a button, so its text is set here and skips the fitting below.
    if (label == PanelLabel::GpsButton) {
        GPSSpeedButton->setText(text);
        return;
    }
    QLabel* value = ValueLabel(label);
    if (!value)
        return;
    // a long position or name keeps its ends: the face shrinks until the text fits its box
    QFont font = value->font();
    // The width is the one the last ApplyLayout gave the box, less two pixels. The layout's font
    // size is passed in as well, so a short text is not held to the size an earlier long one
    // needed.
    font.setPixelSize(FittingPixelSize(font, text, value->width() - 2, layout_.Font, 8));
    value->setFont(font);
    value->setText(text);
}

// Brings the track button in line with the port's recording state without a click; setChecked does
// not emit clicked, so no command runs.
void TNewPanelForm::FollowRecorder()
{
    TRKSpeedButton->setChecked(port_.Recording());
}

void TNewPanelForm::SetGpsState(int state)
{
    // The icon is replaced only when glyph_ reports true, and the index is taken from its Tag, not
    // from the argument.
    if (glyph_.Set(state))
        GPSStatSpeedButton->setIcon(QIcon(ImageList1[static_cast<std::size_t>(glyph_.Tag)]));
    // repaint draws at once instead of waiting for the event loop, and it does so on every call,
    // even when the icon stayed the same.
    GPSStatSpeedButton->repaint();
}

void TNewPanelForm::ApplyLayout(int availableHeight)
{
    // Kept in the member because SetText needs the font size of the present layout later.
    layout_ = TouchPanelLayoutFor(availableHeight);
    const TouchPanelLayout& l = layout_;
    const QFont valueFont = PanelFont(l.Font, true);
    const QFont labelFont = PanelFont(l.LabelFont, false);
    const QFont buttonFont = PanelFont(l.LabelFont, true);
    GPSSpeedButton->setGeometry(0, l.RowTop(0), TouchPanelLayout::Width, l.Row);
    GPSSpeedButton->setFont(buttonFont);
    for (std::size_t i = 0; i < readouts_.size(); ++i) {
        const Readout& r = readouts_[i];
        const int top = l.RowTop(static_cast<int>(i) + 1);
        // A section header has only its button, which takes the full width; label and value are
        // null there, so the rest of the loop must be skipped.
        if (!r.label) {
            r.list->setGeometry(0, top, TouchPanelLayout::Width, l.Row);
            r.list->setFont(buttonFont);
            continue;
        }
        // The list button's width is taken from the value box, so rows with and without a list
        // button both end at the panel's right edge.
        const int listWidth = r.list ? l.SmallButton : 0;
        r.label->setGeometry(0, top, l.LabelWidth, l.Row);
        r.label->setFont(labelFont);
        // One pixel stays free above and below the box within its row.
        r.value->setGeometry(l.LabelWidth, top + 1, TouchPanelLayout::Width - l.LabelWidth - listWidth, l.Row - 2);
        r.value->setFont(valueFont);
        // The font just set is upright, so the look has to be applied again or an italic value
        // would lose its slant. The size is back at the layout's full size too, and the next
        // SetText fits it to its text.
        ShowLook(*r.value);
        if (r.list) {
            r.list->setGeometry(TouchPanelLayout::Width - listWidth, top, listWidth, l.Row);
            r.list->setFont(buttonFont);
        }
    }
    // The command header takes the last row, Rows - 1, whatever the number of readouts above it.
    CMDSpeedButton->setGeometry(0, l.RowTop(TouchPanelLayout::Rows - 1), TouchPanelLayout::Width, l.Row);
    CMDSpeedButton->setFont(buttonFont);
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const int index = static_cast<int>(i);
        commands_[i]->setGeometry(l.ButtonLeft(index), l.ButtonTop(index), l.ButtonWidth, l.ButtonHeight);
        commands_[i]->setFont(buttonFont);
    }
    resize(TouchPanelLayout::Width, l.Height);
}

void TNewPanelForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once Ready is set, later shows leave the timer alone. Showing the panel again before that
    // restarts the two seconds from zero.
    if (!Ready)
        Timer1->start();
}
