#pragma once
// The print dialog in front of the printed lists: it proposes Letter paper in
// landscape, and only when it ends with OK is the report printed, on the
// printer and with the paper and copies chosen there.
#include "objects/BandedReport.h"

#include <functional>

class QWidget;

// False when the dialog was cancelled or the report printed nothing.
bool PrintThroughDialog(QWidget* parent, const std::function<bool(const ReportTarget&)>& print);
