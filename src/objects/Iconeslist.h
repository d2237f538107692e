#pragma once
// The rules of the icon list: the texts of a row, what a typed character
// does in each column, what a confirmed cell edit does to its icon, and the
// name "Salva" proposes.
#include <QStringList>

class Icone;

enum IconListColumn : int {
    IconColumnSaved,
    IconColumnLatitude,
    IconColumnLongitude,
    IconColumnTitle,
    IconColumnContent,
    IconColumnCount
};

QStringList IconListHeaders();
// "*" while not saved, latitude and longitude in the display form, title,
// content path.
QStringList IconListRow(const Icone& icon);
bool IconCellSelectable(int column);
// A character typed into a cell is kept: "*", "<", ">" and "?" never; "/"
// and "\" only in the content column, which holds a path of either system.
bool IconCellTakes(int column, QChar c);
// A confirmed edit of a cell; a text that does not read or that the file
// cannot hold changes nothing (false).
bool ApplyIconCell(Icone& icon, int column, const QString& text);
// The file name "Salva" proposes: the icon's own file, else its title and
// ".icn".
QString IconSaveName(const Icone& icon);
