#pragma once
// The Garmin USB position stream's latest fix, written by its packet handler
// on the user-interface thread.
struct GarminPvtFix
{
    bool Valid = false;
    bool Taken = false;  // the update gate took this packet
    double Latitude = 0, Longitude = 0;  // degrees
    double Speed = 0;    // knots
    double Course = 0;   // degrees true
};
