#pragma once
// TAnotaFontDlg: the font box of the text dialog: the faces a text can store,
// the height in pixels as drawn, the styles and the colour. The toolkit's
// font dialog rounds pixels to points and offers no colour.
#include "objects/Anotacfg.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

class TAnotaFontDlg final : public QDialog
{
public:
    TAnotaFontDlg(QWidget* owner, const AnotaFont& font);

    // What the controls hold now (the height keeps the sign it came with).
    AnotaFont Chosen() const;

    QComboBox* FaceBox = nullptr;
    QSpinBox* HeightBox = nullptr;
    QCheckBox *Bold = nullptr, *Italic = nullptr, *Underline = nullptr, *StrikeOut = nullptr;
    QPushButton* ColourButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void ColourButtonClick();
    void SetColour(uint32_t colour);

private:
    bool negative_ = false;
    int storedHeight_ = 0;
    int shownHeight_ = 0;
    uint32_t colour_ = 0;
};
