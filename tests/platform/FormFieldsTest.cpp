// The rule every dialog's Ok runs: each field read whole within its range,
// the first faulty one named.
#include "platform/FormFields.h"

#include <gtest/gtest.h>

// A rule takes the field's label and its text and returns the message, or an empty string when the
// text passes. Limits are inclusive: 360 passes 0 to 360 and 360,1 does not, while PositiveRule
// refuses 0 itself. The unit may follow the number or be left out. An exponent is refused, so
// "-1e9" is no number even without limits, though "-1000000 m" passes. With only a lower limit the
// message names that limit, with two it names the range.
TEST(FormFields, EachRuleWithItsRangeAndMessage)
{
    const struct Case {
        FieldRule rule;
        const char* text;
        const char* message; // empty: the text passes
    } cases[] = {
        {NumberRule(0, kNoLimit, "M"), "0,2 M", ""},
        {NumberRule(0, kNoLimit, "M"), "0", ""},
        {NumberRule(0, kNoLimit, "M"), "-1", "Campo: -1 deve ser maior ou igual a 0."},
        {NumberRule(0, kNoLimit, "M"), "-1,000 M", "Campo: -1,000 M deve ser maior ou igual a 0."},
        {NumberRule(0, kNoLimit, "M"), "abc",
         "Campo: \"abc\" não é um número (vírgula ou ponto como separador decimal)."},
        {NumberRule(0, 360), "360", ""},
        {NumberRule(0, 360), "360,1", "Campo: 360,1 fora da faixa de 0 a 360."},
        {NumberRule(-kNoLimit, kNoLimit, "m"), "-1e9", "Campo: \"-1e9\" não é um número (vírgula ou ponto como separador decimal)."},
        {NumberRule(-kNoLimit, kNoLimit, "m"), "-1000000 m", ""},
        {PositiveRule("m"), "0,01", ""},
        {PositiveRule("m"), "0", "Campo: 0 deve ser maior que 0."},
        {PositiveRule("m"), "-4", "Campo: -4 deve ser maior que 0."},
        {PositiveRule("m"), "12x", "Campo: \"12x\" não é um número (vírgula ou ponto como separador decimal)."},
        {WholeRule(1, 65535), "65535", ""},
        {WholeRule(1, 65535), "0", "Campo: 0 fora da faixa de 1 a 65535."},
        {WholeRule(1, 65535), "70000", "Campo: 70000 fora da faixa de 1 a 65535."},
        {WholeRule(1, 65535), "abc", "Campo: \"abc\" não é um número inteiro."},
        {WholeRule(0, 300, "s"), "2,5 s", "Campo: \"2,5 s\" não é um número inteiro."},
        {WholeRule(0, 300, "s"), "30 s", ""},
        {NameRule(), "BOIA 3", ""},
        {NameRule(), "", "Campo: o nome não pode ficar em branco."},
        {NameRule(), " \t ", "Campo: o nome não pode ficar em branco."},
        {ReadRule([](const QString& t) { return t == "ok"; }, "não leu"), "ok", ""},
        {ReadRule([](const QString& t) { return t == "ok"; }, "não leu"), "no", "não leu"},
    };
    // fromUtf8 is needed on both sides because the texts and messages hold accented letters.
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(QStringLiteral("Campo"), QString::fromUtf8(c.text)), QString::fromUtf8(c.message)) << c.text;
}

// The numbers 7, 3, 5 and 9 are out of order on purpose: the place in the list decides which fault
// is reported, not the size of the number. The last field has an empty FieldRule and must pass
// with whatever text it holds.
TEST(FormFields, TheFirstFaultyFieldInTheDialogsOrder)
{
    const auto form = [](const char* a, const char* b, const char* c) {
        return FirstProblem({
            {7, QStringLiteral("Raio"), QString::fromUtf8(a), NumberRule(0, kNoLimit)},
            {3, QStringLiteral("Nome"), QString::fromUtf8(b), NameRule()},
            {5, QStringLiteral("Porta"), QString::fromUtf8(c), WholeRule(1, 65535)},
            {9, QStringLiteral("Sem regra"), QStringLiteral("qualquer"), FieldRule()},
        });
    };
    // Row two has three faulty fields and reports the first. Row three corrects that one, so the
    // report moves on to field 3, and row four moves it to field 5. A form without faults gives -1
    // and an empty message.
    const struct {
        const char *a, *b, *c;
        int field;
        const char* message;
    } cases[] = {
        {"1", "A", "80", -1, ""},
        {"-1", "", "x", 7, "Raio: -1 deve ser maior ou igual a 0."},
        {"1", "", "x", 3, "Nome: o nome não pode ficar em branco."},
        {"1", "A", "x", 5, "Porta: \"x\" não é um número inteiro."},
    };
    for (const auto& c : cases) {
        const FormProblem problem = form(c.a, c.b, c.c);
        EXPECT_EQ(problem.Field, c.field) << c.a << c.b << c.c;
        EXPECT_EQ(problem.Message, QString::fromUtf8(c.message));
        EXPECT_EQ(problem.Failed(), c.field >= 0);
    }
    // A form without fields has nothing to fail.
    EXPECT_FALSE(FirstProblem({}).Failed());
}
