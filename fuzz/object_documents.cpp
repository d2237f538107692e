// Work-area and package loading on any bytes: an object file read through
// the path the program opens (ReadObjectFile, then each kind's
// LoadObjectDocument) refuses or loads without reading out of bounds, and
// what a kind loads it saves and loads again to the same file.
#include "FuzzFiles.h"

#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Notice.h"
#include "objects/ObjectFiles.h"
#include "objects/Zone.h"
#include "platform/IniDocument.h"
#include "platform/Profile.h"

#include <cstddef>
#include <cstdint>

namespace {

// Loaded from path, saved, loaded again and saved again: the same bytes.
template <class Kind>
void LoadedSavesTheSame(const QString& path)
{
    Kind object;
    if (!object.LoadFromFile(path))
        return;
    const QString saved = fuzzfiles::Folder() + QStringLiteral("/saved");
    const QString again = fuzzfiles::Folder() + QStringLiteral("/again");
    if (!object.SaveToFile(saved))
        return;
    Kind back;
    if (!back.LoadFromFile(saved) || !back.SaveToFile(again))
        __builtin_trap();
    QFile a(saved), b(again);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzfiles::MemoryFile file("object");
    if (fuzzfiles::Folder().isEmpty() || !file.Write(data, size))
        return 0;
    ForgetProfileFile(file.QPath());
    IniDocument document;
    if (!ReadObjectFile(file.QPath(), document))
        __builtin_trap();
    if (document.Serialize() != IniDocument::Parse(document.Serialize()).Serialize())
        __builtin_trap();
    LoadedSavesTheSame<Zone>(file.QPath());
    LoadedSavesTheSame<Anota>(file.QPath());
    LoadedSavesTheSame<Icone>(file.QPath());
    LoadedSavesTheSame<Notice>(file.QPath());
    LoadedSavesTheSame<EstimatedPosition>(file.QPath());
    return 0;
}
