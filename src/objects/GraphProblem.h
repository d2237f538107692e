#pragma once
// GraphProblem: a problem on numbered nodes (positions in degrees with a
// penalty each), a set of directed edges that the solver keeps as one path,
// the resulting tour, penalties on directed arcs, an enumerator of the orders
// of a window, a progress callback and a step log. It knows nothing of
// waypoints; TravellingSalesman solves the open tour on it.
#include <QString>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

struct GraphNode {
    double Latitude = 0.0;
    double Longitude = 0.0;
    bool Used = false;
    double Penalty = 0.0; // nautical miles
};

struct GraphEdge {
    std::int32_t From = 0;
    std::int32_t To = 0;
};

struct GraphArcPenalty {
    std::int32_t From = 0;
    std::int32_t To = 0;
    double Penalty = 0.0;
};

// Event 2's record: the running total and its text "%d : %.3f".
struct GraphImprovementEvent {
    double Total = 0.0;
    QString Text;
};

// Event 4's record, raised before each window position is examined.
struct GraphWindowEvent {
    std::int32_t WindowSize = 0;
    std::int32_t Position = 0; // from 1
    std::int32_t Positions = 0;
    double TourLength = 0.0;
    std::uint8_t Stop = 0; // the callback sets it to end the improvement phase
};

// One line of the penalty file read: a node or an arc penalty. Penalties are
// finite, not negative and at most MaxPenaltyNm; anything else is refused, as
// a penalty beyond that (or not a number) would keep a node out of the tour.
struct GraphPenaltyLine {
    enum Kind { None, Node, Arc } What = None;
    std::int32_t From = 0; // the node of a node penalty
    std::int32_t To = 0;
    double Penalty = 0.0;
};

class GraphProblem
{
public:
    using Callback = std::int32_t (*)(void* userData, std::int32_t kind, void* data);
    static constexpr double MaxPenaltyNm = 1e6;
    static constexpr int MaxLogDirectory = 255;

    GraphProblem();
    virtual ~GraphProblem();
    GraphProblem(const GraphProblem&) = delete;
    GraphProblem& operator=(const GraphProblem&) = delete;

    virtual double Cost() { return 0.0; }
    virtual bool BuildTour() { return false; }
    virtual bool Solve() { return false; }
    virtual void EvaluatePermutation(const std::int32_t* marks, int count);

    bool Debug = false;

    // ---- nodes
    bool AddNode(double latitude, double longitude);
    int NodeCount() const { return int(nodes_.size()); }
    GraphNode* NodeAt(int index);
    double NodePenalty(int index) const;
    bool SetNodePenalty(int index, double penalty);
    void ClearNodes() { nodes_.clear(); }

    // ---- edges
    bool AddEdge(std::int32_t from, std::int32_t to);
    // The edge leaving the node when exactly one does, else null.
    const GraphEdge* EdgeFrom(std::int32_t node) const;
    // Removes the matching edge only when exactly one matches.
    bool RemoveEdge(std::int32_t from, std::int32_t to);
    bool RemoveEdgeAt(int index);
    int EdgeCount() const { return int(edges_.size()); }
    const GraphEdge* EdgeAt(int index) const;
    void ClearEdges() { edges_.clear(); }

    // ---- arc penalties
    bool AddArcPenalty(std::int32_t from, std::int32_t to, double penalty);
    // The penalty only when exactly one record has that ordered pair, else 0.
    double ArcPenalty(std::int32_t from, std::int32_t to) const;
    void ClearArcPenalties() { arcs_.clear(); }
    bool HasArcPenalties() const { return !arcs_.empty(); }

    // ---- tour
    bool AppendTourNode(std::int32_t node);
    void ClearTour() { tour_.clear(); }
    int TourCount() const { return int(tour_.size()); }
    // -1 for a position out of range.
    std::int32_t TourNodeAt(int position) const;

    // ---- files
    // Reads one line of the penalty file (CR already dropped).
    static GraphPenaltyLine ParsePenaltyLine(std::string_view line);
    // The lines taken; a missing file gives none. Arc penalties replace the
    // earlier ones.
    int ReadNodePenalties(const QString& path);
    int ReadArcPenalties(const QString& path);
    void Log(const QString& path, const QString& message) const;
    void LogTour(const QString& path);
    void SetLogDirectory(const QString& directory);
    const QString& LogDirectory() const { return logDirectory_; }
    QString LogFilePath() const;
    QString PenaltyFilePath() const;

    // ---- events
    void SetCallback(Callback callback, void* userData);
    void AddEventKind(std::int32_t kind);
    bool IsEventKind(std::int32_t kind) const;
    void ClearEventKinds() { eventKinds_.clear(); }
    void Notify(std::int32_t kind, void* data);

    // ---- stopping: safe from any thread; the enumeration looks at it
    // between two orders.
    void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

protected:
    // Tries every order of count inner positions (level starts at -1).
    void Permute(int slot, std::int32_t* marks, int count);

    std::vector<GraphNode> nodes_;
    std::vector<GraphEdge> edges_;
    std::vector<GraphArcPenalty> arcs_;
    std::vector<std::int32_t> tour_;
    int enumerationLevel_ = -1;

private:
    template <class Take>
    int ReadPenaltyFile(const QString& path, Take take);

    Callback callback_ = nullptr;
    void* userData_ = nullptr;
    std::vector<std::int32_t> eventKinds_;
    QString logDirectory_;
    std::atomic<bool> stop_{false};
};
