#pragma once
// The raw capture of a Garmin transfer, garmindata.dat in the program
// folder: the frames read from the unit, unescaped (start DLE and end DLE ETX
// included, a doubled DLE once), nothing of what was written.
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace garmin {

class GarminCapture
{
public:
    static QString FilePath();  // AppDir() + "garmindata.dat"

    // Deletes the file and creates it anew; false when it cannot be made.
    bool Open();
    void Append(const std::uint8_t* bytes, std::size_t count);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }

private:
    QFile file_;
};

} // namespace garmin
