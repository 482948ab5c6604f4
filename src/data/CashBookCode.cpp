/*
 * Checks cash book codes against the code field's rule, builds the messages for unusable or
 * twinned codes, and folds each code to one key so that spellings differing only in letter case
 * compare equal. sameCashBookCode and codeTwins both compare through cashBookCodeKey.
 */
#include "data/CashBookCode.h"

#include "data/Errors.h"
#include "data/TurkishText.h"

#include <QHash>
#include <QSet>

namespace tamevo {

bool isCashBookCodeCharacter(QChar c)
{
    // Compares code point ranges, so letters such as ç or ı are refused even though they are
    // letters.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isValidCashBookCode(const QString& code)
{
    if (code.isEmpty() || code.size() > kCashBookCodeMaxLength) {
        return false;
    }
    for (const QChar c : code) {
        if (!isCashBookCodeCharacter(c)) {
            return false;
        }
    }
    return true;
}

QString unusableCodeMessage(const QString& code)
{
    // A control character or a broken surrogate would garble the message: each shows as "?".
    QString shown;
    for (const QChar c : code.left(40)) {
        shown += c.isPrint() ? c : QLatin1Char('?');
    }
    // Only the first 40 characters are shown; a 50-character code shows 40 and then "…".
    if (code.size() > 40) {
        shown += QStringLiteral("…");
    }
    return QStringLiteral("Kayıtlı \"%1\" kasa kodu bir dosya adı olamaz; kasa açılmadı.\n\r")
               .arg(shown) +
           kRegistryBadCode;
}

void requireUsableCashBookCode(const QString& code)
{
    if (!isValidCashBookCode(code)) {
        throw ValidationError(unusableCodeMessage(code));
    }
}

QString cashBookCodeKey(const QString& code)
{
    QString key = turkishUpper(code);
    // İ (the capital of i) and I (of ı) are one letter in a code.
    key.replace(QChar(0x0130), QLatin1Char('I'));
    return key;
}

bool sameCashBookCode(const QString& a, const QString& b)
{
    return cashBookCodeKey(a) == cashBookCodeKey(b);
}

QList<QStringList> codeTwins(const QStringList& codes)
{
    QList<QStringList> groups;
    QHash<QString, int> groupOfKey;
    for (const QString& code : codes) {
        const QString key = cashBookCodeKey(code);
        const auto found = groupOfKey.constFind(key);
        if (found == groupOfKey.constEnd()) {
            // Each key's group index records first-seen order, so groups come out in the order
            // their first code appears.
            groupOfKey.insert(key, int(groups.size()));
            groups.append({code});
        } else {
            groups[*found].append(code);
        }
    }
    QList<QStringList> twins;
    for (const QStringList& group : groups) {
        // A group spelled alike throughout, such as K01 twice, is left out; K01, k01, K01 is
        // reported whole, duplicate included.
        if (QSet<QString>(group.begin(), group.end()).size() > 1) {
            twins.append(group);
        }
    }
    return twins;
}

QString codeTwinsMessage(const QList<QStringList>& twins)
{
    QStringList lines;
    for (const QStringList& group : twins) {
        lines << QStringLiteral("  ") + group.join(QStringLiteral(", "));
    }
    return QStringLiteral(
               "Kayıtlı kasalardan bazılarının kodları yalnız büyük/küçük harfte ayrılıyor:\n\r") +
           lines.join(QStringLiteral("\n\r")) +
           QStringLiteral(
               "\n\rBu kodlar aynı dosyaları adlandırır; bu kasalar, Kasa Bilgileri'nde fazla "
               "kayıt silinene kadar açılmaz (kasanın dosyaları silinmez).");
}

}  // namespace tamevo
