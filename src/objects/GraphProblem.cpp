/*
 * Holds the data of a tour problem and the services a solver builds on: lookups, a penalty file
 * reader, a log, events and an enumerator of orders. Cost, BuildTour, Solve and
 * EvaluatePermutation are hooks for a derived class; LogTour and Permute call into them. Edges and
 * arc penalties are plain lists searched from end to end, and a duplicate makes a lookup fail
 * instead of picking one. Nodes must be added before ReadNodePenalties, which refuses a penalty
 * for an index that does not exist.
 */
#include "objects/GraphProblem.h"

#include "geo/Bufferedfile.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A whole value such as 7.0 passes and 3.5 does not. The range is tested before the cast, because
// converting a double that does not fit an int32 is undefined. The output is written only on
// success.
bool ReadNodeNumber(std::string_view field, std::int32_t& node)
{
    double value = 0.0;
    if (!ParseDecimal(Trimmed(field), value) || value != std::trunc(value) || value < INT32_MIN
        || value > INT32_MAX)
        return false;
    node = static_cast<std::int32_t>(value);
    return true;
}

bool ReadPenalty(std::string_view field, double& penalty)
{
    double value = 0.0;
    // ParseDecimal takes finite numbers only; a negative or huge penalty would
    // lose a node from the tour or swamp every sum
    if (!ParseDecimal(Trimmed(field), value) || !(value >= 0.0) || value > GraphProblem::MaxPenaltyNm)
        return false;
    penalty = value;
    return true;
}

} // namespace

// Kinds 1 to 4 are let through from the start; others need AddEventKind before Notify passes them
// on.
GraphProblem::GraphProblem()
{
    for (std::int32_t kind = 1; kind <= 4; ++kind)
        eventKinds_.push_back(kind);
}

GraphProblem::~GraphProblem() = default;

void GraphProblem::EvaluatePermutation(const std::int32_t*, int) {}

bool GraphProblem::AddNode(double latitude, double longitude)
{
    nodes_.push_back({latitude, longitude, false, 0.0});
    return true;
}

// The pointer leads into the vector, so adding or clearing nodes can invalidate it.
GraphNode* GraphProblem::NodeAt(int index)
{
    return index >= 0 && index < NodeCount() ? &nodes_[std::size_t(index)] : nullptr;
}

double GraphProblem::NodePenalty(int index) const
{
    return index >= 0 && index < NodeCount() ? nodes_[std::size_t(index)].Penalty : 0.0;
}

// The value is stored as given; the range check for penalties from a file is in ReadPenalty.
bool GraphProblem::SetNodePenalty(int index, double penalty)
{
    if (index < 0 || index >= NodeCount())
        return false;
    nodes_[std::size_t(index)].Penalty = penalty;
    return true;
}

bool GraphProblem::AddEdge(std::int32_t from, std::int32_t to)
{
    edges_.push_back({from, to});
    return true;
}

// Null means either no edge or several, so a caller cannot tell a path's end from a branch by this
// alone. The scan has to run to the end to notice a second match.
const GraphEdge* GraphProblem::EdgeFrom(std::int32_t node) const
{
    const GraphEdge* found = nullptr;
    for (const GraphEdge& e : edges_) {
        if (e.From != node)
            continue;
        if (found)
            return nullptr;
        found = &e;
    }
    return found;
}

// The index is only noted during the scan and erased afterwards, so an ambiguous pair leaves the
// list untouched.
bool GraphProblem::RemoveEdge(std::int32_t from, std::int32_t to)
{
    int found = -1;
    for (int i = 0; i < EdgeCount(); ++i) {
        if (edges_[std::size_t(i)].From != from || edges_[std::size_t(i)].To != to)
            continue;
        if (found >= 0)
            return false;
        found = i;
    }
    return found >= 0 && RemoveEdgeAt(found);
}

bool GraphProblem::RemoveEdgeAt(int index)
{
    if (index < 0 || index >= EdgeCount())
        return false;
    // Later edges move down by one, which changes their indexes and invalidates pointers from
    // EdgeAt and EdgeFrom.
    edges_.erase(edges_.begin() + index);
    return true;
}

const GraphEdge* GraphProblem::EdgeAt(int index) const
{
    return index >= 0 && index < EdgeCount() ? &edges_[std::size_t(index)] : nullptr;
}

// No check for an existing pair: adding the same one twice makes ArcPenalty return 0 for it.
bool GraphProblem::AddArcPenalty(std::int32_t from, std::int32_t to, double penalty)
{
    arcs_.push_back({from, to, penalty});
    return true;
}

double GraphProblem::ArcPenalty(std::int32_t from, std::int32_t to) const
{
    const GraphArcPenalty* found = nullptr;
    for (const GraphArcPenalty& a : arcs_) {
        if (a.From != from || a.To != to)
            continue;
        if (found)
            return 0.0;
        found = &a;
    }
    return found ? found->Penalty : 0.0;
}

bool GraphProblem::AppendTourNode(std::int32_t node)
{
    tour_.push_back(node);
    return true;
}

std::int32_t GraphProblem::TourNodeAt(int position) const
{
    return position >= 0 && position < TourCount() ? tour_[std::size_t(position)] : -1;
}

