#pragma once
// The texts the vector chart properties dialog shows for the features at a
// point and for the objects of a class around the ship: capped attribute,
// primitive and search texts, and result lines whose text order is their
// distance order.
#include <QString>
#include <QStringList>

// A text that takes lines up to a mark and then, once, a closing tail.
class S57CappedText {
public:
    // Lines are taken while the text is no longer than cap - 1 characters;
    // the first line offered after that adds the tail and closes the text.
    S57CappedText(int cap, QString tail) : cap_(cap), tail_(std::move(tail)) {}
    // False when the text no longer takes lines.
    bool Add(const QString& line);
    bool Open() const { return !closed_; }
    void Restart(const QString& text);
    const QString& Text() const { return text_; }

private:
    int cap_;
    QString tail_;
    QString text_;
    bool closed_ = false;
};

// The attribute text of a listed feature and the Info lines of its attributes.
S57CappedText S57AttributeText();
void S57AddAttribute(S57CappedText& text, const QString& name, const QString& value);
// The primitive text of a listed feature.
S57CappedText S57PrimitiveText();
// The search text of one search result.
S57CappedText S57SearchText();
void S57AddSearchAttribute(S57CappedText& text, const QString& name, const QString& value);

// "Point", "Sounding", "Line" or "Area" for primitive kinds 4 to 7; empty otherwise.
QString S57PrimitiveKindName(int kind);
// A point of an edge: latitude and longitude, with the depth when the edge
// has three dimensions.
QString S57EdgePointLine(double latitude, double longitude, bool withDepth, double depth);
// A node with its distance (nautical miles) and bearing from the ship.
QString S57NodeLine(double latitude, double longitude, double z, double distanceNm, double bearing);

// The relative bearing of an object from the ship's course, in [0, 360).
double S57RelativeBearing(double bearing, double course);
// One search result's line; empty when the object lies 100 nautical miles or
// more away (it is not listed). index is its place among the results.
QString S57SearchLine(double distanceNm, double bearing, double relative, const QString& name,
                      int index);
// The result index a search line carries; -1 when it carries none.
int S57SearchLineIndex(const QString& line);
// The lines a text box shows for a stored text: at most limit characters,
// split at line ends, empty parts dropped.
QStringList S57TextBoxLines(const QString& text, int limit);

// The object classes the search offers, in list order.
const QStringList& S57SearchClasses();
