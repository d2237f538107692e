#pragma once
// The rules of the bearing-mark list: the texts of a row, and what an edited
// cell does to its mark.
#include <QStringList>

class PMark;

// Name, latitude, longitude (display form), "%d° T" reading, "dd/MM/yyyy"
// date and "hh:mm" time of the reading's time stamp (empty when no date).
QStringList MarkListRow(const PMark& mark);

// Applies an edited cell (0 name, 1 latitude, 2 longitude, 3 reading); a text
// that does not read changes nothing (false).
bool ApplyMarkCell(PMark& mark, int column, const QString& text);

// A name typed into an object dialog, without "*", "/", "<", ">", "?" and "\".
QString TypedObjectName(const QString& text);

// The reading of the mark dialog's "000° T" field: its leading number, fmod
// into 0..360; false when no finite number starts it.
bool MarkReading(const QString& text, double& bearing);
