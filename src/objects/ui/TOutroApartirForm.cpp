/*
 * Asks for a distance, a bearing and a repeat count, and adds waypoints from an existing one.
 * ChainFromWaypoint drives it: it gets a form from KeptForm or makes a temporary one, shows it
 * until the step reads or the user gives up, then checks the object again before adding anything.
 * The form itself only holds the fields and returns 1 or 2; reading and checking the texts is left
 * to the chain functions.
 */
#include "objects/ui/TOutroApartirForm.h"

#include "config/Settings.h"
#include "view/Outroapartirdlg.h"
#include "objects/Waypoint.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "view/Geocanvas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

TOutroApartirForm::TOutroApartirForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Outro a partir deste"));
    Edit1 = new QLineEdit(DisplayDecimalText(0.0, 3), this);
    Label3 = new QLabel(this);
    Edit2 = new QLineEdit(DisplayDecimalPoint(QStringLiteral("000.0")), this);
    UpDown1 = new QSpinBox(this);
    UpDown1->setRange(0, 100);
    UpDown1->setValue(0);
    Button1 = new QPushButton(QStringLiteral("Cria wpt(s)"), this);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);
    // Enter in a text field therefore cancels; creating waypoints takes a deliberate press of the
    // other button.
    Button2->setDefault(true);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Distância"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label3, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Rumo"), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("T"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Repete"), this), 2, 0);
    grid->addWidget(UpDown1, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
}

namespace {

// The window's one form, made at first use and kept with the window, so the
// last distance and bearing are offered again; a form without an owner lives
// for one showing.
TOutroApartirForm* KeptForm(QWidget* owner)
{
    // Going up to the window lets every widget inside it share one form.
    QWidget* home = owner ? owner->window() : nullptr;
    if (!home)
        return nullptr;
    const QString name = QStringLiteral("OutroApartirForm");
    // Only direct children count, so a form kept by a dialog nested under this window is not
    // picked up.
    auto* form = home->findChild<TOutroApartirForm*>(name, Qt::FindDirectChildrenOnly);
    if (!form) {
        // The window is the parent and deletes the form; callers must not.
        form = new TOutroApartirForm(home);
        form->setObjectName(name);
    }
    return form;
}

} // namespace

bool ChainFromWaypoint(QWidget* owner, GeoCanvas& view, GeoObject* object)
{
    // Declared outside the branch so that a temporary form lives until the function returns, as
    // the reference below needs.
    std::unique_ptr<TOutroApartirForm> once;
    TOutroApartirForm* kept = KeptForm(owner);
    if (!kept)
        once = std::make_unique<TOutroApartirForm>(nullptr);
    TOutroApartirForm& form = kept ? *kept : *once;
    // Set at each showing, since a kept form can outlast a change of the unit setting.
    form.Label3->setText(Settings.DistanceUnitLabel.toQString());
    // Unlike the distance and bearing, the repeat count starts again from 0.
    form.UpDown1->setValue(0);
    ChainStep step;
    for (;;) {
        // Cancela gives 2 and Esc gives 0; both leave without adding anything. After a warning the
        // same form is shown again with the typed texts still in it.
        if (form.exec() != 1)
            return false;
        if (ReadChainStep(form.Edit1->text(), form.Edit2->text(), step))
            break;
        ShowMessage(ChainStepProblem(form.Edit1->text(), form.Edit2->text()), form.windowTitle(), MB_OK,
                    MB_ICONWARNING);
    }
    // The object is looked up again: the modal loop may have removed it.
    int kind = -1;
    if (!object || view.ObjectKindOf(object, kind) < 0 || kind != GeoCanvas::KindWaypoint)
        return false;
    // The cast is valid only because the kind was checked just above.
    return AddChainWaypoints(view, *static_cast<WayPoint*>(object), step, form.UpDown1->value()) > 0;
}
