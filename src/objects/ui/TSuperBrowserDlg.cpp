/*
 * Shows objects as a tree with a disk half and a memory half, writes a summary of the selected
 * node beside it, and deletes, loads, saves or centres objects from a context menu. Each node
 * carries its role and category, plus a path for a file or an index for an object in memory, and
 * handlers work from these instead of keeping object pointers in the tree. Indexes go out of date
 * when the lists change, so removals, loads and saves end in Rebuild, which makes the nodes
 * afresh. clicked_ is the node the menu acts on, set by the selection and again by the popup.
 */
#include "objects/ui/TSuperBrowserDlg.h"

#include "objects/Icone.h"
#include "objects/ui/CanvasBrowserView.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "objects/WorkAreaFiles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The index is stored on Object nodes only. Reading it from another node gives 0, which looks like
// a valid index, so check the role first.
constexpr int kPathRole = Qt::UserRole;
constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kCategoryRole = Qt::UserRole + 2;
constexpr int kIndexRole = Qt::UserRole + 3;

// The image number is a position in this table, so its order must match the numbers given to
// AddNode: 8 is the folder picture and 9 the desktop used for the root. A number outside 0 to 9
// gives an empty icon.
QIcon NodePicture(int image)
{
    static const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_DriveHDIcon,          QStyle::SP_ComputerIcon,          QStyle::SP_DialogApplyButton,
        QStyle::SP_ArrowRight,           QStyle::SP_FileDialogInfoView,    QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogListView,   QStyle::SP_FileDialogContentsView, QStyle::SP_DirIcon,
        QStyle::SP_DesktopIcon};
    if (image < 0 || image >= static_cast<int>(std::size(pictures)))
        return {};
    return QApplication::style()->standardIcon(pictures[image]);
}

// The node must not be null; callers test for that before asking.
BrowserNodeRole RoleOf(const QTreeWidgetItem* node)
{
    return static_cast<BrowserNodeRole>(node->data(0, kNodeRole).toInt());
}

BrowserCategory CategoryOf(const QTreeWidgetItem* node)
{
    return static_cast<BrowserCategory>(node->data(0, kCategoryRole).toInt());
}

bool AnyObjects()
{
    for (BrowserCategory c : kObjectCategories)
        if (MemoryCount(c) > 0)
            return true;
    return false;
}

} // namespace

