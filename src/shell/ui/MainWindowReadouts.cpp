#include "shell/ui/MainWindowReadouts.h"

#include <QToolButton>

void MainWindowReadouts::Show(const ReadoutTexts& texts, bool kernelActive)
{
    latest_ = texts;
    WriteReadoutTexts(texts, kernelActive, *this);
    if (gpsButton_)
        gpsButton_->setToolTip(texts.Source);
}
