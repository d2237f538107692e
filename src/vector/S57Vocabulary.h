#pragma once
// The object catalogue's words: the names of object classes and attributes
// and the meanings of enumerated attribute values, read from the dictionary
// folder's s57objectclasses.csv, s57attributes.csv and s57expectedinput.csv.
#include <QHash>
#include <QString>
#include <QStringList>

// The fields of one CSV line of those tables: commas separate, double quotes
// enclose a field that holds commas, a doubled quote inside stands for one.
QStringList S57CsvFields(const QString& line);

class S57Vocabulary {
public:
    // False with the file that failed in error; what was read before stays.
    bool Read(const QString& folder, QString& error);
    // Empty for an unknown acronym.
    QString ObjectName(const QString& acronym) const;
    QString AttributeName(const QString& acronym) const;
    // The value as the reader gave it, enumerations and lists of them in
    // words; an unknown code stays as it is.
    QString AttributeValue(const QString& acronym, const QString& value) const;

private:
    struct Attribute {
        int Code = 0;
        QString Name;
        QChar Type;
    };
    QHash<QString, QString> objects_;
    QHash<QString, Attribute> attributes_;
    QHash<QString, QString> meanings_;   // "code:id" -> meaning
};
