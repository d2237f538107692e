/*
 * Turns clicks on two stacked arrow buttons into clamped steps of one integer, with Step as the
 * only path that reports a change.
 */
#include "config/ui/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// std::clamp needs min_ <= max_, so a reversed range collapses: 5 and 3 give 5..5.
TUpDown::TUpDown(int min, int max, QWidget* parent)
    : QWidget(parent), min_(min), max_(std::max(min, max)), position_(min)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Up = new QToolButton(this);
    Up->setArrowType(Qt::UpArrow);
    Down = new QToolButton(this);
    Down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {Up, Down}) {
        b->setFixedSize(16, 11);
        // Holding an arrow repeats clicked, so each repeat runs Step again.
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(Up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(Down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
}

void TUpDown::Step(int delta)
{
    const int next = std::clamp(position_ + delta, min_, max_);
    // At a limit nothing is reported: with max_ 10, Up from 10 clamps 11 back to 10.
    if (next == position_)
        return;
    // Stored before the call, so OnClick already sees the new Position().
    position_ = next;
    if (OnClick)
        OnClick(position_);
}
