/*
 * Turns a text table into danger rules and judges charted features by them. Parse fills the rule
 * list, one rule a line, and empties it again on a bad line, so a table is taken whole or not at
 * all. IsDanger finds the rule by object class through RuleFor, then compares the attribute it
 * names, fetched by S57FeatureValue, with the depth or height limit.
 */
#include "vector/S57dangers.h"

#include <QList>
#include <cmath>
#include <limits>

#include "vector/S57cell.h"

double S57FeatureValue(const S57Feature& f, const std::string& a)
{
    if (a == "DRVAL1")
        return f.Drval1;
    if (a == "DRVAL2")
        return f.Drval2;
    if (a == "VALSOU")
        return f.Valsou;
    if (a == "VALDCO")
        return f.Valdco;
    if (a == "VERCLR")
        return f.Verclr;
    return std::numeric_limits<double>::quiet_NaN();
}

bool S57KnownAttribute(const std::string& a)
{
    return a == "DRVAL1" || a == "DRVAL2" || a == "VALSOU" || a == "VALDCO" || a == "VERCLR";
}

bool S57DangerRules::Parse(const QByteArray& text, QString& error)
{
    rules_.clear();
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // simplified() makes one blank of each run of blanks or tabs, so columns may be aligned.
        // "WRECKS VALSOU < depth" gives four words, a bare class one; other counts are errors.
        const QList<QByteArray> words = line.simplified().split(' ');
        S57DangerRule rule;
        rule.Class = words[0].toStdString();
        bool ok = rule.Class.size() == 6;
        if (ok && words.size() == 4) {
            rule.Attribute = words[1].toStdString();
            ok = S57KnownAttribute(rule.Attribute) && words[2] == "<"
                 && (words[3] == "depth" || words[3] == "height");
            rule.AgainstHeight = words[3] == "height";
        } else if (words.size() != 1) {
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("linha %1: %2").arg(i + 1).arg(QString::fromLatin1(line.left(80)));
            rules_.clear();
            return false;
        }
        rules_.push_back(rule);
    }
    if (rules_.empty()) {
        error = QStringLiteral("nenhuma regra");
        return false;
    }
    return true;
}

const S57DangerRule* S57DangerRules::RuleFor(const S57Feature& feature) const
{
    // The first match wins: a second rule for the same class has no effect.
    for (const S57DangerRule& r : rules_)
        if (r.Class == feature.Class)
            return &r;
    return nullptr;
}

bool S57DangerRules::IsDanger(const S57Feature& feature, double depthLimit, double heightLimit) const
{
    const S57DangerRule* r = RuleFor(feature);
    if (!r)
        return false;
    if (r->Attribute.empty())
        return true;
    // A feature without the value is no danger under such a rule. The limit itself is excluded:
    // with a limit of 5, 4.9 is a danger and 5 is not.
    const double v = S57FeatureValue(feature, r->Attribute);
    return !std::isnan(v) && v < (r->AgainstHeight ? heightLimit : depthLimit);
}
