/*
 * Collects a password in a masked field and ends with result 1 when its button is pressed. The
 * text is not checked here; it stays in the public Edit1 for whoever ran the dialog.
 */
#include "shell/ui/TPasswordPromptForm.h"

#include "platform/CaptionFit.h"
#include "shell/RestrictedMode.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TPasswordPromptForm::TPasswordPromptForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PasswordPromptForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Velmora - Verificação de modo"));
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Senha:"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    // The field refuses characters past this limit, so the text is never longer than the constant
    // from RestrictedMode.h.
    Edit1->setMaxLength(kMaxRestrictedPassword);
    Edit1->setMinimumWidth(180);
    Label2 = new QLabel(QStringLiteral("Senha em branco, entra em modo restrito"), this);
    QFont small = Label2->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label2->setFont(small);
    Button1 = new QPushButton(QStringLiteral("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter in the field presses this button too, and so also gives result 1.
    Button1->setDefault(true);
    Button1->setMinimumHeight(30);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(Label2, 1, 0, 1, 2);
    layout->addWidget(Button1, 2, 0, 1, 2, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    // A layout knows nothing of the title bar, so the wider of the two needs wins and the title is
    // not cut.
    setMinimumWidth(std::max(minimumSizeHint().width(), TitleFitWidth(windowTitle(), font())));
}
