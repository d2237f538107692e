#pragma once
// The RMC fixes of a receiver log as the main update would offer them to a
// track recorder: position, speed, course truncated to whole degrees, the
// fix's own date and time, and the seconds since the previous fix.
#include "ReceiverLog.h"
#include "links/Nmeaparsers.h"
#include "links/Sentence.h"

#include <QString>
#include <cmath>
#include <string>
#include <vector>

struct RmcFix {
    QString date; // ddmmyyyy
    QString time; // hhnnss
    double latitude = 0;
    double longitude = 0;
    double speed = 0;
    int course = 0;
    double elapsed = 0; // seconds since the previous fix; 0 for the first
};

// The valid fixes of sentences whose address is talker + "RMC" (any talker
// for an empty one), with a time of whole seconds when wholeSeconds is set.
// A log that starts over (its first fix again) is read once.
inline std::vector<RmcFix> RmcFixes(const QString& log, const std::string& talker, bool wholeSeconds)
{
    std::vector<RmcFix> fixes;
    int previous = -1;
    for (const std::string& line : ReceiverLogLines(log)) {
        const NmeaFields f(line);
        const std::string_view address = f[0];
        if (address.size() != 6 || address[0] != '$' || address.substr(3) != "RMC"
            || (!talker.empty() && address.substr(1, 2) != talker))
            continue;
        const std::string_view time = f[1];
        const std::string_view date = f[9];
        if (time.size() < 6 || (wholeSeconds && time.size() != 6) || date.size() != 6)
            continue;
        RmcValues v;
        if (!ParseRmcText(line, v))
            continue;
        RmcFix fix;
        fix.date = QString::fromLatin1(date.substr(0, 4).data(), 4) + "20" + QString::fromLatin1(date.substr(4, 2).data(), 2);
        fix.time = QString::fromLatin1(time.substr(0, 6).data(), 6);
        fix.latitude = v.latitude;
        fix.longitude = v.longitude;
        fix.speed = v.speedKnots.value_or(0.0);
        fix.course = static_cast<int>(std::trunc(v.courseTrue.value_or(0.0)));
        const int seconds = fix.time.left(2).toInt() * 3600 + fix.time.mid(2, 2).toInt() * 60 + fix.time.mid(4, 2).toInt();
        if (!fixes.empty() && fix.date == fixes.front().date && fix.time == fixes.front().time)
            break;
        if (previous >= 0)
            fix.elapsed = (seconds - previous + 86400) % 86400;
        previous = seconds;
        fixes.push_back(fix);
    }
    return fixes;
}
