#pragma once
// The program's NMEA 0183 input object. It owns the GPS port and the extra
// input ports, receives their sentence events on the user-interface thread,
// parses each sentence by its kind, keeps the fix, depth, heading, radar
// targets, AIS assemblies and the last waypoint and route, and forwards
// targets, AIS messages, waypoints and routes to its owner. Sentences that do
// not come from its serial ports enter through FeedSentence.
#include "config/FixedText.h"
#include "links/LinkRetry.h"
#include "links/Nmeaparsers.h"
#include "links/Sentence.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SerialDevice;

// The last sentence of each kind and when it came, logged at program exit.
enum LastSentenceSlot : int {
    LAST_VDM, LAST_VDO, LAST_RMC, LAST_GLL, LAST_VTG, LAST_GGA, LAST_HDM,
    LAST_HDT, LAST_TTM, LAST_TLL, LAST_DBT, LAST_DPT, LAST_ANY, LAST_COUNT
};
extern std::array<QDateTime, LAST_COUNT> LastSentenceTime;
extern std::array<std::string, LAST_COUNT> LastSentenceText;

// What the input object shows in the NMEA monitor window while it is open.
class NmeaMonitor
{
public:
    virtual ~NmeaMonitor() = default;
    virtual void AddLogLine(const std::string& line) = 0;
    virtual void ShowLastSentence(const std::string& line) = 0;
    virtual void ShowStatus(const std::string& status) = 0;
    // The valid fix: latitude, longitude in signed degrees, the local time.
    virtual void ShowFix(double latitude, double longitude, const QDateTime& time) = 0;
};

// The rebroadcast queue of the NMEA sharing server, while its window exists.
class SentenceRebroadcast
{
public:
    virtual ~SentenceRebroadcast() = default;
    virtual void QueueSentence(const std::string& text) = 0;
};

struct TtmTarget
{
    double latitudeOffset = 0;   // degrees north of the own ship
    double longitudeOffset = 0;  // degrees east
    double course = 0;           // degrees true
    double speed = 0;            // knots
    bool valid = false;
};

class Nmea
{
public:
    // The owner's callback: code and the sentence event; the owner reads the
    // parsed state from this object during the call.
    using Handler = std::function<int(int code, const SentenceEvent& record)>;

    static constexpr int kAuxPorts = 32;
    static constexpr int kTtmSlots = 99;
    static constexpr std::int64_t kFixTimeoutMs = 10000;
    static constexpr std::size_t kMaxPayload = 511;

    Nmea();
    ~Nmea();
    Nmea(const Nmea&) = delete;
    Nmea& operator=(const Nmea&) = delete;

    void SetHandler(Handler handler);
    bool Subscribe(int code);
    bool IsSubscribed(int code) const;
    int NotifyOwner(int code, const SentenceEvent& record);

    // Opens the GPS port after closing every port. The name is upper-cased in
    // place (a device path is kept as it is); a name that is no serial port
    // ("TCPIP", "EXT", "NULL") opens nothing and succeeds: the fix then comes
    // from the network.
    bool OpenPort(QString& portName, int speed);
    template <std::size_t N>
    bool OpenPort(FixedText<N>& portName, int speed)
    {
        QString name = QString::fromUtf8(portName.c_str());
        const bool ok = OpenPort(name, speed);
        portName = name;
        return ok;
    }
    // Opens the GPS port alone when it is not open, leaving the extra ports
    // as they are: a device that was missing at start may have come since.
    // True when it is open, or the name is no serial port.
    bool OpenGpsPortAgain(QString& portName, int speed);
    bool OpenAuxPort(int slot, QString& portName, int speed);
    // Closes the port and ends the trying to open it again.
    bool CloseAuxPort(int slot);
    void ClosePorts();

