/*
 * Lists the zones of the chart view, one per row, with commands to centre on, remove, save, load,
 * edit and create them. shown_ runs parallel to the grid and holds the zone each row was filled
 * from. Commands on a single zone go through SelectedZone, which looks that pointer up in the live
 * list, because a zone can go while its row is still on the screen. The grid itself is read-only,
 * and changes appear in it through FillGrid.
 */
#include "objects/ui/TZonesListDlg.h"
#include "config/ui/SaveFileDialog.h"

#include "geo/ObjectHold.h"
#include "objects/Zone.h"
#include "view/Zoneediting.h"
#include "objects/ui/TPolyEditDlg.h"
#include "objects/ui/ZoneEditorParts.h"
#include "platform/Messages.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TZonesListDlg::TZonesListDlg(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    setWindowTitle(QStringLiteral("Lista de Áreas"));
    setObjectName(QStringLiteral("TZonesListDlg"));
    StringGrid1 = new QTableWidget(0, 5, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("S"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
                                            QStringLiteral("NumPts"), QStringLiteral("Buracos")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the buttons instead of stepping through the cells.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setMinimumSize(420, 240);

    Button1 = NamedButton(this, "Button1", QStringLiteral("Visualiza"));
    Button2 = NamedButton(this, "Button2", QStringLiteral("Remove"));
    Button3 = NamedButton(this, "Button3", QStringLiteral("Fecha"));
    Button4 = NamedButton(this, "Button4", QStringLiteral("Salva"));
    Button5 = NamedButton(this, "Button5", QStringLiteral("Carrega"));
    Button6 = NamedButton(this, "Button6", QStringLiteral("Edita"));
    Button7 = NamedButton(this, "Button7", QStringLiteral("Limpa"));
    Button8 = NamedButton(this, "Button8", QStringLiteral("Nova"));
    Button3->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button4, Button5, Button6, Button7, Button8})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TZonesListDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TZonesListDlg::Button2Click);
    connect(Button3, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button4, &QPushButton::clicked, this, &TZonesListDlg::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TZonesListDlg::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TZonesListDlg::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TZonesListDlg::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TZonesListDlg::Button8Click);
    FillGrid();
}

void TZonesListDlg::FillGrid()
{
    // The current row is noted first because emptying the grid below loses it.
    const int selected = StringGrid1->currentRow();
    shown_.clear();
    StringGrid1->setRowCount(0);
    if (canvas_) {
        LinkedList<Zone>& zones = canvas_->Zones();
        for (int i = 0; i < zones.Count(); ++i) {
            const Zone* zone = zones.GetAt(i);
            // Skipped entries make row numbers differ from list indices: in a list of A, null, B,
            // zone B has index 2 but stands in row 1. That is why rows are traced through shown_
            // and not by index.
            if (!zone)
                continue;
            const ZoneListRow row = ZoneListCells(*zone);
            const int r = StringGrid1->rowCount();
            StringGrid1->insertRow(r);
            const QString cells[5] = {row.saved, row.name, row.kind, row.points, row.holes};
            for (int c = 0; c < 5; ++c)
                StringGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
            // Added once for each inserted row, which keeps shown_[r] the zone of grid row r.
            shown_.push_back(zone);
        }
    }
    StringGrid1->resizeColumnsToContents();
    // The selection stays near its old place: after the last of three rows is removed, clamp(2, 0,
    // 1) selects row 1, and with no earlier row, -1 becomes 0. The test for rows is needed because
    // clamp requires an upper bound not below the lower one.
    if (StringGrid1->rowCount() > 0)
        SelectRow(std::clamp(selected, 0, StringGrid1->rowCount() - 1));
}

void TZonesListDlg::SelectRow(int index)
{
    if (index >= 0 && index < StringGrid1->rowCount())
        StringGrid1->selectRow(index);
}

Zone* TZonesListDlg::SelectedZone() const
{
    if (!canvas_)
        return nullptr;
    const int row = StringGrid1->currentRow();
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return nullptr;
    // The remembered pointer is only compared, not followed, as its zone may have been destroyed.
    // The pointer returned comes from the live list.
    LinkedList<Zone>& zones = canvas_->Zones();
    // the row stands for its zone only while that zone is still listed
    for (int i = 0; i < zones.Count(); ++i)
        if (zones.GetAt(i) == shown_[static_cast<size_t>(row)])
            return zones.GetAt(i);
    return nullptr;
}

