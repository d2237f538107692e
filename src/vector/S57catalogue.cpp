// The cell catalogues: every "*.000" of a chart folder's tree, one record per
// cell and one entry per cell in the kernel's cell list.
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

#include "platform/Log.h"
#include "platform/MessageWindow.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"

namespace {

constexpr int MaxCatalogues = 100;

// Size and time of the base file and of every update beside it: the facts
// read from a cell hold while these stay the same.
std::string Signature(const QString& path)
{
    const QFileInfo base(path);
    std::string s;
    // For "AB.000" the filter is "AB.*", which takes in the updates. Sorting by name keeps the
    // signature the same from call to call while the files are unchanged.
    const QFileInfoList files = base.dir().entryInfoList(
        QStringList{base.completeBaseName() + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        s += f.fileName().toStdString() + ':' + std::to_string(f.size()) + ':'
             + std::to_string(f.lastModified().toMSecsSinceEpoch()) + ';';
    }
    return s;
}

// Failures are stored as well, so a bad cell is not read again until one of its files changes. The
// result refers to the entry in S57Kernel.Facts and must be used before that entry is replaced.
const VectorKernel::CellFacts& FactsOf(const QString& path)
{
    const std::string key = path.toStdString();
    // Taken before the cell is read: if a file changes meanwhile, the stored signature no longer
    // matches and the next call reads again.
    const std::string signature = Signature(path);
    auto it = S57Kernel.Facts.find(key);
    if (it != S57Kernel.Facts.end() && it->second.Signature == signature)
        return it->second;
    S57Kernel.Forget(key);
    VectorKernel::CellFacts facts;
    facts.Signature = signature;
    std::shared_ptr<const S57Cell> cell = S57Kernel.Cell(key, &facts.Error, &facts.Notes);
    if (cell) {
        facts.Good = true;
        facts.Header = cell->Header;
    }
    return S57Kernel.Facts[key] = std::move(facts);
}

int BandOf(int intendedUsage)
{
    // Turns the usage number into a single bit: 1 gives 1, 3 gives 4, 5 gives 16. Anything outside
    // 1 to 7 gives 0, which has no band name and the default scale.
    return intendedUsage >= 1 && intendedUsage <= 7 ? 1 << (intendedUsage - 1) : 0;
}

void FillEntry(S57CellEntry& entry, const QString& path, const S57CellHeader& h)
{
    entry.Path = path;
    entry.CellId = 0;
    entry.Dictionary = S57Kernel.Dictionary;
    entry.South = h.South;
    entry.West = h.West;
    entry.North = h.North;
    entry.East = h.East;
    entry.UsageBand = BandOf(h.IntendedUsage);
    QString name = S57CellFileName(path);
    // Takes off a three-character extension: "AB123.000" becomes "AB123". A name that is nothing
    // but an extension is kept.
    if (name.size() > 4 && name[name.size() - 4] == QLatin1Char('.'))
        name.chop(4);
    entry.Name = name;
    entry.Title = name + QStringLiteral(" - (") + S57UsageBandName(entry.UsageBand)
                  + QStringLiteral(")");
    // A cell without a positive compilation scale gets the typical one of its band, such as 4000
    // for band 16.
    entry.Scale = h.CompilationScale > 0 ? h.CompilationScale : S57BandScale(entry.UsageBand);
    entry.Edition = "";
}

// Walks the whole cell list and compares path texts, so callers must give the path in the cleaned
// form S57ReadCatalogue stores. Empty places in the list are skipped.
S57CellEntry* EntryOf(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    for (int i = 0; i < S57Kernel.CellList.Count(); ++i) {
        S57CellEntry* e = S57Kernel.CellList.Get(i);
        if (e && e->Path == utf8.constData())
            return e;
    }
    return nullptr;
}

// The one bounds check behind both record getters. The pointer leads into the catalogue's vector
// and must not be kept beyond a change of the catalogues.
const S57CatalogueRecord* RecordAt(int catalogue, int cell)
{
    if (catalogue < 0 || catalogue >= S57CatalogueCount())
        return nullptr;
    const auto& records = S57Kernel.Catalogues[static_cast<std::size_t>(catalogue)].Records;
    if (cell < 0 || cell >= static_cast<int>(records.size()))
        return nullptr;
    return &records[static_cast<std::size_t>(cell)];
}

} // namespace

QString S57CellFileName(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // When neither separator occurs, cut is -1 and the whole text is returned. The colon covers a
    // drive without a slash: "C:AB.000" gives "AB.000".
    const qsizetype cut = std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char(':')));
    return p.mid(cut + 1);
}

