#pragma once

#include <QDate>
#include <QString>

namespace tamevo::report {

// What a prepared report is about, as the code that prints it knows it: the cash book, the
// report and the day or the period it covers. The preview proposes the name of a saved PDF
// from it.
struct ReportSubject {
    QString bookCode;
    QString reportName;
    QDate firstDay;
    QDate lastDay;  // the first day again for a report of one day
};

// The name a saved PDF of the report is proposed under: the cash book's code, the report's
// name with "_" for its blanks, and the day or the first and the last day of the period in
// ISO form, so the files of one report sort by their days, as the spreadsheet exports do:
// "K01_Günlük_Kasa_Raporu_2021-03-05.pdf", "K01_İki_Tarih_Arası_Rapor_2021-03-01_2021-03-31.pdf".
// A part that is not known is left out ("Rapor" stands for a missing name); blanks and the
// characters a file name cannot hold become one "_" between the words.
QString proposedPdfName(const ReportSubject& subject);

}  // namespace tamevo::report
