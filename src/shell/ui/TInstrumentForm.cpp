/*
 * Shows one instrument window: a title, a bold value fitted to the space and, in the latitude and
 * longitude window, a second value, a drag square and plus and minus glyphs. The index passed to
 * the constructor picks the entry of InstrumentKinds() that gives its name, texts and colour.
 * SetText and SetLook change the labels, and LayoutValue fits the font and centres them. For the
 * mouse, HitAt turns a position into an HT code, a press keeps that code with the starting bounds,
 * and DragTo moves or resizes from them. Painting stores the glyph places in glyphs_, which later
 * hit tests read.
 */
#include "shell/ui/TInstrumentForm.h"

#include "config/ui/NightWidgets.h"

#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "platform/ViewFont.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Made on first use and then shared by all instrument windows.
const BoldValueMeasure& ValueMeasure()
{
    static const BoldValueMeasure measure;
    return measure;
}

const PlainTextMeasure& TitleMeasure()
{
    static const PlainTextMeasure measure;
    return measure;
}

QFont BundledFont(int pixelSize, bool bold)
{
    QFont font(ViewFontFace());
    // Qt accepts only pixel sizes above 0, so smaller ones become 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Presses on the text go through to the window, which does all the hit testing.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setMargin(0);
    // With no margin and no indent the text starts at the label's corner, so a label sized to its
    // measured text does not cut it off.
    label->setIndent(0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A label as large as its text in its font.
void FitLabel(QLabel* label, const ValueFontMeasure& measure, int pixelSize)
{
    // Empty text still gets a width of 1.
    label->resize(std::max(1, measure.TextWidth(pixelSize, label->text())), measure.LineHeight(pixelSize));
}

// Anything but Red comes out blue, so ShowLook has to deal with ButtonText before calling this.
QColor ColourOf(ValueColour colour)
{
    return colour == ValueColour::Red ? QColor(255, 0, 0) : QColor(0, 0, 255);
}

QFont GlyphFont()
{
    QFont font(ViewFontFace());
    font.setPointSize(12);
    return font;
}

} // namespace

TInstrumentForm::TInstrumentForm(int index, QWidget* parent)
    : QWidget(parent), PopupMenu1(std::make_unique<QMenu>()), index_(index)
{
    // The index is not checked, so it must be a valid position in the table; the destructor uses
    // it again to find the program-wide pointer.
    const InstrumentKind& kind = InstrumentKinds()[static_cast<std::size_t>(index)];
    setObjectName(QLatin1String(kind.Name));
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setToolTip(LoadStr(kind.HintId));

    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Visivel1 = PopupMenu1->addAction(LoadStr(6667));
    Visivel1->setObjectName(QStringLiteral("Visivel1"));
    Visivel1->setCheckable(true);
    Visivel1->setChecked(true);
    // always shown checked: the item hides a window that is showing
    connect(Visivel1, &QAction::triggered, this, [this] { Visivel1->setChecked(true); });
    Default1 = PopupMenu1->addAction(LoadStr(6668));
    Default1->setObjectName(QStringLiteral("Default1"));
    connect(Default1, &QAction::triggered, this, [this] { Default1Click(); });
    if (IsLatLon()) {
        Defaulttodos1 = PopupMenu1->addAction(LoadStr(6714));
        Defaulttodos1->setObjectName(QStringLiteral("Defaulttodos1"));
    }
    Agrupa1 = PopupMenu1->addAction(LoadStr(6669));
    Agrupa1->setObjectName(QStringLiteral("Agrupa1"));

    titleSize_ = PixelSizeForCell(TitleMeasure(), 9);
    Label1 = MakeLabel(this, "Label1");
    Label1->setFont(BundledFont(titleSize_, false));
    Label1->setText(LoadStr(kind.TitleId));
    auto valueLabel = [&](const char* name, bool opaque) {
        QLabel* label = MakeLabel(this, name);
        label->setFont(ValueFont());
        label->setBackgroundRole(QPalette::Button);
        ShowLook(*label);
        label->setAutoFillBackground(opaque);
        return label;
    };
    Label2 = valueLabel("Label2", kind.OpaqueValue);
    if (IsLatLon())
        Label3 = valueLabel("Label3", false);
    if (index == kDptWindow) {
        DPTSrcLabel = MakeLabel(this, "DPTSrcLabel");
        DPTSrcLabel->setFont(BundledFont(PixelSizeForCell(TitleMeasure(), 8), false));
        SetScreenColour(*DPTSrcLabel, QPalette::WindowText, QColor(0, 0, 255));
    }
    // Only the title is placed here. The value labels get their size and place from LayoutValue,
    // which resizeEvent calls.
    PlaceTitle();
    hide();
}

TInstrumentForm::~TInstrumentForm()
{
    // freed with its parent: the program-wide pointer must not outlive it
    if (InstrumentForm(index_) == this)
        InstrumentForm(index_) = nullptr;
}

// The outer size followed by the client size, which loses the frame on both sides: were kFrame 4,
// a 100 by 60 window would give 92 by 52.
HitFrame TInstrumentForm::Frame() const
{
    return {width(), height(), width() - 2 * kFrame, height() - 2 * kFrame};
}

// Labels do not resize themselves here, so this must follow each change of the title. LayoutValue
// then takes the title's height as the space used at the top.
void TInstrumentForm::PlaceTitle()
{
    FitLabel(Label1, TitleMeasure(), titleSize_);
    Label1->move(FromClient({0, 0}));
}

// Only a new title is placed at once. The other texts are just stored, and the caller has to run
// LayoutValue for their labels to be resized and centred. Text for a label this window does not
// have is dropped.
void TInstrumentForm::SetText(InstrumentLabel which, const QString& text)
{
    switch (which) {
    case InstrumentLabel::Title:
        Label1->setText(text);
        PlaceTitle();
        break;
    case InstrumentLabel::Value: Label2->setText(text); break;
    case InstrumentLabel::Second:
        if (Label3)
            Label3->setText(text);
        break;
    case InstrumentLabel::Source:
        if (DPTSrcLabel)
            DPTSrcLabel->setText(text);
        break;
    }
}

QFont TInstrumentForm::ValueFont() const
{
    QFont font = BundledFont(valueSize_, true);
    // a slanted face keeps the upright one's advances, so the fitted size holds
    font.setItalic(StyleOf(look_, QColor()).Italic);
    return font;
}

void TInstrumentForm::ShowLook(QLabel& value)
{
    // Kinds with the ButtonText colour follow the palette while the fix is not stale. All other
    // cases get an explicit colour from StyleOf; a stale ButtonText value passes an invalid
    // QColor, as it has no colour of its own to hand over.
    const ValueColour own = InstrumentKinds()[static_cast<std::size_t>(index_)].Colour;
    // on a button background Qt would draw with ButtonText unless told otherwise
    if (own == ValueColour::ButtonText && look_ != FixLook::Stale) {
        value.setForegroundRole(QPalette::ButtonText);
    } else {
        value.setForegroundRole(QPalette::WindowText);
        const QColor day = own == ValueColour::ButtonText ? QColor() : ColourOf(own);
        SetScreenColour(value, QPalette::WindowText, StyleOf(look_, day).Colour);
    }
    value.setFont(ValueFont());
}

void TInstrumentForm::SetLook(FixLook look)
{
    // Nothing is restyled when the look is unchanged. A new look needs no new layout, because the
    // slant does not alter the text width.
    if (look == look_)
        return;
    look_ = look;
    ShowLook(*Label2);
    if (Label3)
        ShowLook(*Label3);
}

// The counterpart of SetText: a label this window does not have reads as an empty string.
QString TInstrumentForm::Text(InstrumentLabel which) const
{
    switch (which) {
    case InstrumentLabel::Title: return Label1->text();
    case InstrumentLabel::Value: return Label2->text();
    case InstrumentLabel::Second: return Label3 ? Label3->text() : QString();
    case InstrumentLabel::Source: return DPTSrcLabel ? DPTSrcLabel->text() : QString();
    }
    return {};
}

// With refit false the font size is kept while every text still fits in width: at a client width
// of 90, a text measuring 96 forces a new fit. A shorter text does not enlarge the font again
// until a call with refit true.
void TInstrumentForm::LayoutValue(bool refit)
{
    const HitFrame f = Frame();
    const BoldValueMeasure& measure = ValueMeasure();
    QStringList texts {Label2->text()};
    if (Label3)
        texts << Label3->text();
    // a text written since the last fit that no longer fits refits the font
    for (const QString& text : texts)
        if (measure.TextWidth(valueSize_, text) > f.CW)
            refit = true;
    const int titleHeight = Label1->height();
    if (refit) {
        // The height offered is what the title leaves, to be shared by two lines when there is a
        // second value.
        valueSize_ = FitValueFont(measure, texts, f.CW, f.CH - titleHeight, Label3 ? 2 : 1);
        Label2->setFont(ValueFont());
        if (Label3)
            Label3->setFont(ValueFont());
    }
    // The labels take their new size first, because the centring below works from those sizes.
    FitLabel(Label2, measure, valueSize_);
    if (Label3) {
        FitLabel(Label3, measure, valueSize_);
        const LatLonPlacement p = CentreLatLon(f.CW, f.CH, titleHeight, Label2->size(), Label3->size());
        Label2->move(FromClient(p.Latitude));
        Label3->move(FromClient(p.Longitude));
    }
    else
        Label2->move(FromClient(CentreValue(f.CW, f.CH, titleHeight, Label2->size())));
    if (DPTSrcLabel) {
        FitLabel(DPTSrcLabel, TitleMeasure(), DPTSrcLabel->font().pixelSize());
        // Keeps the source label 5 px from the right edge and 2 px from the top: a client width of
        // 120 and a label 30 wide give x = 85.
        DPTSrcLabel->move(FromClient({f.CW - DPTSrcLabel->width() - 5, 2}));
    }
}

void TInstrumentForm::Default1Click()
{
    const QScreen* s = screen();
    if (!s)
        return;
    // The resize event that follows lays out the value again, so no layout call is needed here.
    resize(DefaultInstrumentSize(index_, s->geometry().size()));
}

void TInstrumentForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // the glyphs are drawn again at their new places
    if (IsLatLon())
        update();
    // Always a full refit, so the font can grow as well as shrink with the window.
    LayoutValue(true);
}

void TInstrumentForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // While a group drag is on, every move of this window is reported through PostToMain. The flag
    // comes from the last hit test in HitAt.
    if (IsLatLon() && groupDrag_ && PostToMain)
        PostToMain(4);
}

void TInstrumentForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // the sizing border, raised
    const QRect outer = rect();
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    // Drawn after the light lines, so the top right and bottom left corners end up in the shadow
    // colour.
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
    if (!IsLatLon())
        return;
    const HitFrame f = Frame();
    // From here on coordinates are client ones, the same as HitAt uses, so the painted places
    // match the ones tested.
    painter.translate(kFrame, kFrame);
    const GlyphRect square = GroupDragSquare(f.CW);
    // A QRect made from two points includes both, hence the -1: Left 10 and Right 18 fill pixels
    // 10 to 17, 8 wide.
    painter.fillRect(QRect(QPoint(square.Left, square.Top), QPoint(square.Right - 1, square.Bottom - 1)), Qt::black);
    const QFont font = GlyphFont();
    const QFontMetrics metrics(font);
    // The glyph places depend on this font's metrics, so they are kept from here for HitAt, which
    // does not measure again.
    glyphs_ = PlaceLatLonGlyphs(f.CW, metrics.horizontalAdvance(QLatin1Char('+')), metrics.height(),
                                metrics.horizontalAdvance(QLatin1Char('-')));
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, so the ascent is added to the glyph's top.
    painter.drawText(QPoint(glyphs_.Plus.Left, glyphs_.Plus.Top + metrics.ascent()), QStringLiteral("+"));
    painter.drawText(QPoint(glyphs_.Minus.Left, glyphs_.Minus.Top + metrics.ascent()), QStringLiteral("-"));
}

