#pragma once
// TVectorVesselCfgDlg: the own ship's true-scale hull (beam and length) and
// the GPS antenna's offsets from its centre, with a preview. The caller fills
// the four values before showing it and reads them back after OK.
#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QWidget;

class TVectorVesselCfgDlg final : public QDialog
{
public:
    explicit TVectorVesselCfgDlg(QWidget* owner);

    double BeamMeters = 0.0;
    double LengthMeters = 0.0;
    double AntennaOffsetX = 0.0;
    double AntennaOffsetY = 0.0;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* Button1 = nullptr; // Ok
    QPushButton* Button2 = nullptr; // Cancela
    QPushButton* Button3 = nullptr; // Atualiza
    QWidget* PaintBox1 = nullptr;

    void FormShow();
    void Button1Click();
    // The preview as the box shows it.
    void PaintPreview(QPainter& painter, const QSize& size) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EditChanged(QLineEdit* edit);

    QString openedTexts_[4];
    bool filled_ = false;
};
