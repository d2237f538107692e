/*
 * Checks a solver that orders geographic points into an open tour from the first added node to the
 * last. Nodes are inserted one at a time and the order is then improved inside windows of limited
 * size, while a callback receives numbered events. Callback, log directory, window limit and nodes
 * are set before Solve, and the tour is read by position afterwards. Node and arc penalties come
 * from a text file in the log directory and are added to the distances. The last test stops a
 * running solve from another thread and expects a complete tour all the same.
 */
#include "AlaskaLights.h"
#include "TestSupport.h"
#include "objects/TravellingSalesman.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace {

using Points = std::vector<std::pair<double, double>>;

// What is left of a solve once its solver is gone. The solver pointer serves the callback during
// the run and must not be used after SolveTour has returned, since the solver is a local there.
struct Outcome {
    bool solved = false;
    std::vector<int> tour;
    double length = 0.0;
    int improvements = 0;
    int questions = 0;
    TravellingSalesman* solver = nullptr;
};

// Passes that trade equal orders back and forth would never end: a test
// stops them and fails instead of hanging.
constexpr int RunawayImprovements = 10000;

// Kind 2 counts improvements and kind 3 questions. The && makes sure that an event of another kind
// does not raise the improvement count.
std::int32_t CountEvents(void* user, std::int32_t kind, void*)
{
    auto* outcome = static_cast<Outcome*>(user);
    if (kind == 2 && ++outcome->improvements > RunawayImprovements)
        outcome->solver->RequestStop();
    if (kind == 3)
        ++outcome->questions;
    return 1;
}

// Runs one complete solve with a fresh solver, so no penalty or tour carries over between calls.
Outcome SolveTour(const Points& points, int maxWindow, const QString& logDirectory = QString())
{
    TravellingSalesman tsp;
    Outcome out;
    out.solver = &tsp;
    tsp.SetCallback(&CountEvents, &out);
    tsp.SetLogDirectory(logDirectory);
    tsp.MaxWindow = maxWindow;
    for (const auto& [lat, lon] : points)
        tsp.AddNode(lat, lon);
    out.solved = tsp.Solve();
    // The tour is copied out node by node because the solver ends with this function.
    for (int k = 0; k < tsp.TourCount(); ++k)
        out.tour.push_back(tsp.TourNodeAt(k));
    out.length = tsp.TourLength();
    return out;
}

// Every node once, from the first to the last.
void ExpectWholeTour(const std::vector<int>& tour, int n)
{
    // Leaves just this helper when it fails, and keeps front() and back() off an empty tour.
    ASSERT_EQ(int(tour.size()), n);
    EXPECT_EQ(tour.front(), 0);
    EXPECT_EQ(tour.back(), n - 1);
    // Sorted, a whole tour reads 0 to n - 1; a node visited twice or left out shifts a value from
    // its place.
    std::vector<int> sorted = tour;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(sorted[std::size_t(k)], k);
}

Points Parallel(std::initializer_list<int> minutes)
{
    Points points;
    for (int k : minutes)
        points.emplace_back(-23.0, -43.0 + k / 60.0);
    return points;
}

} // namespace

TEST(TravellingSalesman, EightPointsOnAParallelReachTheOptimumAndEnd)
{
    // distances in both directions differ by an ulp here: passes must not
    // trade such orders back and forth
    const Outcome out = SolveTour(Parallel({4, 1, 7, 9, 16, 17, 6, 3}), 0);
    ASSERT_TRUE(out.solved);
    ExpectWholeTour(out.tour, 8);
    // The ends are fixed at minutes 4 and 3. The shortest way runs up from 4 to 17, back down to 1
    // and up to 3: 13 + 16 + 2 = 31 minutes, times 0.9205 gives 28.5357. Going down to 1 first
    // would take 3 + 16 + 14 = 33.
    EXPECT_NEAR(out.length, 28.5357, 5e-5);
    EXPECT_LE(out.improvements, 8);
}

