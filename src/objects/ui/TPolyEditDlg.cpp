/*
 * Shows a polygon's or polyline's vertices in a table beside its name, pen, fill, alarm and
 * totals, and writes changes into the caller's ZoneEdit. A vertex change runs in one direction: a
 * button or a typed cell changes edit_, then VerticesChanged rebuilds the table from edit_, tells
 * the caller and repaints the owner's window. The table is therefore a view, and its row number is
 * the index into edit_.vertices. Pen, colour, fill and transparency go into edit_ at the click,
 * while name and alarm are read from their controls in done. A watch on the source zone sets
 * gone_, which is tested after each nested dialog that yields points.
 */
#include "objects/ui/TPolyEditDlg.h"
#include "config/Settings.h"
#include "objects/ui/ZoneEditorParts.h"

#include "config/ui/MaskedEdit.h"
#include "geo/Utilities.h"
#include "objects/Areacalc.h"
#include "objects/Waypointcfg.h"
#include "platform/Messages.h"
#include "view/Zoneediting.h"
#include "objects/ui/TAreaCalcDlg.h"
#include "objects/ui/TWptPickDlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 1 is latitude and anything else falls to the longitude mask; that is enough because
// FillGrid makes only columns 1 and 2 editable.
QString MaskOf(int column)
{
    return column == 1 ? Settings.LatEditMask.toQString() : Settings.LonEditMask.toQString();
}

// Latitude and longitude cells edited under the settings' masks; the dialog
// decides whether what was typed applies.
class VertexCellDelegate final : public QStyledItemDelegate
{
public:
    explicit VertexCellDelegate(TPolyEditDlg& dialog) : QStyledItemDelegate(&dialog), dialog_(dialog) {}

    // The mask is installed before Qt calls setEditorData, so the cell's text goes into a field
    // that already has its mask. The editor belongs to parent and the view disposes of it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        SetEditMask(*editor, MaskOf(index.column()));
        return editor;
    }

    // The text comes from the dialog rather than straight from the index, since
    // StringGridGetEditText strips the displayed coordinate first. The cursor is put at the start
    // so that typing overwrites the mask from its first position.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(dialog_.StringGridGetEditText(index.column(), index.row()));
        edit->setCursorPosition(0);
    }

    // Nothing is written to the item model here. The dialog changes edit_ and refills the table,
    // so a value it does not take never stays in the cell.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto& edit = *static_cast<QLineEdit*>(editor);
        dialog_.StringGridSetEditText(index.column(), index.row(), MaskedEditValue(edit, MaskOf(index.column())));
    }

protected:
    // The key is reported before the base filter sees it, because the base filter turns Enter into
    // a commit. In the reverse order StringGridSetEditText could run without knowing that Enter
    // caused it.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            dialog_.StringGridKeyDown(static_cast<QKeyEvent*>(event)->key());
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TPolyEditDlg& dialog_;
};

} // namespace

