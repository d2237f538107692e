#pragma once
// What the object kinds share about their files: names made from object
// names, files written whole, the numbers of their values, and the paths
// other files store.
#include <QString>

#include <cstdint>
#include <functional>

class GeoObject;
class IniDocument;
class StagedFiles;

// A name made fit to be a file name: Utilities::CleanFileName, then control
// characters and characters Windows-1252 cannot hold dropped; a name left
// empty, or beginning with '.', gets a visible stand-in ("_" before it), so
// that no object is saved as a hidden or nameless file.
QString ObjectFileStem(const QString& name);

// True when every character has a Windows-1252 byte, so that a text saved
// into an object file reads back as it was written (the file layer writes
// '?' for any other).
bool FitsCp1252(const QString& text);

// folder/stem.ext, else folder/stem0.ext, stem1.ext, ... : the first that no
// file takes, compared without regard to case ("A" and "a" are one file).
QString FreeObjectFileName(const QString& folder, const QString& name, const QString& extension);

// The document written whole beside the path and renamed over it (an old file
// is replaced only by a complete new one); the profile layer reads it anew.
// With staged, it is only staged there, to be put in place with the others.
bool SaveObjectFile(const QString& path, const IniDocument& document, StagedFiles* staged = nullptr);

// The whole file in one parse (a stored path: either separator); false when
// it cannot be opened or is no regular file of at most
// FileBounds::kObjectFile bytes.
bool ReadObjectFile(const QString& path, IniDocument& document);

// An object's file written whole from the document fill makes (false: no
// file), or read in one parse into the object by take; on success the object
// records the path as its file name and counts as saved.
bool SaveObjectDocument(GeoObject& object, const QString& path, const std::function<bool(IniDocument&)>& fill,
                        StagedFiles* staged = nullptr);
bool LoadObjectDocument(GeoObject& object, const QString& path, const std::function<bool(const IniDocument&)>& take);

// A value read as the C library reads a number: the number at its start
// (after blanks), 0 when none starts there.
double ObjectFileNumber(const QString& text);
// The same, refused (false) when the text reads as no finite number: "nan",
// "inf" or an overflow; a text without a number still reads as 0.
bool ObjectFileFiniteNumber(const QString& text, double& value);
// The same for a coordinate, refused (false) when the text reads as no finite
// number: "nan", "inf" or an overflow.
bool ObjectFileCoordinate(const QString& text, double& value);

// A colour written "%03d|%03d|%03d" and read back as three '|' fields, each
// 0..255; false (outputs untouched) for any other text.
QString ObjectFileColourText(int red, int green, int blue);
bool ObjectFileColour(const QString& text, int16_t& red, int16_t& green, int16_t& blue);

// A position "lat lon" (blank-separated), and its reading: two finite numbers,
// latitude within 90 and longitude within 180 degrees.
QString ObjectFileVertexText(double latitude, double longitude);
bool ObjectFileVertex(const QString& text, double& latitude, double& longitude);

// The file-name part of a stored path: what follows its last '\', '/' or
// drive colon.
QString StoredFileName(const QString& stored);
// A stored path as this system finds it: either separator.
QString StoredPathOnDisk(const QString& stored);
