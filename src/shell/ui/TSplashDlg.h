#pragma once
// TSplashDlg: the picture shown while the program starts, with the build
// text over it; always on top, without caption, centred on the screen. The
// start owns it and frees it once the program is loaded.
#include <QDialog>

class QLabel;
class QTimer;

class TSplashDlg final : public QDialog
{
public:
    explicit TSplashDlg(QWidget* owner = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;
};
