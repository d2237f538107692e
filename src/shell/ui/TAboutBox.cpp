/*
 * Builds the about window in code: three tabs above a row of buttons, with every widget made
 * before its text is filled in. The constructor ends by calling SetCaptions and FillDiagnostics,
 * and both write into widgets made earlier, so that order has to stay. Diagnostic lines reach the
 * coloured list through AddLine, which appends at the end of the document and counts in lines_ how
 * many it has written. The two handlers do little themselves: one forwards to the Help callback,
 * the other stores a screen mode and shows a message.
 */
#include "shell/ui/TAboutBox.h"

#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "shell/AboutDiagnostics.h"
#include "shell/Globals.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutBox"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // A lambda with this as context needs no slot declaration, and Qt drops the connection when
    // the dialog is destroyed.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button3 = new QPushButton(this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // the start-up enables it once the window is made
    Button3->setEnabled(false);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Panel1 = new QWidget(TabSheet1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ProductName = new QLabel(QStringLiteral("VELMORA"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    // Twice the label's own point size, so a 9 point default gives an 18 point name.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    ProductName->setFont(big);
    Version = new QLabel(QStringLiteral("Build"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Comments = new QLabel(Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    auto* build = new QHBoxLayout;
    build->addWidget(Version);
    build->addWidget(Label2);
    build->addStretch();
    auto* panel = new QVBoxLayout(Panel1);
    panel->addWidget(ProductName);
    panel->addLayout(build);
    panel->addWidget(Comments);
    panel->addStretch();
    (new QVBoxLayout(TabSheet1))->addWidget(Panel1);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    Memo1 = new QPlainTextEdit(TabSheet2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    (new QVBoxLayout(TabSheet2))->addWidget(Memo1);

    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    RichEdit1 = new QTextEdit(TabSheet3);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    (new QVBoxLayout(TabSheet3))->addWidget(RichEdit1);

    // Titles stay empty until SetCaptions sets them by position, so the order of these three calls
    // must match its indexes 0 to 2.
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    PageControl1->addTab(TabSheet3, QString());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    resize(480, 420);

    SetCaptions();
    FillDiagnostics();
    Label2->setText(BuildDateDigits());
}

// Only texts from the string table are set here, so it can be called again at any time; the
// product name, "Build" and "OK" are fixed in the constructor.
void TAboutBox::SetCaptions()
{
    setWindowTitle(LoadStr(4938));
    Button1->setText(LoadStr(4939));
    Button3->setText(LoadStr(4941));
    PageControl1->setTabText(0, LoadStr(4943));
    PageControl1->setTabText(1, LoadStr(4944));
    PageControl1->setTabText(2, LoadStr(4945));
}

// Appends without clearing first: a second call would repeat the whole list under the first one.
void TAboutBox::FillDiagnostics()
{
    const DiagnosticPlaces places = ReadDiagnosticPlaces(AppDir(), QCoreApplication::applicationFilePath());
    // the lines are laid out once at the end, not once per line
    QTextCursor batch(RichEdit1->document());
    // The edit block belongs to the document, not to this cursor, so the insertions AddLine makes
    // through its own cursor fall inside it too.
    batch.beginEditBlock();
    for (const DiagnosticLine& line : AboutDiagnosticLines(places, LocalNow(), VectorReaderDiagnostic()))
        AddLine(line.Text, line.Colour);
    batch.endEditBlock();
}

void TAboutBox::AddFileLine(const QString& path)
{
    const DiagnosticLine line = FileDiagnostic(path);
    AddLine(line.Text, line.Colour);
}

void TAboutBox::AddDirectoryLine(const QString& path)
{
    const DiagnosticLine line = FolderDiagnostic(path);
    AddLine(line.Text, line.Colour);
}

void TAboutBox::AddLine(const QString& text, std::uint32_t colour)
{
    // the box's own format stays as it is: only the new line takes the colour
    QTextCharFormat format;
    // The lowest byte is red: 0x000000FF gives (255, 0, 0) and 0x00FF0000 gives (0, 0, 255).
    format.setForeground(QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                                static_cast<int>((colour >> 16) & 0xFF)));
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    // A new block goes before each line except the first, which leaves no blank line at the top or
    // the bottom.
    if (lines_++ > 0)
        cursor.insertBlock();
    cursor.insertText(text, format);
    // While the constructor fills the list the dialog is not yet visible, so focus moves only for
    // lines added later.
    if (RichEdit1->isVisible() && RichEdit1->isEnabled())
        RichEdit1->setFocus();
}

void TAboutBox::Button1Click()
{
    // Calling an empty std::function throws, so a click before Help is set does nothing.
    if (Help)
        Help();
}

void TAboutBox::Button3Click()
{
    // The path is joined as it stands, which relies on AppDir() ending in a separator. The running
    // layout is not rebuilt here.
    StoreNextScreenMode(AppDir() + QStringLiteral("redov.ini"), TouchScreenMode);
    ShowMessage(LoadStr(4942), QString(), MB_OK, MB_ICONINFORMATION);
}
