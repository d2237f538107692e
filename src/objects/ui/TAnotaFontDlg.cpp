/*
 * Edits a font description in a small form and hands the result back through Chosen(), which the
 * caller reads after OK; the font passed in is never changed. Face, style and height are read from
 * the widgets at that moment, while the colour lives in colour_ because the button only displays
 * it. The height's sign and stored value are set aside at opening, as the spin box shows positive
 * pixels only.
 */
#include "objects/ui/TAnotaFontDlg.h"

#include "objects/Anota.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Red sits in the lowest byte: 0xff8000 gives red 0, green 128 and blue 255.
QColor ToColor(uint32_t colour)
{
    return QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

} // namespace

TAnotaFontDlg::TAnotaFontDlg(QWidget* owner, const AnotaFont& font)
    : QDialog(owner), negative_(font.height < 0), storedHeight_(font.height), colour_(font.colour)
{
    setWindowTitle(QStringLiteral("Fonte"));
    FaceBox = new QComboBox(this);
    FaceBox->addItems(AnotaFontFaces(font.face));
    // MatchFixedString ignores case. A face that is not found gives -1, which becomes the first
    // entry.
    FaceBox->setCurrentIndex(std::max(0, FaceBox->findText(font.face, Qt::MatchFixedString)));
    HeightBox = new QSpinBox(this);
    HeightBox->setRange(1, Anota::MaxFontHeight);
    HeightBox->setSuffix(QStringLiteral(" px"));
    // A height of -16 shows as 16, and 0, which the box cannot show, as 13.
    HeightBox->setValue(font.height == 0 ? 13 : std::abs(font.height));
    // Read back from the box, since the range may have clamped the value; a stored height beyond
    // it then still counts as untouched.
    shownHeight_ = HeightBox->value();
    Bold = new QCheckBox(QStringLiteral("Negrito"), this);
    Italic = new QCheckBox(QStringLiteral("Itálico"), this);
    Underline = new QCheckBox(QStringLiteral("Sublinhado"), this);
    StrikeOut = new QCheckBox(QStringLiteral("Riscado"), this);
    Bold->setChecked(font.style & 1);
    Italic->setChecked(font.style & 2);
    Underline->setChecked(font.style & 4);
    StrikeOut->setChecked(font.style & 8);
    ColourButton = new QPushButton(QStringLiteral("Cor..."), this);
    OkButton = new QPushButton(QStringLiteral("Ok"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancela"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fonte:"), FaceBox);
    form->addRow(QStringLiteral("Tamanho:"), HeightBox);
    auto* styles = new QHBoxLayout;
    styles->addWidget(Bold);
    styles->addWidget(Italic);
    styles->addWidget(Underline);
    styles->addWidget(StrikeOut);
    form->addRow(QStringLiteral("Estilo:"), styles);
    form->addRow(QStringLiteral("Cor:"), ColourButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Has to wait until ColourButton exists, as SetColour paints it.
    SetColour(colour_);
    connect(ColourButton, &QPushButton::clicked, this, [this] { ColourButtonClick(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TAnotaFontDlg::SetColour(uint32_t colour)
{
    colour_ = colour & 0xffffff;
    ColourButton->setStyleSheet(QStringLiteral("background-color: %1").arg(ToColor(colour_).name()));
}

void TAnotaFontDlg::ColourButtonClick()
{
    const QColor chosen = QColorDialog::getColor(ToColor(colour_), this, QStringLiteral("Cor"));
    // A cancelled colour dialog returns an invalid colour, and the old one stays. Packing reverses
    // ToColor: red 255, green 128, blue 0 become 0x0080ff.
    if (chosen.isValid())
        SetColour(static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << 8)
                  | (static_cast<uint32_t>(chosen.blue()) << 16));
}

// A height stored as -16 comes back as -16 when untouched and as -20 after choosing 20. One stored
// as 0 comes back as 0 while the box still shows 13, and as 20 after choosing 20.
AnotaFont TAnotaFontDlg::Chosen() const
{
    AnotaFont font;
    font.face = FaceBox->currentText();
    // an untouched height keeps what was stored, the default 0 too
    font.height = HeightBox->value() == shownHeight_ ? storedHeight_
                  : negative_                        ? -HeightBox->value()
                                                     : HeightBox->value();
    // The same bits the constructor reads: bold with underline gives 1 + 4 = 5.
    font.style = static_cast<uint8_t>((Bold->isChecked() ? 1 : 0) | (Italic->isChecked() ? 2 : 0)
                                      | (Underline->isChecked() ? 4 : 0) | (StrikeOut->isChecked() ? 8 : 0));
    font.colour = colour_;
    return font;
}
