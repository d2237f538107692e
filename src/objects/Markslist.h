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

// The list grid's columns; the date and time of a reading are shown, never
// edited, and their cells cannot be selected.
enum MarkListColumn : int {
    MarkColumnName,
    MarkColumnLatitude,
    MarkColumnLongitude,
    MarkColumnReading,
    MarkColumnDate,
    MarkColumnTime,
    MarkColumnCount
};
bool MarkCellSelectable(int column);

// The text a cell editor opens with: a coordinate reduced to the digits and
// hemisphere letter that its edit mask takes; any other cell as shown.
QString MarkCellEditText(int column, const QString& shown);

// The cell editor's mask: the settings' latitude and longitude edit masks for
// the coordinate columns, none elsewhere.
QString MarkCellEditMask(int column);

// Cell edits of the list apply only when their editor was ended with Enter:
// a click elsewhere, Esc or Tab leave the mark as it was.
class MarkListEditing
{
public:
    // A key pressed in the grid or its editor; true for the keys that leave
    // the editor and refill the grid (Esc, Tab).
    bool KeyDown(int key);
    void EditorOpened() { enter_ = false; }
    bool Entered() const { return enter_; }

private:
    bool enter_ = false;
};
