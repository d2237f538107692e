#pragma once
// Where the main window puts the navigation readouts: the instrument windows
// that exist and are shown, and the touch panel, which gets its position rows
// once it is ready and the rest always; the latest texts stay here and the
// position source is also the GPS button's hint.
#include "shell/NavigationReadouts.h"

#include <QHash>

class QToolButton;

class MainWindowReadouts final : public ReadoutTargets
{
public:
    explicit MainWindowReadouts(QToolButton* gpsButton) : gpsButton_(gpsButton) {}

    bool InstrumentShown(Instrument window) const override;
    void SetInstrumentText(Instrument window, InstrumentLabel label, const QString& text) override;
    void SetInstrumentLook(Instrument window, FixLook look) override;
    void LayoutValue(Instrument window) override;
    bool PanelReady() const override;
    void SetPanelText(PanelLabel label, const QString& text) override;
    void SetPanelLook(PanelLabel label, FixLook look) override;

    // Shows the texts of one update.
    void Show(const ReadoutTexts& texts, bool kernelActive);
    const ReadoutTexts& Latest() const { return latest_; }
    QString PanelText(PanelLabel label) const { return panel_.value(int(label)); }

private:
    QToolButton* gpsButton_;
    ReadoutTexts latest_;
    QHash<int, QString> panel_;
};
