#pragma once
// TUpDown: the pair of arrow buttons beside an edit. It holds a position
// within Min..Max; a click moves it by one and reports the new position. The
// edit beside it is the caller's: nothing here writes to it.
#include <QWidget>

#include <functional>

class QToolButton;

class TUpDown final : public QWidget
{
public:
    TUpDown(int min, int max, QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Shows a position (clamped to the range); reports nothing.
    void SetPosition(int position);
    // Called with the new position after a click that moved it.
    std::function<void(int)> OnClick;

    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;

private:
    void Step(int delta);

    int min_;
    int max_;
    int position_;
};
