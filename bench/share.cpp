// NMEA sharing over TCP, in lines of Hakefjord.log (a real sailing session)
// per second, each beside a plain path over the same sockets in the same run:
//   - rebroadcast: every line queued as the input object queues it, sent by
//     the sharing server's ticks (ten sentences a tick, as the window does)
//     to 10 loopback clients, beside writing the same bytes to 10 loopback
//     sockets directly;
//   - receiving: the bytes of another installation's server read by a
//     sharing connection, cut into sentences and fed to the input object by
//     the dispatcher, beside the same bytes replayed through a
//     pseudo-terminal into a serial port's read thread and the input object.
// Between ticks the event loop runs, as in the program; the ticks follow
// each other without waiting for the timers, so the figures are what the
// code can carry. The ratios ours / plain path close the output.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "ReceiverLog.h"
#include "links/CliSrvSharing.h"
#include "links/Nmea.h"
#include "links/PtySupport.h"
#include "links/Rthread.h"
#include "links/Serialdevice.h"
#include "links/ShareClients.h"
#include "links/ShareDispatcher.h"
#include "links/ShareLineSplitter.h"
#include "links/ShareQueues.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Compares the sharing code with plain input and output on the same recorded lines, in two pairs.
// In the sending pair, the sharing server or direct writes feed ten loopback readers, and a pass
// ends when the slowest of them has every byte. In the receiving pair, a writer thread plays the
// other server, or a pseudo-terminal replays the bytes, and a pass ends when the sentences are
// accounted for. Byte and sentence counts run on from pass to pass, so each wait compares them
// with a running total.
constexpr int kClients = 10;
// Two minutes, the limit given to each WaitFor here, so a lost byte or sentence ends in an error
// instead of an endless wait.
constexpr int kWaitMs = 120000;

// The same lines in two forms, single and as one block. If lines is empty there was no log to
// read, which each benchmark tests before it starts.
struct Input
{
    std::vector<std::string> lines;  // as the input object hands them on, without CR LF
    std::string bytes;               // every line followed by CR LF
};

const Input& Hakefjord()
{
    static const Input input = [] {
        Input in;
        const QString root = bench::DataRoot();
        if (root.isEmpty())
            return in;
        for (std::string& l : ReceiverLogLines(QDir(root).filePath(QStringLiteral("nmea/raw/Hakefjord.log")))) {
            // the sharing queue refuses longer ones; the plain paths get the same lines
            if (l.size() > ShareSentenceQueue::kMaxSentence)
                continue;
            // Must come before the move below, which takes the text out of l.
            in.bytes += l + "\r\n";
            in.lines.push_back(std::move(l));
        }
        return in;
    }();
    return input;
}

// ---- plain loopback sockets

