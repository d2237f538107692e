/*
 * Edits an icon's title, content path, zoom, position and picture. The constructor lists the
 * symbol folders and the pictures of one folder, fills the fields from the icon and keeps that
 * state in opened_. Choosing a folder refills the pictures, and choosing a picture may suggest a
 * title and content. On Ok, Typed() gathers the controls, and IconeCfgRefusal and ApplyIconeCfg
 * both receive opened_ beside the new values, so they can tell what was changed.
 */
#include "objects/ui/TIconeCfgDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "objects/Icone.h"
#include "objects/ui/HeldObjectOk.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TIconeCfgDlg::TIconeCfgDlg(QWidget* owner, Icone* icon) : QDialog(owner), icon_(icon)
{
    setWindowTitle(QStringLiteral("Propriedades do Ícone"));
    Label1 = new QLabel(QStringLiteral("Título"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setMaxLength(253);
    Label2 = new QLabel(QStringLiteral("Conteúdo"), this);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setFixedHeight(48);
    // Tab moves to the next field and is not inserted into the path.
    Memo2->setTabChangesFocus(true);
    Button1 = new QPushButton(QStringLiteral("Procura"), this);
    GroupBox1 = new QGroupBox(QStringLiteral("Símbolo"), this);
    Label3 = new QLabel(QStringLiteral("Diretório"), GroupBox1);
    ListBox1 = new QListWidget(GroupBox1);
    Label4 = new QLabel(QStringLiteral("Bitmap"), GroupBox1);
    ListBox2 = new QListWidget(GroupBox1);
    ListBox2->setIconSize(QSize(64, 64));
    Label7 = new QLabel(QStringLiteral("Fator Zoom"), this);
    Edit1 = new QLineEdit(this);
    Label5 = new QLabel(QStringLiteral("Latitude"), this);
    MaskEdit1 = new QLineEdit(this);
    Label6 = new QLabel(QStringLiteral("Longitude"), this);
    MaskEdit2 = new QLineEdit(this);
    Button2 = new QPushButton(QStringLiteral("Ok"), this);
    Button2->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("Cancela"), this);

    auto* symbols = new QGridLayout(GroupBox1);
    symbols->addWidget(Label3, 0, 0);
    symbols->addWidget(Label4, 0, 1);
    symbols->addWidget(ListBox1, 1, 0);
    symbols->addWidget(ListBox2, 1, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit2, 0, 1, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Memo2, 1, 1, 1, 2);
    grid->addWidget(Button1, 1, 3);
    grid->addWidget(GroupBox1, 2, 0, 1, 4);
    grid->addWidget(Label7, 3, 0);
    grid->addWidget(Edit1, 3, 1);
    grid->addWidget(Label5, 4, 0);
    grid->addWidget(MaskEdit1, 4, 1);
    grid->addWidget(Label6, 4, 2);
    grid->addWidget(MaskEdit2, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    library_ = SymbolLibraryFolder();
    // A null icon gives an empty path. The lists are still filled, while the text fields stay
    // blank.
    const QString own = icon ? icon->GetBitmapPath() : QString();
    const QString category = PictureCategory(own);
    const QStringList categories = SymbolCategories(library_);
    ListBox1->addItems(categories);
    // The first category is the fallback when none matches the icon's own folder. The comparison
    // ignores case.
    int current = 0;
    for (int i = 0; i < categories.size(); ++i)
        if (categories[i].compare(category, Qt::CaseInsensitive) == 0)
            current = i;
    // A current row has to be set before FillPictures, which reads the category from it and lists
    // nothing without one.
    if (!categories.isEmpty())
        ListBox1->setCurrentRow(current);
    FillPictures();
    // Done before the signals are connected, so selecting the icon's own picture neither sets
    // listsTouched_ nor replaces the title and content with suggestions.
    ListBox2->setCurrentRow(PictureIndex(pictures_, own));

    SetEditMask(*MaskEdit1, Settings.LatEditMask.toQString());
    SetEditMask(*MaskEdit2, Settings.LonEditMask.toQString());
    if (icon) {
        const IconeCfgFields f = IconeCfgFieldsOf(*icon);
        Edit2->setText(f.title);
        Memo2->setPlainText(f.contentPath);
        MaskEdit1->setText(f.latitude);
        MaskEdit2->setText(f.longitude);
        Edit1->setText(f.zoom);
    }
    // The baseline is read back from the controls, not from the icon, so text altered by a mask or
    // a field's length limit does not look like a user's edit later.
    opened_ = Typed();
    // Set after Typed(), whose result was worked out while opened_ was still empty. From here on,
    // opened_ holds the icon's own picture path.
    opened_.bitmapPath = own;

    ChooseContent = [this](const QString& folder) {
        QFileDialog dialog(this, QString(), folder, QStringLiteral("Todos (*)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front()
                   : QString();
    };
    // a choice by mouse or keyboard alike
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    // Clearing a list can report row -1, which is no choice and is skipped. A click on a new row
    // can arrive through both signals, and running the handler twice gives the same result.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListBox1Click();
    });
    connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListBox2Click();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    RejectWhenGone(*this, icon_);
}

// Keeps row r of ListBox2 equal to pictures_[r], which ListBox2Click and Typed() rely on. Both are
// emptied first, so without a category neither holds stale entries.
void TIconeCfgDlg::FillPictures()
{
    ListBox2->clear();
    pictures_.clear();
    const QListWidgetItem* category = ListBox1->currentItem();
    if (!category)
        return;
    pictures_ = SymbolPictures(library_, category->text());
    for (const QString& path : pictures_) {
        const QImage picture(path);
        // Passing ListBox2 as parent appends the item and gives the list ownership. An image that
        // cannot be read still gets its row, so the rows stay in step with pictures_.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(picture)), PictureLabel(path), ListBox2);
        // The row is sized from the picture itself: 64 by 64 gives a hint of 214 by 74. A null
        // image has no size to use and keeps the default.
        if (!picture.isNull())
            item->setSizeHint(QSize(picture.width() + 10 + 150, picture.height() + 10));
    }
}

void TIconeCfgDlg::ListBox1Click()
{
    // Set even if no picture is then chosen. Refilling drops the picture selection, so
    // ChosenPicture needs this flag beside the selected path.
    listsTouched_ = true;
    FillPictures();
}

void TIconeCfgDlg::ListBox2Click()
{
    listsTouched_ = true;
    const int row = ListBox2->currentRow();
    if (row < 0 || row >= pictures_.size())
        return;
    QString title, content;
    // Without suggestions the title and content already typed are kept; otherwise both are
    // replaced.
    if (!PictureSuggestions(pictures_[row], title, content))
        return;
    // The title is cut to the limit set on Edit2. Memo2 has no limit of its own, so this cut
    // applies to suggestions only: 300 characters become 254, while typed text is not cut here.
    Edit2->setText(title.left(253));
    Memo2->setPlainText(content.left(254));
}

void TIconeCfgDlg::Button1Click()
{
    if (!ChooseContent)
        return;
    const QString chosen = ChooseContent(IconContentFolder());
    // Replaces the whole content with the chosen path. A cancelled dialog returns an empty string
    // and leaves the text alone.
    if (!chosen.isEmpty())
        Memo2->setPlainText(chosen);
}

// Reads the controls without changing them, so it serves both for the opening baseline and for the
// values on Ok.
IconeCfgFields TIconeCfgDlg::Typed() const
{
    IconeCfgFields f;
    f.title = Edit2->text();
    f.contentPath = Memo2->toPlainText();
    f.zoom = Edit1->text();
    f.latitude = MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString());
    f.longitude = MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString());
    const int row = ListBox2->currentRow();
    // No current row, or one beyond pictures_, counts as no selection and gives an empty path.
    // ChosenPicture then decides from that, the opening path and listsTouched_.
    const QString selected = row >= 0 && row < pictures_.size() ? pictures_[row] : QString();
    f.bitmapPath = ChosenPicture(opened_.bitmapPath, listsTouched_, selected);
    return f;
}

// Typed() is evaluated once, before the call, so the check and the change are offered the same
// values. Both callbacks capture this and use opened_ as the state to compare with.
void TIconeCfgDlg::Button2Click()
{
    HeldObjectOk(*this, icon_, Typed(), [this](const IconeCfgFields& typed) { return IconeCfgRefusal(opened_, typed); },
                 [this](Icone& object, const IconeCfgFields& typed) { ApplyIconeCfg(object, opened_, typed); });
}