// More than a query in the latitude and longitude window: it updates groupDrag_ and may post a
// step to the main window, so an extra call can repeat that step.
int TInstrumentForm::HitAt(QPoint widgetPos, bool leftDown)
{
    const QPoint c = widgetPos - QPoint(kFrame, kFrame);
    if (!IsLatLon())
        return InstrumentHitTest(c.x(), c.y(), Frame(), leftDown);
    const LatLonHit hit = LatLonHitTest(c.x(), c.y(), Frame(), leftDown, glyphs_, groupDrag_);
    groupDrag_ = hit.GroupDrag;
    if (hit.Post && PostToMain)
        PostToMain(hit.Post);
    return hit.Code;
}

void TInstrumentForm::ShowCursorFor(int code)
{
    // Only the side edges, the bottom and the two lower corners have sizing cursors; every other
    // code, HTCAPTION included, gets the arrow.
    switch (code) {
    case HTLEFT:
    case HTRIGHT: setCursor(Qt::SizeHorCursor); break;
    case HTBOTTOM: setCursor(Qt::SizeVerCursor); break;
    case HTBOTTOMLEFT: setCursor(Qt::SizeBDiagCursor); break;
    case HTBOTTOMRIGHT: setCursor(Qt::SizeFDiagCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void TInstrumentForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        PopupMenu1->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const int code = HitAt(event->position().toPoint(), true);
    // A press in the client area starts no drag. Storing HTNOWHERE lets later movements reach
    // HitAt, which the glyphs need to repeat.
    dragCode_ = code == HTCLIENT ? HTNOWHERE : code;
    // Global coordinates, because the window itself moves under the pointer during a drag and
    // local ones would shift with it.
    pressGlobal_ = event->globalPosition().toPoint();
    pressBounds_ = geometry();
}

void TInstrumentForm::mouseMoveEvent(QMouseEvent* event)
{
    const bool leftDown = event->buttons() & Qt::LeftButton;
    if (leftDown && dragCode_ != HTNOWHERE) {
        DragTo(event->globalPosition().toPoint());
        return;
    }
    // holding the button on a glyph repeats its step at every movement
    const int code = HitAt(event->position().toPoint(), leftDown);
    // The cursor stays as it is while the button is held.
    if (!leftDown)
        ShowCursorFor(code);
}

void TInstrumentForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragCode_ = HTNOWHERE;
}

void TInstrumentForm::DragTo(QPoint globalPos)
{
    // Measured from the press, not from the last movement, so a drag that was clamped picks up
    // again exactly when the pointer comes back.
    const QPoint d = globalPos - pressGlobal_;
    QRect r = pressBounds_;
    if (dragCode_ == HTCAPTION) {
        move(r.topLeft() + d);
        return;
    }
    // A lower corner sets two of these flags, so both width and height follow the pointer.
    const bool left = dragCode_ == HTLEFT || dragCode_ == HTBOTTOMLEFT;
    const bool right = dragCode_ == HTRIGHT || dragCode_ == HTBOTTOMRIGHT;
    const bool bottom = dragCode_ == HTBOTTOM || dragCode_ == HTBOTTOMLEFT || dragCode_ == HTBOTTOMRIGHT;
    QSize size = r.size();
    // Dragging the left edge to the right makes the window narrower, hence the minus.
    if (left)
        size.setWidth(r.width() - d.x());
    if (right)
        size.setWidth(r.width() + d.x());
    if (bottom)
        size.setHeight(r.height() + d.y());
    // Clamped before the left edge is worked out, or the window would slide sideways once it
    // reached a size limit.
    size = ClampInstrumentSize(size);
    // the left edge moves, the right one stays
    const int newLeft = left ? r.right() + 1 - size.width() : r.left();
    setGeometry(QRect(QPoint(newLeft, r.top()), size));
}
