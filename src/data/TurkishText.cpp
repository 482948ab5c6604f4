/*
 * Turkish text handling built on one Turkey-Turkish locale: case-insensitive matching compares
 * texts after Turkish upper-casing, and ordering uses a collator of the same locale.
 */
#include "data/TurkishText.h"

#include <QCollator>
#include <QLocale>

namespace tamevo {

namespace {

const QLocale& turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

}  // namespace

QString turkishUpper(const QString& text)
{
    return turkish().toUpper(text);
}

bool sameTurkishName(const QString& a, const QString& b)
{
    return turkishUpper(a) == turkishUpper(b);
}

bool containsTurkish(const QString& text, const QString& wanted)
{
    return turkishUpper(text).contains(turkishUpper(wanted));
}

int compareTurkish(QStringView a, QStringView b)
{
    // Built once on first use, then shared by every later call.
    static const QCollator collator(turkish());
    return collator.compare(a, b);
}

}  // namespace tamevo
