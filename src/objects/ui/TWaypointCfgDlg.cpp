/*
 * Edits one waypoint through a copy of its fields: the constructor fills the controls from the
 * edit model, Typed gathers them again, and OK has the model check and apply them. The waypoint
 * can vanish while the dialog is open, so handlers fetch it anew through Live and do without it
 * when it is null. Positions pass through edit masks, so the dialog remembers what the masks read
 * after each filling and can tell an untouched field from a typed one. Navigation bypasses this
 * and acts on the chart view immediately.
 */
#include "objects/ui/TWaypointCfgDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "objects/GarminSymbols.h"
#include "objects/Markslist.h"
#include "objects/Waypoint.h"
#include "objects/ui/HeldObjectOk.h"
#include "platform/Messages.h"
#include "view/Geocanvas.h"
#include "view/WaypointNavigation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// Counted in QString units (UTF-16), not bytes.
constexpr int kCommentLimit = 75;
}

TWaypointCfgDlg::TWaypointCfgDlg(QWidget* owner, WayPoint* waypoint, GeoCanvas* canvas)
    : QDialog(owner), waypoint_(waypoint), canvas_(canvas), edit_(waypoint)
{
    setWindowTitle(QStringLiteral("Propriedades do Waypoint"));
    Geral = new QTabWidget(this);
    auto* page = new QWidget;
    Geral->addTab(page, QStringLiteral("Geral"));

    Label3 = new QLabel(QStringLiteral("Nome"), page);
    Edit3 = new QLineEdit(page);
    Edit3->setMaxLength(80);
    Label6 = new QLabel(QStringLiteral("Comentário"), page);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setFixedHeight(60);
    Label1 = new QLabel(QStringLiteral("Posição (WGS-84)"), page);
    MaskEdit1 = new QLineEdit(page);
    MaskEdit2 = new QLineEdit(page);
    Button3 = new QPushButton(QStringLiteral("..."), page);
    Label4 = new QLabel(QStringLiteral("Raio Chegada"), page);
    Edit1 = new QLineEdit(page);
    Label2 = new QLabel(QStringLiteral("Máximo XTE"), page);
    Edit2 = new QLineEdit(page);
    CheckBox1 = new QCheckBox(QStringLiteral("mostra raio"), page);
    CheckBox2 = new QCheckBox(QStringLiteral("mostra símbolo"), page);
    Label5 = new QLabel(QStringLiteral("Símbolo"), page);
    ListBox1 = new QListWidget(page);
    ListBox1->setIconSize(QSize(16, 16));
    Edit4 = new QLineEdit(page);
    Edit4->setReadOnly(true);
    Button5 = new QPushButton(QStringLiteral("reset"), page);
    NAVSpeedButton = new QPushButton(WaypointNavCaption(false), this);
    NAVSpeedButton->setCheckable(true);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Edit3, 0, 1, 1, 3);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(Memo1, 1, 1, 1, 3);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(MaskEdit1, 2, 1);
    grid->addWidget(MaskEdit2, 2, 2);
    grid->addWidget(Button3, 2, 3);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(Edit1, 3, 1);
    grid->addWidget(CheckBox1, 3, 2);
    grid->addWidget(Label2, 4, 0);
    grid->addWidget(Edit2, 4, 1);
    grid->addWidget(CheckBox2, 4, 2);
    grid->addWidget(Label5, 5, 0);
    grid->addWidget(ListBox1, 5, 1, 2, 1);
    grid->addWidget(Edit4, 5, 2);
    grid->addWidget(Button5, 6, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NAVSpeedButton);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Geral);
    layout->addLayout(buttons);

    SetEditMask(*MaskEdit1, Settings.LatEditMask.toQString());
    SetEditMask(*MaskEdit2, Settings.LonEditMask.toQString());
    // Items are added in symbol order, so a row number is a symbol index; GarminSymbolIndex and
    // GarminSymbolCode convert between that and the stored code.
    for (int i = 0; i < GarminSymbolCount(); ++i) {
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(GarminSymbolPicture(i))), QString(), ListBox1);
        item->setSizeHint(QSize(40, 25));
    }

    // Filled before the signals are connected, so a stored comment longer than the limit is shown
    // whole and is cut only when the text next changes.
    if (waypoint) {
        const WaypointCfgFields& f = edit_.Opened();
        Edit3->setText(f.name);
        Memo1->setPlainText(f.comment);
        MaskEdit1->setText(f.latitude);
        MaskEdit2->setText(f.longitude);
        Edit1->setText(f.radius);
        Edit2->setText(f.xte);
        CheckBox1->setChecked(f.rangeShown);
        CheckBox2->setChecked(f.symbolShown);
        Edit4->setText(QString::number(f.symbolCode));
        ListBox1->setCurrentRow(GarminSymbolIndex(f.symbolCode));
    }
    // Must follow the filling: Typed compares later readings with these to find out whether the
    // user touched the position.
    openedLatitude_ = MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString());
    openedLongitude_ = MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString());
    // EditPoint is a public member that the caller can set only after construction, so exec and
    // showEvent decide whether this button is enabled.
    Button3->setEnabled(false);
    NAVSpeedButton->setEnabled(waypoint && canvas);

    // textEdited fires for user edits but not for setText, so writing the cleaned name back does
    // not call this handler again.
    connect(Edit3, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = TypedObjectName(text);
        if (kept != text)
            Edit3->setText(kept);
    });
    // textChanged also fires for setPlainText, so a cut re-enters this handler once. Pasting 80
    // characters cuts to 75; the nested call sees 75 > 75 fail and stops. The cursor is moved
    // because setPlainText puts it back at the start.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo1->toPlainText();
        if (text.size() > kCommentLimit) {
            Memo1->setPlainText(text.left(kCommentLimit));
            Memo1->moveCursor(QTextCursor::End);
        }
    });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(NAVSpeedButton, &QPushButton::clicked, this, [this] { NAVSpeedButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // the navigation cycle may destroy the waypoint while the dialog shows
    RejectWhenGone(*this, waypoint_);
}

// Null once the waypoint is destroyed. Ask again after anything that runs the event loop instead
// of keeping the pointer.
WayPoint* TWaypointCfgDlg::Live()
{
    return waypoint_.Get();
}

int TWaypointCfgDlg::exec()
{
    Button3->setEnabled(static_cast<bool>(EditPoint) && Live());
    return QDialog::exec();
}

// Repeats the check made in exec, so a dialog opened with show() also gets its button state;
// FormShow then brings the navigation button up to date.
void TWaypointCfgDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Button3->setEnabled(static_cast<bool>(EditPoint) && Live());
    FormShow();
}

