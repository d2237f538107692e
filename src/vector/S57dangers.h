#pragma once
// The danger rules of the guard zone: which charted features are dangers for
// a ship of some draught and air draught. Read from a small text file (one
// object class a line, optionally "ATTRIBUTE < depth|height").
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

struct S57Feature;

struct S57DangerRule {
    std::string Class;
    std::string Attribute;   // empty: the class is always a danger
    bool AgainstHeight = false;
};

class S57DangerRules {
public:
    // False, with the line at fault in error, when the text is not a rule
    // table or holds no rule.
    bool Parse(const QByteArray& text, QString& error);
    // The rule the feature falls under, or null.
    const S57DangerRule* RuleFor(const S57Feature& feature) const;
    bool IsDanger(const S57Feature& feature, double depthLimit, double heightLimit) const;
    const std::vector<S57DangerRule>& Rules() const { return rules_; }

private:
    std::vector<S57DangerRule> rules_;
};

// The attribute of a feature by its acronym (DRVAL1, DRVAL2, VALSOU, VALDCO,
// VERCLR); NaN when the feature lacks it or the name is none of these.
double S57FeatureValue(const S57Feature& feature, const std::string& attribute);
bool S57KnownAttribute(const std::string& attribute);
