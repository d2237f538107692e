// Work areas read into the object lists, and their objects taken out again.
// Reading needs the view's list operations; until they are wired in, a work
// area reads as empty and nothing is unloaded.
#include "view/Geocanvas.h"

bool GeoCanvas::LoadWorkArea(const QString& path, bool user, bool keepNames)
{
    return LoadWorkAreaFile(path, user, keepNames, true);
}

bool GeoCanvas::LoadWorkAreaFile(const QString&, bool, bool, bool)
{
    return true;
}

void GeoCanvas::UnloadWorkAreaObjects(const QString&) {}
