#pragma once
// Reads a TCD file through our reader program (velmora-tcd, built beside the
// program): the tide library ends the process it runs in on an empty,
// truncated or foreign file, so it runs in a process of its own and only its
// printed text, checked line by line, reaches the program.
#include <QString>
#include <memory>
#include <string>

#include "vector/TideCell.h"

// velmora-tcd in the folder of the running program.
QString DefaultTideReader();
// The program's own tide file, the Brazilian stations, in Data/Tides of the
// folder of the running program.
QString DefaultOwnTideFile();

// Null (error says why) when the reader is missing, fails, dies or prints
// anything ParseTideCell refuses.
std::shared_ptr<const TideCell> ReadTideCell(const QString& reader, const QString& path,
                                             std::string* error = nullptr);
