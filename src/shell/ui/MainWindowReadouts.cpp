#include "shell/ui/MainWindowReadouts.h"

#include "shell/ui/MainWindowPanels.h"

#include <QToolButton>

bool MainWindowReadouts::PanelReady() const
{
    return TouchPanelReady();
}

void MainWindowReadouts::SetPanelText(PanelLabel label, const QString& text)
{
    panel_.insert(int(label), text);
    ShowTouchPanelText(label, text);
}

void MainWindowReadouts::Show(const ReadoutTexts& texts, bool kernelActive)
{
    latest_ = texts;
    WriteReadoutTexts(texts, kernelActive, *this);
    if (gpsButton_)
        gpsButton_->setToolTip(texts.Source);
}
