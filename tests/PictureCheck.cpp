/*
 * Compares a rendered picture with its stored reference, pixel by pixel, and counts the pixels
 * beyond the tolerance. A missing or unreadable reference and a different size fail before any
 * pixel is read. The difference image is filled during the same pass but reaches the disk only
 * when the budget is exceeded.
 */
#include "PictureCheck.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "TestSupport.h"

namespace testsupport {

::testing::AssertionResult SamePicture(const QImage& actual, const QString& name, int tolerance, int budget)
{
    const QString reference = FixturePath(QStringLiteral("pictures/%1.png").arg(name));
    // Both pictures are brought to the same 32-bit format, because the loop below reads their scan
    // lines as QRgb arrays.
    const QImage rendered = actual.convertToFormat(QImage::Format_RGB32);
    // An existing reference is compared even with the variable set; to renew one, delete it first.
    if (!QFileInfo::exists(reference) && qEnvironmentVariableIntValue("VELMORA_WRITE_PICTURES") == 1) {
        QDir().mkpath(QFileInfo(reference).path());
        if (!rendered.save(reference))
            return ::testing::AssertionFailure() << "cannot write " << reference.toStdString();
        return ::testing::AssertionSuccess() << "reference written: " << reference.toStdString();
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return ::testing::AssertionFailure() << "no reference picture " << reference.toStdString();
    if (expected.size() != rendered.size())
        return ::testing::AssertionFailure() << name.toStdString() << ": size " << rendered.width() << "x"
                                             << rendered.height() << ", reference " << expected.width() << "x"
                                             << expected.height();
    QImage diff(expected.size(), QImage::Format_RGB32);
    int differing = 0, worst = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            // The largest channel difference counts, not the sum: with tolerance 8, a pixel off by
            // 8 in all three channels passes, and one off by 9 in a single channel differs.
            const int delta = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                                        std::abs(qBlue(a[x]) - qBlue(e[x]))});
            worst = std::max(worst, delta);
            if (delta > tolerance) {
                ++differing;
                d[x] = qRgb(255, 0, 0);
            } else {
                // Maps grey 0 to 192 and 255 to 255, so even black parts of the reference stay
                // pale behind the red.
                const int grey = 192 + qGray(e[x]) / 4;
                d[x] = qRgb(grey, grey, grey);
            }
        }
    }
    if (differing <= budget)
        return ::testing::AssertionSuccess();
    const QString actualPath = QDir::current().filePath(name + QStringLiteral(".actual.png"));
    const QString diffPath = QDir::current().filePath(name + QStringLiteral(".diff.png"));
    rendered.save(actualPath);
    diff.save(diffPath);
    return ::testing::AssertionFailure() << name.toStdString() << ": " << differing << " pixels differ by more than "
                                         << tolerance << " (budget " << budget << ", worst " << worst
                                         << "); see " << diffPath.toStdString() << " and "
                                         << actualPath.toStdString();
}

} // namespace testsupport
