/*
 * Finds a short path from node 0 to node n - 1 through all the other nodes. Solve tabulates the
 * distances, grows the path by cheapest insertion, then has ImproveByWindows reorder short
 * stretches of it. The path is kept as a set of directed edges; BuildTour flattens it into tour_,
 * which goes stale whenever edges change and has to be rebuilt before use. Notify reports progress
 * and lets a handler stop the search.
 */
#include "objects/TravellingSalesman.h"

#include "geo/Geopoint.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

QString N3(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString F3(double value)
{
    return FormatDecimalText(value, 3);
}

} // namespace

// Gives -1 for an index out of range. The table, stored row by row (with n = 5, the pair 2, 3 is
// entry 13), is used only when its size matches the node count; otherwise the distance is computed
// from the coordinates.
double TravellingSalesman::Distance(int a, int b) const
{
    const int n = NodeCount();
    if (a < 0 || b < 0 || a >= n || b >= n)
        return -1.0;
    if (distances_.size() == std::size_t(n) * std::size_t(n))
        return distances_[std::size_t(a) * std::size_t(n) + std::size_t(b)];
    const GraphNode& p = nodes_[std::size_t(a)];
    const GraphNode& q = nodes_[std::size_t(b)];
    return GeoPoint(p.Latitude, p.Longitude).RhumbDistance(GeoPoint(q.Latitude, q.Longitude));
}

// The extra cost of going from a to c by way of b: legs of 4 and 5 replacing a direct 6 cost 3,
// plus the penalties.
double TravellingSalesman::InsertionCost(int a, int b, int c) const
{
    return Distance(a, b) + Distance(b, c) - Distance(a, c) + NodePenalty(b) + ArcPenalty(a, b) + ArcPenalty(b, c);
}

// Orders of one window share their ends and their inner nodes, so the node penalties add the same
// to each; distances and arc penalties decide between them.
double TravellingSalesman::PathCost(const std::int32_t* sequence, int length, bool earlyStop) const
{
    double sum = 0.0;
    const bool arcs = HasArcPenalties();
    for (int k = 0; k + 1 < length; ++k) {
        const int p = sequence[k], q = sequence[k + 1];
        sum += Distance(p, q) + (arcs ? ArcPenalty(p, q) : 0.0) + NodePenalty(p) + NodePenalty(q);
        // A partial sum above the best is enough for EvaluatePermutation, which accepts only a
        // lower cost. A caller that needs the full cost must pass false.
        if (earlyStop && sum > bestWindowCost_)
            return sum;
    }
    return sum;
}

// Follows the edges from node 0 until a node has no way out. False means a node could not be
// appended or the edges run in a cycle, and tour_ then holds only part of a path.
bool TravellingSalesman::BuildTour()
{
    ClearTour();
    if (!AppendTourNode(0))
        return false;
    // a path never has more nodes than edges + 1: more means a cycle
    while (const GraphEdge* e = EdgeFrom(tour_.back())) {
        if (TourCount() > EdgeCount() || !AppendTourNode(e->To))
            return false;
    }
    return true;
}

// Rebuilds tour_ as a side effect. Counts distances without penalties, and gives 0 when no path
// can be built.
double TravellingSalesman::TourLength()
{
    if (!BuildTour())
        return 0.0;
    double sum = 0.0;
    for (int k = 0; k + 1 < TourCount(); ++k)
        sum += Distance(tour_[std::size_t(k)], tour_[std::size_t(k + 1)]);
    return sum;
}

void TravellingSalesman::AllocWindow(int w)
{
    windowSize_ = w;
    window_.assign(std::size_t(w), 0);
    bestOrder_.assign(std::size_t(w), 0);
    trialOrder_.assign(std::size_t(w), 0);
    // The two ends of a window stay fixed, so only w - 2 positions are permuted.
    marks_.assign(std::size_t(w > 2 ? w - 2 : 0), 0);
}

void TravellingSalesman::FreeWindow()
{
    windowSize_ = 0;
    window_.clear();
    bestOrder_.clear();
    trialOrder_.clear();
    marks_.clear();
}

