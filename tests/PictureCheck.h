#pragma once
// Picture checks: a scene rendered offscreen against a committed PNG in
// tests/data/pictures/.
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// A pixel differs when one of its red, green and blue channels differs by more
// than tolerance; at most budget pixels may differ. On failure the rendered
// picture (<name>.actual.png) and a difference image (<name>.diff.png: the
// differing pixels red on a faded copy of the reference) are written to the
// working folder of the test, beside its log. With VELMORA_WRITE_PICTURES=1 a
// missing reference is written into the source tree instead (to be reviewed
// and committed).
::testing::AssertionResult SamePicture(const QImage& actual, const QString& name, int tolerance, int budget);

} // namespace testsupport
