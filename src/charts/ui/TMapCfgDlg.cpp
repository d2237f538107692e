/*
 * Lays out one chart's properties as a form of read-only fields. The constructor does all the work
 * in order: it makes the widgets, places them in a grid, loads the captions, then fills in the
 * values that ChartPropertiesOf returns as text. The widget numbers don't follow the rows on
 * screen, so go by the layout calls to find a field.
 */
#include "charts/ui/TMapCfgDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "charts/ChartProperties.h"
#include "config/Settings.h"
#include "platform/StringTable.h"

namespace {

QLineEdit* Field()
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    return edit;
}

// The height is an upper limit in pixels: longer text scrolls instead of stretching the form.
QPlainTextEdit* Box(int height)
{
    auto* memo = new QPlainTextEdit;
    memo->setReadOnly(true);
    memo->setMaximumHeight(height);
    return memo;
}

} // namespace

TMapCfgDlg::TMapCfgDlg(QWidget* owner, Map& chart) : QDialog(owner)
{
    Memo1 = Box(52);
    Edit1 = Field();
    Edit2 = Field();
    Edit3 = Field();
    Button1 = new QPushButton;
    Button1->setDefault(true);
    Edit5 = Field();
    Edit6 = Field();
    Memo2 = Box(52);
    Memo3 = Box(40);
    Label1 = new QLabel;
    Label2 = new QLabel;
    Label3 = new QLabel;
    Label4 = new QLabel;
    Label5 = new QLabel;
    Label6 = new QLabel;
    Label7 = new QLabel;
    Label8 = new QLabel;
    Edit4 = Field();
    Label9 = new QLabel;
    Label10 = new QLabel(QStringLiteral("Datum -> WGS84: "));
    Label11 = new QLabel;
    Label12 = new QLabel;
    Label13 = new QLabel;

    auto* layout = new QGridLayout(this);
    int row = 0;
    // Adds one row, caption in column 0 and field across columns 1 to 3. It captures row by
    // reference, so the order of the calls is the order on screen.
    auto line = [&](QLabel* label, QWidget* field) {
        layout->addWidget(label, row, 0);
        layout->addWidget(field, row, 1, 1, 3);
        ++row;
    };
    line(Label1, Edit5);
    line(Label2, Memo1);
    line(Label8, Edit6);
    line(Label4, Edit1);
    line(Label9, Edit4);
    line(Label5, Edit2);
    line(Label6, Edit3);
    // The datum shift needs three cells, so this row is placed by hand and must advance row
    // itself, or the next line() would land on top of it.
    layout->addWidget(Label10, row, 0);
    layout->addWidget(Label11, row, 1);
    layout->addWidget(Label12, row, 2);
    ++row;
    line(Label3, Memo3);
    line(Label7, Memo2);
    layout->addWidget(Label13, row, 0, 1, 2);
    layout->addWidget(Button1, row, 3);

    setWindowTitle(LoadStr(4642));
    Label1->setText(LoadStr(4643));
    Label2->setText(LoadStr(4644));
    Label3->setText(LoadStr(4645));
    Label4->setText(LoadStr(4646));
    Label5->setText(LoadStr(4651));
    Label6->setText(LoadStr(4661));
    Label7->setText(LoadStr(4671));
    Label8->setText(LoadStr(4675));
    Button1->setText(LoadStr(151));
    Label9->setText(LoadStr(4676));
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });

    // The decimals setting goes in here, since the fields below take the texts as they come.
    const ChartProperties p = ChartPropertiesOf(chart, CoordinateDecimals(Settings));
    Label11->setText(p.DatumShiftLatitude);
    Label12->setText(p.DatumShiftLongitude);
    Label13->setText(p.FileDate);
    Edit5->setText(p.ChartId);
    Memo1->setPlainText(p.Title);
    Edit4->setText(p.Edition);
    Memo2->setPlainText(p.FilePath);
    Edit2->setText(p.Projection);
    Edit3->setText(p.Datum);
    Edit1->setText(p.Scale);
    Edit6->setText(p.Kind);
    Memo3->setPlainText(p.Bounds);
}
