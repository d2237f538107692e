/*
 * Runs a modal box in which a slider and an edit field both feed one ZoomPreview. Execute creates
 * the preview, shows the box and drops the preview again, so the handlers test for it before use.
 * The button accepts the preview only when it reports no problem, and any result other than 1
 * undoes it.
 */
#include "shell/ui/TZoomSelectorForm.h"

#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TZoomSelectorForm::TZoomSelectorForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ZoomSelectorForm"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(0, 1000);
    ScrollBar1->setMinimumWidth(260);
    Button1 = new QPushButton(QStringLiteral("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(ScrollBar1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    // textEdited fires for the user's typing only. Texts set by Execute or by the slider do not
    // come back here as typed input.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (preview_)
            preview_->Typed(text);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool TZoomSelectorForm::Execute(ChartWindow::ZoomSelection& selection)
{
    setWindowTitle(LoadStr(1));
    Label1->setText(LoadStr(11));
    preview_ = std::make_unique<ZoomPreview>(selection);
    {
        // The slider may still stand where the last run left it. Unblocked, centring it at 500 of
        // 1000 would count as a move and change the preview before the user did anything.
        const QSignalBlocker quiet(ScrollBar1);
        ScrollBar1->setValue(ScrollBar1->maximum() / 2);
    }
    Edit1->setText(selection.Edit);
    Edit1->selectAll();
    Edit1->setFocus();
    const int result = exec();
    // The close box ends exec() with 0, which lands here.
    if (result != 1)
        preview_->Undo();
    preview_.reset();
    return result == 1;
}

void TZoomSelectorForm::ScrollBar1Change()
{
    if (preview_)
        Edit1->setText(preview_->Move(ScrollBar1->value(), ScrollBar1->maximum()));
}

void TZoomSelectorForm::Button1Click()
{
    if (preview_) {
        // A refused entry keeps the box open with its text, so the user can correct it.
        if (const QString why = preview_->Problem(); !why.isEmpty()) {
            ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
            return;
        }
        // Must come before done(1), since Execute drops the preview once exec() returns.
        preview_->Accept();
    }
    done(1);
}

void TZoomSelectorForm::keyPressEvent(QKeyEvent* event)
{
    // "&Ok" is the cancel button as well: Escape presses it
    if (event->key() == Qt::Key_Escape) {
        // The base class would turn Escape into a reject, and Execute would then undo the preview.
        // Going through the button also applies its check of the entry.
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