    // A port whose device failed (NMEA_ERROR: hung up, removed, a read or
    // write error) is closed and its device opened again every
    // LinkRetry::kRetryMs at the same name and speed until it opens; the
    // settings keep the port. notice: what the navigator is told of the loss
    // and the return, besides the log.
    void SetLinkNotice(LinkRetry::Notice notice);
    // line: -1 the GPS port, else the extra port's slot.
    bool Retrying(int line) const;

    // The callback of every port's read thread: the dispatcher of object,
    // when there is one.
    static int PortCallback(Nmea* object, int code, const SentenceEvent& data);
    int OnPortMessage(int code, const SentenceEvent& data);
    // An input that fell behind the window dropped count of its items
    // (what names them): said in the program log and the monitor.
    void ReportDropped(const std::string& source, std::uint64_t count, const char* what);
    bool FeedSentence(const std::string& text);
    bool ParseBlock(const std::string& block);

    bool GetDepth(double& depth, int increment, bool& stale, double transducerOffset);
    bool GetHeading(double& heading, int increment, bool& stale, bool& isTrue);
    bool GetLastRmc(std::string& out);
    bool QueueOutput(const std::string& text);
    int MainPortHandle() const;
    SerialDevice* GpsPort() const { return gpsPort_.get(); }
    SerialDevice* AuxPort(int slot) const;

    // The windows that show or rebroadcast sentences, while they exist.
    void SetMonitor(NmeaMonitor* monitor) { monitor_ = monitor; }
    void SetRebroadcast(SentenceRebroadcast* rebroadcast) { rebroadcast_ = rebroadcast; }

    // The parsers: each commits its sentence's values only when it parsed.
    bool ParseRmc(const std::string& text);
    bool ParseGll(const std::string& text);
    bool ParseGga(const std::string& text);
    bool ParseVtg(const std::string& text);
    bool ParseDbt(const std::string& text);
    bool ParseDpt(const std::string& text);
    bool ParseHdm(const std::string& text);
    bool ParseHdt(const std::string& text);
    bool ParseTtm(const std::string& text);
    bool ParseWpl(const std::string& text);
    // complete: this sentence finished its route.
    bool ParseRte(const std::string& text, bool& complete);
    bool ParseRtc(const std::string& text);

    // ---- the fix block
    // What the position sentences said since the GPS step last took it. Each
    // sentence's own validity is used once: a valid one is a fix to apply, a
    // void one (no fix stated) an invalid fix, and nothing new applies nothing.
    // A block parsed by ParseBlock gives its news too; whoever copies a fix
    // block from a scratch parser copies PendingFix with it.
    enum class FixNews { None, Valid, Void };
    FixNews PendingFix = FixNews::None;
    FixNews TakeFixNews()
    {
        const FixNews news = PendingFix;
        PendingFix = FixNews::None;
        return news;
    }
    bool FixSeen = false;
    double Latitude = 0;
    double Longitude = 0;
    double SpeedKnots = 0;
    double CourseTrue = 0;
    double MagVariation = 0;
    bool FixValid = false;
    std::int64_t LastFixTick = 0;
    // While a GPS transfer holds the ports no sentence can come: the silence
    // is no fault then, and its count starts again when they are given back.
    bool PortsHeld = false;
    void HoldPorts(bool held);

    // ---- GLL, VTG, GGA
    double GllLatitude = 0, GllLongitude = 0;
    double GllStatus = 0;
    bool GllValid = false;
    std::optional<double> VtgCourse, VtgSpeed, VtgVariation;
    bool VtgParsed = false;
    bool GgaValid = false;
    int GgaQuality = 0;
    double GgaLatitude = 0, GgaLongitude = 0;

    // ---- depth and heading
    double DbtDepth = 0;
    double DbtValid = 0;
    double DptDepth = 0, DptOffset = 0;
    double DptValid = 0;
    double HdmHeading = 0, HdtHeading = 0;
    bool HdmValid = false, HdtValid = false;

    // ---- radar targets
    std::array<TtmTarget, kTtmSlots> TtmTargets{};
    int LastTtmIndex = 0;

