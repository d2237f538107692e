#pragma once
// The design's file dialog texts as Qt's file dialogs take them.
#include <QString>

// "CSV (*.csv)|*.csv|Todos (*.*)|*.*" → "CSV (*.csv);;Todos (*.*)": the
// descriptions carry the patterns, as Qt reads them.
QString FileDialogFilter(const QString& designFilter);
// "*.csv" → "csv": Qt would otherwise add the whole text ("abc.*.csv").
QString FileDialogSuffix(const QString& designExtension);
// The folder a dialog opens in: the design's floppy drive "A:\" is the home folder.
QString DialogStartFolder(const QString& designFolder);
