#pragma once
// Where the main window puts the navigation readouts: the instrument windows
// that exist and are shown. The touch panel is not made yet: it is never
// ready, so only its always-written rows arrive; the latest texts stay here
// and the position source is also the GPS button's hint.
// Where the main window puts the navigation readouts. The instrument windows
// are not made yet: none is shown. The touch panel gets its rows once it is
// ready (its position rows) or always (the rest); the latest texts stay here
// and the position source is the GPS button's hint.
#include "shell/NavigationReadouts.h"

#include <QHash>

class QToolButton;

class MainWindowReadouts final : public ReadoutTargets
{
public:
    explicit MainWindowReadouts(QToolButton* gpsButton) : gpsButton_(gpsButton) {}

    bool PanelReady() const override { return false; }
    void SetPanelText(PanelLabel label, const QString& text) override { panel_.insert(int(label), text); }
    bool InstrumentShown(Instrument window) const override;
    void SetInstrumentText(Instrument window, InstrumentLabel label, const QString& text) override;
    void LayoutValue(Instrument window) override;
    bool PanelReady() const override;
    void SetPanelText(PanelLabel label, const QString& text) override;
    bool InstrumentShown(Instrument) const override { return false; }
    void SetInstrumentText(Instrument, InstrumentLabel, const QString&) override {}
    void LayoutValue(Instrument) override {}

    // Shows the texts of one update.
    void Show(const ReadoutTexts& texts, bool kernelActive);
    const ReadoutTexts& Latest() const { return latest_; }
    QString PanelText(PanelLabel label) const { return panel_.value(int(label)); }

private:
    QToolButton* gpsButton_;
    ReadoutTexts latest_;
    QHash<int, QString> panel_;
};
