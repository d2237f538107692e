/*
 * Edits the latitude and longitude of one GeoPoint in two masked fields. The constructor formats
 * the point into the fields, Ok parses them back into it, and the other two buttons close with
 * their own result codes without touching it. The same two masks from Settings serve for setting
 * up the fields and for reading them, so both ends must stay in step.
 */
#include "objects/ui/TRefPtCfgDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "geo/Geopoint.h"
#include "objects/Xyposcfg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The pointer is kept, not owned, so the point must live as long as the dialog can be accepted.
TRefPtCfgDlg::TRefPtCfgDlg(QWidget* owner, GeoPoint* point) : QDialog(owner), point_(point)
{
    setWindowTitle(QStringLiteral("Prop. do Pto de Referência"));
    auto* group = new QGroupBox(QStringLiteral("Ponto de Referência"), this);
    MaskEdit1 = new QLineEdit(group);
    MaskEdit2 = new QLineEdit(group);
    auto* form = new QFormLayout(group);
    form->addRow(new QLabel(QStringLiteral("Latitude"), group), MaskEdit1);
    form->addRow(new QLabel(QStringLiteral("Longitude"), group), MaskEdit2);
    auto* origin = new QLabel(QStringLiteral("Origem do Quadrante:"), this);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);
    Button3 = new QPushButton(QStringLiteral("Cancela exibição XY"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(origin);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(RefPtCancel); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(RefPtHideXY); });

    // The masks are set before the texts, so the formatted coordinates go into fields that already
    // have them.
    SetEditMask(*MaskEdit1, Settings.LatEditMask.toQString());
    SetEditMask(*MaskEdit2, Settings.LonEditMask.toQString());
    // With a null point the fields stay masked but unfilled.
    if (point_) {
        QString lat, lon;
        point_->Lat.FormatCompact(lat, CoordinateDecimals(Settings));
        point_->Lon.FormatCompact(lon, CoordinateDecimals(Settings));
        MaskEdit1->setText(lat);
        MaskEdit2->setText(lon);
    }
}

// Closes with RefPtOk even when there is no point, so that result alone does not tell the caller
// that something was stored.
void TRefPtCfgDlg::Button1Click()
{
    if (point_)
        ApplyReferencePoint(*point_, MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()),
                            MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString()));
    done(RefPtOk);
}
