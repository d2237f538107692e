#pragma once
// Coordinate edits under the masks the settings record keeps
// (">00°00.000' L;0;_", see config/EditMask.h): the record's mask becomes the
// toolkit's input mask of a line edit, and the edit's value is read back as
// the record's mask defines it, the text the compact coordinate parser reads.
#include <QString>

class QLineEdit;

// The line edit's input mask for a mask text: required and optional digits,
// letters and characters, case conversion and the blank character; every
// other character stays a literal (escaped where the toolkit would read it as
// a mask character). An empty mask gives none.
QString LineEditMask(const QString& mask);

// Gives the edit the mask (empty: no mask), rebuilt whenever the coordinate
// format changes so that what is typed next is read in the format shown.
void SetEditMask(QLineEdit& edit, const QString& mask);

// The edit's value under mask: the characters typed at input positions, the
// literals only when the mask keeps them.
QString MaskedEditValue(const QLineEdit& edit, const QString& mask);
