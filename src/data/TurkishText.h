#pragma once

#include <QString>
#include <QStringView>

namespace tamevo {

// Names compared, matched and ordered as a Turkish reader does: the letters i and İ, ı and I
// are two pairs of one letter each, and Ç, Ğ, İ, Ö, Ş, Ü follow C, G, I, O, S, U in the
// alphabet (… C Ç D … G Ğ H I İ … O Ö … S Ş … U Ü …).

// The text in Turkish capitals ("işlem" gives "İŞLEM", "ılık" gives "ILIK").
QString turkishUpper(const QString& text);
// Whether two names are one name whatever their letter case, by the Turkish pairs.
bool sameTurkishName(const QString& a, const QString& b);
// Whether `text` holds `wanted` whatever their letter case, by the Turkish pairs.
bool containsTurkish(const QString& text, const QString& wanted);
// The Turkish alphabetical order of two texts: below zero when `a` comes first, zero when
// they are equal.
int compareTurkish(QStringView a, QStringView b);

}  // namespace tamevo