// The view and the atlas are borrowed and must outlive the dialog. Signals are connected before
// the tree is built, and the explicit TreeView1Change at the end brings the right side into its
// starting state even if no node became current.
TSuperBrowserDlg::TSuperBrowserDlg(QWidget* owner, BrowserView* view, Atlas* atlas, const QString& dataFolder,
                                   FileChooser chooser)
    : QDialog(owner), view_(view), atlas_(atlas), dataFolder_(dataFolder), chooser_(std::move(chooser))
{
    setObjectName(QStringLiteral("SuperBrowserDlg"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // Without this policy the tree would not emit customContextMenuRequested, and the handler
    // below would not run.
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    Image1->setFixedSize(48, 48);
    Image2 = new QLabel(this);
    Image2->setScaledContents(true);
    Image2->setFixedSize(160, 120);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    PopupMenu1 = new QMenu(this);
    Deleta1 = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    Carrega1 = PopupMenu1->addAction(QString());
    Salva1 = PopupMenu1->addAction(QString());
    Visualiza1 = PopupMenu1->addAction(QString());

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(Image1);
    pictures->addWidget(Image2);
    pictures->addWidget(Button1);
    pictures->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(RichEdit1, 1);
    right->addLayout(pictures);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(TreeView1, 2);
    layout->addLayout(right, 3);
    resize(760, 520);

    SetCaptions();
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* node = TreeView1->itemAt(at);
        if (!node)
            return;
        // Selecting first shows the summary of the node under the pointer, so the menu and the
        // right side speak of the same node. popup returns at once; the action fires later and
        // finds its node through clicked_.
        TreeView1->setCurrentItem(node);
        PopupMenu1Popup(node);
        // The position arrives in viewport coordinates, so the viewport, not the tree widget, must
        // map it to the screen.
        PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(at));
    });
    connect(Deleta1, &QAction::triggered, this, [this] { Deleta1Click(); });
    connect(Carrega1, &QAction::triggered, this, [this] { Carrega1Click(); });
    connect(Salva1, &QAction::triggered, this, [this] { Salva1Click(); });
    connect(Visualiza1, &QAction::triggered, this, [this] { Visualiza1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    BuildTree();
    TreeView1Change();
}

void TSuperBrowserDlg::SetCaptions()
{
    setWindowTitle(LoadStr(4787));
    Deleta1->setText(LoadStr(4818));
    Carrega1->setText(LoadStr(4819));
    Salva1->setText(LoadStr(4820));
    Visualiza1->setText(LoadStr(4821));
    Button1->setText(LoadStr(4803));
}

QString TSuperBrowserDlg::DataFolder() const
{
    // An empty folder given at construction means the work area's own, looked up on each call.
    return dataFolder_.isEmpty() ? WorkAreaDataFolder() : dataFolder_;
}

// A null parent makes a top-level node. Role and category are stored as plain integers, which
// RoleOf and CategoryOf cast back.
QTreeWidgetItem* TSuperBrowserDlg::AddNode(QTreeWidgetItem* parent, const QString& text, int image,
                                           BrowserNodeRole role, const QString& path, int category)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    node->setText(0, text);
    node->setIcon(0, NodePicture(image));
    node->setData(0, kPathRole, path);
    node->setData(0, kNodeRole, static_cast<int>(role));
    node->setData(0, kCategoryRole, category);
    return node;
}

// Recursion mirrors the folders on disk. Files at any depth take the category's picture, while
// folders take picture 8 and an empty path; the category is repeated on each level so that a
// nested node still knows it.
void TSuperBrowserDlg::AddDiskEntries(QTreeWidgetItem* parent, const std::vector<BrowserDiskEntry>& entries,
                                      int image, BrowserCategory category)
{
    for (const BrowserDiskEntry& e : entries) {
        if (e.folder) {
            QTreeWidgetItem* folder = AddNode(parent, e.name, 8, BrowserNodeRole::Folder, QString(),
                                              static_cast<int>(category));
            AddDiskEntries(folder, e.children, image, category);
        } else {
            AddNode(parent, e.name, image, BrowserNodeRole::File, e.path, static_cast<int>(category));
        }
    }
}

// Searches only the direct children of the chosen half; null when that half is not there or has no
// node for the category.
QTreeWidgetItem* TSuperBrowserDlg::CategoryNode(bool memory, BrowserCategory category) const
{
    QTreeWidgetItem* group = memory ? memory_ : disk_;
    if (!group)
        return nullptr;
    for (int i = 0; i < group->childCount(); ++i)
        if (CategoryOf(group->child(i)) == category)
            return group->child(i);
    return nullptr;
}

