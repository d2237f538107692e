#pragma once
// "Abrir Carta": the chart chosen in the chart-opening dialog opened in a new
// chart window when none is open, else in the active one.
class TMainForm;

void OpenChartFromAtlas(TMainForm& frame);
