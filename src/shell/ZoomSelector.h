#pragma once
// The scale box's rules: what a slider position previews on the chart window's
// view, what the box hands back as the distance asked for, and the view put
// back as it opened. The window only holds the slider, the edit field and the
// button and calls these.
#include <QString>

#include "view/ChartWindowPopup.h"

// The factor of the distance at opening that a slider position shows, the
// middle (maximum / 2, cut to a whole number) being 1: up to 16 at the far
// right, down to 1/16 at the far left.
double ZoomSliderFactor(int position, int maximum);

// A distance typed into the box (display unit): the whole entry as the dialogs
// read one, the unit's label allowed after it; false unless above 0.
bool TypedScaleDistance(const QString& text, double& distance);
// What is wrong with such a text, in the box's words; empty when it reads.
QString ScaleDistanceProblem(const QString& text);

class ZoomPreview
{
public:
    // The box just opened on the selection (its fields filled by the caller).
    explicit ZoomPreview(ChartWindow::ZoomSelection& selection) : s_(selection) {}

    // The slider moved: the view shows the distance at opening times the
    // position's factor, around the clicked point; returns the text for the
    // edit field ("%.2f"). The middle shows the view as it opened.
    QString Move(int position, int maximum);
    // The user typed into the edit field.
    void Typed(const QString& text);
    // Ok: the distance asked for goes into the selection (the number typed
    // when the user typed, else the slider's) and the view goes back to its
    // resampling at opening. False when the typed text holds no distance.
    bool Accept();
    // Why Ok cannot take the typed text; empty when it can (or none was typed).
    QString Problem() const;
    // The preview undone (also what a close without Ok does).
    void Undo();

    double Factor() const { return factor_; }

private:
    void Show(double ratio);
    ChartWindow::ZoomSelection& s_;
    double factor_ = 1;
    bool typed_ = false;
    QString text_;
};
