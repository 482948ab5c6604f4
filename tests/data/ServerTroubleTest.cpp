// A connection to the server that cannot be made is said in Turkish: what went wrong, what to
// check and the server's own text below it, never the driver's text alone. Each case is a
// real attempt against the test server.
#include "data/Errors.h"
#include "data/ServerSettings.h"

#include "support/ServerFixture.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <optional>

using namespace tamevo;

namespace {

// An environment variable set (or, with none, removed) for as long as it lives.
class EnvironmentValue {
public:
    // optional tells a variable that is unset from one set to an empty value, so the destructor
    // puts back exactly the earlier state.
    EnvironmentValue(const char* name, const std::optional<QByteArray>& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~EnvironmentValue() { set(old_); }

private:
    // An empty optional removes the variable; a value sets it, even to an empty value.
    void set(const std::optional<QByteArray>& value)
    {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }

    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<QByteArray> old_;
};

// The message of a failed attempt with the settings.
QString failureOf(const ServerSettings& settings)
{
    // The Error's text is the message under test; when no error is thrown, the empty result also
    // makes the caller's prefix check fail.
    try {
        tryServerConnection(settings);
    } catch (const Error& error) {
        return error.text();
    }
    ADD_FAILURE() << "the connection was made";
    return {};
}

}  // namespace

TEST(ServerTrouble, AFailedConnectionSaysWhatWentWrongAndWhatToCheck)
{
    TAMEVO_REQUIRE_TEST_SERVER();
    // PGHOST, PGPORT and PGUSER are the libpq environment variables that name the test server.
    const QString host = qEnvironmentVariable("PGHOST");
    const int port = qEnvironmentVariableIntValue("PGPORT");
    const QString user = qEnvironmentVariable("PGUSER");
    // Settings with only the four fields under test filled in; an empty database or user is left
    // for the connection code to handle.
    const auto with = [&](const QString& h, int p, const QString& database, const QString& u) {
        ServerSettings settings;
        settings.host = h;
        settings.port = p;
        settings.database = database;
        settings.user = u;
        return settings;
    };
    const QString line = QStringLiteral("%1:%2:postgres:%3:PAROLA").arg(host).arg(port).arg(user);
    // Each case pairs a failing attempt with the start of the text it must produce. The .invalid
    // host can never be resolved, and nothing listens on port 1 of the loopback address.
    const struct {
        const char* name;
        ServerSettings settings;
        std::optional<QByteArray> password;
        QString says;
    } cases[] = {
        {"address", with(QStringLiteral("yok-boyle.invalid"), port, {}, {}), qgetenv("PGPASSWORD"),
         QStringLiteral("Sunucuya bağlanılamadı. Sunucunun adresi bulunamadı "
                        "(yok-boyle.invalid).\n\rAdres kutusundaki")},
        {"port", with(QStringLiteral("127.0.0.1"), 1, {}, {}), qgetenv("PGPASSWORD"),
         QStringLiteral("Sunucuya bağlanılamadı. Sunucu bilgisayarına ulaşıldı, ama bu portta "
                        "yanıt veren bir PostgreSQL sunucusu yok.\n\rSunucuda PostgreSQL'in")},
        {"database", with(host, port, QStringLiteral("tamevo_yok_boyle"), {}),
         qgetenv("PGPASSWORD"),
         QStringLiteral("Sunucuya bağlanılamadı. Sunucuda \"tamevo_yok_boyle\" adlı veritabanı "
                        "yok.\n\rVeritabanı kutusundaki")},
        {"password", with(host, port, QStringLiteral("postgres"), user), QByteArray("yanlis"),
         QStringLiteral("Sunucuya bağlanılamadı. Sunucu \"%1\" kullanıcısının parolasını kabul "
                        "etmedi.\n\r~/.pgpass dosyasındaki satırın parolasını denetleyin "
                        "(satır: %2;")
             .arg(user, line)},
        {"no password", with(host, port, QStringLiteral("postgres"), user), std::nullopt,
         QStringLiteral("Sunucuya bağlanılamadı. Sunucu parola istedi, ama ~/.pgpass dosyasında "
                        "bu bağlantının parolası yok.\n\r~/.pgpass dosyasına bir satır ekleyin: "
                        "%1 (")
             .arg(line)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's password is set for this iteration only and restored when it ends; with
        // std::nullopt no password is given at all.
        const EnvironmentValue password("PGPASSWORD", c.password);
        // A .pgpass path that does not exist keeps the runner's own file from supplying a
        // password.
        const EnvironmentValue passwordFile("PGPASSFILE", QByteArray("/yok/pgpass"));
        const QString text = failureOf(c.settings);
        // Only a prefix is checked, because the rest of the text holds the server's own wording.
        EXPECT_TRUE(text.startsWith(c.says)) << text.toStdString();
        // The server's own text follows, without the driver's.
        EXPECT_TRUE(text.contains(QStringLiteral("\n\r\n\rSunucunun iletisi:\n\r")))
            << text.toStdString();
        // QPSQL is the name of Qt's PostgreSQL driver, so its appearance would mean the driver's
        // text had been passed on.
        EXPECT_FALSE(text.contains(QLatin1String("QPSQL"))) << text.toStdString();
    }
}
