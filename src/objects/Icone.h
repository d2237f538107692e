#pragma once
// Icone: a picture placed on the chart at one position: a BMP file drawn
// centred at a zoom, made partly transparent by a mask beside it (".msk"),
// with a title, a comment and an attached content file the user can open.
// Saved to and read from a file of its own (*.icn, INI text, section [Icone]).
#include "geo/Geoobject.h"

#include <QDateTime>
#include <QImage>

class IniDocument;

class Icone : public GeoObject
{
public:
    static constexpr int MaxPath = 254;
    static constexpr int MaxZoom = 10000; // percent

    Icone();
    Icone(double latitude, double longitude);

    int GetZoomPercent() const { return zoom_; }
    void SetZoomPercent(int percent);
    QString GetBitmapPath() const { return bitmapPath_; }
    void SetBitmapPath(const QString& path);
    QString GetContentPath() const { return contentPath_; }
    void SetContentPath(const QString& path);

    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool EditProperties(int pointIndex) override;
    // Opens the content through the installed shell opener: only a regular
    // file that is neither executable nor a desktop launcher.
    bool OpenContent() override;
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    bool LoadFromFile(const QString& fileName) override;

    bool ToDocument(IniDocument& document) const;
    // False for a file without a position, with a coordinate out of range or
    // a zoom out of 0..10000.
    bool FromDocument(const IniDocument& document);

private:
    // The picture and mask of the bitmap path, read again only when the path
    // or the files change.
    void RefreshPictures();

    QString bitmapPath_;
    QString contentPath_;
    int32_t zoom_ = 100;
    QString loadedPath_;
    QDateTime loadedTime_;
    QImage picture_;
    QImage mask_;
};

// The mask beside a bitmap: its last four characters (".bmp") become ".msk";
// a path without such an extension gets ".msk" appended.
QString IconMaskPath(const QString& bitmapPath);
