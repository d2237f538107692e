#pragma once
// The terms of acceptance shown at the start: whether they are shown, their
// texts, and their settings reset. The reset puts the stored settings aside
// in orvobkp.ini (renamed, so they are never lost, even on a full disk),
// starts the run over from the shipped defaults and empties the Omni folder.
// It is not offered in restricted mode, whose navigator must not reach the
// configuration.
#include <QString>

// Whether the start shows the terms: Show of [Term] does not begin with N or n.
bool TermsShown(const QString& workingFile);

// The terms' texts, from the string table.
struct TermsTexts
{
    QString Caption, Heading, Datum, Limits, Disclaimer, Acceptance, Supplier, PaperCharts, KeepUpdated;
    QString Accept, Refuse;
};
TermsTexts LoadTermsTexts();

// The reset's files in folder, the program folder: redov.ini deleted,
// orvo.ini renamed to orvobkp.ini (an older backup replaced), orvodef.ini
// copied to redov.ini when there is one, every file of omniFolder deleted.
// False when orvo.ini exists and could not be put aside: then nothing is
// touched.
bool ResetSettingsFiles(const QString& folder, const QString& omniFolder);

// The Omni folder the reset empties: Omni of [Directories] in workingFile,
// else the program folder's "Omni".
QString TermsOmniFolder(const QString& folder, const QString& workingFile);

// The terms' reset command: asks first, resets, tells the user. False when
// nothing was reset.
bool RunTermsReset(const QString& folder);
