#pragma once
// What every listening server of the program shares: how many clients it
// serves at once, and how it turns away one more. Each connection holds a
// descriptor; without a bound a flood of them takes every descriptor of the
// process and the next file the program opens (a track, the black box) fails.
#include <QString>
#include <QtGlobal>

#include <unordered_map>
#include <vector>

class QTcpSocket;

namespace ServerLimits {

constexpr int kMaxClients = 32;

// The line a refused client reads before its connection closes.
QString RefusalText(int maxClients);

// Tells the client why, closes its connection and lets the socket go once
// it is closed; the server keeps no pointer to it.
void Refuse(QTcpSocket* socket, int maxClients);

// A client that has sent no complete line for this long is dropped, so that
// places held by idle connections come free. A companion or an installation
// that talks at all sends a line every few seconds (a fix a second); a
// minute leaves room for a slow one and frees a place within a minute.
constexpr qint64 kIdleMs = 60000;
// How often a server looks for idle clients.
constexpr int kIdleCheckMs = 1000;

// When each client of one server last showed life, on the monotonic clock.
class IdleClients
{
public:
    void Seen(QTcpSocket* client, qint64 now) { seen_[client] = now; }
    void Forget(QTcpSocket* client) { seen_.erase(client); }
    void Clear() { seen_.clear(); }
    // The clients not seen in the last kIdleMs before now.
    std::vector<QTcpSocket*> Idle(qint64 now) const;

private:
    std::unordered_map<QTcpSocket*, qint64> seen_;
};

} // namespace ServerLimits
