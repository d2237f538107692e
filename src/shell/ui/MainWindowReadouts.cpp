/*
 * Passes each readout on to its instrument window or to the touch panel, and drops it quietly
 * where that window does not exist. Show starts an update: WriteReadoutTexts is given this object
 * as its target.
 */
#include "shell/ui/MainWindowReadouts.h"

#include "shell/Globals.h"
#include "shell/InstrumentLayout.h"
#include "shell/ui/MainWindowPanels.h"
#include "shell/ui/TInstrumentForm.h"

#include <QToolButton>

bool MainWindowReadouts::InstrumentShown(Instrument window) const
{
    const TInstrumentForm* form = InstrumentForm(InstrumentIndexOf(window));
    // isHidden() asks about the form itself, so a form whose parent is not visible yet still
    // counts as shown.
    return form && !form->isHidden();
}

void MainWindowReadouts::SetInstrumentText(Instrument window, InstrumentLabel label, const QString& text)
{
    if (TInstrumentForm* form = InstrumentForm(InstrumentIndexOf(window)))
        form->SetText(label, text);
}

void MainWindowReadouts::SetInstrumentLook(Instrument window, FixLook look)
{
    if (TInstrumentForm* form = InstrumentForm(InstrumentIndexOf(window)))
        form->SetLook(look);
}

void MainWindowReadouts::LayoutValue(Instrument window)
{
    if (TInstrumentForm* form = InstrumentForm(InstrumentIndexOf(window)))
        form->LayoutValue(false);
}

void MainWindowReadouts::SetPanelLook(PanelLabel label, FixLook look)
{
    ShowTouchPanelLook(label, look);
}

bool MainWindowReadouts::PanelReady() const
{
    return TouchPanelReady();
}

void MainWindowReadouts::SetPanelText(PanelLabel label, const QString& text)
{
    // Kept even when no touch panel exists, so PanelText can still return it.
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
