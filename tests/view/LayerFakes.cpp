/*
 * Sets the global objects that the object layer draws to a known state, and paints a view into an
 * image that tests can compare by pixel count. The objects outlive a single test, so a test adds
 * its own after the reset, which empties the lists.
 */
#include "LayerFakes.h"

#include <QDir>
#include <gtest/gtest.h>

#include "ObjectListsReset.h"
#include "TestSupport.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/DeviceContext.h"
#include "traffic/Target.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

namespace viewfakes {

QString SymbolsFile()
{
    return QDir(testsupport::SourceDir()).filePath(QStringLiteral("resources/symbols.ini"));
}

void ResetObjects(const QString& shipSection)
{
    testsupport::EmptyObjectLists();
    OwnVessel.SetPosition(-22.5, -43.0, 10);
    OwnVessel.SetCourse(0);
    OwnVessel.SetSpeed(0);
    OwnVessel.SetHeading(0, false);
    OwnVessel.SetVectorSeconds(0);
    OwnVessel.SetCircle1Radius(0);
    OwnVessel.SetCircle2Radius(0);
    OwnVessel.SetAntennaOffsetX(0);
    OwnVessel.SetAntennaOffsetY(0);
    OwnVessel.SetVectorWidthMeters(5);
    OwnVessel.SetVectorHeightMeters(10);
    OwnVessel.SetVisible(true);
    OwnVessel.LoadSymbolOutline(shipSection.isEmpty() ? QStringLiteral("20") : shipSection,
                                shipSection.isEmpty() ? QString() : SymbolsFile());
    CpaMarker.SetPosition(0, 0);
}

QImage PaintedImage(GeoCanvas& view, bool print)
{
    const ViewRect r = view.ClientRect();
    DeviceContext dc(r.Width(), r.Height());
    // A failed paint is recorded but does not stop here, so the caller still gets an image.
    EXPECT_TRUE(view.Paint(dc, r, r, false, print));
    dc.Flush();
    // The deep copy keeps the pixels valid once dc is destroyed on return.
    return dc.Image()->copy();
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    // Two 320 by 240 images differ in at most 76800 pixels, so 76801 can only mean unequal sizes;
    // returning here also keeps the loop inside b.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return n;
}

} // namespace viewfakes