void TSuperBrowserDlg::BuildTree()
{
    // clear deletes the items, so the pointer to one of them has to go first.
    clicked_ = nullptr;
    TreeView1->clear();
    root_ = AddNode(nullptr, LoadStr(4804), 9, BrowserNodeRole::Root);
    disk_ = AddNode(root_, LoadStr(4805), 0, BrowserNodeRole::DiskRoot);
    const QString data = DataFolder();
    // The order of this list is the order of the nodes in the disk half. The infos are copied into
    // it and last for the whole loop.
    for (const BrowserCategoryInfo& info :
         {CategoryInfo(BrowserCategory::Waypoints), CategoryInfo(BrowserCategory::Routes),
          CategoryInfo(BrowserCategory::Zones), CategoryInfo(BrowserCategory::Icons),
          CategoryInfo(BrowserCategory::Texts), CategoryInfo(BrowserCategory::Tracks),
          CategoryInfo(BrowserCategory::WorkAreas)}) {
        QTreeWidgetItem* node = AddNode(disk_, LoadStr(info.textId), info.image, BrowserNodeRole::DiskCategory,
                                        QString(), static_cast<int>(info.category));
        // Work areas are listed from their folder alone; the other categories take in subfolders
        // too.
        const bool recursive = info.category != BrowserCategory::WorkAreas;
        AddDiskEntries(node, ListObjectFolder(CategoryFolder(data, info.category), info.category, recursive),
                       info.image, info.category);
    }
    memory_ = AddNode(root_, LoadStr(4806), 1, BrowserNodeRole::MemoryRoot);
    for (BrowserCategory c : kObjectCategories) {
        const BrowserCategoryInfo& info = CategoryInfo(c);
        QTreeWidgetItem* node = AddNode(memory_, LoadStr(info.textId), info.image, BrowserNodeRole::MemoryCategory,
                                        QString(), static_cast<int>(c));
        for (int i = 0; i < MemoryCount(c); ++i) {
            const GeoObject* object = MemoryObject(c, i);
            if (!object)
                continue;
            QTreeWidgetItem* item =
                AddNode(node, MemoryNodeText(*object, c), info.image, BrowserNodeRole::Object, QString(),
                        static_cast<int>(c));
            // The position in the memory list is stored, not the position among the nodes. If the
            // middle one of three objects is null, it gets no node and the other two carry 0 and
            // 2.
            item->setData(0, kIndexRole, i);
        }
    }
    root_->setExpanded(true);
    disk_->setExpanded(true);
    memory_->setExpanded(true);
}

// On false the outputs are left untouched. On true the index is the one noted when the tree was
// built, so callers still test the object that MemoryObject returns for null.
bool TSuperBrowserDlg::FindMemoryObject(QTreeWidgetItem* node, BrowserCategory& category, int& index) const
{
    if (!node || RoleOf(node) != BrowserNodeRole::Object)
        return false;
    category = CategoryOf(node);
    index = node->data(0, kIndexRole).toInt();
    return true;
}

