#pragma once
// Waypoints and routes sent to a Furuno unit or an NMEA receiver. The upload
// is planned on the thread that owns the object lists (every sentence built,
// the idents made unique for the whole transfer) and then written by whoever
// owns the port, so that the lists are never read while the bytes go out at
// 4800 baud. Nothing is read back: a receiver that ignores the sentences is
// not noticed, a short write is.
#include "geo/Linkedlist.h"
#include "links/UploadIdents.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

class WayPoint;
class Route;

// Where the bytes go.
class SentencePort
{
public:
    virtual ~SentencePort() = default;
    // True when every byte was written.
    virtual bool Write(const QByteArray& bytes) = 0;
};

// What a running upload reports; called on the writing thread.
class UploadObserver
{
public:
    virtual ~UploadObserver() = default;
    // A sentence about to be written, without CR LF.
    virtual void SentenceSent(const QString& sentence) = 0;
    // The progress bar's range (0..maximum) and position.
    virtual void ProgressRange(int maximum) = 0;
    virtual void ProgressPosition(int position) = 0;
};

// One waypoint or route: its sentences in order. It failed when one of them
// was not written whole; its later sentences are then not written.
struct UploadItem
{
    std::vector<QByteArray> sentences;
    int phase = 0;     // index into UploadPlan::phaseSizes
    int position = 0;  // progress position once it is sent
};

struct UploadPlan
{
    // Progress ranges: waypoints, routes (and, for Furuno, the closing
    // sentence, which moves no bar).
    std::vector<int> phaseSizes;
    std::vector<UploadItem> items;
};

enum class UploadKind
{
    Furuno,
    Nmea,
};

class SentenceUpload
{
public:
    SentenceUpload(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes);

    // The whole transfer: every waypoint of the list, then every route that
    // has waypoints (an empty route is nothing a unit can store), then for
    // Furuno the closing sentence.
    UploadPlan Plan(UploadKind kind);

    // One object's sentences; none for an index outside the list.
    std::optional<UploadItem> FurunoWaypoint(int index);
    std::optional<UploadItem> FurunoRoute(int index);
    std::optional<UploadItem> NmeaWaypoint(int index);
    std::optional<UploadItem> NmeaRoute(int index);

private:
    std::vector<QByteArray> RouteIdents(const Route& route) const;
    std::optional<UploadItem> Waypoint(int index, UploadKind kind);
    std::optional<UploadItem> RouteItem(int index, UploadKind kind);

    LinkedList<WayPoint>& waypoints_;
    LinkedList<Route>& routes_;
    UploadIdents idents_;
};

// Writes the plan: each sentence is reported, then written with CR LF. A
// failed item does not stop the others. True when every item was written
// whole. A raised stop flag ends the upload between sentences with false.
bool SendPlan(const UploadPlan& plan, SentencePort& port, UploadObserver* observer,
              const std::atomic<bool>* stop = nullptr);
