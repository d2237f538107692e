/*
 * Takes sentences from a main GPS port, auxiliary ports and direct feeding, and turns them into
 * the own ship's fix, motion, heading and depth, as well as radar targets, waypoints, routes and
 * AIS payloads. Everything meets in OnPortMessage, which stamps, logs and rebroadcasts a sentence,
 * parses it by kind into member fields and then tells the subscriber, who reads the result from
 * those fields. Position fields are shared between kinds, so the latest usable sentence wins
 * unless UseVDO reserves them for VDO. A port that fails is closed and handed to a LinkRetry of
 * its own, while messages in several parts are gathered across calls.
 */
#include "links/Nmea.h"

#include "links/Rthread.h"
#include "links/Serialdevice.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/Log.h"
#include "traffic/Ais.h"
#include "traffic/AisStaticMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Shared by the whole program and indexed by the LAST_ slots; Stamp writes the same slot in both
// arrays, so a time belongs to the text beside it.
std::array<QDateTime, LAST_COUNT> LastSentenceTime;
std::array<std::string, LAST_COUNT> LastSentenceText;

namespace {

// How far the poll counters of GetDepth and GetHeading may climb without a new sentence before the
// value is given up.
constexpr int kDepthPollLimit = 10;
constexpr int kHeadingPollLimit = 15;

// Upper-cases a port name that is not a device path, and tells whether it
// names a serial device rather than a network source.
bool PrepareSerialPortName(QString& name)
{
    // A device path keeps its case, because file names on such systems depend on it; other names
    // are upper-cased for the caller too, so "com3" becomes "COM3" and counts as serial.
    if (name.startsWith(QLatin1Char('/')))
        return true;
    name = name.toUpper();
    return name.contains(QLatin1String("COM"));
}

// The address of a sentence text: after its last "$" or "!", or from the
// start when it has neither, up to the first comma or "*".
std::string_view AddressOf(std::string_view text)
{
    // Searching for the last start character skips a broken sentence in front of a whole one.
    const std::size_t start = text.find_last_of("$!");
    if (start != std::string_view::npos)
        text.remove_prefix(start + 1);
    return text.substr(0, text.find_first_of(",*\r\n"));
}

// The kinds a fed sentence may have, by its formatter.
int FedKind(std::string_view address)
{
    // Only a two-letter talker with a three-letter formatter passes. Refusing a leading "P" keeps
    // proprietary sentences out, which also stops a PFEC text from feeding another PFEC.
    if (address.size() != 5 || address[0] == 'P')
        return -1;
    const std::string_view f = address.substr(2);
    if (f == "RTC")
        return KIND_RTC;
    const int kind = KindOfAddress(address);
    switch (kind) {
    case KIND_RMC: case KIND_VTG: case KIND_GLL: case KIND_GGA:
    case KIND_VDM: case KIND_VDO: case KIND_WPL: case KIND_TTM:
        return kind;
    default:
        return -1;
    }
}

// The slot that keeps the last sentence of a kind; -1 for kinds not kept.
int LastSlotOf(int kind)
{
    switch (kind) {
    case KIND_RMC: return LAST_RMC;
    case KIND_VTG: return LAST_VTG;
    case KIND_GLL: return LAST_GLL;
    case KIND_GGA: return LAST_GGA;
    case KIND_TLL: return LAST_TLL;
    case KIND_TTM: return LAST_TTM;
    case KIND_VDO: return LAST_VDO;
    case KIND_VDM: return LAST_VDM;
    case KIND_DPT: return LAST_DPT;
    case KIND_DBT: return LAST_DBT;
    case KIND_HDM: return LAST_HDM;
    case KIND_HDT: return LAST_HDT;
    default: return -1;
    }
}

} // namespace

// The fix timeout counts from construction, so the first sentences are not measured against a tick
// of zero.
Nmea::Nmea()
    : LastFixTick(MonotonicMs())
{
    LastSentenceTime.fill(QDateTime());
}

Nmea::~Nmea()
{
    // With the codes gone NotifyOwner calls nobody, so a message that comes while the ports close
    // does not reach the owner's handler.
    codes_.clear();
    ClosePorts();
}

void Nmea::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

// A code is kept once however often it is asked for, and the answer is true either way.
bool Nmea::Subscribe(int code)
{
    if (!IsSubscribed(code))
        codes_.push_back(code);
    return true;
}