    // ---- AIS
    bool VdmReady = false;
    std::string VdmPayload;  // the complete message while the owner is told of it
    int VdmFillBits = 0;     // its last fragment's fill bits
    bool VdoSeen = false;
    int VdoHeading = 0;
    int VdoHeadingValid = 0;
    std::array<int, 4> VdoDimensions{};
    bool UseVDO = false;

    // ---- waypoint, route, route name
    double WplLatitude = 0, WplLongitude = 0;
    std::string WplName;
    bool WplValid = false;
    std::string RteName;
    std::string RteWaypointNames;
    bool RteFragmentValid = false;
    std::string RenameOld, RenameNew;
    bool RenameValid = false;

    std::string LastError;

    // Sentences parsed that a broken or interrupted assembly dropped (AIS
    // fragments and route sentences).
    std::uint64_t DroppedFragments = 0;

private:
    struct Assembly
    {
        int count = 0;
        int next = 0;  // the fragment number expected next; 0 = none pending
        std::string payload;
    };
    struct Complete
    {
        std::string payload;  // empty until a message is complete
        int fillBits = 0;
    };
    // One pending assembly per sequence id (0..9) and one for fragments
    // without an id.
    using Assemblies = std::array<Assembly, 11>;

    bool AddFragment(Assemblies& assemblies, const VdmFragment& fragment, Complete& complete);
    // A VDM or VDO sentence into its assemblies; parsed tells whether it parsed.
    bool ParseAisSentence(const std::string& text, bool& parsed, Assemblies& assemblies, Complete& complete);
    bool ParseVdm(const std::string& text, Complete& complete);
    bool ParseVdo(const std::string& text, Complete& complete);
    void DecodeVdo(const Complete& message);
    // The values of the VTG just parsed that it carries, into the fix block.
    void ApplyVtg();
    // An HDM or HDT sentence: its heading is kept only when it parsed.
    static bool ParseHeading(const std::string& text, double& heading, bool& valid);
    // line: -1 the GPS port, else the extra port's slot.
    bool OpenDevice(int line, QString& portName, int speed);
    std::unique_ptr<SerialDevice>& Device(int line);
    void LosePort(const std::string& portName);
    void StopRetry(int line);
    void Stamp(int slot, const std::string& text);
    // The fix and the sentences it is read from are no longer valid.
    void ClearFix();
    void ClearOnPortFailure(const std::string& portName);
    std::optional<double> OwnTrueHeading() const;
    void Status(const char* status);
    // A valid position within the period outweighs a void one.
    void NoteFix(bool valid);
    void MonitorLog(const std::string& line);

    Handler handler_;
    std::vector<int> codes_;
    std::unique_ptr<SerialDevice> gpsPort_;
    std::array<std::unique_ptr<SerialDevice>, kAuxPorts> auxPorts_;
    // Per line (the GPS port first, then the extra ports): the name and
    // speed it was opened with, and the trying to open it again once lost.
    struct OpenedAs {
        QString name;
        int speed = 0;
    };
    std::array<OpenedAs, kAuxPorts + 1> opened_;
    std::array<std::unique_ptr<LinkRetry>, kAuxPorts + 1> retries_;
    LinkRetry::Notice notice_;
    int depthPolls_ = 0;
    int headingPolls_ = 0;
    Assemblies vdm_;
    Assemblies vdo_;
    QDateTime SentenceTime();
    QDateTime stampTime_;  // when the sentence being handled came
    bool haveLocalBase_ = false;  // the last local time read, at monotonicBase_:
    std::int64_t monotonicBase_ = 0;
    std::int64_t epochBase_ = 0;  // its milliseconds since the epoch
    int utcOffset_ = 0;           // and its offset from UTC in seconds
    bool lastFedParsed_ = false;  // the sentence a PFEC carried parsed
    int rteTotal_ = 0;
    int rteNext_ = 0;  // the RTE sentence number expected next; 0 = no route pending
    NmeaMonitor* monitor_ = nullptr;
    SentenceRebroadcast* rebroadcast_ = nullptr;
};
