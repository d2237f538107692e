/*
 * Turns slider positions and typed text into a distance, and previews the slider's moves on the
 * chart view. Each preview is measured from the resampling and clicked point that the selection
 * held at opening, so moves do not add up. Accept and Undo both put the view back; the distance
 * asked for leaves only through the selection.
 */
#include "shell/ZoomSelector.h"

#include "config/Settings.h"
#include "objects/Waypointcfg.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"

#include <cmath>

double ZoomSliderFactor(int position, int maximum)
{
    const int half = static_cast<int>(maximum * 0.5);
    const int d = position - half;
    // A maximum of 0 or 1 gives a half of 0, and this return keeps the division below from ever
    // seeing a zero maximum.
    if (d == 0 || half <= 0)
        return 1;
    // With maximum 100, position 75 gives 25 / 50 * 15 + 1 = 8.5, and position 25 gives 1 / 8.5.
    const double step = static_cast<double>(d < 0 ? -d : d) / (maximum * 0.5) * 15 + 1;
    return d > 0 ? step : 1 / step;
}

bool TypedScaleDistance(const QString& text, double& distance)
{
    double value = 0;
    // Written as !(value > 0) so that a NaN is refused too; distance stays untouched on failure.
    if (!ReadTypedEntry(text, value, Settings.DistanceUnitLabel.toQString()) || !(value > 0))
        return false;
    distance = value;
    return true;
}

QString ScaleDistanceProblem(const QString& text)
{
    const QString field = QStringLiteral("Distância");
    double value = 0;
    if (!ReadTypedEntry(text, value, Settings.DistanceUnitLabel.toQString()))
        return TypedEntryProblem(field, text);
    return value > 0 ? QString() : QStringLiteral("%1: a distância deve ser maior que zero.").arg(field);
}

QString ZoomPreview::Move(int position, int maximum)
{
    factor_ = ZoomSliderFactor(position, maximum);
    const double distance = s_.StartDistance * factor_;
    // the ratio to the resampling at opening: a step the view clamped at its
    // limit does not carry into the next one
    Show(factor_);
    s_.AppliedDistance = distance;
    typed_ = false;
    return DisplayDecimalText(distance, 2);
}

void ZoomPreview::Show(double factor)
{
    GeoCanvas* view = s_.View;
    if (!view || !(view->Resampling() > 0))
        return;
    const double target = s_.OpeningResampling * factor;
    if (factor == 1)
        ChartWindow::RestoreResampling(*view, s_.OpeningResampling, s_.ClickX, s_.ClickY);
    else if (view->Resampling() != target)
        view->ZoomByResampling(target / view->Resampling(), s_.ClickX, s_.ClickY, DatumShift::Off);
    view->CenterOn(s_.ClickLatitude, s_.ClickLongitude);
    if (s_.Repaint)
        s_.Repaint();
}

void ZoomPreview::Typed(const QString& text)
{
    typed_ = true;
    text_ = text;
}

bool ZoomPreview::Accept()
{
    // Undone first, so the view is back whether or not the text reads; factor_ survives for the
    // slider's distance below.
    Undo();
    if (!typed_) {
        s_.Asked = s_.StartDistance * factor_;
        return true;
    }
    double distance = 0;
    if (!TypedScaleDistance(text_, distance)) {
        s_.Asked = 0;
        return false;
    }
    s_.Asked = distance;
    return true;
}

QString ZoomPreview::Problem() const
{
    return typed_ ? ScaleDistanceProblem(text_) : QString();
}

void ZoomPreview::Undo()
{
    GeoCanvas* view = s_.View;
    if (view && ChartWindow::RestoreResampling(*view, s_.OpeningResampling, s_.ClickX, s_.ClickY)) {
        view->CenterOn(s_.ClickLatitude, s_.ClickLongitude);
        if (s_.Repaint)
            s_.Repaint();
    }
    s_.AppliedDistance = s_.StartDistance;
}
