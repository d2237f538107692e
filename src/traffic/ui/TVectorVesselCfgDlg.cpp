/*
 * Edits a vessel's beam, length and antenna offset beside a drawing of the hull. The caller sets
 * the four public values before the first show, FormShow turns them into texts, and EditChanged
 * writes each valid text back at once, so the preview follows the typing. OK merely checks the
 * texts and accepts. Cancel does not restore the values, so a caller should read them only after
 * acceptance.
 */
#include "traffic/ui/TVectorVesselCfgDlg.h"

#include "config/ui/RefusedField.h"
#include "traffic/VesselCfgRules.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A bare drawing surface: the dialog holds the values and does the painting. It is also the
// parent, so dialog_ outlives this widget.
class PreviewBox final : public QWidget
{
public:
    explicit PreviewBox(TVectorVesselCfgDlg* dialog) : QWidget(dialog), dialog_(dialog)
    {
        setMinimumSize(200, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        dialog_->PaintPreview(painter, size());
    }

private:
    TVectorVesselCfgDlg* dialog_;
};

} // namespace

TVectorVesselCfgDlg::TVectorVesselCfgDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Símbolo Vetorial da Nave"));
    Label1 = new QLabel(QStringLiteral("Boca"), this);
    Edit1 = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("Comprimento"), this);
    Edit2 = new QLineEdit(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Offset da Antena (+/-)"), this);
    Label3 = new QLabel(QStringLiteral("X:"), GroupBox1);
    Edit3 = new QLineEdit(GroupBox1);
    Label4 = new QLabel(QStringLiteral("Y:"), GroupBox1);
    Edit4 = new QLineEdit(GroupBox1);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);
    Button3 = new QPushButton(QStringLiteral("Atualiza"), this);
    PaintBox1 = new PreviewBox(this);

    auto* offsets = new QGridLayout(GroupBox1);
    offsets->addWidget(Label3, 0, 0);
    offsets->addWidget(Edit3, 0, 1);
    offsets->addWidget(Label4, 1, 0);
    offsets->addWidget(Edit4, 1, 1);
    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(GroupBox1, 2, 0, 1, 2);
    fields->addWidget(Button3, 3, 0, 1, 2);
    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(PaintBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // textChanged fires for setText as well as for typing, which is why FormShow has to block it.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChanged(edit); });
    // Only repaints, as the values are already current; qOverload picks the update without
    // arguments.
    connect(Button3, &QPushButton::clicked, PaintBox1, qOverload<>(&QWidget::update));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TVectorVesselCfgDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after minimising; refilling then would reset
    // openedTexts_ to texts the user has already changed.
    if (!filled_)
        FormShow();
}

void TVectorVesselCfgDlg::FormShow()
{
    filled_ = true;
    // the values stay as given until a text is changed: the two-decimal texts
    // must not round what OK gives back
    const double values[4] = {BeamMeters, LengthMeters, AntennaOffsetX, AntennaOffsetY};
    QLineEdit* edits[4] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i) {
        // Unblocked, setText would reach EditChanged and store the rounded text: a beam of 4.256
        // would show as 4.26 and become 4.26.
        edits[i]->blockSignals(true);
        edits[i]->setText(HullMetresText(values[i]));
        edits[i]->blockSignals(false);
        // Read back from the field, so the later comparison uses exactly what the field held.
        openedTexts_[i] = edits[i]->text();
    }
    PaintBox1->update();
}

void TVectorVesselCfgDlg::EditChanged(QLineEdit* edit)
{
    double v = 0.0;
    // Each field passes only its own test, and a text that does not parse assigns nothing: the
    // last valid value stays and the preview keeps drawing it.
    if (edit == Edit1 && TypedHullSize(edit->text(), v))
        BeamMeters = v;
    else if (edit == Edit2 && TypedHullSize(edit->text(), v))
        LengthMeters = v;
    else if (edit == Edit3 && TypedHullOffset(edit->text(), v))
        AntennaOffsetX = v;
    else if (edit == Edit4 && TypedHullOffset(edit->text(), v))
        AntennaOffsetY = v;
    PaintBox1->update();
}

void TVectorVesselCfgDlg::Button1Click()
{
    // the values follow the texts as they are typed; a text left as shown
    // keeps its value unrounded
    const QString typed[4] = {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
    // Names, texts and edits must keep the same order (beam, length, X, Y), because problem.Field
    // picks the edit to point at. A refusal leaves the dialog open.
    const QString names[4] = {Label1->text(), Label2->text(), QStringLiteral("Offset da Antena X"),
                              QStringLiteral("Offset da Antena Y")};
    if (const FormProblem problem = HullCheck(typed, openedTexts_, names); problem.Failed()) {
        QLineEdit* const edits[4] = {Edit1, Edit2, Edit3, Edit4};
        ShowRefusedField(*this, problem, edits[problem.Field]);
        return;
    }
    accept();
}

void TVectorVesselCfgDlg::PaintPreview(QPainter& painter, const QSize& size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    const HullPreview p = HullPreviewOf(size.width(), size.height(), BeamMeters, LengthMeters, AntennaOffsetX,
                                        AntennaOffsetY);
    // With no outline to draw, the box stays plain black, without marks or texts.
    if (p.outline.empty())
        return;
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon(QList<QPoint>(p.outline.begin(), p.outline.end())));
    // The small circle marks the hull's centre, the cross below it the antenna.
    painter.drawEllipse(p.centre, 3, 3);
    painter.drawLine(p.antenna.x() - 3, p.antenna.y(), p.antenna.x() + 3, p.antenna.y());
    painter.drawLine(p.antenna.x(), p.antenna.y() - 3, p.antenna.x(), p.antenna.y() + 3);
    const QFontMetrics metrics(painter.font());
    const QString beam = HullMetresText(BeamMeters);
    const QString length = HullMetresText(LengthMeters);
    const int h = size.height();
    // Centres the beam text in the bottom fifth: with h = 200 and a text height of 16 the top is
    // 160 + (40 - 16) / 2 = 172. drawText expects the baseline, hence the added ascent.
    const int beamTop = static_cast<int>(0.8 * h + (0.2 * h - metrics.height()) / 2);
    painter.drawText(p.beamTextCentreX - metrics.horizontalAdvance(beam) / 2, beamTop + metrics.ascent(), beam);
    // Centres the text between the two limits: from 150 to 200 with a text 30 wide, it starts at
    // 160 and leaves 10 on each side.
    const int lengthX = (p.lengthTextLeft + p.lengthTextRight - metrics.horizontalAdvance(length)) / 2;
    painter.drawText(lengthX, h / 2 + metrics.ascent(), length);
}
