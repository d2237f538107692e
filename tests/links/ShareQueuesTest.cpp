// The sharing queues and dispatcher without sockets: bounded queues that say
// they are full once per episode, whole sends, the position rule beside a
// serial GPS, and two installations sharing with each other falling silent
// once the feed ends.
#include "ClockDouble.h"
#include "TestSupport.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "links/ShareDispatcher.h"
#include "links/ShareLineSplitter.h"
#include "links/ShareQueues.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48";
const std::string kVdm = "!AIVDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0*1B";

// A file that can't be opened gives an empty list, so the size checks in the calling tests fail
// instead of their loops passing over nothing. Lines go through the splitter, so only accepted
// sentences come back, and text after the last line end is left out.
std::vector<std::string> LinesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<std::string> lines;
    ShareLineSplitter splitter;
    splitter.Append(file.readAll().toStdString(), lines);
    return lines;
}

TEST(ShareSentenceQueue, HoldsOneMoreThanItsLimitAndSaysSoOncePerEpisode)
{
    std::vector<std::string> log;
    ShareSentenceQueue queue("Buffer de entrada muito cheio!", [&](const std::string& t) { log.push_back(t); });
    // An add is refused once more than kMaxWaiting sentences wait. With 5000 waiting there is
    // still room for one, which is why 5001 fit and the 5002nd is turned away.
    for (std::size_t i = 0; i < ShareSentenceQueue::kMaxWaiting + 1; ++i)
        ASSERT_TRUE(queue.Add(kRmc)) << i;
    EXPECT_EQ(queue.Size(), 5001u);
    // Two refusals in a row belong to one episode, so the log holds a single line after both.
    EXPECT_FALSE(queue.Add(kRmc));
    EXPECT_FALSE(queue.Add(kRmc));
    EXPECT_EQ(log, std::vector<std::string>{"Buffer de entrada muito cheio!"});
    // room again ends the episode; the next overflow is told again
    queue.TakeFirst();
    // Taking one leaves 5000, so this add fits and brings the queue back to 5001. The add after it
    // is refused and starts a second episode, hence two log lines.
    EXPECT_TRUE(queue.Add(kRmc));
    EXPECT_FALSE(queue.Add(kRmc));
    EXPECT_EQ(log.size(), 2u);

    queue.Clear();
    // The line end is cut off on the way in: the same sentence comes out below as bare kVdm.
    EXPECT_TRUE(queue.Add(kVdm + "\r\n"));
    // A line end with nothing before it is kept as it is and not turned into an empty string.
    EXPECT_TRUE(queue.Add("\r\n"));
    // The length limit applies to the text without its line end. One character over is refused,
    // while exactly kMaxSentence characters plus CR LF are accepted.
    EXPECT_FALSE(queue.Add(std::string(ShareSentenceQueue::kMaxSentence + 1, 'x')));
    EXPECT_TRUE(queue.Add(std::string(ShareSentenceQueue::kMaxSentence, 'x') + "\r\n"));
    EXPECT_EQ(queue.TakeFirst(), kVdm);
    EXPECT_EQ(queue.TakeFirst(), "\r\n");
    EXPECT_EQ(queue.TakeFirst().size(), ShareSentenceQueue::kMaxSentence);
    EXPECT_TRUE(queue.Empty());
}

