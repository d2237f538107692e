/*
 * Shows the chart view's icons as table rows and turns clicks and cell edits into changes of those
 * icons. Commands on one icon find it by SelectedRow, and after a change FillGrid writes the texts
 * again from the icons, so the grid is a view and not a store. Cell edits come back through the
 * callbacks in port_, and editing_ decides whether a finished edit counts. Filling can move the
 * current cell, which asks for another fill, so filling_ stops the nested one.
 */
#include "objects/ui/TIconesListDlg.h"
#include "config/ui/SaveFileDialog.h"

#include "objects/Icone.h"
#include "objects/Iconecfg.h"
#include "objects/Iconeslist.h"
#include "objects/ListPrintForms.h"
#include "objects/ui/ListPrinting.h"
#include "objects/ui/RouteGridCells.h"
#include "platform/Messages.h"
#include "view/Geocanvas.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("Ícones (*.icn)");

} // namespace

TIconesListDlg::TIconesListDlg(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    setWindowTitle(QStringLiteral("Lista de Ícones"));
    StringGrid1 = new QTableWidget(0, IconColumnCount, this);
    SetUpRouteGrid(*StringGrid1);
    port_.mask = [this](int column, int) { return StringGrid1GetEditMask(column); };
    port_.editText = [this](int column, int row) { return StringGrid1GetEditText(column, row); };
    // The third argument is left unused: whether the edit counts is asked of editing_ in
    // StringGrid1SetEditText, not found by comparing texts.
    port_.setEditText = [this](int column, int row, const QString&, const QString& text) {
        StringGrid1SetEditText(column, row, text);
    };
    port_.keyDown = [this](int key) { StringGrid1KeyDown(key); };
    port_.takes = [](int column, QChar c) { return IconCellTakes(column, c); };
    InstallMaskedGridEditing(*StringGrid1, port_);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    Button1 = new QPushButton(QStringLiteral("Visualiza"), this);
    Button2 = new QPushButton(QStringLiteral("Remove"), this);
    Button3 = new QPushButton(QStringLiteral("Limpa"), this);
    Button4 = new QPushButton(QStringLiteral("Novo"), this);
    Button5 = new QPushButton(QStringLiteral("Salva"), this);
    Button6 = new QPushButton(QStringLiteral("Carrega"), this);
    Button7 = new QPushButton(QStringLiteral("Fecha"), this);
    Button7->setDefault(true);
    Button8 = new QPushButton(QStringLiteral("Edita"), this);
    Button9 = new QPushButton(QStringLiteral("Imprime"), this);
    auto* buttons = new QHBoxLayout;
    // Button7 is missing from this row because it goes in after the stretch, which pushes it to
    // the far edge.
    for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5, Button6, Button8, Button9})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button7);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    resize(760, 380);

    // The three hooks get their real dialogs here and are read at click time, so replacing one
    // after construction takes effect on the next click.
    ChooseSaveFile = [this](const QString& proposed) {
        return AskSaveFile(this, QString(), proposed, kFilter, QStringLiteral("icn"));
    };
    ChooseLoadFile = [this](const QString& folder) {
        QFileDialog dialog(this, QString(), folder, kFilter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front()
                   : QString();
    };
    // grid and form live in this call and are captured by reference, so the print callback may run
    // only until PrintThroughDialog returns.
    PrintList = [](QWidget* parent, const QList<QStringList>& rows) {
        ListPrintGrid grid;
        grid.rows = rows;
        TIconeListPrintDlg form;
        PrintThroughDialog(parent, [&](const ReportTarget& target) { return form.Print(&grid, target); });
    };

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    // Connected before the first fill, so when FillGrid makes a cell current,
    // StringGrid1SelectCell already runs and resets editing_. The fill it asks for in turn ends at
    // filling_.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGrid1SelectCell(); });
    FillGrid();
}

void TIconesListDlg::FillGrid()
{
    // Setting the current cell below emits currentCellChanged, and StringGrid1SelectCell then
    // calls back in here while the rows are still being worked on.
    if (filling_)
        return;
    filling_ = true;
    const int count = canvas_ ? canvas_->Icons().Count() : 0;
    std::vector<QStringList> rows;
    for (int r = 0; r < count; ++r) {
        const Icone* icon = canvas_->Icons().GetAt(r);
        // A null entry still gets a row of empty texts. Skipping it would shift the rows after it,
        // and they would no longer match the icon indexes.
        rows.push_back(icon ? IconListRow(*icon) : QStringList(IconColumnCount, QString()));
    }
    FillRouteGrid(*StringGrid1, IconListHeaders(), rows, IconCellSelectable);
    // Applies only while no cell is current, so a refill after an edit leaves the user's place
    // alone.
    if (count > 0 && StringGrid1->currentRow() < 0)
        StringGrid1->setCurrentCell(0, IconColumnLatitude);
    filling_ = false;
}

