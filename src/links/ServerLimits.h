#pragma once
// What every listening server of the program shares: how many clients it
// serves at once, and how it turns away one more. Each connection holds a
// descriptor; without a bound a flood of them takes every descriptor of the
// process and the next file the program opens (a track, the black box) fails.
#include <QString>

class QTcpSocket;

namespace ServerLimits {

constexpr int kMaxClients = 32;

// The line a refused client reads before its connection closes.
QString RefusalText(int maxClients);

// Tells the client why, closes its connection and lets the socket go once
// it is closed; the server keeps no pointer to it.
void Refuse(QTcpSocket* socket, int maxClients);

} // namespace ServerLimits