TEST(ShareSender, SendsWholeSentencesAFewPerTickAndRemembersThem)
{
    std::vector<std::string> log;
    ShareSentenceQueue queue("cheio", nullptr);
    ShareEchoFilter echo;
    ShareSender sender(queue, echo, [&](const std::string& t) { log.push_back(t); });
    // Even indexes queue kVdm and odd ones kRmc, so the expected batch below starts with kVdm and
    // must keep that order.
    for (int i = 0; i < 12; ++i)
        queue.Add(i % 2 ? kRmc : kVdm);
    // Twelve wait and one tick takes ten, which leaves two. The sender adds CR LF to each
    // sentence, as the queue holds them without it.
    std::string batch = sender.Gather(ShareSender::kDefaultPerTick, 1000);
    EXPECT_EQ(queue.Size(), 2u);
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += (i % 2 ? kRmc : kVdm) + "\r\n";
    EXPECT_EQ(batch, expected);
    // The batch was sent at 1000 and the window is ten seconds with its end included: 11000 still
    // counts as an echo, 11001 does not.
    EXPECT_TRUE(echo.IsEcho(kRmc, 11000));
    EXPECT_FALSE(echo.IsEcho(kRmc, 11001));
    // The look-up at 11001 also clears what has expired, so the kVdm sent in the same batch is
    // forgotten too.
    EXPECT_EQ(echo.Remembered(), 0u);
    // Two sentences still wait here, so the empty results come from the count of zero or less and
    // not from an empty queue.
    EXPECT_EQ(sender.Gather(0, 0), "");
    EXPECT_EQ(sender.Gather(-3, 0), "");

    // a send never grows past its limit: the rest waits, said once
    queue.Clear();
    // 250 characters plus CR LF make 252 bytes on the wire. All 300 would need 75600 bytes, which
    // is more than one send may hold.
    const std::string big(250, 'y');
    for (int i = 0; i < 300; ++i)
        queue.Add(big);
    batch = sender.Gather(300, 2000);
    EXPECT_LE(batch.size(), ShareSender::kMaxBatch);
    // A remainder of zero shows that no sentence was cut at the limit. The next check shows that
    // those which did not fit are still queued, none lost and none sent twice.
    EXPECT_EQ(batch.size() % 252, 0u);
    EXPECT_EQ(queue.Size(), 300 - batch.size() / 252);
    EXPECT_EQ(log, std::vector<std::string>{"Muitos dados para enviar!"});
}

class ShareDispatcherTest : public ::testing::Test
{
protected:
    // Puts sentences straight into the received list, without a splitter, so checksums and line
    // ends play no part in these tests.
    void Receive(std::initializer_list<std::string> sentences)
    {
        for (const std::string& s : sentences)
            received.Add(s);
    }
    ClockDouble clock;
    Nmea nmea;
    ShareSentenceQueue received{"cheio", nullptr};
    ShareSentenceQueue sendQueue{"cheio", nullptr};
    ShareEchoFilter echo;
    // Built from received and echo, so both must be declared above it: members are constructed in
    // the order of their declaration.
    ShareDispatcher dispatcher{received, echo};
};

TEST_F(ShareDispatcherTest, PositionsMoveTheFixOnlyWhenTheNetworkIsTheGps)
{
    // The port name is compared without regard to case, and an empty name does not count as the
    // network.
    const struct { const char* port; bool moves; } cases[] = {{"TCPIP", true}, {"tcpip", true}, {"COM1", false},
                                                              {"EXT", false}, {"", false}};
    for (const auto& c : cases) {
        // A new input for each port name, so that a fix set in one case can't satisfy the next.
        // Within a case the three sentences share it: kVtg carries no position, and its round
        // checks that the fix from the two before it stays.
        Nmea input;
        for (const std::string& s : {kRmc, kGga, kVtg}) {
            Receive({s});
            ShareDispatcher::Targets t{&input, c.port, false, nullptr};
            // The return value counts sentences taken from the list, including those whose
            // position is then held back from the input.
            EXPECT_EQ(dispatcher.DispatchReceived(t, ShareDispatcher::kDefaultPerTick, MonotonicMs()), 1);
            EXPECT_EQ(input.FixValid, c.moves) << c.port << " " << s;
            EXPECT_EQ(input.Latitude != 0, c.moves) << c.port << " " << s;
        }
    }
}

