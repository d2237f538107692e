#pragma once
// TSuperBrowserDlg: one tree of the objects of the work area ("Em Memória")
// and of the object files in the data folder ("Em Disco"); a summary of the
// selected node, and a context menu that removes, loads, saves or shows.
#include "geo/ObjectHold.h"
#include "objects/BrowserView.h"
#include "objects/ObjectBrowser.h"
#include "view/ui/TWorkAreaSaveForm.h"

#include <QDialog>

class Atlas;
class GeoCanvas;
class Icone;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TSuperBrowserDlg final : public QDialog
{
public:
    using FileChooser = TWorkAreaSaveForm::FileChooser;

    // view may be null: nothing in memory changes then. dataFolder empty:
    // the work areas' data folder, read afresh at every build.
    TSuperBrowserDlg(QWidget* owner, BrowserView* view, Atlas* atlas, const QString& dataFolder = QString(),
                     FileChooser chooser = TWorkAreaSaveForm::DialogChooser());

    QTreeWidget* TreeView1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* Button1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Deleta1 = nullptr;
    QAction* Carrega1 = nullptr;
    QAction* Salva1 = nullptr;
    QAction* Visualiza1 = nullptr;

    QTreeWidgetItem* RootNode() const { return root_; }
    QTreeWidgetItem* DiskNode() const { return disk_; }
    QTreeWidgetItem* MemoryNode() const { return memory_; }
    // The category node under "Em Disco" or "Em Memória".
    QTreeWidgetItem* CategoryNode(bool memory, BrowserCategory category) const;

    void BuildTree();
    void TreeView1Change();
    // Sets the remembered node and the menu's entries as a right click would.
    void PopupMenu1Popup(QTreeWidgetItem* node);
    void Deleta1Click();
    void Carrega1Click();
    void Salva1Click();
    void Visualiza1Click();
    void Button1Click();
    // Kind and list index of an object node; false for any other node.
    bool FindMemoryObject(QTreeWidgetItem* node, BrowserCategory& category, int& index) const;

    // The main window's command: the browser over the active chart view,
    // shown modally; nothing without a chart view.
    static void ShowFor(QWidget* owner, GeoCanvas* canvas, Atlas* atlas, const std::function<void()>& repaint);

private:
    void SetCaptions();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int image, BrowserNodeRole role,
                             const QString& path = QString(), int category = -1);
    void AddDiskEntries(QTreeWidgetItem* parent, const std::vector<BrowserDiskEntry>& entries, int image,
                        BrowserCategory category);
    void WriteSummary(const BrowserSummary& summary);
    void ShowIconPictures(const Icone& icon);
    void Rebuild();
    QString DataFolder() const;

    BrowserView* view_;
    Atlas* atlas_;
    QString dataFolder_;
    FileChooser chooser_;
    QTreeWidgetItem* root_ = nullptr;
    QTreeWidgetItem* disk_ = nullptr;
    QTreeWidgetItem* memory_ = nullptr;
    QTreeWidgetItem* clicked_ = nullptr;
    ObjectHold<Icone> iconShown_;
};
