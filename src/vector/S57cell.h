#pragma once
// One ENC cell read whole into memory through GDAL/OGR's S-57 reader: its
// data-set header, its features with the attributes the chart uses and their
// geometries, and its layer counts. A cell is read once and then served from
// memory, so queries never reopen the file.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <ogr_core.h>

class OGRGeometry;

struct S57CellHeader {
    std::string DataSetName;      // DSID_DSNM
    int IntendedUsage = 0;        // DSID_INTU, 1 overview .. 6 berthing
    std::string Edition;          // DSID_EDTN
    std::string Update;           // DSID_UPDN
    std::string IssueDate;        // DSID_ISDT
    std::string UpdateDate;       // DSID_UADT
    int HorizontalDatum = 0;      // DSPM_HDAT
    int VerticalDatum = 0;        // DSPM_VDAT
    int SoundingDatum = 0;        // DSPM_SDAT
    int CompilationScale = 0;     // DSPM_CSCL, 0 when absent
    double South = 0, West = 0, North = 0, East = 0;
    int UpdatesApplied = 0;
};

struct S57Feature {
    S57Feature();
    ~S57Feature();
    S57Feature(S57Feature&&) noexcept;
    S57Feature& operator=(S57Feature&&) noexcept;

    std::string Class;                      // object class acronym (the layer name)
    std::unique_ptr<OGRGeometry> Geometry;  // null when the feature has none
    OGREnvelope Box;                        // of the geometry; empty without one
    // NaN when the feature does not carry the attribute.
    double Drval1, Drval2, Valsou, Valdco, Verclr;
    int Catcov = 0;
    int Scamin = 0;   // the smallest scale the feature is shown at; 0: any
    std::string Objnam;
    // Every S-57 attribute the feature carries, acronym and value as read,
    // in the order of the layer's fields.
    std::vector<std::pair<std::string, std::string>> Attributes;
};

// One sounding: a point of a SOUNDG feature, its depth in metres.
struct S57Sounding {
    double Latitude = 0, Longitude = 0, Depth = 0;
};

class S57Cell {
public:
    // Reads the cell at path with its updates applied. Null on failure, with
    // the reason in error: a file that is no cell, a cut or damaged one, or a
    // dictionary that did not give the object classes. Updates after a
    // missing one are not applied and an update set that does not fit the
    // base leaves the base alone; either is told in notes, the cell is kept.
    // Without applyUpdates the base file alone is read.
    static std::unique_ptr<S57Cell> Read(const std::string& path, std::string& error,
                                         std::vector<std::string>& notes, bool applyUpdates = true);

    // The nearest of the cell's soundings within reachNm of the point, when
    // it is nearer than distance (negative: none found yet): distance and
    // depth then take its values. True when one did.
    bool NearestSounding(double latitude, double longitude, double reachNm, double& distance,
                         double& depth) const;

    std::string Path;
    S57CellHeader Header;
    std::vector<S57Feature> Features;
    std::map<std::string, int> LayerCounts;
    // Every sounding point of the cell, ascending in latitude: the depth
    // under a point looks at its latitude band only, however dense the cell.
    std::vector<S57Sounding> Soundings;
    // A rough count of the memory the cell takes.
    std::size_t Bytes = 0;
};

// The update files beside a base cell: their numbers, ascending (".001" -> 1).
std::vector<int> S57UpdateNumbers(const std::string& basePath);