int Listener(int& port)
{
    // The port in a is zero, so bind takes a free one and getsockname reads back which. port is
    // set on success only; on failure the result is -1 and no socket stays open.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The backlog of 16 has room for all ten readers, which in the direct benchmark connect before
    // the first accept4.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// Returns a blocking socket that the caller must close, or -1. connect can succeed from the
// listener's backlog alone, before any accept.
int ConnectLoopback(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// Clients that read everything that comes, each counting its bytes, on a
// thread of their own.
class Readers
{
public:
    // The thread is joined before the sockets are closed, so it never polls a closed descriptor.
    // It sees the flag within about 50 ms, the timeout of its poll. After a failed Connect there
    // is no thread to join.
    ~Readers()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (int fd : fds_)
            close(fd);
    }
    // The thread starts only when all ten are connected, so fds_ no longer changes while Run uses
    // it. On failure the sockets already opened stay in fds_ for the destructor to close.
    bool Connect(int port)
    {
        for (int i = 0; i < kClients; ++i) {
            const int fd = ConnectLoopback(port);
            if (fd < 0)
                return false;
            fds_.push_back(fd);
        }
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    // Every client has at least bytes.
    bool AllHave(std::uint64_t bytes) const
    {
        // The counts are never reset, so bytes must be the total over all passes: after three
        // passes of 1000 bytes the caller asks for 3000.
        for (const auto& c : counts_)
            if (c.load() < bytes)
                return false;
        return true;
    }

private:
    void Run()
    {
        std::vector<pollfd> p;
        for (int fd : fds_)
            p.push_back(pollfd{fd, POLLIN, 0});
        std::vector<char> buf(1 << 16);
        while (!stop_) {
            if (poll(p.data(), p.size(), 50) <= 0)
                continue;
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (!(p[i].revents & POLLIN))
                    continue;
                // One read of at most 65536 bytes per ready socket and round, so a busy client
                // does not hold up the others. The content is dropped; entry i of p belongs to
                // counts_[i].
                const ssize_t n = read(p[i].fd, buf.data(), buf.size());
                if (n > 0)
                    counts_[i] += static_cast<std::uint64_t>(n);
            }
        }
    }

    std::vector<int> fds_;
    // Written by the reader thread and checked by the benchmark's thread, hence atomic.
    std::array<std::atomic<std::uint64_t>, kClients> counts_{};
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// ---- rebroadcast

void BM_ShareRebroadcastTo10Clients(benchmark::State& state)
{
    const Input& in = Hakefjord();
    QTemporaryDir dir;
    const int port = FreePort();
    if (in.lines.empty() || !dir.isValid() || port == 0) {
        state.SkipWithError("Hakefjord.log not found under VELMORA_TEST_DATA, or no loopback port");
        return;
    }
    const QString settings = dir.filePath(QStringLiteral("redov.ini"));
    QFile f(settings);
    if (!f.open(QIODevice::WriteOnly)
        || f.write(QStringLiteral("[ExtItf]\r\nServerPort=%1\r\n").arg(port).toLatin1()) < 0) {
        state.SkipWithError("cannot write the sharing settings");
        return;
    }
    // Closed first, so that the port is in the file when CliSrvSharing is given its path.
    f.close();
    CliSrvSharing sharing(nullptr, settings, QString(), [] { return std::string("COM1"); });
    sharing.SetSendPeriod(0);  // the benchmark ticks itself
    Readers readers;
    // A connect can succeed before the server has taken the client in. Without the wait for
    // ClientCount, the first sentences could go out to fewer than ten and the byte totals would
    // not be reached.
    if (!sharing.Server().IsListening() || !readers.Connect(port)
        || !WaitFor([&] { return sharing.Server().ClientCount() == kClients; }, kWaitMs)) {
        state.SkipWithError("the sharing server did not take 10 loopback clients");
        return;
    }
    std::uint64_t expected = 0;
    for (auto _ : state) {
        // A tick follows each full group of SentPerTick lines, and the loop after this one sends
        // the rest: at ten a tick, 25 lines give two ticks here and leave five queued.
        int queued = 0;
        for (const std::string& line : in.lines) {
            sharing.QueueSentence(line);
            if (++queued == sharing.SentPerTick) {
                queued = 0;
                sharing.SendTick();
                QCoreApplication::processEvents();
            }
        }
        while (sharing.Waiting() > 0) {
            sharing.SendTick();
            QCoreApplication::processEvents();
        }
        expected += in.bytes.size();
        if (!WaitFor([&] { return readers.AllHave(expected); }, kWaitMs)) {
            state.SkipWithError("a client did not get every byte");
            return;
        }
    }
    state.counters["deaf_dropped"] = static_cast<double>(sharing.Server().DeafDropped());
    // A line counts once however many clients get it, while bytes count once per client.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.bytes.size() * kClients));
}
BENCHMARK(BM_ShareRebroadcastTo10Clients)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectWriteTo10Sockets(benchmark::State& state)
{
    const Input& in = Hakefjord();
    int port = 0;
    const int listener = Listener(port);
    Readers readers;
    if (in.lines.empty() || listener < 0 || !readers.Connect(port)) {
        if (listener >= 0)
            close(listener);
        state.SkipWithError("Hakefjord.log not found under VELMORA_TEST_DATA, or no loopback sockets");
        return;
    }
    std::vector<int> out;
    for (int i = 0; i < kClients; ++i) {
        // The ten connections already wait in the backlog. SOCK_NONBLOCK applies to the accepted
        // socket, so a full send buffer gives a short or refused write instead of holding up the
        // other nine.
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0)
            out.push_back(fd);
    }
    close(listener);
    std::uint64_t expected = 0;
    for (auto _ : state) {
        std::vector<std::size_t> done(out.size(), 0);
        std::size_t finished = 0;
        while (finished < out.size()) {
            std::vector<pollfd> p;
            // A socket that has its whole block asks for no events; otherwise it would soon be
            // writable again and poll would return at once. It keeps its place so that p, out and
            // done share one index.
            for (std::size_t i = 0; i < out.size(); ++i)
                p.push_back(pollfd{out[i], static_cast<short>(done[i] < in.bytes.size() ? POLLOUT : 0), 0});
            poll(p.data(), p.size(), 50);
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (done[i] == in.bytes.size() || !(p[i].revents & POLLOUT))
                    continue;
                const ssize_t n = write(out[i], in.bytes.data() + done[i], in.bytes.size() - done[i]);
                // The comparison sees the value after the addition. finished goes up once per
                // socket, because a complete one is skipped above.
                if (n > 0 && (done[i] += static_cast<std::size_t>(n)) == in.bytes.size())
                    ++finished;
            }
        }
        expected += in.bytes.size();
        // Written is not yet read: the pass ends, as in the rebroadcast, when the slowest reader
        // has everything.
        while (!readers.AllHave(expected))
            std::this_thread::yield();
    }
    for (int fd : out)
        close(fd);
    if (out.size() != static_cast<std::size_t>(kClients))
        state.SkipWithError("not every loopback socket was accepted");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.bytes.size() * kClients));
}
BENCHMARK(BM_DirectWriteTo10Sockets)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- receiving