TEST_F(ShareDispatcherTest, SilenceClearsTheFixOnlyForANetworkGps)
{
    // This fix is fed directly and not through the dispatcher, as a serial receiver's would be.
    nmea.FeedSentence(kRmc);
    ASSERT_TRUE(nmea.FixValid);
    ShareDispatcher::Targets serial{&nmea, "COM1", false, nullptr};
    clock.Advance(30000);
    // Nothing is waiting in this call. The rule about silence is applied on each dispatch, whether
    // or not a sentence arrived.
    dispatcher.DispatchReceived(serial, 20, MonotonicMs());
    EXPECT_TRUE(nmea.FixValid);

    ShareDispatcher::Targets network{&nmea, "TCPIP", false, nullptr};
    Receive({kRmc});
    dispatcher.DispatchReceived(network, 20, MonotonicMs());
    ASSERT_TRUE(nmea.FixValid);
    // Silence is counted from the kRmc dispatched just before. At exactly 10000 ms the fix still
    // stands, and one millisecond more clears it.
    clock.Advance(10000);
    dispatcher.DispatchReceived(network, 20, MonotonicMs());
    EXPECT_TRUE(nmea.FixValid);
    clock.Advance(1);
    dispatcher.DispatchReceived(network, 20, MonotonicMs());
    EXPECT_FALSE(nmea.FixValid);
}

TEST_F(ShareDispatcherTest, RelayModeQueuesForOwnClientsAndEchoesAreDropped)
{
    Receive({kRmc, kVdm, kGga});
    ShareDispatcher::Targets relay{&nmea, "TCPIP", true, &sendQueue};
    // Three wait and the count is two, so kRmc and kVdm move to the send queue and kGga stays for
    // the next call.
    EXPECT_EQ(dispatcher.DispatchReceived(relay, 2, MonotonicMs()), 2);
    EXPECT_EQ(received.Size(), 1u);
    EXPECT_EQ(sendQueue.Size(), 2u);
    EXPECT_FALSE(nmea.FixValid);  // relayed, never parsed
    // without a listening server relayed sentences vanish
    relay.SendQueue = nullptr;
    // The remaining kGga is taken and counted although it goes nowhere, so the received list does
    // not fill up while there is no server.
    EXPECT_EQ(dispatcher.DispatchReceived(relay, 20, MonotonicMs()), 1);
    EXPECT_EQ(sendQueue.Size(), 2u);

    // what this installation sent comes back: dropped for ten seconds
    echo.NoteSent(kRmc, MonotonicMs());
    ShareDispatcher::Targets parse{&nmea, "TCPIP", false, nullptr};
    Receive({kRmc});
    // The echo is dropped before parsing, which is why the fix stays invalid and only the counter
    // moves.
    dispatcher.DispatchReceived(parse, 20, MonotonicMs());
    EXPECT_FALSE(nmea.FixValid);
    EXPECT_EQ(dispatcher.Echoes, 1u);
    // One millisecond past the window, the same text counts as new and is parsed. The echo counter
    // stays at one.
    clock.Advance(ShareEchoFilter::kWindowMs + 1);
    Receive({kRmc});
    dispatcher.DispatchReceived(parse, 20, MonotonicMs());
    EXPECT_TRUE(nmea.FixValid);
    EXPECT_EQ(dispatcher.Echoes, 1u);
}

TEST_F(ShareDispatcherTest, MerrimacSharedBesideASerialGpsMovesNoFix)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    const std::vector<std::string> lines = LinesOf(raw + "/gofree-merrimac.log");
    ASSERT_GT(lines.size(), 6000u);
    // the serial GPS's fix, far away from the shared feed
    SentenceEvent serial;
    serial.kind = KIND_RMC;
    const std::string body = "GPRMC,120000,A,2330.000,S,04636.000,W,5.0,90.0,010124,,";
    // The text of a port event starts after the two talker letters, here at "RMC", while the
    // checksum still covers the whole body including "GP".
    serial.text = body.substr(2) + "*" + NmeaChecksum(body) + "\r\n";
    serial.portName = "COM1";
    nmea.OnPortMessage(NMEA_DATA, serial);
    ASSERT_TRUE(nmea.FixValid);
    const double latitude = nmea.Latitude, longitude = nmea.Longitude, speed = nmea.SpeedKnots;
    const double course = nmea.CourseTrue;

    ShareDispatcher::Targets targets{&nmea, "COM1", false, nullptr};
    // One line per dispatch, with the checks inside the loop, so a failure names the very sentence
    // that moved the fix. The values are compared exactly, since nothing should write to them at
    // all.
    for (const std::string& line : lines) {
        Receive({line});
        dispatcher.DispatchReceived(targets, ShareDispatcher::kDefaultPerTick, MonotonicMs());
        ASSERT_TRUE(nmea.FixValid) << line;
        ASSERT_EQ(nmea.Latitude, latitude) << line;
        ASSERT_EQ(nmea.Longitude, longitude) << line;
        ASSERT_EQ(nmea.SpeedKnots, speed) << line;
        ASSERT_EQ(nmea.CourseTrue, course) << line;
    }
    EXPECT_TRUE(received.Empty());
}

