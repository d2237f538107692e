// A data folder's danger rule table (dngcat.dic) of arbitrary bytes: it is
// read or refused with the line at fault, and a table that reads gives every
// feature a rule or none, and a verdict for any draught.
#include <cstddef>
#include <cstdint>
#include <limits>

#include <QByteArray>
#include <QString>

#include "vector/S57cell.h"
#include "vector/S57dangers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    S57DangerRules rules;
    QString error;
    if (!rules.Parse(text, error))
        return 0;
    for (const S57DangerRule& rule : rules.Rules()) {
        S57Feature feature;
        feature.Class = rule.Class;
        rules.RuleFor(feature);
        rules.IsDanger(feature, 2.5, 10);
        rules.IsDanger(feature, std::numeric_limits<double>::quiet_NaN(), -1);
        S57FeatureValue(feature, rule.Attribute);
    }
    return 0;
}
