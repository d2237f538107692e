// Ports on pseudo-terminals: sentences through the read thread, silence,
// hang-up, queued output, exclusive opening, and stopping a reader at any
// moment without a deadlock.
#include "MessagesDouble.h"
#include "PtySupport.h"
#include "links/Nmea.h"
#include "links/Rthread.h"
#include "links/Sentence.h"
#include "links/Serialdevice.h"
#include "platform/Text.h"
#include "platform/Log.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Seen
{
    int code;
    SentenceEvent event;
};

// An input object on a pseudo-terminal, recording what its port hands over
// after the object has handled it.
class PortFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(logDir.isValid());
        SetLogFilePath(logDir.filePath(QStringLiteral("log.txt")));
        name = QString::fromStdString(pty.slavePath());
        ASSERT_TRUE(nmea.OpenPort(name, 4800));
        ASSERT_NE(nmea.GpsPort(), nullptr);
        nmea.GpsPort()->Thread()->SetCallback([this](int code, const SentenceEvent& e) {
            const int r = nmea.OnPortMessage(code, e);
            seen.push_back({code, e});
            return r;
        });
    }
    void TearDown() override
    {
        nmea.ClosePorts();
        SetLogFilePath(QString());
    }
    int Count(int code) const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.code == code;
        return n;
    }
    QString Log() const
    {
        QFile f(logDir.filePath(QStringLiteral("log.txt")));
        f.open(QIODevice::ReadOnly);
        return FromCp1252(f.readAll()); // the log is Windows-1252 on disk
    }

    QTemporaryDir logDir;
    Pty pty;
    QString name;
    Nmea nmea;
    std::vector<Seen> seen;
};

TEST_F(PortFixture, SentencesArriveAsEventsOfTheirKind)
{
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    ASSERT_TRUE(pty.Write(rmc + "!AIVDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0*1B\r\n"
                          "$GPXTE,A,A,0.10,L,N*6F\r\n"
                          "$GPXTE,A,A,0.10,L,N*6F\n"          // no CR: dropped
                          "$GPXTE,A,A,0.11,L,N*6F\r\n"));     // wrong checksum: dropped
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[0].event.kind, KIND_RMC);
    EXPECT_EQ(seen[0].event.text, rmc.substr(3));
    EXPECT_EQ(seen[0].event.received, rmc.substr(0, rmc.size() - 2));
    EXPECT_EQ(seen[0].event.portName, pty.slavePath());
    EXPECT_FALSE(seen[0].event.fed);
    EXPECT_EQ(seen[1].event.kind, KIND_VDM);
    EXPECT_EQ(seen[2].event.kind, KIND_OTHER);
    EXPECT_EQ(seen[2].event.text, "GPXTE,A,A,0.10,L,N*6F\r\n");
    EXPECT_TRUE(nmea.FixValid);
    EXPECT_EQ(LatestSentence.Get(KIND_RMC), rmc.substr(3));
    ASSERT_TRUE(WaitFor([&] { return nmea.GpsPort()->Thread()->Counts().Dropped() == 2; }));
    EXPECT_EQ(nmea.GpsPort()->Thread()->Counts().noCrLf, 1u);
    EXPECT_EQ(nmea.GpsPort()->Thread()->Counts().badChecksum, 1u);

    // the latest RMC for the autopilot: the joined text of the previous call
    std::string last;
    EXPECT_FALSE(nmea.GetLastRmc(last));
    ASSERT_TRUE(nmea.GetLastRmc(last));
    EXPECT_EQ(last, rmc.substr(3, rmc.size() - 5));

    std::string raw;
    ASSERT_TRUE(nmea.GpsPort()->GetRawHistory(raw));
    EXPECT_EQ(raw.rfind(rmc, 0), 0u);
}

