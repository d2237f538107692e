#pragma once
// A scripted Garmin unit on a pseudo-terminal: it answers the serial link
// protocol from a thread of its own, as a GPS does (acknowledges every sound
// frame, refuses broken ones, resends what it is refused), tells its product
// and protocols when asked, hands out the lists of its script and keeps the
// records it is sent. Faults can be scripted: one refused record, a unit
// that stalls in the middle of a list, a bit flipped on the wire, a wrong
// announced count. gpsbabel checks the unit before our link is tested on it.
#include "links/GarminFrame.h"
#include "links/GarminLink.h"

#include <atomic>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

struct GarminUnitScript
{
    std::uint16_t productId = 111;
    std::int16_t softwareVersion = 250;
    std::string description = "eTrex Legend Software Version 2.50";
    // Tag letter and number of each protocol the unit declares; none: the
    // unit sends no protocol array.
    std::vector<std::pair<char, int>> protocols;
    // Records handed out for a command (4 routes, 6 track log, 7 waypoints).
    std::map<int, std::vector<garmin::GarminPacket>> lists;

    int nakRecord = -1;       // refuse the record received with this index once
    int stallAfter = -1;      // sending a list: stop after this many records
    int flipBitInRecord = -1; // sending a list: that record's first frame has a bit flipped
    int extraAnnounced = 0;   // announced count minus the records sent
};

class GarminUnitDouble
{
public:
    explicit GarminUnitDouble(GarminUnitScript script) : script_(std::move(script))
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            if (const char* name = ptsname(master_))
                path_ = name;
        if (!path_.empty())
            thread_ = std::thread([this] { Run(); });
    }
    ~GarminUnitDouble()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (master_ >= 0)
            close(master_);
    }
    GarminUnitDouble(const GarminUnitDouble&) = delete;
    GarminUnitDouble& operator=(const GarminUnitDouble&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    // Sound packets received (acknowledgements aside), in order.
    std::vector<garmin::GarminPacket> Received() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // The records received and acknowledged (not the records and transfer
    // complete packets, nor commands and product requests).
    std::vector<garmin::GarminPacket> Stored() const
    {
        std::vector<garmin::GarminPacket> out;
        for (const garmin::GarminPacket& p : Received())
            if (IsRecord(p.id))
                out.push_back(p);
        return out;
    }
    int BrokenReceived() const { return broken_; }
    int ListsFinished() const { return finished_; }

private:
    static bool IsRecord(std::uint8_t id)
    {
        using namespace garmin;
        return id != kPidProductRequest && id != kPidCommand && id != kPidRecords && id != kPidXferComplete
            && id != kPidAck && id != kPidNak;
    }

    void Run()
    {
        using namespace garmin;
        GarminLink link(master_);
        link.SetAnswerTimeoutMs(100);
        int recordIndex = 0;
        bool nakDone = false;
        while (!stop_) {
            const GarminLink::ReadResult r = link.ReadFrame();
            if (r == GarminLink::ReadResult::PortError) {
                // Nobody holds the terminal's other side yet (or any more).
                usleep(20000);
                continue;
            }
            if (r == GarminLink::ReadResult::TimedOut)
                continue;
            if (r == GarminLink::ReadResult::Broken) {
                ++broken_;
                link.SendNak(0);
                continue;
            }
            const GarminPacket p = link.Packet();
            if (p.id == kPidAck || p.id == kPidNak)
                continue;
            if (IsRecord(p.id) && recordIndex++ == script_.nakRecord && !nakDone) {
                nakDone = true;
                link.SendNak(p.id);
                continue;
            }
            {
                // Kept before the acknowledgement, so the host sees it once its packet is answered.
                std::lock_guard<std::mutex> lock(mutex_);
                received_.push_back(p);
            }
            if (p.id == kPidXferComplete)
                ++finished_;
            link.SendAck(p.id);
            link.SetAnswerTimeoutMs(2000);
            if (p.id == kPidProductRequest)
                SendProduct(link);
            else if (p.id == kPidCommand && !p.data.empty())
                SendList(link, p.data[0] | (p.data.size() > 1 ? p.data[1] << 8 : 0));
            link.SetAnswerTimeoutMs(100);
        }
    }

    void SendProduct(garmin::GarminLink& link)
    {
        std::vector<std::uint8_t> product{static_cast<std::uint8_t>(script_.productId),
                                          static_cast<std::uint8_t>(script_.productId >> 8),
                                          static_cast<std::uint8_t>(script_.softwareVersion),
                                          static_cast<std::uint8_t>(script_.softwareVersion >> 8)};
        product.insert(product.end(), script_.description.begin(), script_.description.end());
        product.push_back(0);
        if (!link.SendPacket(garmin::kPidProductData, product) || script_.protocols.empty())
            return;
        std::vector<std::uint8_t> array;
        for (const auto& [tag, number] : script_.protocols) {
            array.push_back(static_cast<std::uint8_t>(tag));
            array.push_back(static_cast<std::uint8_t>(number));
            array.push_back(static_cast<std::uint8_t>(number >> 8));
        }
        link.SendPacket(garmin::kPidProtocolArray, array);
    }

    void SendList(garmin::GarminLink& link, int command)
    {
        using namespace garmin;
        const auto found = script_.lists.find(command);
        const std::vector<GarminPacket> none;
        const std::vector<GarminPacket>& list = found == script_.lists.end() ? none : found->second;
        const int announced = static_cast<int>(list.size()) + script_.extraAnnounced;
        const std::uint8_t count[2] = {static_cast<std::uint8_t>(announced), static_cast<std::uint8_t>(announced >> 8)};
        if (!link.SendPacket(kPidRecords, count))
            return;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (static_cast<int>(i) == script_.stallAfter)
                return;
            if (static_cast<int>(i) == script_.flipBitInRecord) {
                std::string frame = BuildFrame(list[i].id, list[i].data);
                frame[3] = static_cast<char>(frame[3] ^ 0x01);  // the first data byte
                if (write(master_, frame.data(), frame.size()) < 0)
                    return;
                // The host refuses it; the packet then goes again, sound.
                if (link.ReadFrame() != GarminLink::ReadResult::Frame || link.Packet().id != kPidNak)
                    return;
            }
            if (!link.SendPacket(list[i].id, list[i].data))
                return;
        }
        const std::uint8_t done[2] = {static_cast<std::uint8_t>(command), 0};
        link.SendPacket(kPidXferComplete, done);
    }

    GarminUnitScript script_;
    int master_ = -1;
    std::string path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> broken_{0};
    std::atomic<int> finished_{0};
    mutable std::mutex mutex_;
    std::vector<garmin::GarminPacket> received_;
};