// Takes the bit from BandOf, not the usage number: usage 5 arrives here as 16. A combination of
// bits has no name.
QString S57UsageBandName(int band)
{
    switch (band) {
    case 1: return QStringLiteral("OVERVIEW");
    case 2: return QStringLiteral("GENERAL");
    case 4: return QStringLiteral("COASTAL");
    case 8: return QStringLiteral("APPROACH");
    case 16: return QStringLiteral("HARBOUR");
    case 32: return QStringLiteral("BERTHING");
    case 64: return QStringLiteral("BOARDING");
    default: return QString();
    }
}

QString S57HorizontalDatumName(int code)
{
    return code == 2 ? QStringLiteral("WGS84") : QStringLiteral("(%1)").arg(code);
}

QString S57VerticalDatumName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("MLWS");
    case 3: return QStringLiteral("MSL");
    case 6: return QStringLiteral("LLWS");
    case 10: return QStringLiteral("ALAT");
    case 19: return QStringLiteral("AMSL");
    case 23: return QStringLiteral("LAT");
    default: return QStringLiteral("(%1)").arg(code);
    }
}

int S57BandScale(int band)
{
    switch (band) {
    case 1: return 1500000;
    case 2: return 350000;
    case 4: return 90000;
    case 8: return 22000;
    case 16: return 4000;
    // Bands 32 and 64 share this scale with an unknown band.
    default: return 1000;
    }
}

