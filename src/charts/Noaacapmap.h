#pragma once
// NoaaCapMap: an opened CAP raster chart, a BSB/KAP chart received in parts.
// Its file begins with a plain header of BSB/KAP records; a received header
// (more records) and a received row index with the heads of its rows reach it
// through a CapProvider. Its rows are decoded from the heads in memory
// followed by the rest of each row in the file.
#include "charts/Capsource.h"
#include "charts/Noaamap.h"

class NoaaCapImageReader : public ImageReader {
public:
    // Rows whose bytes beyond their head exceed this are left blank.
    static constexpr std::uint32_t MaxRowTail = 10240;

    void SetRowIndex(CapRowIndex index) { index_ = std::move(index); }
    bool HasRowIndex() const { return index_.offsets.size() >= 2; }

    // As the KAP decoder: an image of w / n by h / n pixels; empty without a
    // row index, or when the file cannot be read or a row is damaged (shown).
    DibBlock Decode(const char* path, int x0, int y0, int w, int h, int n, int depth, int rowStep,
                    int colourCount, const std::uint8_t* colourTable, int imageWidth,
                    int imageHeight);

private:
    CapRowIndex index_;
};

class NoaaCapMap : public NoaaMap {
public:
    NoaaCapMap() = default;

    // The provider of the received parts (the file-backed one by default).
    void SetProvider(CapProvider* provider) { provider_ = provider ? provider : &DefaultCapProvider(); }

    // Plain header, then the received header and row index when the chart has
    // them. The transforms are fitted from the received header's reference
    // points, or from the plain header's when nothing was received; false when
    // either part cannot be obtained or read, or the fit is singular.
    bool Load(const char* path) override;
    bool ParseReceivedHeader(const QByteArray& text);

    DibBlock GetImage(int x0, int y0, int width, int height, int decimation) override;
    // its rows come from the received file, not the plain chart's decoder
    std::optional<DibBlock> GetSampledImage(int, int, int, int, int, int) override { return std::nullopt; }
    const Palette* GetPalette() override;
    NoaaCapImageReader CapReader;

private:
    CapProvider* provider_ = &DefaultCapProvider();
};
