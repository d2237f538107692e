#pragma once
// Why a listed chart did not open, for the message the user gets: the file is
// gone, cannot be read, or holds no chart the program can draw.
#include <QString>

QString ChartOpenFailureText(const QString& chartPath);