// Builds the controls, fills them from edit and connects the signals last, so the initial filling
// does not run the click handlers. The edit object is held by reference and must outlive the
// dialog; canvas may be null.
TPolyEditDlg::TPolyEditDlg(QWidget* owner, GeoCanvas* canvas, ZoneEdit& edit)
    : QDialog(owner), canvas_(canvas), edit_(edit), watch_([this](GeoObject*) {
          // told inside the zone's destructor, perhaps on another thread
          gone_ = true;
          // Queuing moves the close to the dialog's own thread and event loop, since widgets must
          // not be touched from another thread. gone_ is set at once and is atomic, so handlers
          // already running see it before the close arrives.
          QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
      })
{
    setWindowTitle(QStringLiteral("Edita Poligonal"));
    setObjectName(QStringLiteral("TPolyEditDlg"));
    watch_.Watch(edit_.source);

    StringGrid1 = new QTableWidget(0, 5, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("NumPt"), QStringLiteral("Latitude"),
                                            QStringLiteral("Longitude"), QStringLiteral("DTG próx."),
                                            QStringLiteral("BRG próx.")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    StringGrid1->setItemDelegate(new VertexCellDelegate(*this));
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setMinimumWidth(520);

    Button1 = NamedButton(this, "Button1", QStringLiteral("Remove Pt"));
    Button2 = NamedButton(this, "Button2", QStringLiteral("Fecha"));
    Button3 = NamedButton(this, "Button3", QStringLiteral("Novo Pt"));
    Button4 = NamedButton(this, "Button4", QStringLiteral("Extrai Coords."));
    Button5 = NamedButton(this, "Button5", QStringLiteral("Topográfica"));
    Button6 = NamedButton(this, "Button6", QStringLiteral("Editor Pt"));
    Button2->setDefault(true);

    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit3 = new QLineEdit(this);
    Edit3->setReadOnly(true);
    Edit2 = new QLineEdit(edit_.name, this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Panel1 = new QPushButton(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(40, 20);
    ListBox2 = NewPenStyleList(this);
    ListBox3 = NewPenWidthList(this);
    Edit4 = new QSpinBox(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setRange(0, 100);
    CheckBox1 = new QCheckBox(QStringLiteral("região fechada"), this);
    RadioGroup1 = new QGroupBox(QStringLiteral("Preenchimento"), this);
    auto* fills = new QVBoxLayout(RadioGroup1);
    const QString fillTexts[4] = {QStringLiteral("nenhum"), QStringLiteral("hachurada"),
                                  QStringLiteral("transparente %"), QStringLiteral("sólida")};
    for (int i = 0; i < 4; ++i) {
        FillButtons[i] = new QRadioButton(fillTexts[i], RadioGroup1);
        fills->addWidget(FillButtons[i]);
    }
    Alarm.Build(this);

    auto* props = new QGridLayout;
    props->addWidget(new QLabel(QStringLiteral("Nome"), this), 0, 0);
    props->addWidget(Edit2, 0, 1, 1, 3);
    props->addWidget(new QLabel(QStringLiteral("Cor"), this), 1, 0);
    props->addWidget(Panel1, 1, 1);
    props->addWidget(new QLabel(QStringLiteral("Traço"), this), 2, 0);
    props->addWidget(ListBox2, 2, 1);
    props->addWidget(new QLabel(QStringLiteral("Espessura"), this), 3, 0);
    props->addWidget(ListBox3, 3, 1);
    props->addWidget(CheckBox1, 1, 2, 1, 2);
    props->addWidget(RadioGroup1, 2, 2, 2, 1);
    props->addWidget(Edit4, 2, 3, Qt::AlignBottom);
    props->addWidget(Alarm.GroupBox1, 4, 0, 1, 4);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Dist.Tot.:"), this));
    totals->addWidget(Edit1);
    totals->addWidget(new QLabel(QStringLiteral("Área"), this));
    totals->addWidget(Edit3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button3, Button6, Button4, Button5})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button2);
    auto* left = new QVBoxLayout;
    left->addWidget(StringGrid1);
    left->addLayout(totals);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(props);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    Button4->setEnabled(canvas_ != nullptr);
    CheckBox1->setChecked(edit_.closed);
    Alarm.Show(edit_);
    // An open line has no alarm to choose: the first alarm option is forced and the group
    // disabled. CheckBox1Click does the same when the user opens the outline.
    if (!edit_.closed) {
        Alarm.RadioButton1->setChecked(true);
        Alarm.GroupBox1->setEnabled(false);
    }
    {
        // filling the box is no change of the alpha
        const QSignalBlocker blocker(Edit4);
        Edit4->setValue(AlphaPercent(edit_.alpha));
    }
    ShowFill();
    PaintColourPanel(*Panel1, edit_.colour);
    ShowPen(*ListBox2, *ListBox3, edit_);
    FillGrid();
    const int n = static_cast<int>(edit_.vertices.size());
    // A remembered selection outside the list falls back to the last vertex. With n = 4, both -1
    // and 4 select row 3, while 2 selects row 2; an empty zone selects nothing.
    if (n > 0)
        SelectVertex(edit_.selectedVertex < 0 || edit_.selectedVertex >= n ? n - 1 : edit_.selectedVertex);

    connect(Button1, &QPushButton::clicked, this, &TPolyEditDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button3, &QPushButton::clicked, this, &TPolyEditDlg::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TPolyEditDlg::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TPolyEditDlg::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TPolyEditDlg::Button6Click);
    connect(Panel1, &QPushButton::clicked, this, &TPolyEditDlg::Panel1Click);
    connect(ListBox2, &QListWidget::itemClicked, this, &TPolyEditDlg::ListBox2Click);
    connect(ListBox3, &QListWidget::itemClicked, this, &TPolyEditDlg::ListBox3Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TPolyEditDlg::CheckBox1Click);
    for (int i = 0; i < 4; ++i)
        connect(FillButtons[i], &QRadioButton::clicked, this, [this, i] { RadioGroup1Click(i); });
    connect(Edit4, &QSpinBox::valueChanged, this, &TPolyEditDlg::Edit4Change);
    // ZoneNameTyped gives back the part of the text that may stay. The field is rewritten only
    // when something was dropped, because setText moves the cursor; it does not emit textEdited,
    // so this handler is not entered again.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = ZoneNameTyped(text);
        if (kept != text)
            Edit2->setText(kept);
    });
    // only the coordinates can be selected
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Clicking column 4 of row 2 moves the selection to column 1 of the same row. That move
        // calls this handler once more, now with an allowed column, so it stops there. Row -1
        // means no current cell and is left alone.
        if (row >= 0 && (column < 1 || column > 2))
            StringGrid1->setCurrentCell(row, 1);
    });
}

