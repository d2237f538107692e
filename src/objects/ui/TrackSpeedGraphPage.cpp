/*
 * Builds the speed graph page and keeps its picture in step with its controls. Each control's
 * handler ends in Redraw, which copies the state of the buttons and scroll bars into graph_, has
 * graph_ draw into picture_, then brings the scroll ranges and labels in line with the result. The
 * image widget holds no pixels of its own: it paints picture_ and passes back the x of a press.
 * The constructor creates the controls before its first Redraw, because Redraw reads them all.
 */
#include "objects/ui/TrackSpeedGraphPage.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kImageWidth = 500;
constexpr int kImageHeight = 250;

// The graph's picture; a press reports its x.
class SpeedGraphImage final : public QWidget
{
public:
    SpeedGraphImage(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture)
    {
        // The widget is exactly as large as the picture, which is painted unscaled at 0,0, so the
        // x of a press is also a column of the picture.
        setFixedSize(picture.size());
    }
    std::function<void(int)> pressed;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (pressed)
            pressed(event->position().toPoint().x());
    }

private:
    // A reference to the page's image, not a copy: what Redraw draws there appears at the next
    // paint.
    const QImage& picture_;
};

} // namespace

TrackSpeedGraphPage::TrackSpeedGraphPage(const Track& track, QWidget* parent)
    : QWidget(parent), graph_(track), picture_(kImageWidth, kImageHeight, QImage::Format_RGB32)
{
    auto* image = new SpeedGraphImage(picture_, this);
    image->pressed = [this](int x) { Image1MouseDown(x); };
    Image1 = image;
    GroupBox2 = new QGroupBox(QStringLiteral("Escala"), this);
    RadioButton6 = new QRadioButton(QStringLiteral("super alta"), GroupBox2);
    RadioButton3 = new QRadioButton(QStringLiteral("alta"), GroupBox2);
    RadioButton4 = new QRadioButton(QStringLiteral("média"), GroupBox2);
    RadioButton5 = new QRadioButton(QStringLiteral("baixa"), GroupBox2);
    // Decides the scale of the first Redraw below. Later calls of setChecked from code redraw
    // nothing, since clicked is not emitted for them.
    RadioButton4->setChecked(true);
    auto* scales = new QVBoxLayout(GroupBox2);
    for (QRadioButton* button : {RadioButton6, RadioButton3, RadioButton4, RadioButton5}) {
        scales->addWidget(button);
        connect(button, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    }
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setMinimum(0);
        // Unlike clicked, valueChanged also fires when code moves the bar, which is why Redraw
        // blocks signals around its range changes.
        connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    }
    Label14 = new QLabel(this);
    Label15 = new QLabel(this);
    Label16 = new QLabel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(GroupBox2, 0, Qt::AlignTop);
    auto* labels = new QHBoxLayout;
    labels->addWidget(Label14);
    labels->addStretch();
    labels->addWidget(Label16);
    labels->addStretch();
    labels->addWidget(Label15);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(ScrollBar1);
    page->addWidget(ScrollBar2);
    page->addLayout(labels);
    Redraw();
}

void TrackSpeedGraphPage::RadioButton3Click()
{
    Redraw();
}

void TrackSpeedGraphPage::ScrollBar1Change()
{
    Redraw();
}

void TrackSpeedGraphPage::Image1MouseDown(int x)
{
    // Stored in graph_ rather than passed along, so that redraws started by a scale button or
    // scroll bar find the cursor too.
    graph_.cursorX = x;
    Redraw();
}

void TrackSpeedGraphPage::Redraw()
{
    // Medium is the fallback, so its button needs no test of its own.
    graph_.scale = RadioButton6->isChecked()   ? TrackSpeedGraph::ScaleSuperHigh
                   : RadioButton3->isChecked() ? TrackSpeedGraph::ScaleHigh
                   : RadioButton5->isChecked() ? TrackSpeedGraph::ScaleLow
                                               : TrackSpeedGraph::ScaleMedium;
    graph_.first = ScrollBar1->value();
    graph_.leftOut = ScrollBar2->value();
    drawn_ = graph_.Redraw(picture_);
    // A negative firstMaximum leaves both scroll ranges as they were.
    if (drawn_.firstMaximum >= 0) {
        // setting a maximum below the position moves it: no redraw from inside this one
        const QSignalBlocker first(ScrollBar1);
        const QSignalBlocker leftOut(ScrollBar2);
        ScrollBar1->setMaximum(drawn_.firstMaximum);
        ScrollBar2->setMaximum(drawn_.leftOutMaximum);
    }
    Label14->setText(drawn_.firstLabel);
    Label15->setText(drawn_.lastLabel);
    Label16->setText(drawn_.cursorLabel);
    Image1->update();
}

void ShowTrackSpeedGraph(const Track& track, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Análise - Velocidade"));
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog owns the page, which is deleted with it when this function returns.
    layout->addWidget(new TrackSpeedGraphPage(track, &dialog));
    dialog.exec();
}
