#pragma once
// The rules of the icon properties dialog: the symbol library's categories and
// pictures, the suggestions of a picture's information file, the zoom field,
// and what OK writes. A picture the library does not list (a path of another
// system, a moved library) stays the icon's picture while the lists are left
// alone; a position whose texts were not edited stays as it was.
#include <QString>
#include <QStringList>

class Icone;

// The data folder's symbol library, content folder and icon folder as they
// exist on disk (any case).
QString SymbolLibraryFolder();
QString IconContentFolder();
QString IconFilesFolder();

// The categories: the library's subfolders, sorted.
QStringList SymbolCategories(const QString& library);
// The pictures (*.bmp, any case) of a category, sorted: full paths.
QStringList SymbolPictures(const QString& library, const QString& category);
// The category of a stored picture path: the name of the folder holding it
// (either separator), empty when there is none.
QString PictureCategory(const QString& bitmapPath);
// The entry of the list naming the picture: same category and file name,
// without regard to case or separator; -1 when none.
int PictureIndex(const QStringList& pictures, const QString& bitmapPath);
// The list label of a picture: its file name without the extension.
QString PictureLabel(const QString& path);

// The suggestions of a picture's information file (the picture's path with
// "inf" for its last three characters, section [IconInfo]): false when there
// is no such file.
bool PictureSuggestions(const QString& picturePath, QString& title, QString& contentPath);

// The zoom field: the percent followed by " %"; read back whole (the "%"
// allowed after the number), from 1 to 1000; false for anything else.
QString IconZoomText(int percent);
bool TypedIconZoom(const QString& text, int& percent);

struct IconeCfgFields {
    QString title;
    QString contentPath;
    QString zoom;
    QString latitude; // compact digit texts, as the masks read them
    QString longitude;
    QString bitmapPath;
};

IconeCfgFields IconeCfgFieldsOf(const Icone& icon);

// The message that refuses OK, empty when none does: a title or content path
// outside Windows-1252 would come back as "?"; an edited zoom that is no whole
// number of 1 to 1000 (its " %" may follow); an edited coordinate that does
// not read.
QString IconeCfgRefusal(const IconeCfgFields& opened, const IconeCfgFields& typed);

// The picture OK gives: untouched lists keep the icon's own; a category
// chosen without a picture gives none; otherwise the chosen picture.
QString ChosenPicture(const QString& ownPicture, bool listsTouched, const QString& selectedPicture);

// OK: title, content path, zoom (and the settings' zoom of the next icon),
// picture, and the position when its texts were edited and read.
void ApplyIconeCfg(Icone& icon, const IconeCfgFields& opened, const IconeCfgFields& typed);