// Both Fecha and reject end here, so the name and alarm are stored whatever the result; a
// cancelled result does not undo edits already made in edit_. Once the source zone is gone nothing
// more is written.
void TPolyEditDlg::done(int result)
{
    if (!gone_) {
        edit_.name = Edit2->text();
        Alarm.Take(edit_);
        // Comes after Alarm.Take so that it has the last word: an open line leaves the dialog with
        // its alarm inactive whatever the controls held.
        if (!edit_.closed)
            edit_.active = false;
    }
    // Ends the watch before closing, so a zone destroyed later does not queue another reject.
    watch_.UnwatchAll();
    QDialog::done(result);
}

// The row is checked against edit_.vertices, not the table's row count, because the two differ
// between a change and the next FillGrid. With row 4 selected out of five and the last vertex just
// removed, the answer is -1 although the table still shows row 4.
int TPolyEditDlg::SelectedVertex() const
{
    const int row = StringGrid1->currentRow();
    return row >= 0 && row < static_cast<int>(edit_.vertices.size()) ? row : -1;
}

// An index outside the table is ignored. Column 1 is used because the selection is kept on the
// coordinate columns.
void TPolyEditDlg::SelectVertex(int index)
{
    if (index >= 0 && index < StringGrid1->rowCount()) {
        StringGrid1->setCurrentCell(index, 1);
        StringGrid1->scrollToItem(StringGrid1->item(index, 1));
    }
}

// Rebuilds all rows and both totals from edit_, so it also discards any cell text that was not
// applied. The selected vertex is read first, because changing the row count can move the table's
// current cell.
void TPolyEditDlg::FillGrid()
{
    const int selected = SelectedVertex();
    const std::vector<PolyEditRow> rows = PolyEditRows(edit_);
    // Keeps currentCellChanged quiet while rows come and go, so the handler that pushes the
    // selection back to the coordinates does not act on a half-filled table.
    const QSignalBlocker blocker(StringGrid1);
    StringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const PolyEditRow& row = rows[static_cast<size_t>(r)];
        const QString cells[5] = {row.number, row.latitude, row.longitude, row.distance, row.bearing};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Number, distance and bearing are derived values, so those cells lose the editable
            // flag and the delegate never opens on them.
            if (c != 1 && c != 2)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // does not pile up items.
            StringGrid1->setItem(r, c, item);
        }
    }
    StringGrid1->resizeColumnsToContents();
    // Restores the row chosen before the refill, limited to the last row. Row 0 is taken only when
    // there are rows but no current one, as on the first fill of an empty table.
    if (selected >= 0)
        StringGrid1->setCurrentCell(std::min(selected, StringGrid1->rowCount() - 1), 1);
    else if (StringGrid1->rowCount() > 0 && StringGrid1->currentRow() < 0)
        StringGrid1->setCurrentCell(0, 1);
    Edit1->setText(PolyEditLengthText(edit_));
    Edit3->setText(edit_.vertices.empty() ? QString() : PolyEditAreaText(edit_));
}

