#pragma once
// TravellingSalesman: the open tour from node 0 to the last node through every
// other node once, in two phases: cheapest insertion, then every order of the
// inner nodes of a window that slides along the tour, the window growing
// while it finds nothing. Distances are rhumb lines in nautical miles.
//
// Gains are applied only when larger than MinGainNm: the distances between
// two nodes in both directions may differ in the last bit, and passes that
// swap such orders back and forth would never end. The stop (RequestStop, or
// the stop byte of event 4) is honoured between two orders of a window; the
// tour reached so far stands.
#include "objects/GraphProblem.h"

#include <atomic>
#include <cstdint>
#include <vector>

class TravellingSalesman : public GraphProblem
{
public:
    static constexpr double MinGainNm = 1e-9;

    TravellingSalesman() = default;

    std::int32_t MaxWindow = 0;

    bool BuildTour() override;
    // True when the tour lists every node once, from node 0 to the last.
    bool Solve() override;
    void EvaluatePermutation(const std::int32_t* marks, int count) override;

    // -1 when either number has no node.
    double Distance(int a, int b) const;
    double InsertionCost(int a, int b, int c) const;
    double PathCost(const std::int32_t* sequence, int length, bool earlyStop) const;
    double TourLength();
    bool ImproveWindow(int w, double& gain);
    void ImproveByWindows();

    // Orders of a window tried so far (readable from any thread).
    std::uint64_t Evaluations() const { return evaluations_.load(std::memory_order_relaxed); }

private:
    void AllocWindow(int w);
    void FreeWindow();
    bool TourIsWhole() const;
    bool Ask();
    void LogCandidate(int a, int b, int c, double cost);

    std::vector<double> distances_; // n x n, filled when solving starts
    std::vector<std::int32_t> window_, bestOrder_, trialOrder_, marks_;
    int windowSize_ = 0;
    double bestWindowCost_ = 0.0;
    std::atomic<std::uint64_t> evaluations_{0};
};
