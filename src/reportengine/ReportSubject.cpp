/*
 * Builds the proposed PDF name from the subject and ends it with ".pdf". The name joins with "_"
 * the trimmed book code when it is not blank, the report name with its whitespace runs made single
 * (or "Rapor"), the first day in ISO form, and the last day when it differs. The joined name is
 * then cleaned.
 */
#include "reportengine/ReportSubject.h"

#include "data/FileNames.h"

#include <QRegularExpression>
#include <QStringList>

namespace tamevo::report {

QString proposedPdfName(const ReportSubject& subject)
{
    QStringList parts;
    if (!subject.bookCode.trimmed().isEmpty()) {
        parts << subject.bookCode.trimmed();
    }
    const QString report = subject.reportName.simplified();
    parts << (report.isEmpty() ? QStringLiteral("Rapor") : report);
    if (subject.firstDay.isValid()) {
        parts << subject.firstDay.toString(Qt::ISODate);
    }
    if (subject.lastDay.isValid() && subject.lastDay != subject.firstDay) {
        parts << subject.lastDay.toString(Qt::ISODate);
    }
    // Blanks and the characters a name cannot hold become one "_" between the words.
    QString name = withFileNameCharacters(parts.join(QLatin1Char('_')));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    static const QRegularExpression runs(QStringLiteral("_{2,}"));
    name.replace(runs, QStringLiteral("_"));
    // Underscores are cut from both ends, so a name made only of them ends up empty and becomes
    // "Rapor.pdf".
    while (name.endsWith(QLatin1Char('_'))) {
        name.chop(1);
    }
    while (name.startsWith(QLatin1Char('_'))) {
        name.remove(0, 1);
    }
    return (name.isEmpty() ? QStringLiteral("Rapor") : name) + QStringLiteral(".pdf");
}

}  // namespace tamevo::report
