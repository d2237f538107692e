/*
 * Prints a dialog's grid as a titled report, and the four concrete forms differ only in default
 * title, headers, column range and whether a start line is given. Their Print methods all go
 * through PrintGrid, which asks for the title, fills report_ and hands it two callbacks. The
 * callbacks share grid_ and row_: QuickRep1BeforePrint resets the counter, then each
 * QuickRep1NeedData call delivers one data row until it returns false.
 */
#include "objects/ListPrintForms.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geoobject.h"
#include "geo/Geopoint.h"
#include "objects/Estimatedposition.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <utility>

ListPrintForm::ListPrintForm(QString defaultTitle, QStringList headers, int firstColumn, int lastColumn)
    : defaultTitle_(std::move(defaultTitle)), headers_(std::move(headers)), firstColumn_(firstColumn),
      lastColumn_(lastColumn)
{
    // Pads the headers to the width of the column range, so header and cell counts agree: the
    // route form prints columns 0 to 10 but names nine, and gets two empty headers.
    while (headers_.size() < lastColumn_ - firstColumn_ + 1)
        headers_.append(QString());
}

bool ListPrintForm::QuickRep1BeforePrint()
{
    row_ = 0;
    // A grid holding only its header row passes here; the first QuickRep1NeedData call then
    // returns false.
    return grid_ && !grid_->rows.isEmpty();
}

bool ListPrintForm::QuickRep1NeedData(QStringList& cells)
{
    // row_ counts the data rows already delivered, and the + 1 skips the header row. With three
    // grid rows, the calls give rows 1 and 2, then false.
    if (!grid_ || row_ + 1 >= grid_->rows.size())
        return false;
    const QStringList& row = grid_->rows[row_ + 1];
    cells.clear();
    for (int c = firstColumn_; c <= lastColumn_; ++c)
        cells.append(c < row.size() ? row[c] : QString());
    ++row_;
    return true;
}

bool ListPrintForm::PrintGrid(const ListPrintGrid* grid, const QString& proposedTitle, const ListPrintStart* start,
                              const ReportTarget& target)
{
    if (!grid)
        return false;
    grid_ = grid;
    // Starting from a fresh report keeps the start line of an earlier print out of one that has
    // none.
    report_ = BandedReport();
    report_.title = defaultTitle_;
    report_.headers = headers_;
    QString typed = proposedTitle;
    if (!InputQuery(QStringLiteral("Título"), QStringLiteral("Entre com um título para o relatório"), typed))
        return false;
    // Clearing the proposed title brings back the form's default.
    if (!typed.isEmpty())
        report_.title = typed;
    report_.printedAt = EstimatedPositionListTime(DateTimeToDays(LocalNow()));
    if (start) {
        report_.startLabel = QStringLiteral("Início:");
        report_.startText = DisplayCoordinate(Latitude(start->latitude), Settings.CoordinatesDecPlaces) + QStringLiteral(" - ")
                            + DisplayCoordinate(Longitude(start->longitude), Settings.CoordinatesDecPlaces)
                            + QStringLiteral("    ") + EstimatedPositionListTime(DateTimeToDays(start->time));
    }
    // Both callbacks capture this, so they are removed once Print returns; a copy taken through
    // Report() then holds no pointer to the form.
    report_.beforePrint = [this] { return QuickRep1BeforePrint(); };
    report_.needData = [this](QStringList& cells) { return QuickRep1NeedData(cells); };
    const bool printed = report_.Print(target);
    report_.beforePrint = nullptr;
    report_.needData = nullptr;
    return printed;
}

// Printing starts at grid column 1, so column 0 of the dialog's grid stays off the paper.
TWaypointsListPrintDlg::TWaypointsListPrintDlg()
    : ListPrintForm(QStringLiteral("VELMORA - Waypoints"),
                    {QStringLiteral("Nome *"), QStringLiteral("BRG"), QStringLiteral("DTG"), QStringLiteral("TTG *"),
                     QStringLiteral("Veloc *"), QStringLiteral("ETA"), QStringLiteral("Latitude *"),
                     QStringLiteral("Longitude *"), QStringLiteral("Raio *")},
                    1, 9)
{
}

bool TWaypointsListPrintDlg::Print(const ListPrintGrid* grid, const ListPrintStart& start, const ReportTarget& target)
{
    return PrintGrid(grid, QString(), &start, target);
}

TRouteEditPrintDlg::TRouteEditPrintDlg()
    : ListPrintForm(QStringLiteral("VELMORA - Rota"),
                    {QStringLiteral("N"), QStringLiteral("Waypoints"), QStringLiteral("DTG"), QStringLiteral("BRG"),
                     QStringLiteral("TTG *"), QStringLiteral("Veloc *"), QStringLiteral("TDTG"), QStringLiteral("ETE"),
                     QStringLiteral("ETA")},
                    0, 10)
{
}

bool TRouteEditPrintDlg::Print(const ListPrintGrid* grid, const ListPrintStart& start, const QString& routeName,
                               const ReportTarget& target)
{
    return PrintGrid(grid, routeName, &start, target);
}

TTrackPrintDlg::TTrackPrintDlg()
    : ListPrintForm(QStringLiteral("VELMORA - Rastro"),
                    {QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("Data"), QStringLiteral("Hora"),
                     QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Veloc."),
                     QStringLiteral("Rumo"), QStringLiteral("Info")},
                    0, 8)
{
}

bool TTrackPrintDlg::Print(const ListPrintGrid* grid, const QString& trackName, const ReportTarget& target)
{
    return PrintGrid(grid, trackName, nullptr, target);
}

TIconeListPrintDlg::TIconeListPrintDlg()
    : ListPrintForm(QStringLiteral("VELMORA - Ícones"),
                    {QStringLiteral("Latitude *"), QStringLiteral("Longitude *"), QStringLiteral("Título *"),
                     QStringLiteral("Conteúdo *")},
                    1, 4)
{
}

bool TIconeListPrintDlg::Print(const ListPrintGrid* grid, const ReportTarget& target)
{
    return PrintGrid(grid, QString(), nullptr, target);
}
