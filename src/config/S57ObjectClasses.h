#pragma once
// The S-57 object classes the vector charts can show or hide, as the class
// list of the options dialog shows them: the six-character acronym of the IHO
// object catalogue, " - " and the class's name. The acronym (the first word)
// is what the vector kernel's class filter takes.
#include <QStringList>

// The 155 items, in the list's order.
QStringList S57ObjectClassList();
