/*
 * Shows an ObjMatrix as a square table through a small Qt model. A timer tick or a radio button
 * ends in Refill, which has the matrix read the canvas again and, when that succeeds, tells the
 * model. The view then asks the model for cells, and these go through Text to the matrix, the same
 * path CellText takes. The view points at the model and the model refers to the dialog's matrix,
 * so the order in which they are taken down matters.
 */
#include "objects/ui/TObjMatrixDlg.h"

#include "platform/StringTable.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The grid's cells as the matrix gives them: names in row and column 0, the
// value from column object to row object elsewhere, computed when asked.
class ObjMatrixModel final : public QAbstractTableModel
{
public:
    explicit ObjMatrixModel(const ObjMatrix& matrix) : matrix_(matrix) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // One extra row holds the names, so 3 objects give a 4 by 4 grid and none gives the corner
        // alone. A valid parent has no rows because the table is flat.
        return parent.isValid() ? 0 : shown_ + 1;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return rowCount(parent); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return Text(index.column(), index.row());
    }
    QString Text(int column, int row) const
    {
        // The corner cell and anything outside the grid read as an empty string, so callers of
        // CellText need no range check of their own.
        if (row < 0 || column < 0 || row > shown_ || column > shown_ || (row == 0 && column == 0))
            return QString();
        if (row == 0)
            return matrix_.Name(column - 1);
        if (column == 0)
            return matrix_.Name(row - 1);
        // The matrix counts objects from 0 and takes the row first: grid column 2, row 3 reads
        // Cell(2, 1).
        return matrix_.Cell(row - 1, column - 1);
    }
    // After a new snapshot: a changed count resets the view, else the cells
    // in view are asked again.
    void Refreshed()
    {
        if (matrix_.Count() != shown_) {
            beginResetModel();
            // Changed only between the begin and end calls, so the view never sees a row count
            // that differs from the one it was told.
            shown_ = matrix_.Count();
            endResetModel();
        } else if (shown_ >= 0) {
            dataChanged(index(0, 0), index(shown_, shown_), {Qt::DisplayRole});
        }
    }

private:
    // Owned by the dialog, which declares it before the model, so it outlives this reference.
    const ObjMatrix& matrix_;
    int shown_ = 0;
};

TObjMatrixDlg::TObjMatrixDlg(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    setWindowTitle(LoadStr(4912));
    model_ = std::make_unique<ObjMatrixModel>(matrix_);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(model_.get());
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GroupBox1 = new QGroupBox(LoadStr(4917), this);
    RadioButton1 = new QRadioButton(LoadStr(4915), GroupBox1);
    RadioButton2 = new QRadioButton(LoadStr(4916), GroupBox1);
    RadioButton3 = new QRadioButton(LoadStr(4919), GroupBox1);
    RadioButton4 = new QRadioButton(LoadStr(4920), GroupBox1);
    // Checking a button in code emits no clicked signal, so Choose does not run here.
    RadioButton2->setChecked(true);
    auto* choices = new QVBoxLayout(GroupBox1);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        choices->addWidget(radio);
    CheckBox1 = new QCheckBox(LoadStr(4914), this);
    CheckBox1->setChecked(true);
    Button1 = new QPushButton(LoadStr(4913), this);
    Button1->setDefault(true);
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);

    auto* side = new QVBoxLayout;
    side->addWidget(GroupBox1);
    side->addWidget(CheckBox1);
    side->addStretch();
    side->addWidget(Button1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(side);
    resize(720, 420);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton4Click(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Fecha closes with result 1, Esc as well
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });

    // Fills the table at once; otherwise it would stay empty until the first tick, 500 ms later.
    Refill();
    Timer1->start();
}

TObjMatrixDlg::~TObjMatrixDlg()
{
    // The members, the model among them, are destroyed before QWidget deletes the child view, so
    // the view must let go of the model first.
    StringGrid1->setModel(nullptr);
}

void TObjMatrixDlg::reject()
{
    done(1);
}

void TObjMatrixDlg::CheckBox1Click()
{
    if (CheckBox1->isChecked())
        Timer1->start();
    else
        Timer1->stop();
}

void TObjMatrixDlg::Choose(MatrixValue value)
{
    matrix_.Value = value;
    Refill();
}

void TObjMatrixDlg::Refill()
{
    // When the matrix reports false the view is not told, and no repaint is asked for.
    if (matrix_.Refill(canvas_))
        model_->Refreshed();
}

QString TObjMatrixDlg::CellText(int column, int row) const
{
    return model_->Text(column, row);
}

int TObjMatrixDlg::RowCount() const
{
    return model_->rowCount();
}