// Marks are positions in window_, not node numbers: window 5, 8, 3, 9 with marks 2, 1 gives the
// order 5, 3, 8, 9. A tie keeps the order found earlier, so the existing one stays unless it is
// beaten.
void TravellingSalesman::EvaluatePermutation(const std::int32_t* marks, int count)
{
    evaluations_.fetch_add(1, std::memory_order_relaxed);
    trialOrder_[0] = window_[0];
    for (int t = 0; t < count; ++t)
        trialOrder_[std::size_t(t + 1)] = window_[std::size_t(marks[t])];
    trialOrder_[std::size_t(count + 1)] = window_[std::size_t(count + 1)];
    const double cost = PathCost(trialOrder_.data(), count + 2, true);
    if (cost < bestWindowCost_) {
        bestWindowCost_ = cost;
        bestOrder_ = trialOrder_;
    }
}

// Slides a window of w nodes along the tour and applies the first gain it finds, leaving further
// gains to the next call. False means either no gain or a stop, which the caller tells apart with
// StopRequested. The width must match the last AllocWindow, as the buffers are sized there.
bool TravellingSalesman::ImproveWindow(int w, double& gain)
{
    gain = 0.0;
    if (w != windowSize_ || w < 3 || !BuildTour())
        return false;
    const double length = TourLength();
    const int m = TourCount();
    for (int i = 0; i < m - w; ++i) {
        GraphWindowEvent event{w, i + 1, m - w, length, 0};
        Notify(4, &event);
        if (event.Stop)
            RequestStop();
        if (StopRequested())
            return false;
        for (int k = 0; k < w; ++k)
            window_[std::size_t(k)] = tour_[std::size_t(i + k)];
        // The full cost is needed here, since bestWindowCost_ still belongs to the previous
        // window. The present order then becomes the one to beat.
        const double c0 = PathCost(window_.data(), w, false);
        bestWindowCost_ = c0;
        bestOrder_ = window_;
        enumerationLevel_ = -1;
        std::fill(marks_.begin(), marks_.end(), 0);
        Permute(0, marks_.data(), w - 2);
        // a stop inside the enumeration still leaves a whole order: the best
        // one found so far is applied like any other
        if (c0 - bestWindowCost_ > MinGainNm) {
            // All old edges go before the new ones come, so no node has two ways out and an edge
            // common to both orders is kept.
            for (int k = 0; k + 1 < w; ++k)
                RemoveEdge(window_[std::size_t(k)], window_[std::size_t(k + 1)]);
            for (int k = 0; k + 1 < w; ++k)
                AddEdge(bestOrder_[std::size_t(k)], bestOrder_[std::size_t(k + 1)]);
            gain = c0 - bestWindowCost_;
            return true;
        }
        if (StopRequested())
            return false;
    }
    return false;
}

bool TravellingSalesman::Ask()
{
    // Starts at zero, so without an answer from a handler the search goes on.
    std::uint8_t answer = 0;
    Notify(3, &answer);
    return answer != 0;
}

void TravellingSalesman::ImproveByWindows()
{
    const bool logging = Debug && !LogDirectory().isEmpty();
    double total = TourLength();
    if (logging) {
        Log(LogFilePath(), FormatDecimalText(total, 6));
        LogTour(LogFilePath());
    }
    const int n = NodeCount();
    // Four is the smallest width with something to reorder: two inner nodes between fixed ends.
    int w = 4;
    AllocWindow(w);
    while (w < n - 2 && !StopRequested()) {
        if (MaxWindow != 0 && MaxWindow < w)
            break;
        const qint64 started = MonotonicMs();
        double gain = 0.0;
        const bool improved = ImproveWindow(w, gain);
        const qint64 took = MonotonicMs() - started;
        if (improved) {
            total -= gain;
            GraphImprovementEvent event{total, QStringLiteral("%1 : %2").arg(w).arg(F3(total))};
            if (logging) {
                Log(LogFilePath(), event.Text);
                LogTour(LogFilePath());
            }
            Notify(2, &event);
            // The same width is tried again after a gain, as the new order may allow another. The
            // question comes only when no MaxWindow is set and the pass took over 10 seconds.
            if (MaxWindow == 0 && took > 10000 && Ask())
                break;
        } else {
            if (StopRequested())
                break;
            ++w;
            AllocWindow(w);
            // The time of the last pass multiplied by the new width is a rough forecast of the
            // next: 800 ms at width 6 gives 800 * 7 = 5600, so the user is asked before width 7
            // starts.
            if (MaxWindow == 0 && took * w > 5000 && Ask())
                break;
        }
    }
    FreeWindow();
}

