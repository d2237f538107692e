/*
 * Supplies the controls for editing a zone's pen, colour, alarm and points, and moves values
 * between them and a ZoneEdit. A click in a pen list hands its row to ChoosePenStyle or
 * ChoosePenWidth, and ShowPen then selects the rows from what the edit holds. Colours travel as
 * 32-bit values with red in the low byte, and the colour and point pickers let a caller's hook
 * replace their dialog. AlarmControls needs Build before Show or Take, which use the controls it
 * creates.
 */
#include "objects/ui/ZoneEditorParts.h"

#include "view/Zoneediting.h"
#include "objects/ui/TPointEditForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A black sample line across the item's middle, in its style (width 1) or of
// its width (solid), inside a one-pixel frame.
class PenSampleDelegate final : public QStyledItemDelegate
{
public:
    PenSampleDelegate(QObject* parent, bool widths) : QStyledItemDelegate(parent), widths_(widths) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
        QPen pen(Qt::black);
        // The row number alone decides the sample: in the width list row 0 gives 1 pixel and row 7
        // gives 8, which still fits the 14-pixel height from sizeHint.
        if (widths_)
            pen.setWidth(index.row() + 1);
        else
            pen.setStyle(index.row() == 1 ? Qt::DashLine : Qt::SolidLine);
        painter->setPen(pen);
        const int y = r.top() + r.height() / 2;
        painter->drawLine(r.left() + 1, y, r.right() - 1, y);
        // A fresh pen, or the frame would take on the sample's width or dashes.
        painter->setPen(QPen(Qt::black, 1));
        // drawRect's outline reaches one pixel beyond the rectangle's width and height, hence -2:
        // an item 60 wide starting at 0 is framed from column 1 to 58, one pixel free on either
        // side.
        painter->drawRect(r.adjusted(1, 1, -2, -2));
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {60, 14}; }

private:
    bool widths_;
};

QListWidget* PenList(QWidget* parent, const QStringList& items, bool widths)
{
    auto* list = new QListWidget(parent);
    // The delegate paints no text, so these strings stay in the items without being seen.
    list->addItems(items);
    // A view does not take ownership of its delegate; the list is passed as parent so that the
    // delegate is deleted with it.
    list->setItemDelegate(new PenSampleDelegate(list, widths));
    list->setFixedWidth(70);
    return list;
}

} // namespace

QListWidget* NewPenStyleList(QWidget* parent)
{
    QListWidget* list = PenList(parent, {QStringLiteral("SOLID"), QStringLiteral("DASH")}, false);
    list->setObjectName(QStringLiteral("ListBox2"));
    list->setFixedHeight(34);
    return list;
}

QListWidget* NewPenWidthList(QWidget* parent)
{
    QStringList items;
    for (int i = 1; i <= 8; ++i)
        items << QString::number(i);
    QListWidget* list = PenList(parent, items, true);
    list->setObjectName(QStringLiteral("ListBox3"));
    return list;
}

void ShowPen(QListWidget& styles, QListWidget& widths, const ZoneEdit& edit)
{
    const QSignalBlocker a(&styles), b(&widths);
    // A style other than 1 is shown as solid.
    styles.setCurrentRow(edit.penStyle == 1 ? 1 : 0);
    // Row is width less one: width 3 selects row 2. Widths outside the list show as its nearest
    // end, 0 as 1 and 12 as 8, while the edit keeps its own value.
    widths.setCurrentRow(std::clamp(edit.penWidth, 1, 8) - 1);
}

void PaintColourPanel(QPushButton& panel, uint32_t colour)
{
    // Unpacks red from the low byte: 0x000080FF becomes red 255, green 128, blue 0, which name()
    // writes as #ff8000.
    const QColor c(static_cast<int>(colour & 0xff), static_cast<int>((colour >> 8) & 0xff),
                   static_cast<int>((colour >> 16) & 0xff));
    panel.setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
}

