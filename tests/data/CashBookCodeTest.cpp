// The rules of a cash book's code: one name whatever its letter case (the Turkish pairs and
// the files' and schema names' own), twins of one name spelled otherwise, and no file or schema
// name from a code outside the registry's rules.
#include "data/CashBookCode.h"
#include "data/CashBookFiles.h"
#include "data/Errors.h"
#include "data/ServerSettings.h"

#include <gtest/gtest.h>

using namespace tamevo;

TEST(CashBookCodeTest, CodesAreOneNameWhateverTheirLetterCase)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"K01", "k01", true}, {"KI1", "ki1", true},  {"KI1", "kı1", true}, {"Kİ1", "ki1", true},
        {"Kİ1", "KI1", true}, {"K01", "K02", false}, {"K1", "K12", false}, {"Ş1", "ş1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameCashBookCode(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same)
            << c.a << " " << c.b;
    }
}

TEST(CashBookCodeTest, TwinsAreCodesOfOneNameSpelledOtherwise)
{
    const QStringList codes{QStringLiteral("K01"), QStringLiteral("A1"),  QStringLiteral("k01"),
                            QStringLiteral("ki"),  QStringLiteral("K01"), QStringLiteral("KI"),
                            QStringLiteral("B2"),  QStringLiteral("B2")};
    EXPECT_EQ(
        codeTwins(codes),
        (QList<QStringList>{{QStringLiteral("K01"), QStringLiteral("k01"), QStringLiteral("K01")},
                            {QStringLiteral("ki"), QStringLiteral("KI")}}));
}

TEST(CashBookCodeTest, ACodeOutsideTheRulesNamesNoFileAndNoSchema)
{
    for (const QString& code :
         {QStringLiteral("../../esc"), QStringLiteral("..\\..\\bs"), QStringLiteral("a/b"),
          QStringLiteral("K\x01"
                         "1"),
          QString(), QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("Şube")}) {
        EXPECT_THROW(cashBookFileName(code, QStringLiteral("2021")), ValidationError)
            << code.toStdString();
        EXPECT_THROW(cashBookSchemaName(code, 2021), ValidationError) << code.toStdString();
    }
    EXPECT_EQ(cashBookFileName(QStringLiteral("k01"), QStringLiteral("2021")),
              QStringLiteral("k012021.mdb"));
    EXPECT_EQ(cashBookSchemaName(QStringLiteral("k01"), 2021), QStringLiteral("K01_2021"));
    // A character that cannot be shown is named as "?".
    EXPECT_TRUE(unusableCodeMessage(QStringLiteral("K\x01"
                                                   "1"))
                    .startsWith(QStringLiteral("Kayıtlı \"K?1\" kasa kodu")));
}
