#pragma once
// Windows opened from a modal dialog (the monitors "Testa NMEA" and
// "Cliente/Servidor" of Opções): a modal dialog blocks every window that is
// not its own, so such a window is lent to the dialog while it shows, usable
// at once and stacked above it, and handed back to its home window when the
// dialog closes, still showing. Without a modal dialog it shows as it is.
class QWidget;

void ShowAboveModal(QWidget& window, QWidget& home);
