/*
 * Lets the user choose a folder in a tree and closes with a result only if that folder passes the
 * package check. The tree's current index is the one record of the choice: the place list and the
 * start folder set it through SetCurrentFolder, and CurrentFolder reads it back. The folder's name
 * alone enables the import button, while Button1Click runs the full check and sets ResultPath
 * before it accepts.
 */
#include "objects/ui/TImportDlg.h"

#include "objects/PackageImport.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

// The root and the home folder come first, then the sorted mounts. The prefixes end in a slash, so
// a volume mounted at /mnt/disk is offered but one at /mnt itself is not. The contains test drops
// a mount already listed, such as a home folder that is its own volume there.
QStringList TImportDlg::Places()
{
    QStringList places{QStringLiteral("/"), QDir::homePath()};
    QStringList media;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/")) ||
            root.startsWith(QStringLiteral("/mnt/")))
            media.append(root);
    }
    media.sort();
    for (const QString& m : media)
        if (!places.contains(m))
            places.append(m);
    return places;
}

TImportDlg::TImportDlg(QWidget* owner, const QString& startFolder) : QDialog(owner)
{
    setObjectName(QStringLiteral("ImportDlg"));
    Label1 = new QLabel(this);
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->addItems(Places());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    model_ = new QFileSystemModel(this);
    // Folders only, hidden ones included, so files never appear in the tree.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setRootPath(QStringLiteral("/"));
    DirectoryListBox1->setModel(model_);
    DirectoryListBox1->setRootIndex(model_->index(QStringLiteral("/")));
    for (int column = 1; column < model_->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setSortingEnabled(true);
    DirectoryListBox1->sortByColumn(0, Qt::AscendingOrder);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DriveComboBox1);
    layout->addWidget(DirectoryListBox1, 1);
    layout->addLayout(buttons);
    resize(420, 460);

    SetCaptions();
    // textActivated comes from the user's choice and not from code, and it also comes when the
    // same place is picked again, which leads back to that place after browsing elsewhere.
    connect(DriveComboBox1, &QComboBox::textActivated, this, [this](const QString& place) { SetCurrentFolder(place); });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would hang on the old one.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateImportButton(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    SetCurrentFolder(startFolder.isEmpty() ? QDir::homePath() : startFolder);
    // SetCurrentFolder returns early for a folder the model does not know, so the button's first
    // state is set here in any case.
    UpdateImportButton();
}

void TImportDlg::SetCaptions()
{
    setWindowTitle(LoadStr(4784));
    Button1->setText(LoadStr(4785));
    Button2->setText(LoadStr(161));
    Label1->setText(LoadStr(4786));
}

QString TImportDlg::CurrentFolder() const
{
    const QModelIndex current = DirectoryListBox1->currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

// An unknown path leaves the present choice and the button as they were.
void TImportDlg::SetCurrentFolder(const QString& folder)
{
    const QModelIndex index = model_->index(folder);
    if (!index.isValid())
        return;
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
    DirectoryListBox1->expand(index);
    UpdateImportButton();
}

void TImportDlg::UpdateImportButton()
{
    // Follows the folder chosen now; no folder chosen, nothing to import.
    Button1->setEnabled(IsPackageFolderName(CurrentFolder()));
}

void TImportDlg::Button1Click()
{
    const QString folder = CurrentFolder();
    const PackageCheck check = CheckPackageFolder(folder);
    // A refusal keeps the dialog open with ResultPath untouched, so the user can choose another
    // folder.
    if (check != PackageCheck::Ok) {
        ShowMessage(PackageRefusal(check, folder), LoadStr(4784), MB_OK, MB_ICONWARNING);
        return;
    }
    ResultPath = PackageWorkAreaPath(folder);
    accept();
}