// The lines in pieces of this many, as another installation's server sends
// them in batches; with each piece, how many sentences the splitter gives.
constexpr std::size_t kPieceLines = 1000;

struct Piece
{
    std::string bytes;
    std::uint64_t sentences = 0;
};

const std::vector<Piece>& Pieces()
{
    static const std::vector<Piece> pieces = [] {
        std::vector<Piece> out;
        const Input& in = Hakefjord();
        ShareLineSplitter splitter;
        std::vector<std::string> got;
        // With 2500 lines the pieces hold 1000, 1000 and 500.
        for (std::size_t i = 0; i < in.lines.size(); i += kPieceLines) {
            Piece piece;
            for (std::size_t j = i; j < std::min(in.lines.size(), i + kPieceLines); ++j)
                piece.bytes += in.lines[j] + "\r\n";
            got.clear();
            // The splitter's own count is kept instead of the number of lines, since the writer
            // later waits for exactly this many sentences.
            splitter.Append(piece.bytes, got);
            piece.sentences = got.size();
            out.push_back(std::move(piece));
        }
        return out;
    }();
    return pieces;
}

// The roles are swapped here: the benchmark holds the listening side and ShareClients connects to
// it. A writer thread sends the pieces, while this thread waits and runs the dispatcher that feeds
// nmea.
void BM_ShareReceiveSplitFeed(benchmark::State& state)
{
    const Input& in = Hakefjord();
    int port = 0;
    const int listener = Listener(port);
    if (in.lines.empty() || listener < 0) {
        if (listener >= 0)
            close(listener);
        state.SkipWithError("Hakefjord.log not found under VELMORA_TEST_DATA, or no loopback port");
        return;
    }
    Nmea nmea;
    ShareSentenceQueue received("cheio", [](const std::string&) {});
    ShareEchoFilter echo;
    ShareDispatcher dispatcher(received, echo);
    ShareClients clients;
    std::atomic<std::uint64_t> seen{0};
    std::uint64_t refused = 0;
    // seen goes up even when the queue refuses the sentence. The writer waits on seen, so a
    // refusal shows in the counter and does not stall the pass.
    clients.SetSentence([&](const std::string& s) {
        if (!received.Add(s))
            ++refused;
        ++seen;
    });
    clients.ConnectAll({QStringLiteral("127.0.0.1;%1").arg(port)});
    int server = -1;
    WaitFor(
        [&] {
            if (server < 0)
                server = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            return server >= 0 && clients.ConnectedCount() == 1;
        },
        kWaitMs);
    close(listener);
    if (server < 0) {
        state.SkipWithError("the sharing connection did not reach the loopback server");
        return;
    }
    ShareDispatcher::Targets targets;
    targets.Input = &nmea;
    targets.GpsSerialPort = "TCPIP";  // the network is the GPS: every sentence is fed
    std::uint64_t fed = 0;
    std::uint64_t total = 0;
    for (auto _ : state) {
        // the other server writes a piece once the last one was taken in
        std::atomic<bool> stop{false};
        // Read before the writer starts. The writer adds each piece to it: from 5000, pieces of
        // 1000 sentences are awaited at 6000, then 7000.
        const std::uint64_t start = seen.load();
        std::thread writer([&] {
            std::uint64_t want = start;
            for (const Piece& piece : Pieces()) {
                std::size_t done = 0;
                while (done < piece.bytes.size() && !stop) {
                    pollfd p{server, POLLOUT, 0};
                    // The short timeout lets the loop look at stop again when the socket stays
                    // full.
                    if (poll(&p, 1, 50) <= 0)
                        continue;
                    const ssize_t n = write(server, piece.bytes.data() + done, piece.bytes.size() - done);
                    if (n > 0)
                        done += static_cast<std::size_t>(n);
                }
                want += piece.sentences;
                while (seen.load() < want && !stop)
                    std::this_thread::yield();
            }
        });
        for (const Piece& piece : Pieces())
            total += piece.sentences;
        // The condition does the work: each call dispatches with a limit of kMaxWaiting, then
        // checks that every sentence has been seen and none is left in the queue.
        const bool whole = WaitFor(
            [&] {
                fed += static_cast<std::uint64_t>(
                    dispatcher.DispatchReceived(targets, ShareSentenceQueue::kMaxWaiting, MonotonicMs()));
                return seen.load() >= total && received.Empty();
            },
            kWaitMs);
        // Set before the join, because after a timeout the writer may still be waiting for
        // sentences that do not come. The join must come before stop and start go out of scope, as
        // the thread refers to them.
        stop = true;
        writer.join();
        if (!whole) {
            state.SkipWithError("the sentences did not all come");
            break;
        }
    }
    close(server);
    state.counters["fed_per_pass"] = static_cast<double>(fed) / static_cast<double>(state.iterations());
    state.counters["refused"] = static_cast<double>(refused);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
}
BENCHMARK(BM_ShareReceiveSplitFeed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SerialReplayThroughReadThread(benchmark::State& state)
{
    const Input& in = Hakefjord();
    Pty pty;
    Nmea nmea;
    QString name = QString::fromStdString(pty.slavePath());
    if (in.lines.empty() || !pty.ok() || !nmea.OpenPort(name, 4800)) {
        state.SkipWithError("Hakefjord.log not found under VELMORA_TEST_DATA, or no pseudo-terminal");
        return;
    }
    ReadThread* thread = nmea.GpsPort()->Thread();
    std::uint64_t events = 0;
    // The callback counts each NMEA_DATA event and then passes every event on to nmea, so the
    // feeding is part of the measured path.
    thread->SetCallback([&](int code, const SentenceEvent& e) {
        if (code == NMEA_DATA)
            ++events;
        return nmea.OnPortMessage(code, e);
    });
    std::uint64_t expected = 0;
    for (auto _ : state) {
        pty.WriteInBackground(in.bytes);
        expected += in.lines.size();
        // Dropped sentences are added to the events, so a loss in the read thread does not keep
        // the pass waiting for a total it cannot reach.
        const bool whole = WaitFor([&] { return events + thread->Counts().Dropped() >= expected; }, kWaitMs);
        // Stopped after a timeout too, so no writer from this pass runs on into the next.
        pty.StopWriter();
        if (!whole) {
            state.SkipWithError("the replay did not come through");
            break;
        }
    }
    state.counters["events_per_pass"] = static_cast<double>(events) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
}
BENCHMARK(BM_SerialReplayThroughReadThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, because their processEvents calls need the application
    // object.
    QCoreApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Hakefjord.log rebroadcast to 10 loopback clients", "BM_ShareRebroadcastTo10Clients/real_time",
                            "BM_DirectWriteTo10Sockets/real_time", "direct writes", "lines/s");
        reporter.PrintRatio("Hakefjord.log received, split and fed", "BM_ShareReceiveSplitFeed/real_time",
                            "BM_SerialReplayThroughReadThread/real_time", "serial replay", "lines/s");
    });
}
