#pragma once
// What a user types into a number field of a dialog, read whole: a Brazilian
// user types "0,2" as readily as "0.2", so either mark is the decimal point;
// anything else in the field ("abc", "1,2,3", "5x") is no number, never a
// silent zero. The dialogs say what is wrong and change nothing until it reads.
#include <QString>

// The whole entry: blanks around it, an optional sign, digits with at most one
// "," or "." before the fraction, and after the number only the unit label the
// field shows ("0,050 M" with unit "M"), case ignored. Finite values only.
bool ReadTypedEntry(const QString& text, double& value, const QString& unit = QString());

// The same for a whole number (no decimal mark).
bool ReadTypedWholeEntry(const QString& text, long long& value, const QString& unit = QString());

// The message for a field whose entry does not read:
// "Raio Wpt.: \"abc\" não é um número (vírgula ou ponto como separador decimal)."
QString TypedEntryProblem(const QString& field, const QString& text);

// The message for a field that takes whole numbers only:
// "Extensor: \"2,5\" não é um número inteiro."
QString TypedWholeProblem(const QString& field, const QString& text);

// The messages for a number below what the field takes, the low end taken
// ("Raio Wpt.: -1 deve ser maior ou igual a 0.") or not ("Boca: -4 deve ser
// maior que 0.").
QString TypedMinimumProblem(const QString& field, const QString& text, double low);
QString TypedAboveProblem(const QString& field, const QString& text, double low);

// The message for a number outside what the field takes:
// "Zoom: 5000 fora da faixa de 1 a 1000."
QString TypedRangeProblem(const QString& field, const QString& text, double low, double high);
