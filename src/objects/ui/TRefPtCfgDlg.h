#pragma once
// TRefPtCfgDlg: the reference point of the local XY display. Results: 1 OK
// (the typed point taken), 2 "Cancela" and the close box, 3 "Cancela exibição XY".
#include <QDialog>

class GeoPoint;
class QLabel;
class QLineEdit;
class QPushButton;

class TRefPtCfgDlg final : public QDialog
{
public:
    // point: the point edited on OK; null shows and changes nothing.
    TRefPtCfgDlg(QWidget* owner, GeoPoint* point);

    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    void Button1Click();

    // The close box answers like "Cancela".
    void reject() override { done(2); }

private:
    GeoPoint* point_ = nullptr;
};
