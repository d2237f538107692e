#pragma once
// One INI file as text lines, kept as read so that writing it back changes
// only the lines that were set or removed. Section and key names compare
// without regard to case; blanks around names and values do not count; of
// repeated sections or keys the first is the one read and updated.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class IniDocument
{
public:
    IniDocument() = default;

    // Windows-1252 bytes, lines ended by LF or CR LF (the last may have none).
    static IniDocument Parse(const QByteArray& bytes);
    // Windows-1252 bytes, every line ended by CR LF.
    QByteArray Serialize() const;

    // The value with its blanks trimmed; none when the section or key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // Whether a key, or section, name can be written so that it reads back:
    // a key not empty, without '=' and not starting with '[' or ';'; a section
    // without ']'; neither with a line break.
    static bool IsWritableKey(const QString& key);
    static bool IsWritableSection(const QString& section);

    // Updates the first such key, or adds it at the end of its section, or
    // adds the section at the end. Line breaks in the value become blanks.
    // False when nothing changed (or a name is not writable).
    bool Set(const QString& section, const QString& key, const QString& value);
    bool RemoveKey(const QString& section, const QString& key);
    // Removes the first such section with all its lines.
    bool RemoveSection(const QString& section);

    QStringList SectionNames() const;
    QStringList KeyNames(const QString& section) const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QString text;
        Kind kind = Kind::Other;
        QString name;   // section or key name, trimmed
        qsizetype equals = -1; // position of '=' in a key line
    };
    struct Section {
        int header = 0; // line of "[name]"
        int end = 0;    // one past its last line
        QHash<QString, int> keys; // folded name -> first line
    };

    static Line Classify(QString text);
    void Reindex();
    const Section* Find(const QString& section) const;

    std::vector<Line> lines_;
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_; // folded name -> first in sections_
};
