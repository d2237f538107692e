#pragma once
// What the tide table dialog shows, without its widgets: the position
// fields, the tide cell's path, the sorted station names, and the result
// lines of a day's prediction at the nearest station, with the list item the
// prediction selects. The dialog only copies these into its widgets.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "vector/TideCell.h"

// The data folder as the kernel finds it: LIB_7CS of the environment when
// set and not empty, else LIB_7CS of section S57 of the settings file, an
// empty or missing value giving "c:\usr\local".
QString TideDataFolder(const QString& settingsFile);
// The tide cell under the folder; the default folder stands for Debian's
// harmonics file.
QString TideCellPath(const QString& folder);
// Debian's xtide-data file.
QString SystemTideFile();

class TideTable {
public:
    // The cell and the program's own tide file are mapped at once (while the
    // kernel runs); a failure of the cell leaves its line (ResultLines), and
    // the stations are those of the files that could be read.
    TideTable(double longitude, double latitude, const QString& settingsFile);

    QString LatitudeText() const;
    QString LongitudeText() const;
    // The tide cell's path, and the program's own file's when it was read.
    QString PathLabel() const;
    const QStringList& Stations() const { return stations_; }
    double Latitude() const { return latitude_; }
    double Longitude() const { return longitude_; }
    double SearchRadius() const { return radius_; }

    // A day of hourly heights (25 values, 00:00 to 00:00 of the next day, UTC)
    // at the station nearest to the point, in whichever file has it; the
    // point becomes the station's.
    void Predict(int year, int month, int day);
    const QStringList& ResultLines() const { return lines_; }
    // The station list's row the last prediction selected, -1 for none.
    int SelectedStation() const { return selected_; }

    // The station of a list item: the one whose name is the item, ignoring
    // case, else the first whose name contains it. The point becomes its
    // position with a radius that finds only it; false when none matches.
    bool Pick(const QString& item);

private:
    // Exact match ignoring case first, then the first name containing the text.
    static int Find(const QStringList& names, const QString& text, Qt::CaseSensitivity contains);

    double latitude_, longitude_;
    double radius_ = 0;
    QString path_;
    QString ownPath_;   // empty unless the program's own file was read
    QString cellError_;
    // the tide cell first (when it could be read), then the program's own file
    std::vector<std::shared_ptr<const TideCell>> cells_;
    QStringList stations_;
    QStringList lines_;
    int selected_ = -1;
};