bool Nmea::IsSubscribed(int code) const
{
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

// The handler's own answer is passed on; 0 also stands for no handler or a code nobody subscribed
// to.
int Nmea::NotifyOwner(int code, const SentenceEvent& record)
{
    if (!handler_ || !IsSubscribed(code))
        return 0;
    return handler_(code, record);
}

// ---- ports

bool Nmea::OpenDevice(int line, QString& portName, int speed)
{
    // Line -1 is the GPS port and 0 upwards are the auxiliary slots. The new device enters the
    // slot only once it has opened, so a failure leaves the slot and the remembered name as they
    // were.
    std::unique_ptr<SerialDevice>& slot = Device(line);
    const QString path = SerialDevice::DevicePath(portName);
    if (path.isEmpty())
        return false;
    auto device = std::make_unique<SerialDevice>();
    if (!device->Open(path, speed, true, 1024))
        return false;
    ReadThread* thread = device->Thread();
    thread->AddEventCode(NMEA_DATA);
    thread->AddEventCode(NMEA_TIMEOUT);
    thread->AddEventCode(NMEA_ERROR);
    thread->AddEventCode(NMEA_OVERFLOW);
    // The callback holds a bare pointer to this object, so the devices must be closed before it
    // goes, as the destructor does.
    thread->SetCallback([this](int code, const SentenceEvent& event) { return PortCallback(this, code, event); });
    thread->SetPortName(portName.toStdString());
    slot = std::move(device);
    // The name and speed are kept for LinkRetry, which opens the port again with them. The index
    // is line + 1, so that the GPS line falls on 0.
    opened_[static_cast<std::size_t>(line + 1)] = {portName, speed};
    return true;
}

std::unique_ptr<SerialDevice>& Nmea::Device(int line)
{
    return line < 0 ? gpsPort_ : auxPorts_[static_cast<std::size_t>(line)];
}

void Nmea::StopRetry(int line)
{
    if (const auto& retry = retries_[static_cast<std::size_t>(line + 1)])
        retry->Stop();
}

void Nmea::SetLinkNotice(LinkRetry::Notice notice)
{
    notice_ = std::move(notice);
    for (const auto& retry : retries_)
        if (retry)
            retry->SetNotice(notice_);
}

bool Nmea::Retrying(int line) const
{
    const auto& retry = retries_[static_cast<std::size_t>(line + 1)];
    return retry && retry->Trying();
}

void Nmea::LosePort(const std::string& portName)
{
    // -2 means no match, as -1 is already the GPS line. The loop ends at the first port whose
    // thread bears the name.
    int line = -2;
    for (int l = -1; l < kAuxPorts && line < -1; ++l) {
        const std::unique_ptr<SerialDevice>& device = Device(l);
        if (device && device->Thread() && device->Thread()->PortName() == portName)
            line = l;
    }
    if (line < -1)
        return;
    // the descriptor of a device that went away never reads again: the
    // device that comes back at the same name is another one
    std::unique_ptr<SerialDevice>& device = Device(line);
    device->Close();
    device.reset();
    const std::size_t index = static_cast<std::size_t>(line + 1);
    std::unique_ptr<LinkRetry>& retry = retries_[index];
    // The retry object is made at the first loss of a line and used again for later ones.
    if (!retry) {
        retry = std::make_unique<LinkRetry>([this, line] {
            // The slot was filled by another route meanwhile, so the attempt counts as a success
            // and the trying ends.
            if (Device(line))
                return true;
            // OpenDevice takes the name by reference and writes this same entry, so it gets a
            // copy.
            QString name = opened_[static_cast<std::size_t>(line + 1)].name;
            return OpenDevice(line, name, opened_[static_cast<std::size_t>(line + 1)].speed);
        });
        retry->SetNotice(notice_);
    }
    // HoldPorts reaches only the retries that exist when it is called; one made during a hold
    // learns of it here.
    retry->SetHeld(PortsHeld);
    const QString link = (line < 0 ? QStringLiteral("GPS ") : QStringLiteral("NMEA ")) + opened_[index].name;
    retry->Start(LinkRetry::LostText(link), LinkRetry::BackText(link));
}

bool Nmea::OpenPort(QString& portName, int speed)
{
    // Opening the main port starts afresh: the fix is cleared and the auxiliary ports are closed
    // too, so they must be opened after it. A name that is no serial port gives true with no
    // device open.
    ClearFix();
    ClosePorts();
    if (!PrepareSerialPortName(portName))
        return true;
    return OpenDevice(-1, portName, speed);
}

bool Nmea::OpenGpsPortAgain(QString& portName, int speed)
{
    // a device lost in use is being opened again already
    if (gpsPort_ || Retrying(-1))
        return true;
    if (!PrepareSerialPortName(portName))
        return true;
    return OpenDevice(-1, portName, speed);
}

bool Nmea::OpenAuxPort(int slot, QString& portName, int speed)
{
    if (slot < 0 || slot >= kAuxPorts)
        return false;
    // Unlike OpenPort, a name that is no serial port is a failure here.
    if (!PrepareSerialPortName(portName))
        return false;
    // a device still in the slot is closed first, so its thread never
    // outlives it
    CloseAuxPort(slot);
    return OpenDevice(slot, portName, speed);
}

bool Nmea::CloseAuxPort(int slot)
{
    if (slot < 0 || slot >= kAuxPorts)
        return false;
    // This comes before the test for a device, since a lost port has an empty slot but may still
    // be being retried. The answer is then false, though the trying has ended.
    StopRetry(slot);
    if (!auxPorts_[static_cast<std::size_t>(slot)])
        return false;
    auxPorts_[static_cast<std::size_t>(slot)]->Close();
    auxPorts_[static_cast<std::size_t>(slot)].reset();
    return true;
}

void Nmea::ClosePorts()
{
    StopRetry(-1);
    if (gpsPort_) {
        gpsPort_->Close();
        gpsPort_.reset();
    }
    for (int i = 0; i < kAuxPorts; ++i)
        CloseAuxPort(i);
}

SerialDevice* Nmea::AuxPort(int slot) const
{
    return slot >= 0 && slot < kAuxPorts ? auxPorts_[static_cast<std::size_t>(slot)].get() : nullptr;
}

int Nmea::MainPortHandle() const
{
    return gpsPort_ ? gpsPort_->Handle() : -1;
}

bool Nmea::QueueOutput(const std::string& text)
{
    return gpsPort_ && gpsPort_->QueueOutput(text);
}

bool Nmea::GetLastRmc(std::string& out)
{
    std::string joined;
    if (!gpsPort_ || !gpsPort_->GetLatestSentences(joined))
        return false;
    // The joined text holds lines without start and talker. The rfind at 0 tests whether the first
    // line is the RMC; otherwise it must follow a line end, so "RMC," inside another field does
    // not match.
    std::size_t at = joined.rfind("RMC,", 0) == 0 ? 0 : joined.find("\r\nRMC,");
    if (at == std::string::npos)
        return false;
    // Steps over the CR LF that was part of the match. The line must have its own CR LF at the
    // end, which is left out of the result.
    if (at != 0)
        at += 2;
    const std::size_t end = joined.find("\r\n", at);
    if (end == std::string::npos)
        return false;
    out = joined.substr(at, end - at);
    return !out.empty();
}

// ---- dispatching

// Reading the local time costs a look at the time zone files each time; a
// second's worth of sentences take it from the monotonic clock instead.
QDateTime Nmea::SentenceTime()
{
    // With a base taken at tick 5000, a sentence at 5400 gets the base time plus 400 ms; at 6000
    // the clock is read again. A change of the system time or zone thus shows within a second.
    const std::int64_t now = MonotonicMs();
    if (!haveLocalBase_ || now < monotonicBase_ || now - monotonicBase_ >= 1000) {
        const QDateTime local = LocalNow();
        haveLocalBase_ = true;
        monotonicBase_ = now;
        epochBase_ = local.toMSecsSinceEpoch();
        utcOffset_ = local.offsetFromUtc();
        return local;
    }
    return QDateTime::fromMSecsSinceEpoch(epochBase_ + (now - monotonicBase_), Qt::OffsetFromUTC, utcOffset_);
}

void Nmea::Stamp(int slot, const std::string& text)
{
    // Uses stampTime_, so OnPortMessage must set that before the first Stamp of a sentence.
    LastSentenceTime[static_cast<std::size_t>(slot)] = stampTime_;
    LastSentenceText[static_cast<std::size_t>(slot)].assign(text, 0, kMaxSentenceText);
}

void Nmea::Status(const char* status)
{
    if (monitor_)
        monitor_->ShowStatus(status);
}

void Nmea::MonitorLog(const std::string& line)
{
    if (monitor_)
        monitor_->AddLogLine(line);
}

void Nmea::NoteFix(bool valid)
{
    // A valid fix replaces pending news of no fix, but not the reverse: a void sentence does not
    // hide a fix that is still pending.
    if (valid)
        PendingFix = FixNews::Valid;
    else if (PendingFix == FixNews::None)
        PendingFix = FixNews::Void;
}

void Nmea::HoldPorts(bool held)
{
    PortsHeld = held;
    for (const auto& retry : retries_)
        if (retry)
            retry->SetHeld(held);
    // The clock of the fix timeout starts again on holding and on release, so the silence during a
    // hold does not count against the fix.
    LastFixTick = MonotonicMs();
}

void Nmea::ClearFix()
{
    // Only the flags fall; the last latitude and longitude stay readable, so readers must look at
    // FixValid first.
    FixValid = false;
    VtgParsed = false;
    GllValid = false;
    GgaValid = false;
}

void Nmea::ClearOnPortFailure(const std::string& portName)
{
    // Drops what was gathered, whichever port failed. Depth and heading are left alone, as they
    // age through their own poll counters.
    ClearFix();
    VdmReady = false;
    VdoSeen = false;
    VdoHeadingValid = 0;
    VdoDimensions.fill(0);
    for (TtmTarget& t : TtmTargets)
        t.valid = false;
    WplValid = false;
    RteFragmentValid = false;
    RenameValid = false;
    // an assembly that spans a silence or a failure is broken
    vdm_ = Assemblies{};
    vdo_ = Assemblies{};
    rteNext_ = 0;
    LastError = portName.substr(0, 255);
}

int Nmea::PortCallback(Nmea* object, int code, const SentenceEvent& data)
{
    return object ? object->OnPortMessage(code, data) : 0;
}

void Nmea::ReportDropped(const std::string& source, std::uint64_t count, const char* what)
{
    // say so where the navigator and the log reader look
    char line[320];
    std::snprintf(line, sizeof line, "%s: %llu %s descartadas (fila cheia)", source.c_str(),
                  static_cast<unsigned long long>(count), what);
    WriteLog("%s", line);
    MonitorLog(line);
}

int Nmea::OnPortMessage(int code, const SentenceEvent& data)
{
    // An error does all that a timeout does and then also closes the port and starts the retries;
    // a timeout leaves the port open.
    if (code == NMEA_TIMEOUT || code == NMEA_ERROR) {
        if (code == NMEA_ERROR)
            MonitorLog("NME_OnError");
        MonitorLog("NME_OnTimeout");
        ClearOnPortFailure(data.portName);
        if (code == NMEA_ERROR)
            LosePort(data.portName);
        return 1;
    }
    if (code == NMEA_OVERFLOW) {
        // For this code the event's text is the number of dropped sentences in decimal, not a
        // sentence.
        ReportDropped("NMEA " + data.portName, std::strtoull(data.text.c_str(), nullptr, 10), "sentenças");
        return 1;
    }
    if (code != NMEA_DATA)
        return 1;

    const std::string text = data.text.substr(0, kMaxSentenceText);
    stampTime_ = SentenceTime();
    Stamp(LAST_ANY, text);
    if (monitor_) {
        // the sentence as it came, "$" or "!" and talker included
        std::string line;
        const std::string& shown = data.received.empty() ? text : data.received;
        line.reserve(3 + data.portName.size() + shown.size());
        // "R" marks a sentence that was fed in, "S" one that was not.
        line += data.fed ? 'R' : 'S';
        line += ' ';
        line += data.portName;
        line += ' ';
        line.append(shown, 0, kMaxSentenceText);
        monitor_->AddLogLine(line);
        monitor_->ShowLastSentence(line);
    }
    // Fed sentences go out as well, and without the port name that the monitor line carries.
    if (rebroadcast_)
        rebroadcast_->QueueSentence(data.received.empty() ? text : data.received);

    if (const int slot = LastSlotOf(data.kind); slot >= 0)
        Stamp(slot, text);
    const std::int64_t now = MonotonicMs();
    switch (data.kind) {
    case KIND_RMC:
        if (!UseVDO) {
            // ParseRmc clears FixValid before it reads, so the flag afterwards tells about this
            // sentence alone.
            ParseRmc(text);
            if (FixValid)
                LastFixTick = now;
            // A sentence that says it has no fix is news, but one that cannot be read is not: it
            // turns the status to "RMC *" and leaves PendingFix alone.
            if (FixValid || RmcStatesNoFix(text))
                NoteFix(FixValid);
            Status(FixValid ? "RMC  " : "RMC *");
        }
        break;
    case KIND_VTG:
        if (!UseVDO && ParseVtg(text))
            ApplyVtg();
        break;
    case KIND_GLL:
        if (UseVDO)
            break;
        // ParseGll is true for a readable sentence even when its status is void, hence the second
        // test. A void GLL reports the lack of a fix but does not lower FixValid, which RMC may
        // have set.
        if (ParseGll(text) && GllValid) {
            FixValid = true;
            Latitude = GllLatitude;
            Longitude = GllLongitude;
            LastFixTick = now;
            Status("GLL");
            NoteFix(true);
        } else if (GllStatesNoFix(text)) {
            NoteFix(false);
        }
        break;
    case KIND_GGA:
        if (UseVDO)
            break;
        if (ParseGga(text) && GgaValid) {
            FixValid = true;
            FixSeen = true;
            LastFixTick = now;
            Status("GGA");
            Latitude = GgaLatitude;
            Longitude = GgaLongitude;
            NoteFix(true);
        } else if (GgaStatesNoFix(text)) {
            NoteFix(false);
        }
        break;
    case KIND_TTM:
        if (ParseTtm(text))
            NotifyOwner(NMEA_DATA, data);
        break;
    case KIND_VDO: {
        Complete complete;
        if (ParseVdo(text, complete)) {
            // An empty payload means that parts are still missing. The owner is told of each VDO
            // part that parses, whereas VDM below tells him only of whole messages.
            if (!complete.payload.empty())
                DecodeVdo(complete);
            NotifyOwner(NMEA_DATA, data);
        }
        break;
    }
    case KIND_VDM: {
        Complete complete;
        if (ParseVdm(text, complete) && !complete.payload.empty()) {
            // The payload is there only while the handler runs and is cleared right after, so a
            // handler that needs it later must copy it.
            VdmPayload = std::move(complete.payload);
            VdmFillBits = complete.fillBits;
            NotifyOwner(NMEA_DATA, data);
            VdmPayload.clear();
        }
        break;
    }
    case KIND_DPT:
        if (ParseDpt(text))
            depthPolls_ = 0;
        break;
    case KIND_DBT:
        if (ParseDbt(text))
            depthPolls_ = 0;
        break;
    case KIND_WPL:
        // The result is also kept for the PFEC case, which feeds its inner sentence through this
        // same switch and reads the flag afterwards.
        lastFedParsed_ = ParseWpl(text);
        if (lastFedParsed_)
            NotifyOwner(NMEA_DATA, data);
        break;
    case KIND_RTE: {
        bool complete = false;
        if (ParseRte(text, complete) && complete)
            NotifyOwner(NMEA_DATA, data);
        break;
    }
    case KIND_PFEC: {
        std::string inner;
        if (ParsePfecText(text, inner)) {
            // Cleared first, because an inner sentence other than WPL or RTC does not touch the
            // flag. When the inner one parses, the owner hears of it twice: once as itself and
            // once as this PFEC event.
            lastFedParsed_ = false;
            FeedSentence(inner);
            if (lastFedParsed_)
                NotifyOwner(NMEA_DATA, data);
        }
        break;
    }
    case KIND_RTC:
        lastFedParsed_ = ParseRtc(text);
        if (lastFedParsed_)
            NotifyOwner(NMEA_DATA, data);
        break;
    case KIND_HDM:
        if (ParseHdm(text))
            headingPolls_ = 0;
        break;
    case KIND_HDT:
        if (ParseHdt(text))
            headingPolls_ = 0;
        break;
    default:
        break;
    }

    // Checked as sentences of whatever kind arrive, so depth or AIS traffic alone also lets an old
    // fix run out. The clock is read again because the handlers above may have moved LastFixTick
    // past now.
    if (MonotonicMs() - LastFixTick > kFixTimeoutMs) {
        FixValid = false;
        LastError.clear();
    }
    if (FixValid && monitor_)
        monitor_->ShowFix(Latitude, Longitude, stampTime_);
    return 1;
}

bool Nmea::FeedSentence(const std::string& text)
{
    // The answer tells only whether the kind is one that may be fed, not whether the sentence
    // parsed.
    const int kind = FedKind(AddressOf(text));
    if (kind < 0)
        return false;
    SentenceEvent record;
    record.kind = kind;
    record.text = text.substr(0, kMaxSentenceText);
    record.fed = true;
    std::string_view received(record.text);
    while (!received.empty() && (received.back() == '\n' || received.back() == '\r'))
        received.remove_suffix(1);
    // The monitor and the rebroadcast get the sentence without its line end; the parser gets the
    // text with it.
    record.received = received;
    OnPortMessage(NMEA_DATA, record);
    return true;
}

bool Nmea::ParseBlock(const std::string& block)
{
    ClearFix();
    // the first complete line of each kind
    std::string lines[4];  // VTG, GLL, GGA, RMC
    std::size_t from = 0;
    for (;;) {
        // Text after the last line feed is an unfinished line and is left out.
        const std::size_t end = block.find('\n', from);
        if (end == std::string::npos)
            break;
        const std::string line = block.substr(from, end + 1 - from);
        from = end + 1;
        int index = -1;
        switch (KindOfAddress(AddressOf(line))) {
        case KIND_VTG: index = 0; break;
        case KIND_GLL: index = 1; break;
        case KIND_GGA: index = 2; break;
        case KIND_RMC: index = 3; break;
        default: break;
        }
        if (index >= 0 && lines[index].empty())
            lines[index] = line.substr(0, kMaxSentenceText);
    }
    bool any = false;
    // The order sets who wins: GGA overwrites the position of GLL, and RMC, parsed last,
    // overwrites the position of both and the course and speed of VTG.
    if (!lines[1].empty() && ParseGll(lines[1])) {
        Latitude = GllLatitude;
        Longitude = GllLongitude;
        any = true;
    }
    if (!lines[0].empty() && ParseVtg(lines[0])) {
        ApplyVtg();
        any = true;
    }
    if (!lines[2].empty() && ParseGga(lines[2])) {
        Latitude = GgaLatitude;
        Longitude = GgaLongitude;
        any = true;
    }
    if (!lines[3].empty() && ParseRmc(lines[3]))
        any = true;
    // ParseRmc may have set the flag already; a valid GLL or GGA is enough when the RMC is void or
    // absent.
    FixValid = FixValid || GllValid || GgaValid;
    if (FixValid)
        NoteFix(true);
    else if ((!lines[1].empty() && GllStatesNoFix(lines[1])) || (!lines[2].empty() && GgaStatesNoFix(lines[2]))
             || (!lines[3].empty() && RmcStatesNoFix(lines[3])))
        NoteFix(false);
    return any;
}

// ---- AIS

bool Nmea::AddFragment(Assemblies& assemblies, const VdmFragment& fragment, Complete& complete)
{
    if (fragment.count == 1) {
        // a one-part message never disturbs an assembly in progress
        complete.payload.assign(fragment.payload);
        complete.fillBits = fragment.fillBits;
        return true;
    }
    // Sequence numbers have a slot each, and slot 10 takes messages without one, so parts of
    // different messages can arrive mixed.
    Assembly& a = assemblies[fragment.sequence < 0 ? 10 : static_cast<std::size_t>(fragment.sequence)];
    if (fragment.number == 1) {
        // A new first part replaces an unfinished message in the slot, which is counted as one
        // drop.
        if (a.next != 0)
            ++DroppedFragments;
        a.count = fragment.count;
        a.next = 2;
        a.payload.assign(fragment.payload);
        return false;
    }
    // Parts must come in order, with the same total and within kMaxPayload. If part 3 of 3 follows
    // part 1, next is still 2: the assembly and the late part count as two drops and the slot is
    // emptied.
    if (a.next == 0 || a.count != fragment.count || a.next != fragment.number
        || a.payload.size() + fragment.payload.size() > kMaxPayload) {
        // a fragment of another message, or one missing before it
        if (a.next != 0)
            ++DroppedFragments;
        ++DroppedFragments;
        a = Assembly{};
        return false;
    }
    a.payload.append(fragment.payload);
    if (fragment.number < fragment.count) {
        ++a.next;
        return false;
    }
    complete.payload = std::move(a.payload);
    // The fill bits of the last part are the ones that count, as only the end of the joined
    // payload is padded.
    complete.fillBits = fragment.fillBits;
    a = Assembly{};
    return true;
}

bool Nmea::ParseAisSentence(const std::string& text, bool& parsed, Assemblies& assemblies, Complete& complete)
{
    VdmFragment fragment;
    parsed = ParseVdmText(text, fragment);
    // Whether the message is whole is not returned: the callers see it by complete.payload, which
    // stays empty until the last part.
    if (parsed)
        AddFragment(assemblies, fragment, complete);
    return parsed;
}

bool Nmea::ParseVdm(const std::string& text, Complete& complete)
{
    return ParseAisSentence(text, VdmReady, vdm_, complete);
}

bool Nmea::ParseVdo(const std::string& text, Complete& complete)
{
    return ParseAisSentence(text, VdoSeen, vdo_, complete);
}

void Nmea::DecodeVdo(const Complete& message)
{
    const std::unique_ptr<AisMessage> decoded =
        Ais::DecodeMessage(message.payload.data(), static_cast<int>(message.payload.size()), message.fillBits);
    // A payload that cannot be decoded changes nothing, not even the fix.
    if (!decoded)
        return;
    char line[128];
    if (const auto* p = dynamic_cast<const AisMessagePositionReport*>(decoded.get())) {
        // Position and motion are taken only when VDO is the chosen source; the heading further
        // down is stored in either case.
        if (UseVDO) {
            if (p->LatitudeAvailable && p->LongitudeAvailable) {
                Latitude = p->Latitude;
                Longitude = p->Longitude;
                FixSeen = true;
                if (p->SpeedAvailable)
                    SpeedKnots = p->SpeedOverGround;
                if (p->CourseAvailable)
                    CourseTrue = p->CourseOverGround;
                // RMC and VTG, the other sources of the variation, are ignored while UseVDO is on,
                // so a value left from them is cleared.
                MagVariation = 0;
                FixValid = true;
                LastFixTick = MonotonicMs();
                Status("VDO");
                NoteFix(true);
            } else {
                // Clearing FixSeen as well makes ParseTtm refuse targets, as there is no own
                // position to scale them by.
                FixSeen = false;
                FixValid = false;
                Status("VDO SEM POS");
                NoteFix(false);
            }
        }
        const double heading = p->HeadingAvailable ? p->TrueHeading : 0.0;
        if (monitor_) {
            std::snprintf(line, sizeof line, "VDO hdg = %s %c", FormatDecimal(heading, 1).c_str(),
                          p->HeadingAvailable ? 'S' : 'N');
            monitor_->AddLogLine(line);
        }
        // Without a heading the stored value is 0, which looks like north, so VdoHeadingValid must
        // be read with it.
        VdoHeadingValid = p->HeadingAvailable ? 1 : 0;
        VdoHeading = static_cast<int>(heading);
        return;
    }
    int a = 0, b = 0, c = 0, d = 0;
    if (const auto* s5 = dynamic_cast<const AisMessage5ShipStaticAndVoyageRelated*>(decoded.get())) {
        a = static_cast<int>(s5->DimensionA);
        b = static_cast<int>(s5->DimensionB);
        c = static_cast<int>(s5->DimensionC);
        d = static_cast<int>(s5->DimensionD);
    } else if (const auto* s24 = dynamic_cast<const AisMessage24ClassBStaticData*>(decoded.get())) {
        // part A carries the name only; its zero dimensions are no dimensions
        if (s24->PartNumber != 1)
            return;
        a = static_cast<int>(s24->DimensionA);
        b = static_cast<int>(s24->DimensionB);
        c = static_cast<int>(s24->DimensionC);
        d = static_cast<int>(s24->DimensionD);
    } else {
        return;
    }
    if (monitor_) {
        // The sums are length and beam: A=100 and B=20 give L=120.
        std::snprintf(line, sizeof line, "VDO A=%d B=%d C=%d D=%d (L=%d B=%d)", a, b, c, d, a + b, c + d);
        monitor_->AddLogLine(line);
    }
    VdoDimensions = {a, b, c, d};
}

// ---- parsers

bool Nmea::ParseRmc(const std::string& text)
{
    // Cleared before parsing, so a sentence that cannot be read also ends the fix. Empty speed,
    // course and variation fields keep their earlier values.
    FixValid = false;
    RmcValues v;
    if (!ParseRmcText(text, v))
        return false;
    FixSeen = true;
    FixValid = true;
    Latitude = v.latitude;
    Longitude = v.longitude;
    if (v.speedKnots)
        SpeedKnots = *v.speedKnots;
    if (v.courseTrue)
        CourseTrue = *v.courseTrue;
    if (v.variation)
        MagVariation = *v.variation;
    return true;
}

bool Nmea::ParseGll(const std::string& text)
{
    GllValid = false;
    GllValues v;
    if (!ParseGllText(text, v))
        return false;
    GllLatitude = v.latitude;
    GllLongitude = v.longitude;
    GllStatus = v.valid ? 1.0 : 0.0;
    // A readable sentence with a void status still fills the position and returns true; only
    // GllValid tells whether it is a fix.
    GllValid = v.valid;
    return true;
}

bool Nmea::ParseGga(const std::string& text)
{
    GgaValid = false;
    GgaValues v;
    if (!ParseGgaText(text, v))
        return false;
    GgaLatitude = v.latitude;
    GgaLongitude = v.longitude;
    GgaQuality = v.quality;
    // The quality decides the validity, not the return value, which says only that the text could
    // be read.
    GgaValid = GgaQualityIsFix(v.quality);
    return true;
}

bool Nmea::ParseVtg(const std::string& text)
{
    VtgParsed = false;
    VtgValues v;
    if (!ParseVtgText(text, v))
        return false;
    // These are optional and replaced as a whole, so ApplyVtg sees only fields of this sentence
    // and leaves the motion alone where one was empty.
    VtgCourse = v.courseTrue;
    VtgSpeed = v.speedKnots;
    VtgVariation = v.variation;
    VtgParsed = true;
    return true;
}

void Nmea::ApplyVtg()
{
    if (VtgCourse)
        CourseTrue = *VtgCourse;
    if (VtgSpeed)
        SpeedKnots = *VtgSpeed;
    if (VtgVariation)
        MagVariation = *VtgVariation;
}

bool Nmea::ParseDbt(const std::string& text)
{
    // A number used as a flag: GetDepth compares it with exactly 1.0. The depth keeps its old
    // value when the parse fails.
    DbtValid = 0.0;
    double depth = 0;
    if (!ParseDbtText(text, depth))
        return false;
    DbtDepth = depth;
    DbtValid = 1.0;
    return true;
}

bool Nmea::ParseDpt(const std::string& text)
{
    DptValid = 0.0;
    DptValues v;
    if (!ParseDptText(text, v))
        return false;
    DptDepth = v.depth;
    DptOffset = v.offset;
    DptValid = 1.0;
    return true;
}

bool Nmea::ParseHeading(const std::string& text, double& heading, bool& valid)
{
    double value = 0;
    // A failed parse clears the flag but leaves the heading, so a caller must test the flag first.
    valid = ParseHeadingText(text, value);
    if (valid)
        heading = value;
    return valid;
}

bool Nmea::ParseHdm(const std::string& text)
{
    return ParseHeading(text, HdmHeading, HdmValid);
}

bool Nmea::ParseHdt(const std::string& text)
{
    return ParseHeading(text, HdtHeading, HdtValid);
}

std::optional<double> Nmea::OwnTrueHeading() const
{
    // The true heading is taken as it is; a magnetic one has the variation subtracted, so 90 with
    // a MagVariation of 20 gives 70. The VDO heading is the last resort.
    if (HdtValid)
        return HdtHeading;
    if (HdmValid)
        return HdmHeading - MagVariation;
    if (VdoHeadingValid)
        return VdoHeading;
    return std::nullopt;
}

bool Nmea::ParseTtm(const std::string& text)
{
    TtmValues v;
    if (!ParseTtmText(text, v))
        return false;
    // Target 1 goes to slot 0, and so does a number of 0 or less; numbers above kTtmSlots are
    // refused.
    const int index = std::max(v.number - 1, 0);
    if (index >= kTtmSlots)
        return false;
    LastTtmIndex = index;
    TtmTarget& slot = TtmTargets[static_cast<std::size_t>(index)];
    // Lowered before the offset is worked out, so a target that cannot be placed now does not stay
    // valid at its old offset.
    slot.valid = false;
    // Without an own position the east-west offset has no scale.
    TtmOffset offset;
    if (!(FixSeen || FixValid) || !TtmOffsetFrom(v, Latitude, OwnTrueHeading(), offset))
        return false;
    slot.latitudeOffset = offset.latitudeOffset;
    slot.longitudeOffset = offset.longitudeOffset;
    // A missing course or speed leaves the slot's earlier value standing.
    if (offset.course)
        slot.course = *offset.course;
    if (v.speedKnots)
        slot.speed = *v.speedKnots;
    slot.valid = true;
    return true;
}

bool Nmea::ParseWpl(const std::string& text)
{
    WplValid = false;
    WplValues v;
    if (!ParseWplText(text, v))
        return false;
    WplLatitude = v.latitude;
    WplLongitude = v.longitude;
    WplName = std::move(v.name);
    WplValid = true;
    return true;
}

bool Nmea::ParseRte(const std::string& text, bool& complete)
{
    complete = false;
    RteFragmentValid = false;
    RteValues v;
    if (!ParseRteText(text, v))
        return false;
    if (v.number == 1) {
        // Part 1 starts a new list whatever was pending; an unfinished route counts as one drop.
        if (rteNext_ != 0)
            ++DroppedFragments;
        RteName = v.routeName;
        RteWaypointNames = v.waypointNames;
        rteTotal_ = v.total;
    } else {
        // A later part must be the next one and agree in total and route name with those before
        // it.
        const bool follows = rteNext_ == v.number && rteTotal_ == v.total && RteName == v.routeName;
        // The length the list would have, with one place for the joining comma.
        const std::size_t grown = RteWaypointNames.size() + 1 + v.waypointNames.size();
        if (!follows || grown > kMaxRouteNames) {
            if (rteNext_ != 0)
                ++DroppedFragments;
            ++DroppedFragments;
            rteNext_ = 0;
            RteWaypointNames.clear();
            return false;
        }
        if (!RteWaypointNames.empty() && !v.waypointNames.empty())
            RteWaypointNames += ',';
        RteWaypointNames += v.waypointNames;
    }
    RteFragmentValid = true;
    complete = v.number == v.total;
    // 0 means that no route is pending. After part 1 of 3 it is 2, and after part 3 it is 0 again;
    // RteFragmentValid is set for each part accepted, complete only for the last.
    rteNext_ = complete ? 0 : v.number + 1;
    return true;
}

bool Nmea::ParseRtc(const std::string& text)
{
    RenameValid = false;
    RtcValues v;
    if (!ParseRtcText(text, v))
        return false;
    // Moved only after a full parse, so a failure leaves the earlier names in place with
    // RenameValid off.
    RenameOld = std::move(v.oldName);
    RenameNew = std::move(v.newName);
    RenameValid = true;
    return true;
}

// ---- depth and heading

bool Nmea::GetDepth(double& depth, int increment, bool& stale, double transducerOffset)
{
    depth = 0;
    stale = false;
    // DPT goes first and brings its own offset; the caller's transducerOffset is used for DBT
    // alone.
    if (DptValid == 1.0)
        depth = DptDepth + DptOffset;
    else if (DbtValid == 1.0)
        depth = DbtDepth + transducerOffset;
    else
        return false;
    // An increment of 0 reads without ageing. With 1, ten calls pass; the eleventh still returns
    // the depth but sets stale and drops both sources, so the next call fails until a new DPT or
    // DBT arrives.
    depthPolls_ += increment;
    if (depthPolls_ > kDepthPollLimit) {
        DptValid = 0.0;
        DbtValid = 0.0;
        depthPolls_ = 0;
        stale = true;
    }
    return true;
}

bool Nmea::GetHeading(double& heading, int increment, bool& stale, bool& isTrue)
{
    heading = 0;
    stale = false;
    // The magnetic heading goes first here, the opposite of OwnTrueHeading, and isTrue tells the
    // caller which one he got. It is left unset when there is no heading.
    if (HdmValid) {
        heading = HdmHeading;
        isTrue = false;
    } else if (HdtValid) {
        heading = HdtHeading;
        isTrue = true;
    } else {
        return false;
    }
    // One counter serves both sentences, and a good HDM or HDT sets it back to 0. With an
    // increment of 1 the sixteenth call is the last to give a heading, marked stale.
    headingPolls_ += increment;
    if (headingPolls_ > kHeadingPollLimit) {
        HdmValid = false;
        HdtValid = false;
        headingPolls_ = 0;
        WriteLog("HDM/HDT Timeout!");
        stale = true;
    }
    return true;
}
