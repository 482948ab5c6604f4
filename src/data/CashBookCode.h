#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tamevo {

// The rules of a cash book's code (firma_kodu). A code becomes part of file names
// (Data/<code><year>.mdb) and of schema names on the server (<CODE>_<year>), so the one rule
// of the registry window's code field holds wherever a code is used as a name, whatever way
// it came (typed, from the entry screen's box, from a Genel.mdb of a restored archive or of
// another program).

// The code field accepts at most this many characters.
constexpr int kCashBookCodeMaxLength = 12;

// A code that did not come through the code field's key filter and cannot name a database.
inline const QString kRegistryBadCode = QStringLiteral(
    "Kasa kodu en çok 12 karakter olabilir; yalnız harf (A-Z, a-z) ve rakam içerebilir.");

// The characters the code field lets through: the letters A-Z, a-z and the digits 0-9.
bool isCashBookCodeCharacter(QChar c);
// A code that names a database: 1 to 12 characters, each a letter A-Z, a-z or a digit.
bool isValidCashBookCode(const QString& code);

// The message when a registered code cannot name a database: the code as it stands (a
// character that cannot be shown as "?"), then the rule.
QString unusableCodeMessage(const QString& code);
// Throws ValidationError(unusableCodeMessage) for a code that cannot name a database; called
// wherever a code becomes a file or schema name, so nothing is made or opened outside the
// folder of the books.
void requireUsableCashBookCode(const QString& code);

// Codes are one name whatever their letter case. The Turkish pairs (i and İ, ı and I) are one
// letter each, and the files and schema names, which other rules name, take i and I for one
// letter too: so every form of the letter i is one letter of a code, and two codes that any
// of those rules cannot tell apart are one code.
QString cashBookCodeKey(const QString& code);
bool sameCashBookCode(const QString& a, const QString& b);

// The codes of `codes` that are one name spelled otherwise (k01 beside K01): each group holds
// every code of one name, in the order they come, when they are not all spelled alike.
QList<QStringList> codeTwins(const QStringList& codes);

// The message when a book is opened whose code is one name with the code of another registry
// record: the two would be opened as one book.
inline const QString kCodeTwinOpened = QStringLiteral(
    "Bu kasa kodu, kayıtlı başka bir kasanın koduyla yalnız büyük/küçük harfte ayrılıyor; iki "
    "kasa aynı dosyaları kullanacağından kasa açılmadı.\n\rKasa Bilgileri'nde fazla kaydı "
    "silin; kasanın dosyaları silinmez.");
// The message at start naming every group of registry records whose codes are one name.
QString codeTwinsMessage(const QList<QStringList>& twins);

}  // namespace tamevo
