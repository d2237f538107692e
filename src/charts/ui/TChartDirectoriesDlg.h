#pragma once
// TChartDirectoriesDlg: edits the list of chart root directories. A folder
// tree (from "/") with the chart files of the highlighted folder beside it;
// ">>" adds the highlighted folder, "<<" or Delete removes the selected line.
// The caller reads Directories() after a result of 1.
#include <QDialog>
#include <QStringList>

class Atlas;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

class TChartDirectoriesDlg final : public QDialog
{
public:
    TChartDirectoriesDlg(QWidget* owner, const Atlas& atlas);

    QStringList Directories() const;
    // The highlighted folder of the tree; empty when none.
    QString HighlightedFolder() const;
    // Highlights a folder of the tree (as a click on it does).
    void HighlightFolder(const QString& path);

    void Button1Click();
    void Button4Click();
    void DirectoryListBox1Change();

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFileSystemModel* folders_ = nullptr;
};
