#pragma once
// What the object browser asks of the chart view it was opened with: the
// view's operations on the global lists by category and index, the work-area
// save form, and the repaint after a change.
#include "objects/ObjectBrowser.h"

#include <QString>

#include <vector>

class BrowserView
{
public:
    virtual ~BrowserView() = default;
    virtual bool Remove(BrowserCategory category, int index) = 0;
    virtual bool CenterOn(BrowserCategory category, int index) = 0;
    // A work-area file is loaded as a work area (chart not the user's
    // choice, the objects' file names kept).
    virtual bool LoadFile(BrowserCategory category, const QString& path) = 0;
    // The work-area save form with the boxes of these categories ticked.
    virtual void SaveWorkArea(const std::vector<BrowserCategory>& ticked) = 0;
    virtual void Repaint() = 0;
};