// A result of 0 or more also means that canvas_ is set, and the callers use canvas_ without
// testing it again. With 3 icons, rows 0 to 2 come back as they are, while -1 or 3 gives -1.
int TIconesListDlg::SelectedRow() const
{
    const int row = StringGrid1->currentRow();
    return canvas_ && row >= 0 && row < canvas_->Icons().Count() ? row : -1;
}

void TIconesListDlg::Button1Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    canvas_->CenterOnIcon(row);
    RepaintMainWindow();
}

void TIconesListDlg::Button2Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // No, Cancel and any other answer but Yes leave the icon in place.
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover o ícone ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    canvas_->RemoveIcon(row);
    FillGrid();
    RepaintMainWindow();
}

void TIconesListDlg::Button3Click()
{
    if (!canvas_ || canvas_->Icons().Count() == 0)
        return;
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover todos os ícones ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // The count is read once, so the loop ends after that many calls whatever RemoveIcon does.
    // Index 0 is used throughout because the remaining icons move up: with 3 icons it is called
    // three times for index 0.
    for (int n = canvas_->Icons().Count(); n > 0; --n)
        canvas_->RemoveIcon(0);
    FillGrid();
    RepaintMainWindow();
}

void TIconesListDlg::Button4Click()
{
    // The grid and the main window are renewed only when AddIcon reports success.
    if (canvas_ && canvas_->AddIcon(new Icone(0.0, 0.0))) {
        FillGrid();
        RepaintMainWindow();
    }
}

void TIconesListDlg::Button5Click()
{
    const int row = SelectedRow();
    if (row < 0 || !ChooseSaveFile)
        return;
    Icone* icon = canvas_->Icons().GetAt(row);
    if (!icon)
        return;
    const QString path = ChooseSaveFile(IconFilesFolder() + u'/' + IconSaveName(*icon));
    // The order matters: a cancelled dialog gives an empty path and stops here, and
    // MayWriteChosenPath has its say before SaveToFile touches the file.
    if (!path.isEmpty() && MayWriteChosenPath(path) && icon->SaveToFile(path))
        FillGrid();
}

void TIconesListDlg::Button6Click()
{
    if (!canvas_ || !ChooseLoadFile)
        return;
    const QString path = ChooseLoadFile(IconFilesFolder());
    if (!path.isEmpty() && canvas_->LoadIcon(path)) {
        FillGrid();
        RepaintMainWindow();
    }
}

void TIconesListDlg::Button8Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The outcome of EditProperties is not looked at, so the refill and the repaint below run even
    // if nothing was changed.
    if (Icone* icon = canvas_->Icons().GetAt(row))
        icon->EditProperties(0);
    FillGrid();
    RepaintMainWindow();
}

void TIconesListDlg::Button9Click()
{
    if (!PrintList)
        return;
    QList<QStringList> rows;
    // The headings go in as the first row, so 2 icons give 3 printed rows.
    rows << IconListHeaders();
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        QStringList row;
        // A cell without an item becomes an empty text, which keeps the printed rows at
        // IconColumnCount cells.
        for (int c = 0; c < IconColumnCount; ++c)
            row << (StringGrid1->item(r, c) ? StringGrid1->item(r, c)->text() : QString());
        rows << row;
    }
    PrintList(this, rows);
}

// Moving to another cell resets the edit state and writes the icons' own values over whatever the
// cells show.
void TIconesListDlg::StringGrid1SelectCell()
{
    editing_.EditorOpened();
    FillGrid();
}

void TIconesListDlg::StringGrid1KeyDown(int key)
{
    if (editing_.KeyDown(key))
        FillGrid();
}

QString TIconesListDlg::StringGrid1GetEditText(int column, int row)
{
    // Has to come before the text is handed out: the same editing_ is asked for Entered when this
    // editor's text comes back.
    editing_.EditorOpened();
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    // the coordinate columns stand where the bearing-mark list has its own
    return MarkCellEditText(column, item ? item->text() : QString());
}

QString TIconesListDlg::StringGrid1GetEditMask(int column) const
{
    return MarkCellEditMask(column);
}

void TIconesListDlg::StringGrid1SetEditText(int column, int row, const QString& text)
{
    // Without Entered the typed text is dropped and the icon keeps its value.
    if (!canvas_ || row < 0 || !editing_.Entered())
        return;
    Icone* icon = canvas_->Icons().GetAt(row);
    // When ApplyIconCell turns the text down, neither the grid nor the chart is renewed.
    if (!icon || !ApplyIconCell(*icon, column, text))
        return;
    FillGrid();
    RepaintMainWindow();
}

// Goes from the parent to its top-level window and paints it at once. A dialog without a parent
// repaints nothing.
void TIconesListDlg::RepaintMainWindow()
{
    if (QWidget* owner = parentWidget())
        owner->window()->repaint();
}
