#pragma once
// Connects more clients than a server serves, on 127.0.0.1, and checks that
// the server keeps kMaxClients of them, tells each one more why and closes it,
// and takes a new client once one of its own leaves.
#include "ClockDouble.h"
#include "PtySupport.h"
#include "links/ServerLimits.h"
#include "platform/Text.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

inline void ExpectClientsBounded(int port, const std::function<int()>& served)
{
    constexpr int kExtra = 8;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < ServerLimits::kMaxClients + kExtra; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
        ASSERT_TRUE(socket->waitForConnected(10000)) << i;
        sockets.push_back(std::move(socket));
    }
    const auto closed = [&] {
        int n = 0;
        for (const auto& s : sockets)
            n += s->state() == QAbstractSocket::UnconnectedState;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return closed() == kExtra && served() == ServerLimits::kMaxClients; }, 20000))
        << "closed " << closed() << ", served " << served();
    const QByteArray refusal = ToCp1252(ServerLimits::RefusalText(ServerLimits::kMaxClients)) + "\r\n";
    for (int i = ServerLimits::kMaxClients; i < ServerLimits::kMaxClients + kExtra; ++i)
        EXPECT_EQ(sockets[i]->readAll(), refusal) << i;
    for (int i = 0; i < ServerLimits::kMaxClients; ++i)
        EXPECT_EQ(sockets[i]->state(), QAbstractSocket::ConnectedState) << i;

    // a place freed is taken again
    sockets.front()->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return served() == ServerLimits::kMaxClients - 1; }, 10000));
    QTcpSocket late;
    late.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
    ASSERT_TRUE(late.waitForConnected(10000));
    ASSERT_TRUE(WaitFor([&] { return served() == ServerLimits::kMaxClients; }, 10000));
    EXPECT_EQ(late.state(), QAbstractSocket::ConnectedState);
}

// Fills a server with kMaxClients clients that send nothing, then lets the
// clock pass the idle limit: the idle clients are dropped and closed, and a
// new client is served. The clock must have been installed before the
// server's clients connected.
inline void ExpectIdleClientsMakeRoom(int port, const std::function<int()>& served, ClockDouble& clock)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < ServerLimits::kMaxClients; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
        ASSERT_TRUE(socket->waitForConnected(10000)) << i;
        // a byte now and then, never a whole line
        socket->write("$");
        idle.push_back(std::move(socket));
    }
    ASSERT_TRUE(WaitFor([&] { return served() == ServerLimits::kMaxClients; }, 20000)) << served();
    QTcpSocket early;
    early.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return early.state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(early.readAll(), ToCp1252(ServerLimits::RefusalText(ServerLimits::kMaxClients)) + "\r\n");

    clock.Advance(ServerLimits::kIdleMs);
    const auto closed = [&] {
        int n = 0;
        for (const auto& s : idle)
            n += s->state() == QAbstractSocket::UnconnectedState;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return served() == 0 && closed() == ServerLimits::kMaxClients; }, 20000))
        << "served " << served() << ", closed " << closed();
    QTcpSocket late;
    late.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
    ASSERT_TRUE(late.waitForConnected(10000));
    ASSERT_TRUE(WaitFor([&] { return served() == 1; }, 10000));
    RunEvents(100);
    EXPECT_EQ(late.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(late.readAll().isEmpty());
}