// A mask may not give back exactly the text put into it. If a field still reads as it did after
// the last pick, the point editor's text is returned; if it reads as it did on opening, the
// model's original text is. Only a reading that matches neither counts as typed. Pressing OK
// without touching the position therefore hands back the opened texts unchanged. Latitude and
// longitude are decided separately.
WaypointCfgFields TWaypointCfgDlg::Typed() const
{
    WaypointCfgFields f;
    f.name = Edit3->text();
    f.comment = Memo1->toPlainText();
    f.latitude = MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString());
    f.longitude = MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString());
    // what the masks read when they were filled stands for the texts the
    // model wrote into them
    const WaypointCfgFields& opened = edit_.Opened();
    if (!pickedLatitude_.isEmpty() && f.latitude == pickedMaskLatitude_)
        f.latitude = pickedLatitude_;
    else if (f.latitude == openedLatitude_)
        f.latitude = opened.latitude;
    if (!pickedLongitude_.isEmpty() && f.longitude == pickedMaskLongitude_)
        f.longitude = pickedLongitude_;
    else if (f.longitude == openedLongitude_)
        f.longitude = opened.longitude;
    f.radius = Edit1->text();
    f.xte = Edit2->text();
    f.rangeShown = CheckBox1->isChecked();
    f.symbolShown = CheckBox2->isChecked();
    // Text that is not a number gives -1, the same code the reset button writes.
    bool ok = false;
    const int code = Edit4->text().toInt(&ok);
    f.symbolCode = ok ? code : -1;
    return f;
}

// A refusal keeps the dialog open with everything typed still in place. Once the waypoint is gone
// there is nothing to refuse or apply, and the dialog simply closes.
void TWaypointCfgDlg::Button1Click()
{
    const WaypointCfgFields typed = Typed();
    if (const QString why = edit_.Refusal(typed); Live() && !why.isEmpty()) {
        ShowMessage(why, QStringLiteral("Atenção"), MB_OK, MB_ICONWARNING);
        return;
    }
    if (WayPoint* waypoint = Live())
        edit_.Apply(*waypoint, typed);
    accept();
}

void TWaypointCfgDlg::Button3Click()
{
    WayPoint* waypoint = Live();
    if (!EditPoint || !waypoint)
        return;
    double lat = 0.0, lon = 0.0;
    // Gives lat and lon a starting value before the field contents are read over them, so the
    // editor opens on what is typed, not only on what is stored.
    waypoint->GetPositionDegrees(lat, lon);
    ReadCompactLatitude(MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()), lat);
    ReadCompactLongitude(MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString()), lon);
    // On cancel neither the fields nor the remembered picks change. The waypoint pointer is not
    // used past this call.
    if (!EditPoint(lat, lon))
        return;
    edit_.PointPicked(lat, lon, pickedLatitude_, pickedLongitude_);
    MaskEdit1->setText(pickedLatitude_);
    MaskEdit2->setText(pickedLongitude_);
    // Read back only after setText, because Typed needs the mask's version of the picked texts to
    // recognise them. If the user then changes a field, the match fails and the typed value wins.
    pickedMaskLatitude_ = MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString());
    pickedMaskLongitude_ = MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString());
}

// The code is written explicitly because changing the current row in code does not emit
// itemClicked.
void TWaypointCfgDlg::Button5Click()
{
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
    Edit4->setText(QStringLiteral("-1"));
}

// Runs on clicks only, so selecting the row in the constructor does not overwrite the waypoint's
// own code in Edit4.
void TWaypointCfgDlg::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    if (row >= 0)
        Edit4->setText(QString::number(GarminSymbolCode(row)));
}

// Caption and checked state are both derived from the canvas's active waypoint, so they stay right
// whatever the button showed before.
void TWaypointCfgDlg::FormShow()
{
    WayPoint* waypoint = Live();
    const bool destination = waypoint && canvas_ && canvas_->GetActiveWaypoint() == waypoint;
    NAVSpeedButton->setText(WaypointNavCaption(destination));
    NAVSpeedButton->setChecked(destination);
}

// Takes effect at once, and Cancel does not undo it. FormShow runs even if nothing was toggled,
// because a checkable button has already flipped its own state on the click.
void TWaypointCfgDlg::NAVSpeedButtonClick()
{
    WayPoint* waypoint = Live();
    if (waypoint && canvas_)
        ToggleWaypointNavigation(*canvas_, *waypoint);
    FormShow();
}
