#include "data/TurkishCollation.h"

#include "data/Errors.h"
#include "data/TurkishText.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace tamevo {

namespace {

// The collation's name on both engines; a quoted identifier in SQL.
constexpr char kCollationName[] = "tr-TR-x-icu";

// SQLite's comparison of two UTF-8 texts in Turkish order.
int compareTurkishUtf8(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const char* textA = static_cast<const char*>(a);
    const char* textB = static_cast<const char*>(b);
    const int order =
        compareTurkish(QString::fromUtf8(textA, lengthA), QString::fromUtf8(textB, lengthB));
    if (order != 0) {
        return order < 0 ? -1 : 1;
    }
    // Equal in Turkish order yet not the same bytes (a letter written with a combining accent,
    // say): the bytes decide, as on the server.
    const int common = std::min(lengthA, lengthB);
    const int bytes = common > 0 ? std::memcmp(textA, textB, size_t(common)) : 0;
    if (bytes != 0) {
        return bytes < 0 ? -1 : 1;
    }
    return lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
}

}  // namespace

QString inTurkishOrder(const QString& expression)
{
    return expression + QStringLiteral(" COLLATE \"%1\"").arg(QLatin1String(kCollationName));
}

void addTurkishCollation(const QSqlDatabase& db)
{
    // The handle of Qt's SQLite driver, which the program's own SQLite library serves.
    const QVariant handle = db.driver()->handle();
    sqlite3* connection = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        connection = *static_cast<sqlite3* const*>(handle.constData());
    }
    if (connection == nullptr) {
        throw Error(
            QStringLiteral("Türkçe sıralama eklenemedi: bağlantı bir SQLite "
                           "veritabanına açık değil."));
    }
    const int result = sqlite3_create_collation_v2(connection, kCollationName, SQLITE_UTF8, nullptr,
                                                   &compareTurkishUtf8, nullptr);
    if (result != SQLITE_OK) {
        throw Error(QStringLiteral("Türkçe sıralama eklenemedi: %1")
                        .arg(QString::fromUtf8(sqlite3_errstr(result))));
    }
}

}  // namespace tamevo
