// Fuzz target: the INI reader behind the profile strings. Any bytes parse;
// writing back is stable; every listed key reads, and a key set reads back.
#include "platform/IniDocument.h"

#include <cstddef>
#include <cstdint>

// Takes one document through parse, write, lookup, change and removal, and traps as soon as two
// views of it disagree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniDocument doc = IniDocument::Parse(bytes);
    const QByteArray once = doc.Serialize();
    // The first written form is the reference, not the input, since parsing may drop or reshape
    // bytes.
    if (IniDocument::Parse(once).Serialize() != once)
        __builtin_trap();

    const QStringList sections = doc.SectionNames();
    for (const QString& section : sections)
        for (const QString& key : doc.KeyNames(section))
            if (!doc.Value(section, key))
                __builtin_trap();

    const QString section = sections.isEmpty() ? QStringLiteral("Nova") : sections.first();
    const QStringList keys = doc.KeyNames(section);
    const QString key = keys.isEmpty() ? QStringLiteral("Chave") : keys.last();
    doc.Set(section, key, QStringLiteral(" valor\r\nnovo "));
    // Outer blanks go and CR and LF each become a space, hence the two spaces expected; names that
    // cannot be written are exempt.
    if (IniDocument::IsWritableSection(section) && IniDocument::IsWritableKey(key)
        && doc.Value(section, key) != QStringLiteral("valor  novo"))
        __builtin_trap();
    const IniDocument again = IniDocument::Parse(doc.Serialize());
    // Unwritable names are not exempt here: both lookups must still agree.
    if (again.Value(section, key) != doc.Value(section, key))
        __builtin_trap();
    doc.RemoveKey(section, key);
    doc.RemoveSection(section);
    return 0;
}