void TSuperBrowserDlg::WriteSummary(const BrowserSummary& summary)
{
    // Ordinary lines keep the size of the document's default font; only headings (18, bold) and
    // list lines (8) depart from it.
    const QFont base = RichEdit1->document()->defaultFont();
    for (const SummaryLine& line : summary) {
        QTextCharFormat format;
        format.setFontPointSize(line.style == SummaryStyle::Heading    ? 18
                                : line.style == SummaryStyle::ListLine ? 8
                                                                       : base.pointSizeF());
        format.setFontWeight(line.style == SummaryStyle::Heading ? QFont::Bold : QFont::Normal);
        QTextCursor cursor(RichEdit1->document());
        cursor.movePosition(QTextCursor::End);
        // Blocks are opened between lines, not after them: an empty document takes its first line
        // in the block it already has, which avoids a blank line on top.
        if (!RichEdit1->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(line.text, format);
    }
}

// Image1 holds the icon's own bitmap. Content whose path contains .bmp, in either case, is
// previewed in Image2; other content is offered through Button1, so only one of the two is
// visible.
void TSuperBrowserDlg::ShowIconPictures(const Icone& icon)
{
    Image1->show();
    const QString content = icon.GetContentPath();
    if (content.contains(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
        Button1->hide();
        Image2->setPixmap(QPixmap(NormalizeSeparators(content)));
        Image2->show();
    } else {
        Image2->hide();
        Button1->show();
    }
    if (!icon.GetBitmapPath().isEmpty())
        Image1->setPixmap(QPixmap(NormalizeSeparators(icon.GetBitmapPath())));
}

// The text, pictures, button and remembered icon are reset before the node is looked at, so
// nothing of the previous node lingers. Roots and folders fall to the default and leave the side
// blank.
void TSuperBrowserDlg::TreeView1Change()
{
    RichEdit1->clear();
    Image1->hide();
    Image2->hide();
    Button1->hide();
    iconShown_.Reset(nullptr);
    QTreeWidgetItem* node = TreeView1->currentItem();
    clicked_ = node;
    if (!node)
        return;
    switch (RoleOf(node)) {
    case BrowserNodeRole::MemoryCategory:
        WriteSummary(CategoryCountSummary(node->childCount(), node->text(0)));
        break;
    case BrowserNodeRole::DiskCategory:
        // A work area category shows no count.
        if (CategoryOf(node) != BrowserCategory::WorkAreas)
            WriteSummary(CategoryCountSummary(node->childCount(), node->text(0)));
        break;
    case BrowserNodeRole::Object: {
        BrowserCategory category{};
        int index = 0;
        // The result can be ignored because this case already established the Object role.
        FindMemoryObject(node, category, index);
        GeoObject* object = MemoryObject(category, index);
        if (!object)
            break;
        WriteSummary(SummariseObject(*object, category, atlas_));
        if (category == BrowserCategory::Icons) {
            // The cast holds because objects listed under the icon category are Icone objects.
            auto* icon = static_cast<Icone*>(object);
            iconShown_.Reset(icon);
            ShowIconPictures(*icon);
        }
        break;
    }
    case BrowserNodeRole::File: {
        const QString path = node->data(0, kPathRole).toString();
        // Qt stacks override cursors, so each set needs its restore; a return added between the
        // two would leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The callback borrows the object by const reference and uses it only to fill the
        // pictures; no pointer to it is kept.
        WriteSummary(SummariseFile(path, atlas_, [this](const GeoObject& object, BrowserCategory category) {
            if (category == BrowserCategory::Icons)
                ShowIconPictures(static_cast<const Icone&>(object));
        }));
        QApplication::restoreOverrideCursor();
        break;
    }
    default:
        break;
    }
}

// The action handlers depend on clicked_ being set here, even when the node is null. The menu
// itself is decided by MenuFor; this only shows or hides the actions accordingly.
void TSuperBrowserDlg::PopupMenu1Popup(QTreeWidgetItem* node)
{
    clicked_ = node;
    BrowserMenu menu;
    if (node) {
        const BrowserNodeRole role = RoleOf(node);
        // Asks whether this one category holds objects, while AnyObjects asks it of memory as a
        // whole.
        const bool own = role == BrowserNodeRole::MemoryCategory && MemoryCount(CategoryOf(node)) > 0;
        menu = MenuFor(role, AnyObjects(), own);
    }
    Deleta1->setVisible(menu.remove);
    Carrega1->setVisible(menu.load);
    Salva1->setVisible(menu.save);
    Visualiza1->setVisible(menu.show);
}

// Every node is deleted and made again, so a node pointer held by the caller is dead afterwards;
// callers return without using it. Without a view only the tree is refreshed.
void TSuperBrowserDlg::Rebuild()
{
    if (view_)
        view_->Repaint();
    BuildTree();
    TreeView1Change();
}

void TSuperBrowserDlg::Deleta1Click()
{
    QTreeWidgetItem* node = clicked_;
    if (!node)
        return;
    if (RoleOf(node) == BrowserNodeRole::File) {
        if (ShowMessage(LoadStr(4822), LoadStr(4823), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
            return;
        const QString path = node->data(0, kPathRole).toString();
        if (!DeleteFile(path)) {
            // The file is still there, and so is its node.
            ShowMessage(LoadStr(4824) + QLatin1Char('\n') + path, LoadStr(4823), MB_OK, MB_ICONERROR);
            return;
        }
        // Deleting the item also takes it out of the tree, so clicked_ must let go of it first.
        // Only this node goes, which leaves the others expanded as they were, and TreeView1Change
        // then shows whatever node is current.
        clicked_ = nullptr;
        delete node;
        TreeView1Change();
        return;
    }
    BrowserCategory category{};
    int index = 0;
    // Reached for nodes other than files; of these only an object in memory goes further, and only
    // with a view to remove it.
    if (!view_ || !FindMemoryObject(node, category, index))
        return;
    view_->Remove(category, index);
    Rebuild();
}

void TSuperBrowserDlg::Carrega1Click()
{
    QTreeWidgetItem* node = clicked_;
    if (!view_ || !node || RoleOf(node) != BrowserNodeRole::File)
        return;
    const QString path = node->data(0, kPathRole).toString();
    BrowserCategory category{};
    // The category is worked out from the path, not read from the node; a file of no recognised
    // category is not loaded.
    if (!CategoryOfFile(path, category))
        return;
    view_->LoadFile(category, path);
    Rebuild();
}

// What is saved depends on the node: the memory root saves all object categories as a work area, a
// memory category saves only itself, and a single object goes on to the file chooser below.
void TSuperBrowserDlg::Salva1Click()
{
    QTreeWidgetItem* node = clicked_;
    if (!view_ || !node)
        return;
    switch (RoleOf(node)) {
    case BrowserNodeRole::MemoryRoot:
        view_->SaveWorkArea({std::begin(kObjectCategories), std::end(kObjectCategories)});
        Rebuild();
        return;
    case BrowserNodeRole::MemoryCategory:
        view_->SaveWorkArea({CategoryOf(node)});
        Rebuild();
        return;
    case BrowserNodeRole::Object:
        break;
    default:
        return;
    }
    BrowserCategory category{};
    int index = 0;
    FindMemoryObject(node, category, index);
    GeoObject* object = MemoryObject(category, index);
    const BrowserCategoryInfo& info = CategoryInfo(category);
    // A filterId of 0 means there is no file filter to offer, so objects of that category are not
    // saved singly.
    if (!object || info.filterId == 0)
        return;
    const QString extension = QString::fromLatin1(info.extension);
    // The object's own file name is proposed if it has one; otherwise an object named Norte with
    // extension rte is offered as Norte.rte.
    const QString proposed = !object->GetFileName().isEmpty() ? object->GetFileName()
                                                              : object->GetName() + QLatin1Char('.') + extension;
    const QString path = chooser_(this, CategoryFolder(DataFolder(), category), proposed,
                                  LoadStr(info.filterId).section(QLatin1Char('|'), 0, 0), extension);
    // An empty path means that the chooser was cancelled.
    if (path.isEmpty())
        return;
    object->SaveToFile(path);
    // Reading the folders again makes a new file appear in the disk half when it was saved in a
    // folder listed there.
    Rebuild();
}

void TSuperBrowserDlg::Visualiza1Click()
{
    BrowserCategory category{};
    int index = 0;
    // FindMemoryObject also turns down a null node, so clicked_ needs no test of its own. Centring
    // changes no list, and the tree is therefore not rebuilt.
    if (!view_ || !FindMemoryObject(clicked_, category, index))
        return;
    view_->CenterOn(category, index);
    view_->Repaint();
}

void TSuperBrowserDlg::Button1Click()
{
    // Null when no icon is remembered, and then the press does nothing.
    if (Icone* icon = iconShown_.Get())
        icon->OpenContent();
}

// The view is declared before the dialog that points to it, so it is destroyed after it. exec
// blocks until the dialog closes, which keeps both on the stack for as long as they are needed.
void TSuperBrowserDlg::ShowFor(QWidget* owner, GeoCanvas* canvas, Atlas* atlas, const std::function<void()>& repaint)
{
    if (!canvas)
        return;
    CanvasBrowserView view(owner, *canvas, atlas, repaint);
    TSuperBrowserDlg dialog(owner, &view, atlas);
    dialog.exec();
}
