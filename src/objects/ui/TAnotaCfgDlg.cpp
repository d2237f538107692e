/*
 * Shows a text's properties as editable fields and, on OK, checks them and writes them back. The
 * constructor builds the widgets, fills them from the object and takes a snapshot through Typed(),
 * the same reader OK uses. Button2Click passes snapshot and current fields on, so the apply step
 * can tell what the user changed. The font takes a side path: a second dialog edits a copy, which
 * waits in font_ until Typed() picks it up. The object is reached through a hold, as it may be
 * destroyed while the dialog is open.
 */
#include "objects/ui/TAnotaCfgDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "objects/Anota.h"
#include "objects/ui/TAnotaFontDlg.h"
#include "objects/ui/HeldObjectOk.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TAnotaCfgDlg::TAnotaCfgDlg(QWidget* owner, Anota* text) : QDialog(owner), text_(text)
{
    setWindowTitle(QStringLiteral("Propriedades do Texto"));
    Label1 = new QLabel(QStringLiteral("Texto:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(Anota::MaxTextLength);
    Label2 = new QLabel(QStringLiteral("Ângulo:"), this);
    Edit2 = new QLineEdit(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Opções"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("com seta"), GroupBox1);
    CheckBox2 = new QCheckBox(QStringLiteral("com marca"), GroupBox1);
    CheckBox3 = new QCheckBox(QStringLiteral("com etiqueta"), GroupBox1);
    RadioGroup1 = new QGroupBox(QStringLiteral("Alinhamento"), this);
    RadioButton1 = new QRadioButton(QStringLiteral("texto à direita"), RadioGroup1);
    RadioButton2 = new QRadioButton(QStringLiteral("texto à esquerda"), RadioGroup1);
    RadioButton3 = new QRadioButton(QStringLiteral("texto acima"), RadioGroup1);
    RadioButton4 = new QRadioButton(QStringLiteral("texto abaixo"), RadioGroup1);
    Label3 = new QLabel(QStringLiteral("Posição"), this);
    MaskEdit1 = new QLineEdit(this);
    MaskEdit2 = new QLineEdit(this);
    Button1 = new QPushButton(QStringLiteral("Fonte"), this);
    Button2 = new QPushButton(QStringLiteral("Ok"), this);
    Button2->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("Cancela"), this);

    auto* options = new QVBoxLayout(GroupBox1);
    options->addWidget(CheckBox1);
    options->addWidget(CheckBox2);
    options->addWidget(CheckBox3);
    auto* radios = new QVBoxLayout(RadioGroup1);
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    radios->addWidget(RadioButton3);
    radios->addWidget(RadioButton4);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Button1, 1, 2);
    grid->addWidget(GroupBox1, 2, 0, 1, 2);
    grid->addWidget(RadioGroup1, 2, 2);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(MaskEdit1, 3, 1);
    grid->addWidget(MaskEdit2, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The masks go in before the texts, so that the positions are laid out under them and the
    // snapshot below reads them as OK will.
    SetEditMask(*MaskEdit1, Settings.LatEditMask.toQString());
    SetEditMask(*MaskEdit2, Settings.LonEditMask.toQString());
    if (text) {
        const AnotaCfgFields f = AnotaCfgFieldsOf(*text);
        Edit1->setText(f.text);
        Edit2->setText(f.angle);
        CheckBox1->setChecked(f.arrow);
        CheckBox2->setChecked(f.mark);
        CheckBox3->setChecked(f.etiquette);
        QRadioButton* radio[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
        // Alignment counts from 1 and the array from 0: 3 checks radio[2], "texto acima". The
        // value must lie within 1 to 4, or the index leaves the array.
        radio[f.alignment - 1]->setChecked(true);
        MaskEdit1->setText(f.latitude);
        MaskEdit2->setText(f.longitude);
        font_ = f.font;
    } else {
        // Without an object the first alignment is checked, so that Typed() gives 1 here and not
        // 0.
        RadioButton1->setChecked(true);
    }
    // what the masks read right after filling: OK moves the text only when they changed
    opened_ = Typed();
    // Called by hand because textChanged is connected further down: the text filled in above has
    // not set the Ok button's state yet.
    Edit1Change();

    // The caller's font is overwritten only when the box ends with OK.
    ChooseFont = [this](AnotaFont& font) {
        TAnotaFontDlg box(this, font);
        if (box.exec() != QDialog::Accepted)
            return false;
        font = box.Chosen();
        return true;
    };
    // Takes out the characters TypedAnotaText refuses as they are typed or pasted. The cursor
    // moves back by the number removed: five characters cut to four with the cursor at 3 leave it
    // at 2. The setText here does not emit textEdited again, but does emit textChanged, so the Ok
    // button follows the kept text.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString kept = TypedAnotaText(typed);
        if (kept != typed) {
            const int cursor = Edit1->cursorPosition() - static_cast<int>(typed.size() - kept.size());
            Edit1->setText(kept);
            Edit1->setCursorPosition(std::max(0, cursor));
        }
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    // The watch keeps a reference to text_, so it must be given the member and not the
    // constructor's pointer; its timer is a child of the dialog and ends with it.
    RejectWhenGone(*this, text_);
}

AnotaCfgFields TAnotaCfgDlg::Typed() const
{
    AnotaCfgFields f;
    f.text = Edit1->text();
    f.angle = Edit2->text();
    f.arrow = CheckBox1->isChecked();
    f.mark = CheckBox2->isChecked();
    f.etiquette = CheckBox3->isChecked();
    // The same numbers the constructor indexes with, 1 to 4 in the order of the buttons; 0 means
    // that none is checked.
    f.alignment = RadioButton1->isChecked()   ? 1
                  : RadioButton2->isChecked() ? 2
                  : RadioButton3->isChecked() ? 3
                  : RadioButton4->isChecked() ? 4
                                              : 0;
    // The mask is taken from Settings again, so it must still be the one the constructor put on
    // the field.
    f.latitude = MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString());
    f.longitude = MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString());
    f.font = font_;
    return f;
}

void TAnotaCfgDlg::Edit1Change()
{
    // A disabled default button does not answer Enter either, so a text that is not acceptable
    // cannot be confirmed by keyboard.
    Button2->setEnabled(AnotaOkEnabled(Edit1->text()));
}

void TAnotaCfgDlg::Button1Click()
{
    // Works on a copy, so a cancelled box, or an unset ChooseFont, leaves font_ as it was.
    AnotaFont font = font_;
    if (ChooseFont && ChooseFont(font))
        font_ = font;
}

void TAnotaCfgDlg::Button2Click()
{
    // Typed() is read once, and the check and the write both use that one reading. After a refusal
    // opened_ is unchanged, so the next OK still compares with the state at opening.
    HeldObjectOk(*this, text_, Typed(), AnotaCfgRefusal,
                 [this](Anota& object, const AnotaCfgFields& typed) { ApplyAnotaCfg(object, opened_, typed); });
}
