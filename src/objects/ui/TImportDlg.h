#pragma once
// TImportDlg: picks an export package (a folder ending in "vlp") and hands
// back the path of its export.wka. The folder tree starts at "/"; the place
// list offers the root, the home folder and the mounted media.
#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class TImportDlg final : public QDialog
{
public:
    explicit TImportDlg(QWidget* owner, const QString& startFolder = QString());

    QLabel* Label1 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr; // places
    QPushButton* Button1 = nullptr;      // "Importa"
    QPushButton* Button2 = nullptr;      // "Cancela"

    // Empty until "Importa" accepted a package.
    QString ResultPath;

    QString CurrentFolder() const;
    void SetCurrentFolder(const QString& folder);
    // The folders the place list offers, in its order.
    static QStringList Places();

private:
    void SetCaptions();
    void UpdateImportButton();
    void Button1Click();

    QFileSystemModel* model_ = nullptr;
};
