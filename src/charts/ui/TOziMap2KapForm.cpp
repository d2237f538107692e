/*
 * Converts an OZI .map calibration to a KAP chart and, if asked, enters the result in the atlas.
 * Button2Click checks the entries and runs the conversion in the window's own thread. Meanwhile
 * Generator calls OnGeneratorEvent, which passes to GeneratorEvent for the status text, the
 * progress bar and the error message. The failureShown_ flag links the two: it tells Button2Click
 * whether the user has already seen why a conversion failed.
 */
#include "charts/ui/TOziMap2KapForm.h"

#include "charts/OziConversionRules.h"
#include "platform/AppDir.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The rights line of the charts this window writes.
const char* const CommentLine = "Carta convertida de calibracao OZI pelo VELMORA";

} // namespace

// The atlas is held by reference and must outlive the window.
TOziMap2KapForm::TOziMap2KapForm(Atlas& atlas, QWidget* parent)
    : QDialog(parent), atlas_(atlas)
{
    setWindowTitle(LoadStr(522));
    setModal(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(48);
    Button1 = new QPushButton(QStringLiteral("..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Gera .KAP da carta"));
    Edit2 = new QLineEdit(QStringLiteral("Carta MAP convertida para KAP"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(QStringLiteral("100000"), this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit1 = new QLineEdit(QStringLiteral("MAP0001"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1 = new QCheckBox(LoadStr(529), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // This range holds until EventRowCount sets the number of rows.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button2 = new QPushButton(LoadStr(527), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(LoadStr(528), this);
    Button3->setObjectName(QStringLiteral("Button3"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(LoadStr(523), this), 0, 0);
    grid->addWidget(Memo1, 0, 1, 1, 3);
    grid->addWidget(Button1, 0, 4);
    grid->addWidget(new QLabel(LoadStr(524), this), 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("1:"), this), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    grid->addWidget(new QLabel(LoadStr(525), this), 2, 2);
    grid->addWidget(Edit1, 2, 3, 1, 2);
    grid->addWidget(CheckBox1, 3, 0, 1, 5);
    grid->addWidget(ProgressBar1, 4, 0, 1, 5);
    grid->addWidget(Label3, 5, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    grid->addLayout(buttons, 6, 0, 1, 5);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // The callback is a static function with a context pointer, so the window passes itself along.
    // It is set last, when the widgets that the events write to exist.
    Generator.SetCallback(&TOziMap2KapForm::OnGeneratorEvent, this);
}

TOziMap2KapForm::~TOziMap2KapForm()
{
    // Detaches the callback first, so that no event can reach a window being destroyed.
    Generator.SetCallback(nullptr, nullptr);
}

void TOziMap2KapForm::Button1Click()
{
    const QString file = QFileDialog::getOpenFileName(this, windowTitle(), AppDir(),
                                                      QStringLiteral("Maps (*.map *.MAP)"));
    // A cancelled file dialog returns an empty name and leaves the earlier entry in place.
    if (!file.isEmpty())
        Memo1->setPlainText(file);
}

void TOziMap2KapForm::Button2Click()
{
    const QString mapPath = Memo1->toPlainText().trimmed();
    if (mapPath.isEmpty()) {
        ShowMessage(QStringLiteral("Indique o arquivo .map primeiro!"), windowTitle());
        return;
    }
    const QString folder = OziMapsFolder(AppDir());
    // mkpath also succeeds when the folder exists. The folder is made and added to the catalogue's
    // directories before the conversion, so both remain if the user declines to overwrite or the
    // conversion fails.
    QDir().mkpath(folder);
    AddCatalogueDirectory(atlas_, folder);

    QString chartId = Edit1->text().trimmed();
    // The id names the chart's file: one that would leave the folder is none.
    if (!IsChartIdFileName(chartId))
        chartId.clear();
    const QString title = Edit2->text();
    int scale = 0;
    if (!ParseScaleDenominator(Edit3->text(), scale))
        scale = 0; // refused by the converter, with its message
    // Without a usable id the path is built on "_", while the converter still receives the empty
    // id. The overwrite question below is skipped in that case.
    const QString kapPath = OziKapPath(folder, chartId.isEmpty() ? QStringLiteral("_") : chartId);
    if (!chartId.isEmpty() && QFileInfo::exists(kapPath)) {
        const QString question = QStringLiteral("Arquivo %1 já existe. Substitui?")
                                     .arg(QFileInfo(kapPath).fileName());
        // Any answer but Yes leaves here, before the button, the cursor or the flag has been
        // changed.
        if (ShowMessage(question, QStringLiteral("Atenção"), MB_YESNOCANCEL) != IDYES)
            return;
    }

    Label3->clear();
    // GeneratorEvent calls processEvents while rows are written, so an enabled button would let a
    // click start a second conversion inside this one.
    Button2->setEnabled(false);
    // Must be cleared before each run, or a message from an earlier failure would suppress the
    // general one below.
    failureShown_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = Generator.ConvertOziMap(mapPath, kapPath, chartId,
                                                 QString::fromUtf8(CommentLine), QString(), title,
                                                 scale, true);
    if (written && CheckBox1->isChecked()) {
        Label3->setText(QStringLiteral("Atualizando atlas..."));
        // Painted at once, because control doesn't return to the event loop before the cataloguing
        // starts.
        Label3->repaint();
        CatalogueConvertedChart(atlas_, kapPath);
    }
    QApplication::restoreOverrideCursor();
    Button2->setEnabled(true);
    Label3->clear();
    if (!written) {
        // the user corrects the entry the message named and converts again
        if (!failureShown_)
            ShowMessage(QStringLiteral("A carta não foi convertida."), windowTitle(), MB_OK, MB_ICONERROR);
        return;
    }
    // Reached only with a chart written; after a failure the window stays open with its entries.
    accept();
}

void TOziMap2KapForm::Button3Click()
{
    reject();
}

bool TOziMap2KapForm::OnGeneratorEvent(void* form, int eventId, void* data)
{
    // The form pointer is the one given to SetCallback in the constructor.
    static_cast<TOziMap2KapForm*>(form)->GeneratorEvent(eventId, data);
    return true;
}

void TOziMap2KapForm::GeneratorEvent(int eventId, void* data)
{
    QString status;
    // An event with no status text leaves the label as it was.
    if (OziStatusText(eventId, data, status))
        Label3->setText(status);
    switch (eventId) {
    case KapGen::EventRowCount:
        // The type behind data depends on the event: here a 32-bit row count, for EventFailed a
        // Failure. A count of 500 gives the range 0 to 500, and each EventRow adds one. Without
        // data the range is 0 to 0, which Qt shows as a busy bar.
        ProgressBar1->setRange(0, data ? *static_cast<const std::int32_t*>(data) : 0);
        ProgressBar1->setValue(0);
        break;
    case KapGen::EventRow:
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Lets the window repaint and respond during the long conversion.
        QApplication::processEvents();
        break;
    case KapGen::EventTag:
        QApplication::processEvents();
        break;
    case KapGen::EventFailed: {
        const auto* failure = static_cast<const KapGen::Failure*>(data);
        Button2->setEnabled(true);
        // A failure without details leaves the flag false, so Button2Click shows its general
        // message instead.
        failureShown_ = failure != nullptr;
        if (failure)
            ShowMessage(OziErrorMessage(failure->code, failure->name, failure->subject), windowTitle(), MB_OK,
                        MB_ICONERROR);
        break;
    }
    case KapGen::EventDone:
        // Fills the bar whatever number of row events came.
        ProgressBar1->setValue(ProgressBar1->maximum());
        Button2->setEnabled(true);
        break;
    default:
        // Other events don't process the queue, so the label is repainted directly to show its new
        // text.
        Label3->repaint();
        break;
    }
}