// Call this after a change to edit_.vertices has succeeded. The table is refilled before the
// caller's callback runs, so the callback finds the dialog in step with edit_; the callback may be
// unset and is skipped once the zone is gone.
void TPolyEditDlg::VerticesChanged()
{
    FillGrid();
    if (edit_.verticesChanged && !gone_)
        edit_.verticesChanged(edit_);
    RepaintMainWindow();
}

// update only schedules a paint, so repeated calls in quick succession cost little. Without an
// owner there is nothing to repaint.
void TPolyEditDlg::RepaintMainWindow()
{
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}

void TPolyEditDlg::Button1Click()
{
    const int index = SelectedVertex();
    // RemoveVertex may decline, and then neither the table nor the caller is disturbed.
    if (index < 0 || !RemoveVertex(edit_, index))
        return;
    VerticesChanged();
}

// Starts the point editor at the selected vertex, or at 0, 0 when none is selected, and inserts
// the result after the selection.
void TPolyEditDlg::Button3Click()
{
    const int index = SelectedVertex();
    double latitude = 0.0, longitude = 0.0;
    if (index >= 0) {
        latitude = edit_.vertices[static_cast<size_t>(index)].Lat.Degrees();
        longitude = edit_.vertices[static_cast<size_t>(index)].Lon.Degrees();
    }
    const bool ok = EditZonePoint(this, canvas_, EditPoint, latitude, longitude);
    if (!ok || gone_)
        return;
    // the row may have changed under the point editor: insert after the row
    // selected now
    if (!InsertVertexAfter(edit_, SelectedVertex(), GeoPoint(latitude, longitude)))
        return;
    // Worked out before VerticesChanged refills the table, while the selection still marks the row
    // inserted after. With row 2 selected the new vertex is row 3, and SelectVertex moves there
    // once that row exists.
    const int inserted = SelectedVertex() + 1;
    VerticesChanged();
    SelectVertex(inserted);
}

void TPolyEditDlg::Button6Click()
{
    const int index = SelectedVertex();
    if (index < 0)
        return;
    // These two carry the present position into the point editor and the new one back out, so the
    // vertex is untouched until MoveVertex accepts the result.
    double latitude = edit_.vertices[static_cast<size_t>(index)].Lat.Degrees();
    double longitude = edit_.vertices[static_cast<size_t>(index)].Lon.Degrees();
    const bool ok = EditZonePoint(this, canvas_, EditPoint, latitude, longitude);
    if (!ok || gone_ || !MoveVertex(edit_, index, GeoPoint(latitude, longitude)))
        return;
    VerticesChanged();
}

// Takes points from ExtractCoords when it is set, otherwise from the picker, which needs a canvas.
// They are appended to the outer ring, whichever row is selected.
void TPolyEditDlg::Button4Click()
{
    if (!canvas_ && !ExtractCoords)
        return;
    std::vector<GeoPoint> points;
    bool ok = false;
    if (ExtractCoords) {
        ok = ExtractCoords(points);
    } else {
        TWptPickDlg picker(this, canvas_);
        ok = picker.exec() == 1;
        if (ok)
            points = picker.ExtractPoints();
    }
    // The zone can be destroyed while the picker is open, so gone_ is tested again here. An empty
    // pick ends without telling the caller of a change.
    if (!ok || gone_ || points.empty())
        return;
    AppendToOuterRing(edit_, points);
    VerticesChanged();
}

