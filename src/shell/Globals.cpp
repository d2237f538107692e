/*
 * Holds the storage of the shell's program-wide objects and flags, with window pointers null until
 * someone sets them. InstrumentForm gives indexed access to the thirteen instrument pointers.
 */
#include "shell/Globals.h"

GeoPoint XYReferencePoint;
BufferedFile SimulationFile(256);

bool RestrictedMode = false;
bool TouchScreenMode = false;
TAboutBox* AboutBox = nullptr;
TInstrumentForm* LatLonCtrlForm = nullptr;
TInstrumentForm* COGCtrlForm = nullptr;
TInstrumentForm* DPTCtrlForm = nullptr;
TInstrumentForm* DPTOffsetCtrlForm = nullptr;
TInstrumentForm* HDGCtrlForm = nullptr;
TInstrumentForm* SOGCtrlForm = nullptr;
TInstrumentForm* WPTCtrlForm = nullptr;
TInstrumentForm* RTECtrlForm = nullptr;
TInstrumentForm* BRGCtrlForm = nullptr;
TInstrumentForm* DTGCtrlForm = nullptr;
TInstrumentForm* TTGCtrlForm = nullptr;
TInstrumentForm* ETACtrlForm = nullptr;
TInstrumentForm* XTECtrlForm = nullptr;
TCtrlNavForm* CtrlNavForm = nullptr;

// Returns a reference to the global pointer itself, so a caller can set or clear it by index: 0 is
// LatLonCtrlForm, 12 is XTECtrlForm.
TInstrumentForm*& InstrumentForm(int index)
{
    static TInstrumentForm* none = nullptr;
    TInstrumentForm** forms[] = {&LatLonCtrlForm, &COGCtrlForm, &DPTCtrlForm, &DPTOffsetCtrlForm, &HDGCtrlForm,
                                 &SOGCtrlForm,    &WPTCtrlForm, &RTECtrlForm, &BRGCtrlForm,       &DTGCtrlForm,
                                 &TTGCtrlForm,    &ETACtrlForm, &XTECtrlForm};
    if (index < 0 || index >= 13) {
        // Cleared at each bad index, so a pointer stored through an earlier bad reference does not
        // come back as a window.
        none = nullptr;
        return none;
    }
    return *forms[index];
}
TZoomSelectorForm* ZoomSelectorForm = nullptr;
TTopPanelForm* TopPanelForm = nullptr;
TNewPanelForm* NewPanelForm = nullptr;
TMovBtnsForm* MovBtnsForm = nullptr;
bool CursorInUtm = false;
bool XYDisplayOn = false;
