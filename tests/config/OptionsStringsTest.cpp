// The options dialog's texts: every id of the named range has its text in the
// compiled string table, and the texts that carry accents, punctuation or a
// trailing blank read back exactly.
#include <gtest/gtest.h>

#include "config/OptionsStrings.h"
#include "platform/StringTable.h"

namespace {

TEST(OptionsStrings, EveryIdOfTheRangeHasItsText)
{
    EXPECT_GE(int(OptionsStrings::First), 2911);
    EXPECT_LE(int(OptionsStrings::Last), 3441);
    for (int id = OptionsStrings::First; id <= OptionsStrings::Last; ++id)
        EXPECT_FALSE(LoadStr(id).isEmpty()) << id;
}

TEST(OptionsStrings, TextsReadBackExactly)
{
    using namespace OptionsStrings;
    const struct
    {
        int id;
        const char* text;
    } cases[] = {
        {Caption, "Opções"},
        {Button3Hint, "Salvar configuração atual como padrão"},
        {CheckBox11, "salva área de trabalho ao terminar"},
        {CheckBox5, "mostra sempre 1:1"},
        {Edit27Label, "ou variação de rumo > "},
        {CheckBox24, "posição da nave pelo AIS (!AIVDO)"},
        {NoteLabel, "Obs: GPS deve ser compatível com NMEA 0183 ($GPRMC ou $GPGLL + $GPVTG). GPS deve "
                    "estar configurado para o datum WGS-84."},
        {RadioButton14, "noturna"},
        {TabRede, "Rede"},
        {PortUnavailable, "Esta porta não está disponível!"},
        {PortUnavailableCaption, "Erro"},
        {SaveDefaultQuestion, "Salvar configuração atual como padrão?"},
        {SaveDefaultCaption, "Atenção"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadStr(c.id), QString::fromUtf8(c.text)) << c.id;
}

} // namespace
