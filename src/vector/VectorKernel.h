#pragma once
// The vector chart kernel: GDAL/OGR's S-57 reader bound at start-up, the
// object dictionary it reads cells with, our danger rules, the cell
// catalogues and the bounded memory cache of cells read. One instance for the
// whole run (shell/Globals); user-interface thread only.
#include <QString>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "geo/Linkedlist.h"
#include "vector/S57cell.h"
#include "vector/S57dangers.h"
#include "vector/S57kernel.h"
#include "vector/TidePrediction.h"

// The chart view the chart windows share: its window size and the area last
// loaded, and the cells it holds.
struct S57View {
    int Width = 0, Height = 0;
    double Latitude = 91, Longitude = 181, Range = -1, Rotation = -1;
    int UsageBand = 0;
    std::vector<const S57CellEntry*> Loaded;
    // the last draw left the chart below as it was: no cell, no grid
    bool DrewNothing = false;
};

struct S57CatalogueSlot {
    std::vector<S57CatalogueRecord> Records;
};

class VectorKernel {
public:
    // The reader's name in the start-up lines and the log.
    static constexpr const char* ModuleName = "GDAL S57";

    // What a test forces the binding to find missing.
    enum class Missing { Nothing, Module, Procedure };

    VectorKernel();
    ~VectorKernel();
    VectorKernel(const VectorKernel&) = delete;
    VectorKernel& operator=(const VectorKernel&) = delete;

    // The module: GDAL with its S-57 driver. Procedures: the driver reads
    // vectors and the geometry engine answers intersections.
    bool LoadModule();
    bool LoadProcs();
    // GDAL's S-57 driver, the only one the program opens, registered alone:
    // registering every driver would cost the start a good part of the time
    // it takes to show the first chart. Says whether the driver is there.
    static bool RegisterReader();
    void ForceMissing(Missing what) { forced_ = what; }

    // The folder of the dictionary and danger rules ("c:\usr\local", empty:
    // GDAL's data folder for the dictionary, the program's resources for the
    // danger rules).
    void SetDataDirectory(const QString& folder) { dataDirectory_ = folder; }
    QString DictionaryFolder() const;
    bool ReadDictionary(QString& error);
    bool ReadDangerRules(QString& error);

    // The cell at path from memory, read when it is not there. Null when it
    // cannot be read (error says why, notes what was left out).
    std::shared_ptr<const S57Cell> Cell(const std::string& path, std::string* error = nullptr,
                                        std::vector<std::string>* notes = nullptr);
    void Forget(const std::string& path);
    // The catalogued cells whose bounds meet the box (edges count), at most
    // limit of them, in catalogue order; a cell in two catalogues comes once.
    std::vector<std::shared_ptr<const S57Cell>> CellsIn(double south, double west, double north,
                                                        double east, std::size_t limit = 16);
    // The memory the cache may hold before it lets the least recently used go.
    void SetCacheLimit(std::size_t bytes);
    std::size_t CachedBytes() const { return cachedBytes_; }
    int CachedCells() const { return static_cast<int>(cache_.size()); }

    // ---- tides
    // The default data folder ("c:\\usr\\local" or empty) stands for the
    // system's own files.
    static bool IsDefaultDataFolder(const QString& folder);
    // The program that reads TCD files (DefaultTideReader unless replaced).
    void SetTideReader(const QString& program) { tideReader_ = program; }
    // The tide file read beside the tide cell (DefaultOwnTideFile unless replaced).
    void SetOwnTideFile(const QString& path) { ownTideFile_ = path; }
    QString OwnTideFile() const;
    // The tide cell at path, from memory while the file keeps its modification
    // time and size; null when it cannot be read.
    std::shared_ptr<const TideCell> MapTideCell(const QString& path);
    // The station nearest to the position within radiusNm; the position
    // becomes the station's. -1 (TideLastError NoStation) when none.
    int TideStationInitialize(const TideCell* cell, double& latitude, double& longitude,
                              double radiusNm, QString& name);
    // The values of the interval for the station; 0 (TideLastError says why)
    // when there are none.
    int TidesPredict(const TideCell* cell, int station, const S57TideDate& start,
                     const S57TideDate& end, double stepMinutes, std::vector<S57TideValue>& values);
    TideError TideLastError() const { return tideError_; }

    // Everything back to the state before start.
    void Clear();

    bool ModuleLoaded = false;
    bool Dictionary = false;
    std::unique_ptr<S57DangerRules> DangerRules;
    FastLinkedList<S57CellEntry> CellList{10};
    std::vector<S57CatalogueSlot> Catalogues;
    std::unique_ptr<S57View> ChartView;
    int DangerCount = 0;
    struct ClassFilterEntry {
        char Acronym[7] = {};
        bool Hidden = false;
    };
    std::vector<ClassFilterEntry> ClassFilter;

    // Catalogue facts per cell, kept while the files stay the same.
    struct CellFacts {
        std::string Signature;
        bool Good = false;
        std::string Error;
        std::vector<std::string> Notes;
        S57CellHeader Header;
    };
    std::map<std::string, CellFacts> Facts;

private:
    struct Cached {
        std::shared_ptr<const S57Cell> Cell;
        std::list<std::string>::iterator Use;
    };
    void Trim();

    struct TideCached {
        qint64 Modified = 0, Size = 0;
        std::shared_ptr<const TideCell> Cell;
    };

    Missing forced_ = Missing::Nothing;
    QString tideReader_;
    QString ownTideFile_;
    std::map<QString, TideCached> tideCells_;
    TideError tideError_ = TideError::None;
    QString dataDirectory_;
    std::map<std::string, Cached> cache_;
    std::list<std::string> uses_;   // most recent first
    std::size_t cachedBytes_ = 0;
    std::size_t cacheLimit_ = std::size_t(512) << 20;
};

// The vector chart kernel: the S-57 reader's binding, dictionary, danger
// rules, cell catalogues and cells read.
extern VectorKernel S57Kernel;
