// The name a saved PDF of a report is proposed under.
#include "reportengine/ReportSubject.h"

#include <gtest/gtest.h>

namespace tamevo::report {

TEST(ReportSubjectTest, TheProposedPdfNameIsTheBookTheReportAndItsDays)
{
    const QDate first(2021, 3, 1);
    const QDate last(2021, 3, 31);
    const struct {
        ReportSubject subject;
        const char* expected;
    } cases[] = {
        {{QStringLiteral("K01"), QStringLiteral("Günlük Kasa Raporu"), first, first},
         "K01_Günlük_Kasa_Raporu_2021-03-01.pdf"},
        {{QStringLiteral("K01"), QStringLiteral("İki Tarih Arası Rapor"), first, last},
         "K01_İki_Tarih_Arası_Rapor_2021-03-01_2021-03-31.pdf"},
        // Characters Windows refuses in a name, from the report's name or a typed code, and
        // runs of blanks.
        {{QStringLiteral(" A:B "), QStringLiteral("Tahsilat/Ödeme  Özeti"), first, last},
         "A_B_Tahsilat_Ödeme_Özeti_2021-03-01_2021-03-31.pdf"},
        {{QStringLiteral("K01"), QStringLiteral("Belge \"Fatura?\" <1>|*\\"), first, {}},
         "K01_Belge_Fatura_1_2021-03-01.pdf"},
        // What is not known is left out.
        {{{}, {}, {}, {}}, "Rapor.pdf"},
        {{QStringLiteral("?"), QStringLiteral("Belge *"), {}, {}}, "Belge.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proposedPdfName(c.subject), QString::fromUtf8(c.expected)) << c.expected;
    }
}

}  // namespace tamevo::report
