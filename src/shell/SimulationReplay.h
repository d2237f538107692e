#pragma once
// The simulation file: a track of the own ship replayed one line per update,
// looping at its end. A line holds comma-separated tokens; the fourth and
// fifth are the latitude and longitude in compact text, the sixth the speed
// in knots and the seventh the course in degrees.
#include <QString>

#include <memory>

class BufferedFile;

class SimulationReplay
{
public:
    // file: the program's simulation file (tests hand in their own).
    explicit SimulationReplay(BufferedFile& file) : file_(file) {}
    SimulationReplay(const SimulationReplay&) = delete;
    SimulationReplay& operator=(const SimulationReplay&) = delete;

    // False when the file cannot be opened (it is optional).
    bool Open(const QString& path);
    bool IsOpen() const;
    void Close();

    // Reads the next line and moves the own ship to it; true when it did. At
    // the end of the file the file is rewound and nothing is set. A line
    // whose position does not parse is skipped: it never moves the ship.
    bool Step();

private:
    BufferedFile& file_;
};
