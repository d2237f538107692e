#pragma once
// The rows of the text list: latitude and longitude in the display form
// (empty without a position) and the text.
#include <QStringList>

class Anota;

QStringList TextListHeaders();
QStringList TextListRow(const Anota& text);
