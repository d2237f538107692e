#pragma once
// What Ok of a dialog checks before it takes anything: each field read whole,
// within its range, and named as its label shows it. The first field that
// fails is the one the dialog names and focuses; while any field fails, Ok
// takes nothing, so a dialog never keeps half of what the user typed while
// the user believes nothing changed.
#include <QString>

#include <functional>
#include <limits>
#include <vector>

// The problem with a field's text, named by the field's name; empty when the
// text passes.
using FieldRule = std::function<QString(const QString& name, const QString& text)>;

struct FormField {
    int Id = 0;    // the dialog's own number for the control, to focus it
    QString Name;  // as its label shows it
    QString Text;  // what the field holds
    FieldRule Rule;
};

struct FormProblem {
    int Field = -1; // the failing field's Id; -1 when every field passes
    QString Message;
    bool Failed() const { return !Message.isEmpty(); }
};

// The first field, in the given order, whose rule refuses its text.
FormProblem FirstProblem(const std::vector<FormField>& fields);

// A dialog that takes only what the user changed checks only that: the field
// is added unless its text stands as the dialog showed it.
void AddChangedField(std::vector<FormField>& fields, int id, const QString& name, const QString& text,
                     const QString& opened, FieldRule rule);

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// A number read whole with either decimal mark, the unit's label after it or
// not, from low to high (both included; kNoLimit for an open end).
FieldRule NumberRule(double low, double high, const QString& unit = QString());
// The same above low, low itself refused: a beam or a scale of 0 is none.
FieldRule PositiveRule(const QString& unit = QString());
// A whole number, without a decimal mark, from low to high.
FieldRule WholeRule(long long low, long long high, const QString& unit = QString());
// A name that identifies an object: something besides blanks.
FieldRule NameRule();
// A text read by a parser of its own; message is what the user is told when
// it does not read.
FieldRule ReadRule(std::function<bool(const QString& text)> reads, const QString& message);
