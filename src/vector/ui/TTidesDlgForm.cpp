/*
 * Builds a dialog that shows a day's tide lines for a position and lets the user change the
 * station or the day. The constructor creates the tide table and fills the widgets from it, but
 * the first prediction waits until the dialog is shown. From then on a list pick or a date change
 * ends in Predict, which hands the picker's day to the table and copies the outcome back into the
 * memo and the list selection. The table holds the position, stations and results; the widgets
 * display them.
 */
#include "vector/ui/TTidesDlgForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "config/SettingsFiles.h"
#include "platform/StringTable.h"

TTidesDlgForm::TTidesDlgForm(QWidget* owner, double longitude, double latitude) : QDialog(owner)
{
    setObjectName(QStringLiteral("TidesDlgForm"));
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    PathLabel = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit2 = new QLineEdit(this);
    Edit2->setReadOnly(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    OkButton = new QPushButton(this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(DateTimePicker1, 1, 2);
    grid->addWidget(Label3, 2, 0, 1, 3);
    grid->addWidget(ListBox1, 3, 0, 1, 3);
    grid->addWidget(Label4, 4, 0, 1, 3);
    grid->addWidget(Memo1, 5, 0, 1, 3);
    grid->addWidget(PathLabel, 6, 0, 1, 2);
    grid->addWidget(OkButton, 6, 2);
    resize(560, 620);

    // The position fields, path label, station list and memo below all read table_, so it has to
    // exist before any of them is filled.
    table_ = std::make_unique<TideTable>(longitude, latitude, WorkingSettingsPath());
    ShowPosition();
    PathLabel->setText(table_->PathLabel());
    LoadCaptions();
    ListBox1->addItems(table_->Stations());
    Memo1->setPlainText(table_->ResultLines().join(QLatin1Char('\n')));

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    // a prediction's own selection and the opener's date set predict nothing
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    // a day picked in the calendar or stepped with the keys redraws the table at once
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] {
        // Until the first show a new date only changes the picker; showEvent then predicts once
        // for whichever day is set.
        if (shown_)
            Predict();
    });
}

TTidesDlgForm::~TTidesDlgForm() = default;

void TTidesDlgForm::LoadCaptions()
{
    setWindowTitle(LoadStr(1354));
    OkButton->setText(LoadStr(1355));
    Label1->setText(LoadStr(1356));
    Label2->setText(LoadStr(1357));
    Label3->setText(LoadStr(1358));
    Label4->setText(LoadStr(1360));
}

void TTidesDlgForm::ShowPosition()
{
    Edit1->setText(table_->LatitudeText());
    Edit2->setText(table_->LongitudeText());
}

void TTidesDlgForm::Predict()
{
    const QDate day = DateTimePicker1->date();
    table_->Predict(day.year(), day.month(), day.day());
    Memo1->setPlainText(table_->ResultLines().join(QLatin1Char('\n')));
    // Moving the current row emits currentRowChanged, which would run ListBox1Click as if the user
    // had picked that station and predict again from inside this call. The blocker lasts to the
    // end of the function.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(table_->SelectedStation());
}

void TTidesDlgForm::ListBox1Click()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // With no current row, or a text the table does not take, the position and result on screen
    // stay as they are.
    if (!item || !table_->Pick(item->text()))
        return;
    ShowPosition();
    Predict();
}

void TTidesDlgForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Hiding and showing the dialog again keeps the last result, since only the first show
    // predicts.
    if (!shown_) {
        shown_ = true;
        Predict();
    }
}