// A window that does not take its queue never holds the reader: the reader
// goes on, the queue keeps what it can in the order it came, drops and counts
// the rest, and the window is told how many went (monitor and program log).
TEST_F(PortFixture, AWindowThatFallsBehindLosesCountedSentencesNeverTheReader)
{
    const int sent = static_cast<int>(ReadThread::kQueueBound) + 500;
    std::string burst;
    for (int i = 0; i < sent; ++i) {
        const std::string body = "GPXTE,A,A," + std::to_string(i) + ",L,N";
        burst += "$" + body + "*" + NmeaChecksum(body) + "\r\n";
    }
    ASSERT_TRUE(pty.Write(burst));
    ReadThread* thread = nmea.GpsPort()->Thread();
    // no event loop runs: the reader still reads everything
    const auto read = [&] {
        const ReadThreadCounts c = thread->Counts();
        return c.events + c.queueFull == static_cast<std::uint64_t>(sent);
    };
    for (int i = 0; i < 200 && !read(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(read());
    EXPECT_EQ(thread->Counts().queueFull, 500u);
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(WaitFor([&] { return Count(NMEA_OVERFLOW) == 1; }, 10000));
    ASSERT_EQ(Count(NMEA_DATA), static_cast<int>(ReadThread::kQueueBound));
    for (int i = 0; i < Count(NMEA_DATA); ++i)
        ASSERT_EQ(NmeaFields(seen[static_cast<std::size_t>(i)].event.text)[3], std::to_string(i)) << "in order";
    EXPECT_EQ(seen.back().event.text, "500");
    EXPECT_TRUE(Log().contains(QStringLiteral("NMEA %1: 500 sentenças descartadas (fila cheia)").arg(name)));
}

// Noise on the line stays with the reader: 2 MB of random bytes give the
// window nothing to do, and the sentence after them arrives.
TEST_F(PortFixture, RandomBytesNeverReachTheWindow)
{
    std::string noise(2 * 1024 * 1024, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    pty.WriteInBackground(noise + "\r\n$GPXTE,A,A,0.10,L,N*6F\r\n");
    ASSERT_TRUE(WaitFor([&] { return Count(NMEA_DATA) >= 1 && seen.back().event.text.rfind("GPXTE,A,A,0.10", 0) == 0; },
                        30000));
    // a random line that happens to end in CR LF after a "$" or "!" reads as a
    // sentence without checksum, as a real one would (about one in 2^16 bytes
    // ends a line so): the window sees those few, never the megabytes
    EXPECT_LE(seen.size(), 40u);
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_EQ(seen[i].event.kind, KIND_OTHER) << seen[i].event.text;
    EXPECT_GT(nmea.GpsPort()->Thread()->Counts().Dropped(), 1000u);
}

TEST_F(PortFixture, SilenceIsReportedAndClearsTheFix)
{
    nmea.GpsPort()->Thread()->SetSilenceTimeout(200);
    ASSERT_TRUE(pty.Write("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
                          "$RATTM,11,11.4,13.6,T,7.0,20.0,T,0.0,0.0,N,,Q,,154125.82,A,*17\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Count(NMEA_TIMEOUT) >= 2; }));
    EXPECT_FALSE(nmea.FixValid);
    EXPECT_EQ(nmea.LastError, pty.slavePath());
    EXPECT_TRUE(LatestSentence.Get(KIND_RMC).empty());
    EXPECT_FALSE(LatestSentence.Get(KIND_TTM).empty());  // radar targets are kept
    for (const Seen& s : seen) {
        if (s.code == NMEA_TIMEOUT) {
            EXPECT_EQ(s.event.portName, pty.slavePath());
        }
    }
}

TEST_F(PortFixture, HangUpGivesOneErrorEvent)
{
    ASSERT_TRUE(pty.Write("$GPXTE,A,A,0.10,L,N*6F\r\n"));
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 1; }));
    pty.CloseMaster();
    ASSERT_TRUE(WaitFor([&] { return Count(NMEA_ERROR) == 1; }));
    EXPECT_EQ(nmea.LastError, pty.slavePath());
    // the port keeps failing: it is retried, but the failure is told once
    RunEvents(2500);
    EXPECT_EQ(Count(NMEA_ERROR), 1);
}

TEST_F(PortFixture, QueuedSentenceReachesTheOtherEnd)
{
    EXPECT_FALSE(nmea.QueueOutput("GPAPB,A*00\r\n"));        // no "$": refused
    EXPECT_FALSE(nmea.QueueOutput("$GPAPB,A*00"));            // no LF: refused
    EXPECT_FALSE(nmea.QueueOutput("$" + std::string(2000, 'A') + "\r\n"));
    const std::string apb = "$GPAPB,A,A,0.10,L,N,V,V,011,M,DEST,011,M,011,M*3C\r\n";
    EXPECT_TRUE(nmea.QueueOutput(apb));
    EXPECT_EQ(pty.Read(apb.size(), 10000), apb);
    std::string pending;
    nmea.GpsPort()->GetPendingOutput(pending);
    EXPECT_TRUE(pending.empty());
}

// Queues texts of 20 numbered sentences whenever the slot takes one, until
// the terminal, which nobody reads, is full and the slot stays busy; gives
// what was taken, or nothing when the terminal never filled.
std::string FillTheTerminal(ReadThread& thread)
{
    std::string sent;
    int refusedInARow = 0;
    for (int n = 0; refusedInARow < 50 && n < 40000;) {
        std::string text;
        for (int k = 0; k < 20; ++k) {
            const std::string body = "GPTXT,01,01,02,linha " + std::to_string(n + k);
            text += "$" + body + "*" + NmeaChecksum(body) + "\r\n";
        }
        if (thread.QueueOutput(text)) {
            sent += text;
            n += 20;
            refusedInARow = 0;
        } else {
            ++refusedInARow;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return refusedInARow == 50 ? sent : std::string();
}

TEST_F(PortFixture, SecondQueuedTextWhileTheSlotIsBusyIsDropped)
{
    ReadThread& thread = *nmea.GpsPort()->Thread();
    const std::string sent = FillTheTerminal(thread);
    ASSERT_FALSE(sent.empty()) << "the terminal never filled";
    std::string busy;
    ASSERT_TRUE(thread.GetPendingOutput(busy));
    const std::string second = "$GPXTE,A,A,0.20,L,N*6C\r\n";
    EXPECT_TRUE(nmea.QueueOutput(second));  // taken, and lost
    std::string pending;
    nmea.GpsPort()->GetPendingOutput(pending);
    EXPECT_EQ(pending, busy);
    // drained: what was queued before arrives, the second text never
    EXPECT_EQ(pty.Read(sent.size(), 20000), sent);
    ASSERT_TRUE(WaitFor([&] { return !thread.GetPendingOutput(pending); }, 10000));
    EXPECT_EQ(pty.Read(second.size(), 300), "");
}

TEST_F(PortFixture, AnUnreadPortKeepsTheRestOfATextAndCutsNoSentence)
{
    ReadThread& thread = *nmea.GpsPort()->Thread();
    thread.SetSilenceTimeout(200);
    const std::string sent = FillTheTerminal(thread);
    ASSERT_FALSE(sent.empty()) << "the terminal never filled";
    std::string pending;
    EXPECT_TRUE(thread.GetPendingOutput(pending)) << "the rest of the last text waits";
    // the reader goes on reading meanwhile
    ASSERT_TRUE(pty.Write("$GPXTE,A,A,0.10,L,N*6F\r\n"));
    ASSERT_TRUE(WaitFor([&] { return Count(NMEA_DATA) >= 1; }, 10000));
    // drained: everything queued arrives, whole and in order
    EXPECT_EQ(pty.Read(sent.size(), 20000), sent);
    ASSERT_TRUE(WaitFor([&] { return !thread.GetPendingOutput(pending); }, 10000));
}

TEST_F(PortFixture, LineThatFillsTheBufferIsDropped)
{
    // 1022 characters without LF are dropped; what follows starts a new line
    ASSERT_TRUE(pty.Write(std::string(ReadThread::kLineCapacity - 2, 'x') + "$GPXTE,A,A,0.10,L,N*6F\r\n"));
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0].event.text, "GPXTE,A,A,0.10,L,N*6F\r\n");
    EXPECT_EQ(nmea.GpsPort()->Thread()->Counts().tooLong, 1u);
    // a sentence too long for its event text is refused whole, not cut
    ASSERT_TRUE(pty.Write("$GPTXT," + std::string(300, 'A') + "\r\n$GPXTE,A,A,0.10,L,N*6F\r\n"));
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[1].event.text, "GPXTE,A,A,0.10,L,N*6F\r\n");
    EXPECT_EQ(nmea.GpsPort()->Thread()->Counts().tooLong, 2u);
}

TEST_F(PortFixture, StoppingWhileAnEventWaitsForTheUserInterface)
{
    // the reader blocks in its hand-over, since nobody runs the event loop
    ASSERT_TRUE(pty.Write("$GPXTE,A,A,0.10,L,N*6F\r\n$GPXTE,A,A,0.10,L,N*6F\r\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    nmea.ClosePorts();  // must return
    RunEvents(100);
    EXPECT_TRUE(seen.empty());  // the waiting event was not delivered afterwards
    EXPECT_TRUE(Log().contains(QStringLiteral("EndComm ") + name + QStringLiteral(" Ok")));
}

TEST_F(PortFixture, ClosingFromInsideTheCallback)
{
    nmea.GpsPort()->Thread()->SetCallback([this](int code, const SentenceEvent& e) {
        seen.push_back({code, e});
        nmea.ClosePorts();
        return 1;
    });
    ASSERT_TRUE(pty.Write("$GPXTE,A,A,0.10,L,N*6F\r\n$GPXTE,A,A,0.10,L,N*6F\r\n"));
    ASSERT_TRUE(WaitFor([&] { return nmea.GpsPort() == nullptr; }));
    RunEvents(100);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PortFixture, OpeningIsLoggedAndExclusive)
{
    EXPECT_TRUE(Log().contains(name + QStringLiteral(" @ 4800 Ok")));
    SerialDevice second;
    EXPECT_FALSE(second.Open(name, 4800, true, 1024));
    EXPECT_FALSE(SerialDevice::PortExists(name));
    EXPECT_FALSE(second.Open(QStringLiteral("/dev/velmora-no-such-port"), 4800, true, 1024));
    // the system's own words for the error, in whatever language the machine speaks
    EXPECT_TRUE(Log().contains(QStringLiteral("/dev/velmora-no-such-port @ 4800 : %1 (%2)")
                                   .arg(QString::fromUtf8(std::strerror(ENOENT)))
                                   .arg(ENOENT)))
        << Log().toStdString();
    EXPECT_EQ(second.Thread(), nullptr);
    EXPECT_FALSE(second.Close());
}

TEST(SerialDevice, BorrowedHandleStaysOpen)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SerialDevice owner;
    ASSERT_TRUE(owner.OpenWithoutThread(QString::fromStdString(pty.slavePath()), 9600, false));
    SerialDevice borrower;
    borrower.BorrowHandle(owner.Handle());
    EXPECT_TRUE(borrower.Close());
    EXPECT_FALSE(borrower.IsOpen());
    EXPECT_TRUE(owner.IsOpen());
    EXPECT_EQ(write(owner.Handle(), "$X\r\n", 4), 4);
    EXPECT_EQ(pty.Read(4, 5000), "$X\r\n");
    EXPECT_FALSE(owner.Open(QString::fromStdString(pty.slavePath()), 12345, true, 1024));  // no such speed
}

TEST(ReadThread, InvalidPortEndsWithAMessageNotAnExit)
{
    MessagesDouble messages;
    {
        ReadThread thread(-1);
        thread.Stop();
    }
    ASSERT_TRUE(WaitFor([&] { return !messages.Questions().isEmpty(); }, 10000));
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Essa porta não pode ser usada!"));
    EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("ERRO"));
}

} // namespace