// Up to six nodes, and with a window limit of 3, the tour comes from insertion alone and no
// improvement may be reported. With seven nodes some are allowed, but not an endless exchange.
TEST(TravellingSalesman, SmallSetsAndWindowLimits)
{
    struct Case {
        const char* what;
        Points points;
        int maxWindow;
        int improvementsAtMost;
    };
    const Case cases[] = {
        {"two nodes", Parallel({0, 5}), 0, 0},
        {"three", Parallel({0, 9, 5}), 0, 0},
        {"six: insertion only", Parallel({0, 9, 2, 7, 4, 5}), 0, 0},
        {"seven", Parallel({0, 9, 2, 7, 4, 5, 12}), 0, 10},
        {"window 3: no pass", Parallel({0, 9, 2, 7, 4, 5, 12, 1}), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = SolveTour(c.points, c.maxWindow);
        ASSERT_TRUE(out.solved);
        ExpectWholeTour(out.tour, int(c.points.size()));
        EXPECT_LE(out.improvements, c.improvementsAtMost);
        EXPECT_EQ(out.questions, 0);
    }
    // One node has no separate start and end, so Solve refuses it.
    TravellingSalesman one;
    one.AddNode(-23, -43);
    EXPECT_FALSE(one.Solve());
}

// With both ends fixed there is nothing to insert, and the order of adding stands although the
// second point lies west of the first.
TEST(TravellingSalesman, TwoNodesGiveTheTourAsItStands)
{
    const Outcome out = SolveTour(Parallel({3, 0}), 0);
    ASSERT_TRUE(out.solved);
    EXPECT_EQ(out.tour, (std::vector<int>{0, 1}));
}

TEST(TravellingSalesman, SeededDegenerateSetsEnd)
{
    // points on one parallel, one meridian or a lattice tie in many orders
    std::mt19937 random(20261213);
    enum Shape { OnParallel, OnMeridian, OnLattice };
    for (Shape shape : {OnParallel, OnMeridian, OnLattice}) {
        for (int set = 0; set < 150; ++set) {
            // Gives 7 to 11 nodes, above the sizes that insertion settles alone.
            const int n = 7 + int(random() % 5);
            Points points;
            for (int k = 0; k < n; ++k) {
                // Points may coincide, which adds distances of zero to the ties. On the lattice
                // the remainders leave 25 places.
                const int a = int(random() % 30), b = int(random() % 30);
                switch (shape) {
                case OnParallel: points.emplace_back(-23.0, -43.0 + a / 60.0); break;
                case OnMeridian: points.emplace_back(-23.0 + a / 60.0, -43.0); break;
                case OnLattice: points.emplace_back(-23.0 + (a % 5) / 60.0, -43.0 + (b % 5) / 60.0); break;
                }
            }
            SCOPED_TRACE(testing::Message() << "shape " << shape << " set " << set);
            const Outcome out = SolveTour(points, 0);
            ASSERT_TRUE(out.solved);
            ExpectWholeTour(out.tour, n);
            // From 49 to 121 improvements, far below the count at which the callback stops a
            // runaway solve.
            EXPECT_LT(out.improvements, n * n);
        }
    }
}

TEST(TravellingSalesman, PenaltyLinesAreReadOrRefused)
{
    struct Case {
        const char* line;
        GraphPenaltyLine::Kind kind;
        int from, to;
        double penalty;
    };
    // Comma and semicolon both separate, and runs of them count as one. A penalty must be finite
    // and lie from 0 to 1000000, both included: 1000000 is taken and 1000000.5 refused. Node
    // numbers must be whole, the tag in capitals, and no field may be missing.
    const Case cases[] = {
        {"NP,5,1.5", GraphPenaltyLine::Node, 5, 0, 1.5},
        {"NP;5,1.5", GraphPenaltyLine::Node, 5, 0, 1.5},
        {"NP,,5,,,2", GraphPenaltyLine::Node, 5, 0, 2.0},
        {"NP,5,1000000", GraphPenaltyLine::Node, 5, 0, 1e6},
        {"NP,5, 0", GraphPenaltyLine::Node, 5, 0, 0.0},
        {"AP,2,3,4.25", GraphPenaltyLine::Arc, 2, 3, 4.25},
        {"np,5,1", GraphPenaltyLine::None, 0, 0, 0},
        {"XP,5,1", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5", GraphPenaltyLine::None, 0, 0, 0},
        {"NP", GraphPenaltyLine::None, 0, 0, 0},
        {"AP,2,3", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5,inf", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5,nan", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5,1e999", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5,1e308", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5,-1", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5,1000000.5", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,5.5,1", GraphPenaltyLine::None, 0, 0, 0},
        {"NP,x,1", GraphPenaltyLine::None, 0, 0, 0},
        {"AP,2,3,-0.1", GraphPenaltyLine::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GraphPenaltyLine got = GraphProblem::ParsePenaltyLine(c.line);
        EXPECT_EQ(got.What, c.kind);
        // The numbers of a refused line are not looked at, so callers have to check What first.
        if (c.kind == GraphPenaltyLine::None)
            continue;
        EXPECT_EQ(got.From, c.from);
        if (c.kind == GraphPenaltyLine::Arc) {
            EXPECT_EQ(got.To, c.to);
        }
        EXPECT_EQ(got.Penalty, c.penalty);
    }
}

TEST(TravellingSalesman, PenaltyFileSteersAndBadPenaltiesLoseNoNode)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Truncating leaves just the lines of the current case. The file closes at the end of the
    // lambda, so its text is on disk before a solver reads it.
    auto write = [&](const char* text) {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("TSP.PEN.TXT")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    Points twelve;
    // Rows repeat after 5 steps and columns after 11, so the twelve points are all different.
    for (int k = 0; k < 12; ++k)
        twelve.emplace_back(-23.0 + (k * 7 % 5) / 60.0, -43.0 + (k * 3 % 11) / 60.0);
    // An infinite or NaN cost loses every comparison for the cheapest insertion, and a node that
    // carried one could be left out of the tour. Such lines are refused when read, so all twelve
    // nodes must still appear.
    for (const char* text : {"NP,5,inf\n", "NP,5,1e999\r\nNP,6,nan\n", "NP,5,-3\nAP,1,2,1e308\n"}) {
        SCOPED_TRACE(text);
        write(text);
        const Outcome out = SolveTour(twelve, 0, folder.path());
        ASSERT_TRUE(out.solved);
        ExpectWholeTour(out.tour, 12);
    }

    // arcs: a listed arc counts one way only; listed twice it counts not at all
    TravellingSalesman tsp;
    for (int k = 0; k < 4; ++k)
        tsp.AddNode(-23, -43 + k / 60.0);
    write("AP,2,3,7\nAP,1,2,5\nAP,1,2,6\nNP;3,2.5\n");
    const QString path = QDir(folder.path()).filePath(QStringLiteral("TSP.PEN.TXT"));
    EXPECT_EQ(tsp.ReadNodePenalties(path), 1);
    // The result counts the lines taken, both entries of the repeated arc included, although that
    // arc ends up with no penalty.
    EXPECT_EQ(tsp.ReadArcPenalties(path), 3);
    EXPECT_EQ(tsp.ArcPenalty(2, 3), 7.0);
    EXPECT_EQ(tsp.ArcPenalty(3, 2), 0.0);
    EXPECT_EQ(tsp.ArcPenalty(1, 2), 0.0);
    EXPECT_EQ(tsp.NodePenalty(3), 2.5);
    // A node that does not exist reads as 0, while setting its penalty is refused.
    EXPECT_EQ(tsp.NodePenalty(9), 0.0);
    EXPECT_FALSE(tsp.SetNodePenalty(9, 1.0));
    // an inner node counts twice, the ends once
    const std::int32_t path3[] = {2, 3, 1};
    // Node 3 is the inner one and brings 2.5 twice. The arc from 2 to 3 brings 7, and 3 to 1 has
    // no entry. Nodes 2 and 1 have no penalty of their own.
    EXPECT_NEAR(tsp.PathCost(path3, 3, false),
                tsp.Distance(2, 3) + tsp.Distance(3, 1) + 7.0 + 2 * 2.5, 1e-12);
    // Putting 3 between 2 and 1 adds two arcs and removes the direct one. The node's penalty
    // counts once here, unlike in the path above.
    EXPECT_NEAR(tsp.InsertionCost(2, 3, 1), tsp.Distance(2, 3) + tsp.Distance(3, 1) - tsp.Distance(2, 1) + 2.5 + 7.0,
                1e-12);
    // Four nodes have the numbers 0 to 3, so 4 has no distance and gives -1.
    EXPECT_EQ(tsp.Distance(0, 4), -1.0);
}

TEST(TravellingSalesman, PenaltiesMoveAnInsertion)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // 0 and 3 are the ends; 1 lies beside 0, 2 far out: without penalties 1 is
    // inserted first, a node penalty on 1 lets 2 go first
    const Points points = {{-23.0, -43.0}, {-23.0, -42.99}, {-23.1, -42.9}, {-23.0, -42.8}};
    TravellingSalesman plain;
    std::vector<int> order;
    // Adds one entry for each event of kind 1; the number of entries is what counts, one for each
    // of the two inner nodes.
    auto record = [](void* user, std::int32_t kind, void*) -> std::int32_t {
        if (kind == 1)
            static_cast<std::vector<int>*>(user)->push_back(0);
        return 1;
    };
    plain.SetCallback(record, &order);
    for (const auto& [lat, lon] : points)
        plain.AddNode(lat, lon);
    ASSERT_TRUE(plain.Solve());
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(plain.TourNodeAt(1), 1);

    QFile file(QDir(folder.path()).filePath(QStringLiteral("TSP.PEN.TXT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The penalties lie on the arcs into and out of node 1. Between 0 and 3, node 1 now costs
    // about 50 and node 2 about 5, so 2 goes in first. Node 1 then avoids both arcs by standing
    // between 2 and 3, which gives 0, 2, 1, 3.
    file.write("AP,0,1,50\nAP,1,2,50\n");
    file.close();
    QFile log(QDir(folder.path()).filePath(QStringLiteral("TSP.LOG.TXT")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // An old log is laid down beforehand to see whether a run without debugging clears it away.
    log.write("old\n");
    log.close();
    TravellingSalesman steered;
    steered.SetLogDirectory(folder.path());
    for (const auto& [lat, lon] : points)
        steered.AddNode(lat, lon);
    ASSERT_TRUE(steered.Solve());
    EXPECT_EQ(steered.TourNodeAt(1), 2);
    EXPECT_EQ(steered.TourNodeAt(2), 1);
    // without the debug flag the old log goes and no new one is written
    EXPECT_FALSE(log.exists());
}

TEST(TravellingSalesman, DebugLogRecordsTheSteps)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TravellingSalesman tsp;
    tsp.SetLogDirectory(folder.path());
    tsp.Debug = true;
    for (int k : {0, 9, 2, 7, 4, 5, 12, 1})
        tsp.AddNode(-23.0, -43.0 + k / 60.0);
    ASSERT_TRUE(tsp.Solve());
    QFile log(QDir(folder.path()).filePath(QStringLiteral("TSP.LOG.TXT")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    // The tour starts as the two ends alone, nodes 0 and 7, written with three digits.
    EXPECT_TRUE(text.contains(QStringLiteral("   000-007\r\n"))) << qPrintable(text.left(400));
    // An insertion step shows its sum: the two new arcs less the one they replace, for node 1
    // between 0 and 7.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d \\d+   001 in \\(000,007\\): C\\(000,001\\)=[0-9.]+ \\+ "
                       "C\\(001,007\\)=[0-9.]+ - C\\(000,007\\)=[0-9.]+  =  [0-9.]+\r\n"))));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("=\\d+,\\d")))) << "numbers carry a point in every locale";
}

TEST(TravellingSalesman, AlaskaLightsEachOnceEndsFixed)
{
    const Points lights = AlaskaLightsUnder(testsupport::DataRoot());
    if (lights.empty())
        GTEST_SKIP() << "no US1AK90M lights";
    // The lengths below hold for this set of lights alone, so another number of them ends the test
    // here.
    ASSERT_EQ(lights.size(), 35u);
    // A window limit of 3 permits no improvement, so this is the length that insertion reaches by
    // itself.
    const Outcome inserted = SolveTour(lights, 3);
    ASSERT_TRUE(inserted.solved);
    ExpectWholeTour(inserted.tour, 35);
    EXPECT_NEAR(inserted.length, 1915.337216781, 1e-6);
    double first = 0.0;
    // Every limit from 5 to 8 has to arrive at the same tour length, about 4.95 below that of
    // insertion.
    for (int maxWindow = 5; maxWindow <= 8; ++maxWindow) {
        SCOPED_TRACE(maxWindow);
        const Outcome out = SolveTour(lights, maxWindow);
        ASSERT_TRUE(out.solved);
        ExpectWholeTour(out.tour, 35);
        EXPECT_NEAR(out.length, 1910.391035225, 1e-6);
        if (maxWindow == 5)
            first = out.length;
        EXPECT_NEAR(out.length, first, 1e-6);
        EXPECT_EQ(out.questions, 0);
    }
}

TEST(TravellingSalesman, StopInsideAWideWindowReturnsAWholeTour)
{
    const Points lights = AlaskaLightsUnder(testsupport::DataRoot());
    if (lights.empty())
        GTEST_SKIP() << "no US1AK90M lights";
    TravellingSalesman tsp;
    // Written by the callback on the solving thread and read by the test's thread, hence the
    // atomics. The count is stored before the flag, so a reader that sees the flag also sees the
    // count.
    struct Watch {
        TravellingSalesman* tsp;
        std::atomic<bool> reached{false};
        std::atomic<std::uint64_t> at{0};
    } watch{&tsp};
    // The lambda captures nothing, as a plain function pointer is needed; what it has to reach
    // comes through the user argument.
    tsp.SetCallback(
        [](void* user, std::int32_t kind, void* data) -> std::int32_t {
            auto* w = static_cast<Watch*>(user);
            if (kind == 4 && static_cast<GraphWindowEvent*>(data)->WindowSize >= 12 && !w->reached) {
                w->at = w->tsp->Evaluations();
                w->reached = true;
            }
            return 1;
        },
        &watch);
    tsp.MaxWindow = 12;
    for (const auto& [lat, lon] : lights)
        tsp.AddNode(lat, lon);
    // An ordinary bool is enough because it is read after the join.
    bool solved = false;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        solved = tsp.Solve();
        finished = true;
    });
    // Waits until the solver is 20000 evaluations into its first window of 12, a small part of the
    // 3,628,800 orders such a window has. The finished flag ends the wait if the solve is over
    // sooner.
    while (!finished && (!watch.reached || tsp.Evaluations() < watch.at + 20000))
        std::this_thread::yield();
    // Read before the stop is asked for, so the difference at the end includes all work done after
    // the request.
    const std::uint64_t stoppedAt = tsp.Evaluations();
    tsp.RequestStop();
    worker.join();
    ASSERT_TRUE(watch.reached) << "the improvement phase ended before windows of 12";
    // A stopped solve still counts as solved, because the tour found so far is complete.
    ASSERT_TRUE(solved);
    std::vector<int> tour;
    for (int k = 0; k < tsp.TourCount(); ++k)
        tour.push_back(tsp.TourNodeAt(k));
    ExpectWholeTour(tour, 35);
    // one window of 12 holds 10! orders: the stop came long before its end
    EXPECT_LT(tsp.Evaluations() - stoppedAt, 100000u);
}
