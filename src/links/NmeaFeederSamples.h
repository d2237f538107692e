#pragma once
// The test feeder's two built-in scripts ("LOAD TEST 1" and "LOAD TEST 2"):
// every sentence carries a valid checksum, so what the input object takes
// from them depends only on the kinds it knows.
#include <QStringList>

// which: 1 or 2 (any other value gives script 2).
QStringList NmeaFeederSample(int which);
