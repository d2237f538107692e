/*
 * Lets the user choose which part of the chart to export as an image and, if wanted, print it. The
 * radio buttons decide which other controls apply; the OK button gathers the controls into one
 * export request, runs it with progress shown in the dialog, and then offers to print the file.
 * The dialog borrows the view, and without one the export fails.
 */
#include "view/ui/TScreenPrintParmDlg.h"
#include "config/ui/FitContent.h"
#include "config/ui/SaveFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/AppDir.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"
#include "view/ui/ChartImagePrinter.h"

namespace {

// The dialog's bar and text, repainted at once: the event loop must not run
// while the view is mid-export.
class DialogProgress final : public ExportProgress {
public:
    DialogProgress(QProgressBar* bar, QLabel* label) : Bar_(bar), Label_(label) {}
    void Start(int steps) override
    {
        // A range of 0 to 0 would turn the bar into Qt's endless busy display, so an export
        // announcing 0 steps gets the range 0 to 1.
        Bar_->setRange(0, std::max(1, steps));
        Bar_->setValue(0);
        Bar_->repaint();
    }
    void Step() override
    {
        // More steps than announced leave the bar full instead of passing a value beyond its
        // range.
        Bar_->setValue(std::min(Bar_->maximum(), Bar_->value() + 1));
        Bar_->repaint();
    }
    void Text(const QString& text) override
    {
        Label_->setText(text);
        Label_->repaint();
    }

private:
    QProgressBar* Bar_;
    QLabel* Label_;
};

// Shows the wait cursor for the length of a scope, so every return path restores it. Copying is
// barred because a second destructor would take one entry too many off Qt's cursor stack.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TScreenPrintParmDlg::TScreenPrintParmDlg(QWidget* owner, bool print, std::optional<ScreenPoint> point,
                                         GeoCanvas* view)
    : QDialog(owner), View_(view)
{
    setObjectName(QStringLiteral("ScreenPrintParmDlg"));
    RadioGroup1 = new QGroupBox(this);
    RadioButton1 = new QRadioButton(RadioGroup1);
    RadioButton2 = new QRadioButton(RadioGroup1);
    RadioButton3 = new QRadioButton(RadioGroup1);
    ComboBox1 = new QComboBox(RadioGroup1);
    CheckBox2 = new QCheckBox(QStringLiteral("zoom wpt"), RadioGroup1);
    CheckBox4 = new QCheckBox(RadioGroup1);
    auto* area = new QVBoxLayout(RadioGroup1);
    area->addWidget(RadioButton1);
    auto* enlarged = new QHBoxLayout;
    enlarged->addWidget(RadioButton2);
    enlarged->addWidget(ComboBox1);
    enlarged->addWidget(CheckBox2);
    area->addLayout(enlarged);
    auto* chart = new QHBoxLayout;
    chart->addWidget(RadioButton3);
    chart->addWidget(CheckBox4);
    area->addLayout(chart);

    CheckBox1 = new QCheckBox(this);
    CheckBox3 = new QCheckBox(this);
    ProgressBar1 = new QProgressBar(this);
    Label1 = new QLabel(this);
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(CheckBox1);
    layout->addWidget(CheckBox3);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    CheckBox1->setChecked(print);
    Point_ = ExportPointFor(point, view ? view->ClientRect() : ViewRect{});
    SetCaptions();
    ComboBox1->addItems(EnlargementItems());
    ComboBox1->setCurrentIndex(0);
    RadioButton1->setChecked(true);
    // Setting a button checked from code does not emit clicked, so the enabling for the initial
    // choice has to be worked out by this direct call.
    RadioButtonClick();

    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        connect(b, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Cancel ends with 2 and a finished run with 1, so a caller comparing with QDialog::Rejected,
    // which is 0, would match neither.
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
}

void TScreenPrintParmDlg::SetCaptions()
{
    setWindowTitle(LoadStr(4715));
    Button1->setText(LoadStr(4716));
    Button2->setText(LoadStr(4717));
    RadioGroup1->setTitle(LoadStr(4718));
    RadioButton1->setText(LoadStr(4719));
    RadioButton2->setText(LoadStr(4720));
    RadioButton3->setText(LoadStr(4721));
    CheckBox1->setText(LoadStr(4722));
    CheckBox3->setText(LoadStr(4724));
    CheckBox4->setText(LoadStr(4725));
    Label1->clear();
    ShowWholeCaption(*this);
}

// With neither of the other two buttons checked, the plain screen is the answer.
ExportArea TScreenPrintParmDlg::Area() const
{
    if (RadioButton3->isChecked())
        return ExportArea::Chart;
    if (RadioButton2->isChecked())
        return ExportArea::EnlargedScreen;
    return ExportArea::Screen;
}

void TScreenPrintParmDlg::RadioButtonClick()
{
    const ScreenPrintEnabling e = ScreenPrintEnablingFor(Area());
    ComboBox1->setEnabled(e.Enlargement);
    CheckBox2->setEnabled(e.WideLines);
    CheckBox1->setEnabled(e.Print);
    // Where the rules ask for it, the print tick is removed as well as greyed, so Button1Click
    // cannot go on to print. Going back to another area does not bring the tick back.
    if (e.PrintUnticked)
        CheckBox1->setChecked(false);
    CheckBox4->setEnabled(e.Border);
}

bool TScreenPrintParmDlg::Execute()
{
    if (!View_)
        return false;
    ExportRequest request;
    request.Area = Area();
    request.Enlargement = EnlargementOf(ComboBox1->currentText());
    request.WideLines = CheckBox2->isChecked();
    request.BandFiles = CheckBox3->isChecked();
    request.WithBorder = CheckBox4->isChecked();
    request.PointX = Point_.X;
    request.PointY = Point_.Y;
    // Lasts until the export has returned, so the cursor is normal again before Button1Click shows
    // a message.
    WaitCursor wait;
    DialogProgress progress(ProgressBar1, Label1);
    return ExportChartImage(*View_, request, AppDir(), &progress);
}

// Exports, then prints if the box is ticked, the file can be read and the user says yes. Answering
// no or cancel skips only the printing, and the dialog closes with 1 in every case, a failed
// export included.
void TScreenPrintParmDlg::Button1Click()
{
    Button1->setEnabled(false);
    if (!Execute()) {
        ShowMessage(LoadStr(305), LoadStr(306), MB_OK, MB_ICONERROR);
    } else if (CheckBox1->isChecked()) {
        const QString path = ExportImagePath(AppDir());
        const QFileInfo file(path);
        if (file.isFile() && file.isReadable()
            && ShowMessage(PrintQuestionText(file.fileName(), file.size()), LoadStr(4726), MB_YESNOCANCEL,
                           MB_ICONQUESTION)
                   == IDYES) {
            PrintExported(path);
        }
    }
    Button1->setEnabled(true);
    done(1);
}

// Declining the print dialog, or a printer MayPrintTo refuses, ends this silently. A failure to
// prepare the printer or to print falls through to the error message.
void TScreenPrintParmDlg::PrintExported(const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    if (PrepareChartPrinter(path, printer)) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted || !MayPrintTo(printer))
            return;
        // Declared inside the block so that the cursor is restored before the message below can
        // appear.
        WaitCursor wait;
        if (PrintChartImage(path, printer))
            return;
    }
    ShowMessage(LoadStr(305), LoadStr(306), MB_OK, MB_ICONERROR);
}
