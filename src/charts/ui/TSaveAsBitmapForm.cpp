/*
 * Dialog that exports the chart named in one text box to the bitmap named in another and shows
 * progress meanwhile. The constructor leaves both path boxes empty, so whoever opens the dialog
 * has to fill them. The button runs Button1Click, which hands ExportChartBitmap a callback that
 * forwards to OnProgress. Success closes the dialog with accept; a failure keeps it open.
 */
#include "charts/ui/TSaveAsBitmapForm.h"

#include <algorithm>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "charts/ChartBitmapExport.h"
#include "charts/Chartimages.h"
#include "platform/Messages.h"
#include "platform/ShellOpen.h"
#include "platform/StringTable.h"

namespace {

QPlainTextEdit* PathMemo(bool bold)
{
    auto* memo = new QPlainTextEdit;
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setMaximumHeight(48);
    if (bold) {
        QFont font = memo->font();
        font.setBold(true);
        memo->setFont(font);
    }
    return memo;
}

} // namespace

TSaveAsBitmapForm::TSaveAsBitmapForm(QWidget* owner) : QDialog(owner)
{
    Memo1 = PathMemo(false);
    Memo2 = PathMemo(true);
    Button1 = new QPushButton;
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(Memo2);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    setWindowTitle(LoadStr(1196));
    Button1->setText(LoadStr(1197));
    connect(Button1, &QPushButton::clicked, this, [this] {
        // a failure leaves the paths for the user to mend
        if (Button1Click())
            accept();
    });
}

bool TSaveAsBitmapForm::OnProgress(int event, int value)
{
    switch (event) {
    case BitmapExportStart:
        // A row count of 0 would make the range 0 to 0, which Qt draws as a busy indicator, so the
        // maximum is at least 1.
        ProgressBar1->setMaximum(std::max(value, 1));
        ProgressBar1->setValue(0);
        break;
    case BitmapExportRow:
        // value is not used here: the bar counts the row events itself and stops at its maximum if
        // more arrive than were announced.
        ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
        break;
    case BitmapExportEnd:
        ProgressBar1->setValue(ProgressBar1->maximum());
        break;
    default:
        break;
    }
    return true;
}

bool TSaveAsBitmapForm::Button1Click()
{
    const QString bitmap = Memo2->toPlainText();
    const bool saved = ExportChartBitmap(Memo1->toPlainText(), bitmap,
                                         [this](int event, int value) { OnProgress(event, value); });
    if (!saved) {
        ShowMessage(LoadStr(1199), LoadStr(1196), MB_OK, MB_ICONERROR);
        return false;
    }
    if (ShowMessage(LoadStr(1198), LoadStr(1196), MB_YESNO, MB_ICONQUESTION) == IDYES)
        InstalledShellOpener().Open(bitmap);
    // Declining to open the bitmap is still a success, so the dialog closes.
    return true;
}