// One installation: its input, its send queue fed by the input's rebroadcast,
// its received list, its sender and dispatcher.
struct Installation : SentenceRebroadcast {
    void QueueSentence(const std::string& text) override { sendQueue.Add(text); }
    Installation() { nmea.SetRebroadcast(this); }
    // The body runs before the members are destroyed, and nmea, declared first, goes last, after
    // sendQueue. Without this it would still hold a pointer to an installation that is being taken
    // apart.
    ~Installation() override { nmea.SetRebroadcast(nullptr); }

    Nmea nmea;
    ShareSentenceQueue sendQueue{"Buffer de entrada muito cheio!", nullptr};
    ShareSentenceQueue received{"cheio", nullptr};
    ShareEchoFilter echo;
    ShareSender sender{sendQueue, echo, nullptr};
    ShareDispatcher dispatcher{received, echo};
    ShareLineSplitter splitter;

    // The splitter is a member and not a local, so a line cut between two calls is joined by the
    // second.
    void Take(const std::string& bytes)
    {
        std::vector<std::string> sentences;
        splitter.Append(bytes, sentences);
        for (const std::string& s : sentences)
            received.Add(s);
    }
    void Dispatch()
    {
        // Received sentences are parsed into nmea, whose rebroadcast feeds sendQueue. This is the
        // path on which a sentence could go round between two installations, and the shared echo
        // filter is what breaks it.
        dispatcher.DispatchReceived({&nmea, "TCPIP", false, nullptr}, ShareDispatcher::kDefaultPerTick,
                                    MonotonicMs());
    }
};

TEST(ShareMutual, TwoInstallationsFallSilentSoonAfterTheFeedEnds)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    const std::vector<std::string> lines = LinesOf(raw + "/gofree-merrimac.log");
    ASSERT_GT(lines.size(), 600u);
    ClockDouble clock;
    Installation a, b;
    const std::size_t fed = 600;
    std::int64_t lastTraffic = 0, feedEnd = 0;
    // 100-ms ticks: a's own port gives two sentences a tick for 30 s
    for (int tick = 0; tick < 1200; ++tick) {
        clock.Advance(100);
        for (int k = 0; k < 2; ++k) {
            const std::size_t i = static_cast<std::size_t>(tick) * 2 + static_cast<std::size_t>(k);
            if (i < fed) {
                a.nmea.FeedSentence(lines[i]);
                feedEnd = MonotonicMs();
            }
        }
        // Both sides gather before either takes, so whatever a batch sets off at the other side
        // goes out on the next tick at the earliest.
        const std::string fromA = a.sender.Gather(ShareSender::kDefaultPerTick, MonotonicMs());
        const std::string fromB = b.sender.Gather(ShareSender::kDefaultPerTick, MonotonicMs());
        if (!fromA.empty() || !fromB.empty())
            lastTraffic = MonotonicMs();
        b.Take(fromA);
        a.Take(fromB);
        a.Dispatch();
        b.Dispatch();
    }
    ASSERT_GT(feedEnd, 0);
    EXPECT_LE(lastTraffic - feedEnd, ShareEchoFilter::kWindowMs);
    // Empty queues show that the silence is real and that nothing is merely waiting to be sent.
    EXPECT_TRUE(a.sendQueue.Empty() && b.sendQueue.Empty() && a.received.Empty() && b.received.Empty());
    // b took a's feed: its fix comes from the shared positions
    EXPECT_TRUE(b.nmea.Latitude != 0);
}

} // namespace