void TravellingSalesman::LogCandidate(int a, int b, int c, double cost)
{
    const double nodePenalty = NodePenalty(b);
    const double arcAB = ArcPenalty(a, b), arcBC = ArcPenalty(b, c);
    QString text = QStringLiteral("%1 in (%2,%3): C(%4,%5)=%6 + C(%7,%8)=%9")
                       .arg(N3(b), N3(a), N3(c), N3(a), N3(b), F3(Distance(a, b)), N3(b), N3(c), F3(Distance(b, c)));
    text += QStringLiteral(" - C(%1,%2)=%3").arg(N3(a), N3(c), F3(Distance(a, c)));
    if (nodePenalty != 0.0)
        text += QStringLiteral(" + pen(%1)=%2").arg(b).arg(F3(nodePenalty));
    if (arcAB != 0.0 || arcBC != 0.0)
        text += QStringLiteral(" + pen(%1,%2)=%3 + pen(%4,%5)=%6")
                    .arg(N3(a), N3(b), F3(arcAB), N3(b), N3(c), F3(arcBC));
    text += QStringLiteral("  =  ") + F3(cost);
    Log(LogFilePath(), text);
}

bool TravellingSalesman::TourIsWhole() const
{
    const int n = NodeCount();
    // The count is compared first, so with the two or more nodes Solve requires, front and back
    // are never read from an empty tour.
    if (TourCount() != n || tour_.front() != 0 || tour_.back() != n - 1)
        return false;
    std::vector<bool> seen(std::size_t(n), false);
    for (std::int32_t node : tour_) {
        if (node < 0 || node >= n || seen[std::size_t(node)])
            return false;
        seen[std::size_t(node)] = true;
    }
    return true;
}

bool TravellingSalesman::Solve()
{
    const int n = NodeCount();
    if (n < 2)
        return false;
    // An old table of the same size would be read by Distance while the new one is being filled,
    // so it is emptied first and the new one put in place only when complete.
    distances_.clear();
    std::vector<double> table(std::size_t(n) * std::size_t(n));
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            table[std::size_t(a) * std::size_t(n) + std::size_t(b)] = Distance(a, b);
    distances_ = std::move(table);

    // The path starts as this single edge and grows by splitting edges, so its ends stay at 0 and
    // n - 1. Marking both as used keeps them from being inserted again.
    AddEdge(0, n - 1);
    nodes_[0].Used = true;
    nodes_[std::size_t(n - 1)].Used = true;
    const bool logging = Debug && !LogDirectory().isEmpty();
    if (!LogDirectory().isEmpty()) {
        QFile::remove(LogFilePath());
        if (logging)
            LogTour(LogFilePath());
        ReadNodePenalties(PenaltyFilePath());
        ReadArcPenalties(PenaltyFilePath());
    }

    // One node goes in per step: with n = 5, three steps turn one edge into four.
    for (int step = 0; step < n - 2; ++step) {
        double best = Infinity;
        int chosenEdge = -1, chosenNode = -1;
        for (int e = 0; e < EdgeCount(); ++e) {
            const int a = edges_[std::size_t(e)].From, c = edges_[std::size_t(e)].To;
            double reference = Infinity;
            for (int b = 0; b < n; ++b) {
                if (nodes_[std::size_t(b)].Used)
                    continue;
                const double cost = InsertionCost(a, b, c);
                if (logging)
                    LogCandidate(a, b, c, cost);
                // a cost that is not a number never wins
                if (!(cost <= best) || (cost == best && Distance(a, b) > reference))
                    continue;
                best = cost;
                chosenEdge = e;
                chosenNode = b;
                reference = Distance(a, b);
            }
        }
        if (chosenNode >= 0) {
            // A copy, because the edge's ends are still needed while AddEdge changes edges_.
            const GraphEdge chosen = edges_[std::size_t(chosenEdge)];
            nodes_[std::size_t(chosenNode)].Used = true;
            if (!AddEdge(chosen.From, chosenNode) || !AddEdge(chosenNode, chosen.To))
                return false;
            // Removed last, by an index that is right only as long as AddEdge leaves the earlier
            // edges in their places.
            RemoveEdgeAt(chosenEdge);
        }
        Notify(1, nullptr);
        if (logging)
            LogTour(LogFilePath());
    }

    ImproveByWindows();
    // The last improvement may have changed the edges since tour_ was built, so it is rebuilt
    // before the check.
    return BuildTour() && TourIsWhole();
}
