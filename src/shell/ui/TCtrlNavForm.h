#pragma once
// TCtrlNavForm: the navigation control panel, eleven rows of navigation
// values, each with a small title and its text in a font as tall as the row;
// rows are hidden and shown from its popup menu and restored by "Default".
// The main window makes it hidden and nothing shows it or writes its rows.
#include <QWidget>

#include <array>
#include <memory>

#include "shell/InstrumentLayout.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;

class TCtrlNavForm final : public QWidget
{
public:
    explicit TCtrlNavForm(QWidget* parent);
    ~TCtrlNavForm() override;
    TCtrlNavForm(const TCtrlNavForm&) = delete;
    TCtrlNavForm& operator=(const TCtrlNavForm&) = delete;

    // A row's new height: its text's character height follows, then the rows stack.
    void SetRowHeight(int row, int height);
    int RowHeight(int row) const { return rowHeights_[static_cast<std::size_t>(row)]; }
    // The popup's row items: a row taller than 5 px counts as shown.
    void PopupMenu1Popup();
    void RowItemClick(int row);
    void Default1Click();
    void StackRows();

    std::array<QLabel*, kNavRows> Panels {};
    std::array<QLabel*, kNavRows> Labels {};
    std::array<QFrame*, kNavRows - 1> Splitters {};
    std::array<QAction*, kNavRows> RowItems {};
    std::unique_ptr<QMenu> PopupMenu1;
    QAction* Default1 = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::array<int, kNavRows> rowHeights_ {};
    std::array<int, kNavRows - 1> splitterHeights_ {};
};