void AlarmControls::Build(QWidget* parent)
{
    GroupBox1 = new QGroupBox(QStringLiteral("Alarme"), parent);
    RadioButton1 = new QRadioButton(QStringLiteral("desativado"), GroupBox1);
    RadioButton2 = new QRadioButton(QStringLiteral("se fora"), GroupBox1);
    RadioButton3 = new QRadioButton(QStringLiteral("se dentro"), GroupBox1);
    CheckListBox1 = new QListWidget(GroupBox1);
    // The order is fixed by Show and Take, which address the items by row: row 0 is scope bit 1,
    // row 1 is scope bit 2.
    for (const QString& text : {QStringLiteral("nave"), QStringLiteral("alvo")}) {
        auto* item = new QListWidgetItem(text, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    CheckListBox1->setFixedHeight(44);
    auto* layout = new QVBoxLayout(GroupBox1);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addWidget(RadioButton3);
    layout->addWidget(CheckListBox1);
}

// An inactive edit selects RadioButton1 whatever its alarmInside says, so a following Take stores
// alarmInside as false.
void AlarmControls::Show(const ZoneEdit& edit)
{
    (edit.active ? (edit.alarmInside ? RadioButton3 : RadioButton2) : RadioButton1)->setChecked(true);
    CheckListBox1->item(0)->setCheckState(edit.scope & 1 ? Qt::Checked : Qt::Unchecked);
    CheckListBox1->item(1)->setCheckState(edit.scope & 2 ? Qt::Checked : Qt::Unchecked);
}

void AlarmControls::Take(ZoneEdit& edit) const
{
    edit.active = RadioButton2->isChecked() || RadioButton3->isChecked();
    edit.alarmInside = RadioButton3->isChecked();
    // Builds the scope from the two ticks alone: both give 3, none gives 0, and other bits the
    // edit held are dropped.
    edit.scope = (CheckListBox1->item(0)->checkState() == Qt::Checked ? 1 : 0)
                 | (CheckListBox1->item(1)->checkState() == Qt::Checked ? 2 : 0);
}

bool PickZoneColour(QWidget* parent, const std::function<bool(uint32_t&)>& hook, uint32_t& colour)
{
    // The hook writes the colour itself, and its answer is returned unchanged.
    if (hook)
        return hook(colour);
    const QColor start(static_cast<int>(colour & 0xff), static_cast<int>((colour >> 8) & 0xff),
                       static_cast<int>((colour >> 16) & 0xff));
    const QColor chosen = QColorDialog::getColor(start, parent);
    // A cancelled dialog returns an invalid colour; the caller's value is then left untouched.
    if (!chosen.isValid())
        return false;
    colour = static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8
             | static_cast<uint32_t>(chosen.blue()) << 16;
    return true;
}

bool EditZonePoint(QWidget* parent, GeoCanvas* canvas, const std::function<bool(double&, double&)>& hook,
                   double& latitude, double& longitude)
{
    if (hook)
        return hook(latitude, longitude);
    TPointEditForm form(parent, canvas);
    form.PointLatitude = latitude;
    form.PointLongitude = longitude;
    // 1 is QDialog::Accepted; after another result the caller's coordinates stay as they were.
    if (form.exec() != 1)
        return false;
    latitude = form.PointLatitude;
    longitude = form.PointLongitude;
    return true;
}

void PenStyleClicked(QListWidget& styles, QListWidget& widths, ZoneEdit& edit)
{
    ChoosePenStyle(edit, styles.currentRow());
    // Both lists are refreshed because choosing one value may have changed the other in the edit.
    ShowPen(styles, widths, edit);
}

void PenWidthClicked(QListWidget& styles, QListWidget& widths, ZoneEdit& edit)
{
    ChoosePenWidth(edit, widths.currentRow() + 1);
    ShowPen(styles, widths, edit);
}

void ColourPanelClicked(QPushButton& panel, const std::function<bool(uint32_t&)>& hook, ZoneEdit& edit)
{
    uint32_t colour = edit.colour;
    // The window is the dialog's parent, not the panel: a child of the panel would inherit the
    // background set by its style sheet.
    if (!PickZoneColour(panel.window(), hook, colour))
        return;
    edit.colour = colour;
    PaintColourPanel(panel, colour);
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
