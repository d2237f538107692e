#pragma once
// TIconeCfgDlg: an icon's title, content file, zoom, position and picture
// from the symbol library, written into the icon by OK only.
#include "geo/ObjectHold.h"
#include "objects/Iconecfg.h"

#include <QDialog>

#include <functional>

class Icone;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TIconeCfgDlg final : public QDialog
{
public:
    // Without an icon OK changes nothing. An icon destroyed while the dialog
    // shows closes it as cancelled.
    TIconeCfgDlg(QWidget* owner, Icone* icon);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr;
    QLineEdit* Edit2 = nullptr;      // title
    QPlainTextEdit* Memo2 = nullptr; // content path
    QPushButton* Button1 = nullptr;  // Procura
    QGroupBox* GroupBox1 = nullptr;
    QListWidget* ListBox1 = nullptr; // categories
    QListWidget* ListBox2 = nullptr; // pictures
    QLineEdit* Edit1 = nullptr;      // zoom
    QLineEdit* MaskEdit1 = nullptr;  // latitude
    QLineEdit* MaskEdit2 = nullptr;  // longitude
    QPushButton* Button2 = nullptr;  // Ok
    QPushButton* Button3 = nullptr;  // Cancela

    void ListBox1Click();
    void ListBox2Click();
    void Button1Click();
    void Button2Click();
    IconeCfgFields Typed() const;
    // The full paths of the pictures ListBox2 shows, item by item.
    const QStringList& Pictures() const { return pictures_; }

    // Chooses a content file starting in a folder; empty when cancelled.
    // Tests replace it.
    std::function<QString(const QString& folder)> ChooseContent;

private:
    void FillPictures();

    ObjectHold<Icone> icon_;
    QString library_;
    QStringList pictures_;
    IconeCfgFields opened_;
    bool listsTouched_ = false;
};
