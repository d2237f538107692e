/*
 * Builds a column of wrapped texts around a row of three buttons, fills it from LoadTermsTexts and
 * then sizes the window to what the texts need. The two answers leave through done() with 1 or 2,
 * while the third button runs the reset on the folder kept from construction. The widgets must
 * exist before LoadTexts fills them, and the texts must be in before the height is measured.
 */
#include "shell/ui/TTermDlg.h"

#include "shell/Terms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Makes a centred label whose height depends on its width, which is why the constructor asks the
// layout for its height at a given width. Plain text format shows any markup characters in a
// loaded text as they are.
QLabel* TextLabel(QWidget* parent, const char* name, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

TTermDlg::TTermDlg(QWidget* owner, const QString& folder, bool restricted) : QDialog(owner), folder_(folder)
{
    setObjectName(QStringLiteral("TermDlg"));
    // With CustomizeWindowHint only the hints named here apply, so the title bar has no close
    // button. As reject() does nothing, closing takes one of the two answers.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    Label1 = TextLabel(this, "Label1", true);
    Memo0 = TextLabel(this, "Memo0", false);
    Memo1 = TextLabel(this, "Memo1", false);
    Memo2 = TextLabel(this, "Memo2", false);
    Memo3 = TextLabel(this, "Memo3", false);
    Memo4 = TextLabel(this, "Memo4", false);
    for (QLabel* label : {Label1, Memo0, Memo1, Memo2, Memo3, Memo4})
        layout->addWidget(label);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("reset"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    for (QPushButton* button : {Button1, Button2, Button3})
        button->setMinimumHeight(30);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    Memo5 = TextLabel(this, "Memo5", false);
    Label3 = TextLabel(this, "Label3", true);
    layout->addWidget(Memo5);
    layout->addWidget(Label3);
    // Takes up the spare height when the texts are short, so the rows above stay together at the
    // top.
    layout->addStretch(1);

    // the settings of restricted mode are not the navigator's to reset
    Button3->setVisible(!restricted);
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    // done() is called directly because reject() is overridden to do nothing and would not end the
    // dialog.
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    LoadTexts();
    // wrapped texts need their height at the window's width, which a layout's
    // minimum size does not tell: the window is as tall as they need, and at
    // least its client size
    const int height = std::max(kClientHeight, layout->totalHeightForWidth(kClientWidth));
    // Texts that need 400 pixels give a window of 474, texts that need 520 give one of 520. The
    // same size is set as the minimum, so the user cannot shrink the window until a text is cut.
    setMinimumSize(kClientWidth, height);
    resize(kClientWidth, height);
}

// Replaces every text but does not measure the window again; the constructor does that once, after
// this call.
void TTermDlg::LoadTexts()
{
    const TermsTexts t = LoadTermsTexts();
    setWindowTitle(t.Caption);
    Label1->setText(t.Heading);
    Memo0->setText(t.Datum);
    Memo1->setText(t.Limits);
    Memo2->setText(t.Disclaimer);
    Memo3->setText(t.Acceptance);
    Memo4->setText(t.Supplier);
    Button1->setText(t.Accept);
    Button2->setText(t.Refuse);
    Memo5->setText(t.PaperCharts);
    Label3->setText(t.KeepUpdated);
}

void TTermDlg::Button3Click()
{
    // There is no done() here, so a reset counts as neither answer.
    RunTermsReset(folder_);
}
