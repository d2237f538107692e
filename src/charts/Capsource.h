#pragma once
// What a CAP chart receives besides its file's plain header: a second header
// text of BSB/KAP records, and its row index with the first bytes (heads) of
// every row. A provider hands them to the chart; the program's own provider
// keeps them in two files beside the .cap file:
// - "<name>.cah": the received header text, lines ending in CR LF;
// - "<name>.cai": "CAPI", the head length K and the entry count N (32-bit
//   little-endian), N row-index offsets (32-bit big-endian; the last one is the
//   end of the raster), then K head bytes for each of the N - 1 rows.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct CapRowIndex {
    std::vector<std::uint32_t> offsets; // one per row, then the end of the raster
    QByteArray heads;                   // headLength bytes per row, in row order
    int headLength = 0;
};

class CapProvider {
public:
    enum class Result { None, Ready, Failed };
    virtual ~CapProvider() = default;
    // None when the chart has no received header; Failed when it has one that
    // cannot be obtained. The text ends with 0x1A and NUL.
    virtual Result ReceivedHeader(const QString& capPath, QByteArray& text) = 0;
    // The same for the received row index with its row heads.
    virtual Result ReceivedRowIndex(const QString& capPath, CapRowIndex& index) = 0;
};

class CapFileProvider final : public CapProvider {
public:
    static constexpr int MaxHeadLength = 4096;
    static constexpr std::uint32_t MaxRows = 1u << 20;

    Result ReceivedHeader(const QString& capPath, QByteArray& text) override;
    Result ReceivedRowIndex(const QString& capPath, CapRowIndex& index) override;

    // The index file's bytes for an index (fixtures and fuzz seeds).
    static QByteArray EncodeRowIndex(const CapRowIndex& index);
    // Parses index file bytes; false unless they hold exactly what they announce.
    static bool ParseRowIndex(const QByteArray& bytes, CapRowIndex& index);
};

// The provider CAP charts use unless given another.
CapProvider& DefaultCapProvider();