// The area calculator gets a local AreaRings with its own copy of the vertices, and nothing is
// read back from it afterwards.
void TPolyEditDlg::Button5Click()
{
    AreaRings area;
    area.vertices = edit_.vertices;
    area.rings = EditRings(edit_);
    TAreaCalcDlg dialog(this, area);
    dialog.exec();
}

void TPolyEditDlg::Panel1Click()
{
    ColourPanelClicked(*Panel1, PickColour, edit_);
}

void TPolyEditDlg::ListBox2Click()
{
    PenStyleClicked(*ListBox2, *ListBox3, edit_);
}

void TPolyEditDlg::ListBox3Click()
{
    PenWidthClicked(*ListBox2, *ListBox3, edit_);
}

// Sets the controls from edit_ rather than from the click, so they show what ChooseFill or
// ChooseClosed really left there. Signals are blocked because this is display, not a user's
// choice.
void TPolyEditDlg::ShowFill()
{
    const int choice = FillChoice(edit_);
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker blocker(FillButtons[i]);
        FillButtons[i]->setChecked(i == choice);
    }
    const QSignalBlocker blocker(CheckBox1);
    CheckBox1->setChecked(edit_.closed);
    Alarm.GroupBox1->setEnabled(edit_.closed);
}

// The order matters: edit_ takes the new state first, then ShowFill and FillGrid read it back. The
// refill is needed because the rows and totals are computed from edit_.
void TPolyEditDlg::CheckBox1Click()
{
    const bool closed = CheckBox1->isChecked();
    ChooseClosed(edit_, closed);
    if (!closed)
        Alarm.RadioButton1->setChecked(true);
    ShowFill();
    FillGrid();
}

void TPolyEditDlg::RadioGroup1Click(int index)
{
    ChooseFill(edit_, index);
    ShowFill();
    FillGrid();
}

// Runs at each step of the spin box, so the main window follows the transparency while it is being
// adjusted.
void TPolyEditDlg::Edit4Change()
{
    edit_.alpha = PercentAlpha(Edit4->value());
    RepaintMainWindow();
}

// Remembers whether the latest key in the cell editor was Enter. Any other key clears it, so Enter
// counts only when it directly precedes the commit.
void TPolyEditDlg::StringGridKeyDown(int key)
{
    enter_ = key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A cell without an item gives an empty text. Stripping works on a copy, so the displayed cell
// keeps its form.
QString TPolyEditDlg::StringGridGetEditText(int column, int row) const
{
    QTableWidgetItem* item = StringGrid1->item(row, column);
    QString text = item ? item->text() : QString();
    Utilities().StripCoordinateText(text);
    return text;
}

// Applies a cell only if Enter ended the edit; leaving by Tab or by a click elsewhere drops the
// text. The flag is cleared before any test, so one Enter cannot serve a later commit.
void TPolyEditDlg::StringGridSetEditText(int column, int row, const QString& text)
{
    const bool enter = enter_;
    enter_ = false;
    if (!enter || row < 0 || row >= static_cast<int>(edit_.vertices.size()))
        return;
    double degrees = 0.0;
    bool changed = false;
    if (column == 1 && ReadCompactLatitude(text, degrees))
        changed = MoveVertexLatitude(edit_, row, degrees);
    else if (column == 2 && ReadCompactLongitude(text, degrees))
        changed = MoveVertexLongitude(edit_, row, degrees);
    // a refused text leaves the vertex, says why, and the refill shows it as it is
    if (changed) {
        VerticesChanged();
        return;
    }
    const QString why = column == 1 ? CompactLatitudeProblem(text) : column == 2 ? CompactLongitudeProblem(text) : QString();
    // Queued because this runs inside the delegate's commit: the message box and the refill wait
    // until that call has returned. When there is no reason to give, for instance a readable value
    // that moved nothing, the table is just refilled.
    QMetaObject::invokeMethod(
        this,
        [this, why] {
            if (!why.isEmpty())
                ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
            FillGrid();
        },
        Qt::QueuedConnection);
}
