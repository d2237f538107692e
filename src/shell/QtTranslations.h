#pragma once
// Qt's own texts (file choosers, the colour and print dialogs, the standard
// buttons of prompts, every text field's context menu) in Brazilian
// Portuguese like the rest of the program, whatever language the desktop
// speaks: the program's start installs Qt's pt_BR translation once.
class QCoreApplication;

// Installs the pt_BR translation of Qt's base texts from Qt's translations
// folder (Debian's qt6-translations-l10n), owned by the application. False,
// Qt's texts left in English, when the translation is not installed.
bool InstallQtTranslations(QCoreApplication& app);
