/*
 * Turns the text of a failed server connection into a message in Turkish for the user.
 * serverConnectionFailure tries the patterns of kCauses in order against that text. The first one
 * that matches gives what went wrong, with its first captured group in place of %1. It also gives
 * what to check, with the ~/.pgpass line that passwordFileLine builds from the settings in place
 * of %2. With no match the message names no cause and gives the general check, and the server's
 * own trimmed text follows below whenever it has any.
 */
#include "data/ServerTrouble.h"

#include <QRegularExpression>

namespace tamevo {

namespace {

// A cause the server's text shows: the words that tell it (the client library writes
// English, with the system's text of a network error, which is Turkish on a Turkish
// desktop), what went wrong and what to check. %1 in `what` is the name the text quotes.
struct Cause {
    // A regular expression; its first capture group, where it has one, is the name that fills %1
    // of `what`.
    const char* pattern;
    const char* what;
    // May hold %2, which becomes the ~/.pgpass line for the connection's settings.
    const char* check;
};

// Only the first pattern that matches is used, so an earlier entry wins over a later one that
// would match the same text.
const Cause kCauses[] = {
    {R"re(could not translate host name "([^"]*)")re", "Sunucunun adresi bulunamadı (%1).",
     "Adres kutusundaki bilgisayar adını ya da IP adresini denetleyin (örnek: sunucu.local "
     "ya da 192.168.1.10) ve bu bilgisayarın ağa bağlı olduğundan emin olun."},
    {R"re(definition of service "([^"]*)" not found|service file .* not found)re",
     "Servis dosyasında \"%1\" adlı servis bulunamadı.",
     "Servis kutusundaki adı ve ~/.pg_service.conf dosyasını denetleyin."},
    {R"re(password authentication failed for user "([^"]*)")re",
     "Sunucu \"%1\" kullanıcısının parolasını kabul etmedi.",
     "~/.pgpass dosyasındaki satırın parolasını denetleyin (satır: %2; dosyanın izinleri "
     "0600 olmalıdır)."},
    {R"re(no password supplied)re",
     "Sunucu parola istedi, ama ~/.pgpass dosyasında bu bağlantının parolası yok.",
     "~/.pgpass dosyasına bir satır ekleyin: %2 (PAROLA yerine parolayı yazın; dosyanın "
     "izinleri 0600 olmalıdır)."},
    {R"re(database "([^"]*)" does not exist)re", "Sunucuda \"%1\" adlı veritabanı yok.",
     "Veritabanı kutusundaki adı denetleyin ya da sunucuda bu veritabanını oluşturun "
     "(createdb)."},
    {R"re(role "([^"]*)" does not exist)re", "Sunucuda \"%1\" adlı kullanıcı yok.",
     "Kullanıcı kutusundaki adı denetleyin ya da sunucuda bu kullanıcıyı oluşturun "
     "(createuser)."},
    {R"re(no pg_hba\.conf entry)re",
     "Sunucu bu bilgisayardan bu kullanıcıyla bağlanılmasına izin vermiyor.",
     "Sunucunun yöneticisinden pg_hba.conf dosyasına bu bilgisayar için bir satır eklemesini "
     "isteyin."},
    {R"re(Connection refused|Bağlantı reddedildi|accepting TCP/IP connections)re",
     "Sunucu bilgisayarına ulaşıldı, ama bu portta yanıt veren bir PostgreSQL sunucusu yok.",
     "Sunucuda PostgreSQL'in çalıştığını, Port kutusundaki numarayı (çoğunlukla 5432) ve "
     "sunucunun ağdan gelen bağlantıları kabul ettiğini (listen_addresses) denetleyin."},
    {R"re(timeout expired|timed out|zaman aşımı|No route to host|Network is unreachable|ulaşılamıyor)re",
     "Sunucuya ağ üzerinden ulaşılamadı.",
     "Sunucu bilgisayarının açık olduğunu, adresi ve aradaki güvenlik duvarını denetleyin."},
    {R"re(accepting connections on that socket|No such file or directory|Böyle bir dosya ya da dizin yok)re",
     "Bu bilgisayarda çalışan bir PostgreSQL sunucusu bulunamadı.",
     "Adres kutusuna sunucu bilgisayarının adını yazın ya da bu bilgisayarda PostgreSQL'i "
     "başlatın."},
};

// The line of ~/.pgpass for these settings: address, port, database, user and the password;
// a value the settings leave to the client library is "*", which matches any.
QString passwordFileLine(const ServerSettings& settings)
{
    const auto field = [](const QString& value) {
        return value.isEmpty() ? QStringLiteral("*") : value;
    };
    // Example: host "sunucu.local", port 0, database "kasa" and no user give
    // "sunucu.local:*:kasa:*:PAROLA".
    return QStringList{field(settings.host),
                       settings.port > 0 ? QString::number(settings.port) : QStringLiteral("*"),
                       field(settings.database), field(settings.user), QStringLiteral("PAROLA")}
        .join(QLatin1Char(':'));
}

// What to check when no pattern matches the server's text.
const char kAnyCheck[] =
    "Adres, Port, Veritabanı ve Kullanıcı kutularını ve ~/.pgpass dosyasındaki parolayı "
    "denetleyin.";

}  // namespace

QString serverConnectionFailure(const ServerSettings& settings, const QString& serverText)
{
    // Stays empty when no cause matches, so the message then names no cause.
    QString what;
    QString check = QString::fromUtf8(kAnyCheck);
    for (const Cause& cause : kCauses) {
        const QRegularExpression pattern(QString::fromUtf8(cause.pattern));
        const QRegularExpressionMatch match = pattern.match(serverText);
        if (match.hasMatch()) {
            what = QString::fromUtf8(cause.what);
            // The captured name fills %1; an alternative of a pattern that captures nothing gives
            // an empty name there.
            if (what.contains(QLatin1String("%1"))) {
                what = what.arg(match.captured(1));
            }
            check = QString::fromUtf8(cause.check);
            if (check.contains(QLatin1String("%2"))) {
                // %2 is replaced as plain text with the password-file line built from the
                // settings.
                check.replace(QLatin1String("%2"), passwordFileLine(settings));
            }
            break;
        }
    }
    QString text = QStringLiteral("Sunucuya bağlanılamadı.");
    if (!what.isEmpty()) {
        text += QLatin1Char(' ') + what;
    }
    text += QStringLiteral("\n\r") + check;
    // The server's text is added only when it holds more than blanks, after an empty line and
    // under its own heading.
    const QString server = serverText.trimmed();
    if (!server.isEmpty()) {
        text += QStringLiteral("\n\r\n\rSunucunun iletisi:\n\r") + server;
    }
    return text;
}

}  // namespace tamevo
