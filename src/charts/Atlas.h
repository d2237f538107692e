#pragma once
// Atlas: the catalogue of every chart the program can open, rebuilt by
// scanning the chart root directories (there is no catalogue file). It keeps
// one Map record per chart file (BSB/KAP, CAP and NOS files of a directory,
// Maptech header files of its CHARTHDR folder) and the vector cells of the
// directories' cell catalogues, and finds the most detailed chart containing
// a position.
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>

#include "charts/Map.h"
#include "config/SettingsPorts.h"
#include "geo/Linkedlist.h"

class Atlas : public ChartFolderSettings {
public:
    Atlas();
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Appends a copy of the path; false when no memory is left.
    bool AddDirectory(const QString& path);
    // Frees every directory and chart; false (nothing changed) while a build
    // runs, since the build walks these lists.
    bool Clear();
    // Scans every directory, adding what is not catalogued yet, with a progress
    // window and the log lines "Dir %s" and "Tot. cartas %d". The number of
    // charts added; 0 when a build is already running (a window event of the
    // running scan asked for another).
    int Build(bool flag);
    // Catalogues the files of one kind (0 *.kap, 4 *.cap, 5 *.nos, 1 *.hdr)
    // of a directory, names in sorted order and matched whatever their case;
    // the number added. An id already catalogued keeps its first chart.
    int ScanDirectory(const QString& directory, int kind);
    // Catalogues the vector cells of a directory's cell catalogue (while the
    // vector chart kernel is active); the number added.
    int ScanVectorCells(const QString& directory, bool flag);

    int DirectoryCount() const override { return directories_.Count(); }
    bool GetDirectory(int index, QString& path) const override;
    int ChartCount() const { return charts_.Count(); }
    Map* GetChart(int index) const { return charts_.Get(index); }
    bool GetChartFileName(int index, QString& path) const;
    // Drops the entries of a chart file (a file written again is catalogued
    // anew by the next build, not kept as first seen); the number dropped.
    int DropChartFile(const QString& path);
    // Index of the first chart whose id equals the text, case ignored; -1.
    int FindChart(const char* chartId) const;
    // Index of the most detailed chart (smallest positive scale denominator)
    // containing the position; the earlier entry wins a tie; -1 when none.
    // Charts that are not north-up Mercator are tested on their opened chart,
    // kept from one call to the next while the file is unchanged.
    int BestChartAt(double latitude, double longitude);

    bool IsBuilding() const { return building_; }
    // Opened charts kept for BestChartAt.
    int CachedChartCount() const { return static_cast<int>(opened_.size()); }
    void ForgetOpenedCharts() { opened_.clear(); }

private:
    struct Opened {
        // The file as it was loaded: modification time (ns) and size; -1 when
        // it did not exist.
        long long modified = -1;
        long long size = -1;
        std::unique_ptr<CalibratedMap> chart; // null when the file did not load
    };
    // The opened chart of a catalogue entry, loaded when not kept or its file
    // changed; null when it cannot be loaded.
    CalibratedMap* OpenedChart(const Map& entry);

    FastLinkedList<Map> charts_{500};
    mutable LinkedList<QString> directories_;
    std::unordered_map<std::string, Opened> opened_;
    bool building_ = false;
};

// Whether a chart's outline box holds the position, bounds included, for a
// north-up chart; an outline whose longitudes span more than 180 degrees is
// taken across the 180th meridian. False for an empty outline.
bool OutlineBoxHolds(const Map& chart, double latitude, double longitude);

// The chart catalogue.
extern Atlas ChartAtlas;