// The first two characters choose the kind and the third is skipped unread as the separator.
// "NP,5,12.5" gives node 5 with penalty 12.5, and "AP,1,2,3" gives the arc from 1 to 2 with
// penalty 3.
GraphPenaltyLine GraphProblem::ParsePenaltyLine(std::string_view line)
{
    GraphPenaltyLine out;
    if (line.size() < 3 || line[1] != 'P' || (line[0] != 'N' && line[0] != 'A'))
        return out;
    const bool arc = line[0] == 'A';
    std::string_view fields[3];
    int count = 0;
    std::string_view rest = line.substr(3);
    while (!rest.empty() && count < 3) {
        const std::size_t comma = rest.find(',');
        const std::string_view field = rest.substr(0, comma);
        // Empty fields are dropped without counting, so "AP,1,,2,3" reads like "AP,1,2,3". Text
        // after the third field is ignored.
        if (!field.empty())
            fields[count++] = field;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // A failure returns a fresh record, since From or To may already be filled in out. What is set
    // last, so a kind other than None implies that the fields were read.
    if (arc) {
        if (count < 3 || !ReadNodeNumber(fields[0], out.From) || !ReadNodeNumber(fields[1], out.To)
            || !ReadPenalty(fields[2], out.Penalty))
            return GraphPenaltyLine{};
        out.What = GraphPenaltyLine::Arc;
    } else {
        if (count < 2 || !ReadNodeNumber(fields[0], out.From) || !ReadPenalty(fields[1], out.Penalty))
            return GraphPenaltyLine{};
        out.What = GraphPenaltyLine::Node;
    }
    return out;
}

// Shared loop of both readers: take decides whether a parsed line applies, and only those it
// accepts are counted. Lines of the other kind are passed over, so one file can carry both.
template <class Take>
int GraphProblem::ReadPenaltyFile(const QString& path, Take take)
{
    BufferedFile file(1024);
    const QByteArray name = QFile::encodeName(path);
    if (!file.OpenWithAccess(name.constData(), true, BufferedFile::AccessRead))
        return 0;
    int taken = 0;
    char line[1024];
    while (file.ReadLine(line, int(sizeof line)) > 0) {
        if (take(ParsePenaltyLine(line)))
            ++taken;
    }
    return taken;
}

// Existing penalties stay unless a line names their node; for a node listed twice the last line
// wins.
int GraphProblem::ReadNodePenalties(const QString& path)
{
    return ReadPenaltyFile(path, [this](const GraphPenaltyLine& l) {
        return l.What == GraphPenaltyLine::Node && SetNodePenalty(l.From, l.Penalty);
    });
}

int GraphProblem::ReadArcPenalties(const QString& path)
{
    // Cleared before the file is opened, so a missing file leaves no arc penalties at all.
    ClearArcPenalties();
    return ReadPenaltyFile(path, [this](const GraphPenaltyLine& l) {
        return l.What == GraphPenaltyLine::Arc && AddArcPenalty(l.From, l.To, l.Penalty);
    });
}

// The file is opened and closed for each message, after rotation has had its chance to act on it.
// Messages are cut to 255 characters, and a file that cannot be opened drops the message silently.
void GraphProblem::Log(const QString& path, const QString& message) const
{
    RotateLogAtSize(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return;
    const QString line = LocalNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1Char(' ')
                         + QString::number(MonotonicMs()) + QStringLiteral("   ") + message.left(255)
                         + QStringLiteral("\r\n");
    file.write(line.toLatin1());
}

// Rebuilds the tour through the derived class, logs it and leaves tour_ empty, so a caller that
// needs the tour afterwards has to build it again.
void GraphProblem::LogTour(const QString& path)
{
    BuildTour();
    QString text;
    for (std::int32_t node : tour_) {
        if (!text.isEmpty())
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(node, 3, 10, QLatin1Char('0'));
        // With three-digit numbers, 15 nodes take 15 * 3 + 14 = 59 characters and 16 take 63, so a
        // line is written after 16 nodes.
        if (text.size() > 60) {
            Log(path, text);
            text.clear();
        }
    }
    if (!text.isEmpty())
        Log(path, text);
    // The empty message separates this tour from the next one in the log.
    Log(path, QString());
    ClearTour();
}

void GraphProblem::SetLogDirectory(const QString& directory)
{
    logDirectory_ = directory.left(MaxLogDirectory);
}

QString GraphProblem::LogFilePath() const
{
    return QDir(logDirectory_).filePath(QStringLiteral("TSP.LOG.TXT"));
}

QString GraphProblem::PenaltyFilePath() const
{
    return QDir(logDirectory_).filePath(QStringLiteral("TSP.PEN.TXT"));
}

void GraphProblem::SetCallback(Callback callback, void* userData)
{
    callback_ = callback;
    userData_ = userData;
}

void GraphProblem::AddEventKind(std::int32_t kind)
{
    eventKinds_.push_back(kind);
}

bool GraphProblem::IsEventKind(std::int32_t kind) const
{
    return std::find(eventKinds_.begin(), eventKinds_.end(), kind) != eventKinds_.end();
}

// The callback runs inside this call and its return value is ignored; it answers by writing into
// data, as with Stop in the window event.
void GraphProblem::Notify(std::int32_t kind, void* data)
{
    if (callback_ && IsEventKind(kind))
        callback_(userData_, kind, data);
}

// Depth-first search over the slots: marks[t] is the place of slot t in the order, and 0 means
// free. The outermost call starts at level 0 and so leaves its own slot free. With count 2 the
// orders evaluated are {1, 2} and {2, 1}. marks must hold count zeros on entry.
void GraphProblem::Permute(int slot, std::int32_t* marks, int count)
{
    ++enumerationLevel_;
    marks[slot] = enumerationLevel_;
    if (enumerationLevel_ == count) {
        EvaluatePermutation(marks, count);
    } else {
        for (int t = 0; t < count && !StopRequested(); ++t) {
            if (marks[t] == 0)
                Permute(t, marks, count);
        }
    }
    // Undone on the way out even after a stop request, so the level is back at -1 and marks at
    // zero for the next enumeration.
    --enumerationLevel_;
    marks[slot] = 0;
}
