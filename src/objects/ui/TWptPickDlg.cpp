/*
 * Builds an ordered list of positions: the source chosen in the combo box fills the left list, and
 * its entries are picked into the right list, taken out again or reversed. The list boxes are only
 * views. Handlers turn selected rows into indices, pass them to model_ and redraw from its answer,
 * so a row number must equal the index of the model's entry. The caller collects the result with
 * ExtractPoints.
 */
#include "objects/ui/TWptPickDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows come in the order selectedItems gives them, which Qt does not promise to be ascending.
std::vector<int> SelectedRows(const QListWidget& list)
{
    std::vector<int> rows;
    for (const QListWidgetItem* item : list.selectedItems())
        rows.push_back(list.row(item));
    return rows;
}

// Row i shows entries[i], which is what lets SelectedRows return indices the model understands.
// Clearing the list also drops its selection.
void ShowEntries(QListWidget& list, const std::vector<WaypointPickModel::Entry>& entries)
{
    list.clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const auto& entry : entries)
        texts << entry.text;
    list.addItems(texts);
}

} // namespace

TWptPickDlg::TWptPickDlg(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    filling_ = true;
    setWindowTitle(QStringLiteral("Extrator de Coordenadas"));
    Label3 = new QLabel(QStringLiteral("Escolha tipo de objeto"), this);
    ComboBox1 = new QComboBox(this);
    Label1 = new QLabel(QStringLiteral("Escolha coordenadas"), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Equal row heights spare the view from measuring every item, which counts when a track has
    // many records.
    ListBox1->setUniformItemSizes(true);
    Label2 = new QLabel(QStringLiteral("Coordenadas selecionadas"), this);
    ListBox2 = new QListWidget(this);
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox2->setUniformItemSizes(true);
    Button3 = new QPushButton(QStringLiteral(">>"), this);
    Button4 = new QPushButton(QStringLiteral("<<"), this);
    Button5 = new QPushButton(QStringLiteral("reverte"), this);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(ComboBox1, 1, 0);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(ListBox1, 3, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(Button3);
    middle->addWidget(Button4);
    middle->addWidget(Button5);
    middle->addStretch();
    grid->addLayout(middle, 3, 1);
    grid->addWidget(Label2, 2, 2);
    grid->addWidget(ListBox2, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    if (canvas_) {
        ComboBox1->addItems(model_.Sources());
        ComboBox1->setCurrentIndex(0);
        model_.Choose(0);
        ShowEntries(*ListBox1, model_.Available());
    }
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the combo box has its items: adding the first ones makes index 0
    // current, and the handler would choose that source a second time.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    filling_ = false;
}

void TWptPickDlg::ComboBox1Change()
{
    if (filling_ || !canvas_)
        return;
    model_.Choose(ComboBox1->currentIndex());
    ShowEntries(*ListBox1, model_.Available());
    // The right list is redrawn too, so it stays true to the model whatever Choose does to the
    // picks.
    ShowPicked();
}

void TWptPickDlg::Button3Click()
{
    // Only the right list is redrawn afterwards; the left one keeps its entries and its selection.
    model_.Pick(SelectedRows(*ListBox1));
    ShowPicked();
}

void TWptPickDlg::Button4Click()
{
    // The rows are valid indices only because ListBox2 was redrawn after the last change to the
    // picks, so each handler that changes them ends with ShowPicked.
    model_.Unpick(SelectedRows(*ListBox2));
    ShowPicked();
}

void TWptPickDlg::Button5Click()
{
    model_.Reverse();
    ShowPicked();
}

void TWptPickDlg::ShowPicked()
{
    ShowEntries(*ListBox2, model_.Picked());
}

// The result can be shorter than the right list, so points must not be matched to its rows by
// index.
std::vector<GeoPoint> TWptPickDlg::ExtractPoints() const
{
    return canvas_ ? model_.ExtractPoints() : std::vector<GeoPoint>();
}
