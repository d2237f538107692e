#pragma once
// A dialog's Ok refused: the message is shown with the dialog's caption, and
// the failing field comes into view (its tab page chosen) with the focus and
// its text selected, so the user corrects it where it is.
#include "platform/FormFields.h"

class QWidget;

void ShowRefusedField(QWidget& dialog, const FormProblem& problem, QWidget* field);
