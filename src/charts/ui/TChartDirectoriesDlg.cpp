/*
 * Lets the user edit a list of chart folders without touching the atlas. The constructor copies
 * the atlas's directories into ListBox1, and the add and remove buttons work on that widget alone,
 * so a cancelled dialog leaves nothing to undo. Moving the highlight in the folder tree refills
 * the chart file list, and the same highlight is what ">>" adds.
 */
#include "charts/ui/TChartDirectoriesDlg.h"
#include "config/ui/FitContent.h"

#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

#include "charts/ChartDirectoryChoice.h"
#include "platform/StringTable.h"

TChartDirectoriesDlg::TChartDirectoriesDlg(QWidget* owner, const Atlas& atlas) : QDialog(owner)
{
    ListBox1 = new QListWidget;
    Button1 = new QPushButton(QStringLiteral(">>"));
    Button2 = new QPushButton;
    Button2->setDefault(true);
    Button3 = new QPushButton;
    Button4 = new QPushButton(QStringLiteral("<<"));
    Label1 = new QLabel;
    Label2 = new QLabel;
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model reads folders from this path; setRootIndex below is what makes the view start
    // there too.
    folders_->setRootPath(ChartDirectoryTreeRoot());
    DirectoryListBox1 = new QTreeView;
    DirectoryListBox1->setModel(folders_);
    DirectoryListBox1->setRootIndex(folders_->index(ChartDirectoryTreeRoot()));
    // Column 0 holds the folder name; the model's size, type and date columns are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->setHeaderHidden(true);
    FileListBox1 = new QListWidget;
    Label3 = new QLabel;
    Label4 = new QLabel;
    Label4->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Label2, 0, 2);
    // The tree and the list span rows 1 and 2, which leaves the two arrow buttons stacked between
    // them.
    layout->addWidget(DirectoryListBox1, 1, 0, 2, 1);
    layout->addWidget(Button1, 1, 1);
    layout->addWidget(Button4, 2, 1);
    layout->addWidget(ListBox1, 1, 2, 2, 1);
    layout->addWidget(Label3, 3, 0);
    layout->addWidget(FileListBox1, 4, 0);
    layout->addWidget(Label4, 4, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons, 5, 0, 1, 3);
    // the folder tree is what the user works in: most of the height is its
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 3);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    // Room for 16 lines of text: a font height of 15 pixels gives at least 240.
    DirectoryListBox1->setMinimumHeight(DirectoryListBox1->fontMetrics().height() * 16);
    resize(720, 600);
    GrowToContent(*this);

    setWindowTitle(LoadStr(121));
    Label1->setText(LoadStr(131));
    Label2->setText(LoadStr(141));
    Button2->setText(LoadStr(151));
    Button3->setText(LoadStr(161));
    Label3->setText(LoadStr(142));
    Label4->setText(LoadStr(143));

    ListBox1->addItems(CatalogueDirectories(atlas));
    ListBox1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // The results are 1 and 2; Escape goes through QDialog::reject and gives 0, so a caller must
    // test for 1.
    connect(Button2, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(2); });
    // setModel creates the selection model, so this must come after it.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DirectoryListBox1Change(); });
}

QStringList TChartDirectoriesDlg::Directories() const
{
    QStringList lines;
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    return lines;
}

QString TChartDirectoriesDlg::HighlightedFolder() const
{
    const QModelIndex current = DirectoryListBox1->currentIndex();
    return current.isValid() ? folders_->filePath(current) : QString();
}

void TChartDirectoriesDlg::HighlightFolder(const QString& path)
{
    // A path the model can't find gives an invalid index and leaves the highlight alone. A new
    // highlight fires currentChanged, which refills the file list.
    const QModelIndex index = folders_->index(path);
    if (index.isValid())
        DirectoryListBox1->setCurrentIndex(index);
}

void TChartDirectoriesDlg::DirectoryListBox1Change()
{
    FileListBox1->clear();
    FileListBox1->addItems(ChartFilesIn(HighlightedFolder()));
}

void TChartDirectoriesDlg::Button1Click()
{
    // An empty answer means there is nothing to add.
    const QString path = DirectoryToAdd(HighlightedFolder());
    if (!path.isEmpty())
        ListBox1->addItem(path);
}

void TChartDirectoriesDlg::Button4Click()
{
    // takeItem hands the item over to its caller, hence the delete. With no current line nothing
    // happens.
    if (QListWidgetItem* item = ListBox1->currentItem())
        delete ListBox1->takeItem(ListBox1->row(item));
}

bool TChartDirectoriesDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Delete in the list does the same as "<<"; returning true keeps the key from the list
        // itself.
        Button4Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
