/*
 * Shows an area calculation for a set of rings the dialog receives when it is built. The
 * constructor lays out the controls and puts a proposed origin into two masked fields. Each press
 * of Button1 then passes the rings, both coordinates and the height text to AreaResultText, and
 * the returned text replaces what the memo held.
 */
#include "objects/ui/TAreaCalcDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAreaCalcDlg::TAreaCalcDlg(QWidget* owner, AreaRings area) : QDialog(owner), area_(std::move(area))
{
    setWindowTitle(QStringLiteral("Cálculo de área topográfica"));
    GroupBox1 = new QGroupBox(QStringLiteral("Origem do sistema"), this);
    Label1 = new QLabel(QStringLiteral("Latitude"), GroupBox1);
    MaskEdit1 = new QLineEdit(GroupBox1);
    Label2 = new QLabel(QStringLiteral("Longitude"), GroupBox1);
    MaskEdit2 = new QLineEdit(GroupBox1);
    auto* origin = new QFormLayout(GroupBox1);
    origin->addRow(Label1, MaskEdit1);
    origin->addRow(Label2, MaskEdit2);
    Label3 = new QLabel(QStringLiteral("Altura média (m)"), this);
    Edit3 = new QLineEdit(QStringLiteral("0"), this);
    Button1 = new QPushButton(QStringLiteral("&Calcula"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Button2 = new QPushButton(QStringLiteral("&Ok"), this);
    Button2->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    auto* height = new QFormLayout;
    height->addRow(Label3, Edit3);
    layout->addLayout(height);
    layout->addWidget(Button1);
    layout->addWidget(Memo1);
    layout->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);

    const QString latMask = Settings.LatEditMask.toQString();
    const QString lonMask = Settings.LonEditMask.toQString();
    // The masks go on before any text is set, so the proposed coordinates arrive in fields that
    // already have their format.
    SetEditMask(*MaskEdit1, latMask);
    SetEditMask(*MaskEdit2, lonMask);
    double lat = 0.0, lon = 0.0;
    // Both values start at 0 and are passed for the call to fill, so 0 is what the fields show for
    // a value it does not write.
    ProposedAreaOrigin(area_, lat, lon);
    QString latText, lonText;
    Latitude(lat).FormatCompact(latText, Settings.CoordinatesDecPlaces);
    Longitude(lon).FormatCompact(lonText, Settings.CoordinatesDecPlaces);
    MaskEdit1->setText(latText);
    MaskEdit2->setText(lonText);
}

void TAreaCalcDlg::Button1Click()
{
    Memo1->clear();
    // The height is passed on exactly as typed. Nothing here parses or checks it, so the memo
    // shows whatever AreaResultText makes of it.
    Memo1->setPlainText(AreaResultText(area_, MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()),
                                       MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString()), Edit3->text()));
}
