#pragma once
// TSaveAsBitmapForm ("KAP2BMP"): writes the BSB/KAP chart named in Memo1 to
// the bitmap named in Memo2 with a progress bar, then offers to open it.
#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TSaveAsBitmapForm final : public QDialog
{
public:
    explicit TSaveAsBitmapForm(QWidget* owner = nullptr);

    // Writes the bitmap; false (said so) when it could not be written.
    bool Button1Click();
    // The chart's progress events (41000 with the row count, 41001, 41002).
    bool OnProgress(int event, int value);

    QPlainTextEdit* Memo1 = nullptr;  // the chart file
    QPlainTextEdit* Memo2 = nullptr;  // the bitmap file
    QPushButton* Button1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