void TZonesListDlg::RepaintMainWindow()
{
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}

QString TZonesListDlg::ZonesFolder() const
{
    return WorkAreaDataFolder() + QStringLiteral("/Areas");
}

void TZonesListDlg::Button1Click()
{
    Zone* zone = SelectedZone();
    if (!zone)
        return;
    // canvas_ needs no test of its own here, since SelectedZone returns a zone only when there is
    // a canvas.
    canvas_->CenterOnObject(*zone);
    RepaintMainWindow();
}

void TZonesListDlg::Button2Click()
{
    // Holds the zone across the question, during which events still run and the zone can
    // disappear.
    const ObjectHold<Zone> held(SelectedZone());
    if (!held.Get())
        return;
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover a área ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // asked modally: the zone is removed only if it is still there
    if (Zone* zone = held.Get())
        canvas_->RemoveZoneObject(zone);
    // Refilled even if the zone had already gone, so that its row does not stay behind.
    FillGrid();
    RepaintMainWindow();
}

void TZonesListDlg::Button4Click()
{
    const ObjectHold<Zone> held(SelectedZone());
    if (!held.Get())
        return;
    const QString name = ZoneSaveName(*held.Get());
    const QString path = Hooks.SaveFileName ? Hooks.SaveFileName(ZonesFolder(), name)
                                            : AskSaveFile(this, ZonesFolder(), name, QStringLiteral("Área (*.zon)"));
    // Asked again after the file dialog; the zone used for the suggested name may no longer exist.
    Zone* zone = held.Get();
    if (path.isEmpty() || !zone || !MayWriteChosenPath(path))
        return;
    // The S column is filled from the zone's saved cell, so a successful save needs a refill to
    // show there.
    if (zone->SaveToFile(path))
        FillGrid();
}

void TZonesListDlg::Button5Click()
{
    if (!canvas_)
        return;
    const QString path = Hooks.OpenFileName ? Hooks.OpenFileName(ZonesFolder())
                                            : QFileDialog::getOpenFileName(this, QString(), ZonesFolder(),
                                                                           QStringLiteral("Área (*.zon)"));
    // Cancelling and a failed load both end here, with the grid and the chart unchanged.
    if (path.isEmpty() || !canvas_->LoadZone(path))
        return;
    FillGrid();
    RepaintMainWindow();
}

void TZonesListDlg::Button6Click()
{
    Zone* zone = SelectedZone();
    if (!zone)
        return;
    // The dialog works on the zone directly. The pointer is not used after it returns; FillGrid
    // reads the live list instead.
    zone->EditProperties(0);
    FillGrid();
    RepaintMainWindow();
}

void TZonesListDlg::Button7Click()
{
    if (!canvas_ || canvas_->Zones().Count() == 0)
        return;
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover todas as áreas ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // The remaining zones move up after each removal, so index 0 is the right one every time. The
    // count is taken after the question, which covers zones added or removed while it was open.
    for (int n = canvas_->Zones().Count(); n > 0; --n)
        canvas_->RemoveZone(0);
    FillGrid();
    RepaintMainWindow();
}

void TZonesListDlg::Button8Click()
{
    if (!canvas_)
        return;
    // These are the values the editor opens with. The same edit is later passed to
    // AddNewPolygonZone, so it has to outlive the editor.
    ZoneEdit edit;
    edit.selectedVertex = 0;
    edit.alpha = 128;
    edit.closed = false;
    edit.penWidth = 1;
    edit.penStyle = 0;
    edit.colour = 255;
    edit.scope = 3;
    {
        // The inner block destroys the editor before edit is turned into a zone.
        TPolyEditDlg editor(this, canvas_, edit);
        // the new zone watches the own vessel only
        editor.Alarm.CheckListBox1->setEnabled(false);
        // The hook takes the place of exec() and gets the editor fully prepared. The result of
        // exec() is not read, so what happens next depends on the contents of edit alone.
        if (Hooks.EditNew)
            Hooks.EditNew(editor);
        else
            editor.exec();
    }
    if (canvas_)
        AddNewPolygonZone(*canvas_, edit);
    FillGrid();
    RepaintMainWindow();
}