bool S57ReadCatalogue(const char* directory)
{
    if (!S57KernelActive || !S57Kernel.Dictionary || !directory)
        return false;
    const QString folder = QString::fromUtf8(directory);
    if (!QFileInfo(folder).isDir() || S57CatalogueCount() >= MaxCatalogues)
        return false;

    QStringList paths;
    QDirIterator walk(folder, QStringList{QStringLiteral("*.000")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        paths << QDir::cleanPath(walk.next());
    // The order in which a directory walk finds files is not fixed; sorting gives the same folder
    // the same cell indices each time.
    std::sort(paths.begin(), paths.end());

    S57CatalogueSlot slot;
    const int index = S57CatalogueCount();
    for (const QString& path : paths) {
        const QByteArray utf8 = path.toUtf8();
        // Paths over 255 bytes in UTF-8 are left out without a log line; the limit counts bytes,
        // not characters.
        if (utf8.size() > 255)
            continue;
        const VectorKernel::CellFacts& facts = FactsOf(path);
        // Notes are stored with the facts, so they are logged again on each rebuild, even when the
        // cell itself was not read again.
        for (const std::string& note : facts.Notes)
            WriteLog("S57 %s: %s", utf8.constData(), note.c_str());
        if (!facts.Good) {
            WriteLog("S57 %s: ...FAILED! %s", utf8.constData(), facts.Error.c_str());
            if (MsgWindowDlg) {
                MsgWindowDlg->AddLine(QStringLiteral("...FAILED!"));
                MsgWindowDlg->ProcessEvents();
            }
            continue;
        }
        // A rebuild finds the cells it knows: their entries change in place,
        // so that charts holding them stay valid and see the new facts.
        S57CellEntry* entry = EntryOf(path);
        if (!entry) {
            auto made = std::make_unique<S57CellEntry>();
            // If the list refuses the entry, made still owns it and frees it, and the loop ends
            // with the cells gathered so far. Once it is accepted, release keeps it from being
            // freed here while the list points to it.
            if (S57Kernel.CellList.Add(made.get()) != 1)
                break;
            entry = made.release();
        }
        FillEntry(*entry, path, facts.Header);
        S57CatalogueRecord record;
        record.CatalogueIndex = index;
        // Counts the records kept, not the paths walked, so failed or skipped cells leave no gaps
        // and the index matches the place RecordAt uses.
        record.CellIndex = static_cast<int>(slot.Records.size());
        record.CellPath = utf8.constData();
        record.CellEntry = entry;
        slot.Records.push_back(record);
    }
    // The slot is added even when no cell was usable, so true means the folder was walked, not
    // that it held cells. Its place equals the index already written into its records.
    S57Kernel.Catalogues.push_back(std::move(slot));
    return true;
}

int S57CatalogueCount() { return static_cast<int>(S57Kernel.Catalogues.size()); }

int S57CatalogueCellCount(int catalogue)
{
    if (catalogue < 0 || catalogue >= S57CatalogueCount())
        return 0;
    return static_cast<int>(S57Kernel.Catalogues[static_cast<std::size_t>(catalogue)].Records.size());
}

bool S57GetCatalogueRecord(int catalogue, int cell, S57CatalogueRecord& record)
{
    const S57CatalogueRecord* r = RecordAt(catalogue, cell);
    if (!r)
        return false;
    // The caller's own entry pointer survives the copy; S57GetCellEntry is the call that hands out
    // the catalogue's entry.
    S57CellEntry* keep = record.CellEntry;
    record = *r;
    record.CellEntry = keep;
    return true;
}

bool S57GetCellEntry(int catalogue, int cell, S57CellEntry*& entry)
{
    const S57CatalogueRecord* r = RecordAt(catalogue, cell);
    entry = r ? r->CellEntry : nullptr;
    return r != nullptr;
}

void S57FreeCatalogues()
{
    // The records go, and with them the record pointers; a later S57ReadCatalogue looks for known
    // entries in the cell list, not in the records.
    S57Kernel.Catalogues.clear();
    S57EndView();
}

S57CellEntry* S57FindCell(const char* path)
{
    if (!S57KernelActive || !path)
        return nullptr;
    return EntryOf(QString::fromUtf8(path));
}

// Works from the path alone, without a catalogue. It fills only the header fields, leaves the
// indices, path and entry as they were, and does not touch the record on failure.
bool S57ReadCellHeader(const char* path, S57CatalogueRecord& record)
{
    if (!S57KernelActive || !path)
        return false;
    std::shared_ptr<const S57Cell> cell = S57Kernel.Cell(path);
    if (!cell)
        return false;
    const S57CellHeader& h = cell->Header;
    record.South = h.South;
    record.West = h.West;
    record.North = h.North;
    record.East = h.East;
    // Shows the scale as the header gives it, "1:0" included; the fallback by band applies only to
    // the cell entry.
    record.HeaderText = QStringLiteral("1:%1").arg(h.CompilationScale);
    record.Item2 = h.DataSetName;
    // An empty or non-numeric edition becomes 0, and so does the update number below.
    record.Item3 = QByteArray::fromStdString(h.Edition).toInt();
    record.UsageBand = BandOf(h.IntendedUsage);
    record.UsageBandName = S57UsageBandName(record.UsageBand);
    record.Item18 = QByteArray::fromStdString(h.Update).toInt();
    // Keeps the first eight characters; a shorter or empty date is taken as it is.
    record.Item5 = h.IssueDate.substr(0, 8);
    record.Item6 = h.UpdateDate.substr(0, 8);
    record.Item9 = h.UpdatesApplied;
    record.HorizontalDatum = h.HorizontalDatum;
    record.HorizontalDatumName = S57HorizontalDatumName(h.HorizontalDatum);
    record.VerticalDatum = h.VerticalDatum;
    record.VerticalDatumName = S57VerticalDatumName(h.VerticalDatum);
    record.SoundingDatum = h.SoundingDatum;
    // Sounding datums use the same codes as vertical ones, so one name table serves both.
    record.SoundingDatumName = S57VerticalDatumName(h.SoundingDatum);
    return true;
}
