/*
 * Keeps an INI text as a list of classified lines with an index of line numbers over it. Parse
 * splits the text, Classify labels each line, and Reindex records where each section starts and
 * ends and where its keys stand. Lookups go through Find and then the section's key table. Because
 * the index holds positions in lines_, any edit that shifts lines must be followed by Reindex or
 * an equal update by hand, as Set does when it appends.
 */
#include "platform/IniDocument.h"

#include "platform/Text.h"

namespace {

bool IsBlank(QChar c)
{
    // LF is not a blank here: Parse splits at it and OneLine replaces it before trimming, while a
    // key with LF at either end is refused by IsWritableKey.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QStringView Trim(QStringView s)
{
    // The result is a view into the caller's text, so it must be copied before that text changes
    // or goes away.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString Fold(QStringView name)
{
    return Trim(name).toString().toCaseFolded();
}

// A text set by a caller must stay on its line, and is written as it will be
// read: the blanks a line break became at either end would not come back.
QString OneLine(const QString& text)
{
    QString out = text;
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return Trim(out).toString();
}

} // namespace

IniDocument::Line IniDocument::Classify(QString text)
{
    Line line;
    const QStringView trimmed = Trim(text);
    if (trimmed.startsWith(u'[')) {
        // Text after the first ']' is ignored, and without one the name runs to the end of the
        // line: "[abc" gives "abc".
        qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            close = trimmed.size();
        line.kind = Kind::Section;
        line.name = Trim(trimmed.mid(1, close - 1)).toString();
    } else if (!trimmed.startsWith(u';')) {
        // Searched in the untrimmed text, because Value cuts line.text at this position. The first
        // '=' counts, so "a=b=c" is key "a" with value "b=c".
        const qsizetype eq = text.indexOf(u'=');
        if (eq >= 0) {
            const QStringView name = Trim(QStringView(text).left(eq));
            // A line such as "=5" stays Other: it is written back but never found as a key.
            if (!name.isEmpty()) {
                line.kind = Kind::Key;
                line.name = name.toString();
                line.equals = eq;
            }
        }
    }
    // Moved last, since trimmed is a view into text; line.name is already a copy.
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::Parse(const QByteArray& bytes)
{
    IniDocument doc;
    const QString text = FromCp1252(bytes);
    qsizetype start = 0;
    // Ends when start reaches the size, so a final LF adds no empty line. For "a\r\nb" the first
    // LF is at 2, the line is cut at 1 to drop the CR, and the next starts at 3.
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        if (stop > start && text[stop - 1] == u'\r')
            --stop;
        doc.lines_.push_back(Classify(text.mid(start, stop - start)));
        start = next;
    }
    doc.Reindex();
    return doc;
}

QByteArray IniDocument::Serialize() const
{
    QString text;
    for (const Line& line : lines_) {
        text += line.text;
        text += u"\r\n";
    }
    return ToCp1252(text);
}

void IniDocument::Reindex()
{
    sections_.clear();
    sectionIndex_.clear();
    Section* current = nullptr;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        if (line.kind == Kind::Section) {
            if (current)
                current->end = i;
            // push_back may move the sections in memory, so the previous one is closed before it
            // and current is taken anew after it.
            sections_.push_back(Section{i, i + 1, {}});
            current = &sections_.back();
        } else if (line.kind == Kind::Key && current) {
            // Keys above the first header have no section and are not indexed, but their lines are
            // kept.
            const QString folded = line.name.toCaseFolded();
            if (!current->keys.contains(folded))
                current->keys.insert(folded, i);
        }
    }
    if (current)
        current->end = static_cast<int>(lines_.size());
    // backwards, so that of repeated sections the first stays indexed
    for (int s = static_cast<int>(sections_.size()) - 1; s >= 0; --s)
        sectionIndex_.insert(lines_[static_cast<size_t>(sections_[static_cast<size_t>(s)].header)]
                                 .name.toCaseFolded(),
                             s);
}

const IniDocument::Section* IniDocument::Find(const QString& section) const
{
    // The pointer leads into sections_ and is good only until the sections are rebuilt or added
    // to.
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.cend() ? nullptr : &sections_[static_cast<size_t>(it.value())];
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const
{
    const Section* s = Find(section);
    if (!s)
        return std::nullopt;
    const auto it = s->keys.constFind(Fold(key));
    if (it == s->keys.cend())
        return std::nullopt;
    const Line& line = lines_[static_cast<size_t>(it.value())];
    return Trim(QStringView(line.text).mid(line.equals + 1)).toString();
}

bool IniDocument::IsWritableKey(const QString& key)
{
    const QStringView name = Trim(key);
    // Tested on the trimmed name, the form Set writes. A leading '[' or ';' would make Classify
    // read the line as a header or skip it as a key.
    return !name.isEmpty() && !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';')
           && !name.contains(u'\n') && !name.contains(u'\r');
}

bool IniDocument::IsWritableSection(const QString& section)
{
    return !section.contains(u']') && !section.contains(u'\n') && !section.contains(u'\r');
}

bool IniDocument::Set(const QString& section, const QString& key, const QString& value)
{
    if (!IsWritableKey(key) || !IsWritableSection(section))
        return false;
    const QString name = Trim(key).toString();
    const QString sectionName = Trim(section).toString();
    const QString val = OneLine(value);
    const Section* s = Find(sectionName);
    if (s) {
        const auto it = s->keys.constFind(name.toCaseFolded());
        if (it != s->keys.cend()) {
            Line& line = lines_[static_cast<size_t>(it.value())];
            // The key keeps the file's spelling. The whole line is compared, so "A = 1" set to 1
            // becomes "A=1" and counts as a change.
            const QString text = line.name + u'=' + val;
            if (line.text == text)
                return false;
            // Classified again because the position of '=' may have moved.
            line = Classify(text);
            return true; // the indexes still hold
        }
        // after the section's last non-blank line
        int at = s->end;
        // With the header at 0, a key at 1, a blank line at 2 and end 3, the new key goes in at 2,
        // so the blank line still parts the sections. It never goes above the header.
        while (at > s->header + 1 && Trim(lines_[static_cast<size_t>(at - 1)].text).isEmpty())
            --at;
        if (at == static_cast<int>(lines_.size())) {
            // appended at the end of the text: only this section's index grows, so a
            // file written key by key costs no re-indexing per key
            Section& grown = sections_[static_cast<size_t>(s - sections_.data())];
            lines_.push_back(Classify(name + u'=' + val));
            grown.keys.insert(name.toCaseFolded(), at);
            grown.end = at + 1;
            return true;
        }
        lines_.insert(lines_.begin() + at, Classify(name + u'=' + val));
    } else {
        // A blank line parts the new section from the text before it, unless there is none or it
        // already ends with one.
        if (!lines_.empty() && !Trim(lines_.back().text).isEmpty())
            lines_.push_back(Classify(QString()));
        const int header = static_cast<int>(lines_.size());
        lines_.push_back(Classify(u'[' + sectionName + u']'));
        lines_.push_back(Classify(name + u'=' + val));
        if (!sections_.empty())
            sections_.back().end = header;
        Section added{header, header + 2, {}};
        added.keys.insert(name.toCaseFolded(), header + 1);
        sections_.push_back(std::move(added));
        sectionIndex_.insert(sectionName.toCaseFolded(), static_cast<int>(sections_.size()) - 1);
        return true;
    }
    // Reached only after an insertion inside the text, which moved every later line down by one.
    Reindex();
    return true;
}

bool IniDocument::RemoveKey(const QString& section, const QString& key)
{
    const Section* s = Find(section);
    if (!s)
        return false;
    const auto it = s->keys.constFind(Fold(key));
    if (it == s->keys.cend())
        return false;
    // After re-indexing, a later repeat of this key in the section becomes the one that is read.
    lines_.erase(lines_.begin() + it.value());
    Reindex();
    return true;
}

bool IniDocument::RemoveSection(const QString& section)
{
    const Section* s = Find(section);
    if (!s)
        return false;
    // Everything up to the next header goes, including comments standing just above it. The erase
    // uses s, which Reindex then makes invalid.
    lines_.erase(lines_.begin() + s->header, lines_.begin() + s->end);
    Reindex();
    return true;
}

QStringList IniDocument::SectionNames() const
{
    QStringList names;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const QString& name = lines_[static_cast<size_t>(sections_[s].header)].name;
        // Lists a repeated section once, at its first place in the file; keys declared only in a
        // repeat are not reachable by name.
        if (sectionIndex_.value(name.toCaseFolded()) == static_cast<int>(s))
            names.append(name);
    }
    return names;
}

QStringList IniDocument::KeyNames(const QString& section) const
{
    QStringList names;
    const Section* s = Find(section);
    if (!s)
        return names;
    // Walks the lines rather than the hash to give the names in file order, skipping repeated
    // keys.
    for (int i = s->header + 1; i < s->end; ++i) {
        const Line& line = lines_[static_cast<size_t>(i)];
        if (line.kind == Kind::Key && s->keys.value(line.name.toCaseFolded()) == i)
            names.append(line.name);
    }
    return names;
}
