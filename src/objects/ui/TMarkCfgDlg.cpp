/*
 * Asks for a landmark's name and a bearing. Two buttons accept the dialog, and Fix tells the
 * caller which of them was used; Name and Reading then give the field contents.
 */
#include "objects/ui/TMarkCfgDlg.h"

#include "objects/Markslist.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMarkCfgDlg::TMarkCfgDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Marcação"));
    Label1 = new QLabel(QStringLiteral("Nome"), this);
    Edit1 = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("Leitura"), this);
    MaskEdit1 = new QLineEdit(this);
    // three digits and the literal "° T", kept in the text
    MaskEdit1->setInputMask(QStringLiteral("000° T"));
    MaskEdit1->setText(QStringLiteral("000"));
    Button1 = new QPushButton(QStringLiteral("Próxima"), this);
    Button1->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("Marca Pos"), this);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);
    auto* form = new QFormLayout;
    form->addRow(Label1, Edit1);
    form->addRow(Label2, MaskEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // textEdited is emitted for typing and not for setText, so the correction does not call this
    // again. Writing only when the text differs spares the cursor, which setText moves to the end.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = TypedObjectName(text);
        if (kept != text)
            Edit1->setText(kept);
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Fix is set before accept, so it is already right when the caller resumes.
    connect(Button3, &QPushButton::clicked, this, [this] {
        Button3Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TMarkCfgDlg::Button3Click()
{
    Fix = true;
}

// Filtered again because a text set by code does not pass through the textEdited handler.
QString TMarkCfgDlg::Name() const
{
    return TypedObjectName(Edit1->text());
}

// The mask lets digits be missing, so the text may be shorter than three digits, such as "45° T";
// MarkReading decides whether it counts.
bool TMarkCfgDlg::Reading(double& bearing) const
{
    return MarkReading(MaskEdit1->text(), bearing);
}
