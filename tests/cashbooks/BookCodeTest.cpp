// A cash book's code is one name whatever its letter case, and only a code of the registry's
// rules names a database: on the local files and again with the books on the server. A
// second code that differs only in case is refused, twins a registry has already are named at
// start and never opened as each other, and a code from a general database that would name a
// path is refused before anything is made.
#include "cashbooks/Registry.h"
#include "data/CashBookCode.h"
#include "data/CashBookFiles.h"
#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/JournalUpkeep.h"
#include "data/ServerSchema.h"
#include "data/ServerSettings.h"
#include "data/Session.h"

#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <optional>

using namespace tamevo;
using tamevo::test::ProgramFolderTest;
using tamevo::test::TestServerDatabase;
using SaveResult = Registry::SaveResult;

namespace {

class BookCodeTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (onServer()) {
            TAMEVO_REQUIRE_TEST_SERVER();
            server.emplace();
            writeServerSettings(programSettingsFile(), server->settings());
        }
        session.openStartupConnections();
    }

    void TearDown() override
    {
        session.kasaConnection.close();
        session.generalConnection.close();
        ProgramFolderTest::TearDown();
        server.reset();
    }

    // Whether the books live on the test server; by default as the run of the tests says.
    virtual bool onServer() const { return tamevo::test::testsOnServer(); }

    Dataset& firma() { return session.FirmaTakip; }

    // Creates a cash book through "KAYDET", answering Yes.
    SaveResult create(const QString& code, const QString& year)
    {
        registry.yeni();
        firma().setValue(QStringLiteral("firma_kodu"), code);
        firma().setValue(QStringLiteral("firma_unvani_1"), QStringLiteral("Kasa ") + code);
        dialogs().answer(Dialogs::Answer::Yes);
        return registry.kaydet(year);
    }

    // A registry record as another program or a restored archive leaves it.
    void registerDirectly(const QString& code)
    {
        execute(QStringLiteral("AnaData/Genel.mdb"),
                QStringLiteral("INSERT INTO firma (firma_kodu, firma_unvani_1) VALUES (?, ?)"),
                {code, QStringLiteral("Başka Program")});
    }

    QString registeredCodes()
    {
        return joinedRows(QStringLiteral("AnaData/Genel.mdb"),
                          QStringLiteral("SELECT firma_kodu FROM firma ORDER BY firma_ind"));
    }

    static FirmaRecord recordOf(const QString& code)
    {
        FirmaRecord record;
        record.values.fill(QVariant(), firmaFieldNames().size());
        record.values[1] = code;
        record.values[4] = QStringLiteral("Kasa");
        return record;
    }

    std::optional<TestServerDatabase> server;
    Session session;
    Registry registry{session};
};

}  // namespace

TEST_F(BookCodeTest, ACodeThatIsOneNameWithARegisteredCodeIsRefused)
{
    ASSERT_EQ(create(QStringLiteral("KI1"), QStringLiteral("2021")), SaveResult::Created);
    // Another year, so no database of the name is there: the registry's code alone refuses.
    for (const char* code : {"ki1", "Ki1", "KI1"}) {
        dialogs().clear();
        EXPECT_EQ(create(QString::fromLatin1(code), QStringLiteral("2022")), SaveResult::Refused)
            << code;
        EXPECT_EQ(dialogs().messages(), QStringList{kRegistryBookExists}) << code;
        firma().cancel();
    }
    EXPECT_EQ(registeredCodes(), QStringLiteral("KI1"));
    EXPECT_FALSE(databaseExists(QStringLiteral("Data/KI12022.mdb")));

    // Nor does another book take that name by a change of its code.
    ASSERT_EQ(create(QStringLiteral("K2"), QStringLiteral("2021")), SaveResult::Created);
    firma().setValue(QStringLiteral("firma_kodu"), QStringLiteral("ki1"));
    try {
        firma().post();
        FAIL() << "the change was stored";
    } catch (const ValidationError& refused) {
        EXPECT_EQ(refused.text(), kRegistryBookExists);
    }
    firma().cancel();
    EXPECT_EQ(registeredCodes(), QStringLiteral("KI1;K2"));
}

TEST_F(BookCodeTest, TwinsInTheRegistryAreNamedAtStartAndNotOpenedAsEachOther)
{
    ASSERT_EQ(create(QStringLiteral("K01"), QStringLiteral("2021")), SaveResult::Created);
    registerDirectly(QStringLiteral("k01"));
    EXPECT_EQ(registryTwinsMessage(session),
              codeTwinsMessage({{QStringLiteral("K01"), QStringLiteral("k01")}}));
    for (const char* code : {"K01", "k01"}) {
        try {
            session.kasaac(QString::fromLatin1(code), QStringLiteral("2021"), std::nullopt);
            FAIL() << code << " was opened";
        } catch (const ValidationError& refused) {
            EXPECT_EQ(refused.text(), kCodeTwinOpened);
        }
        EXPECT_FALSE(session.kasaConnection.isOpen());
    }

    // Once the extra record is gone, the book opens by either spelling.
    execute(QStringLiteral("AnaData/Genel.mdb"),
            {QStringLiteral("DELETE FROM firma WHERE firma_kodu = 'k01'")});
    EXPECT_TRUE(registryTwinsMessage(session).isEmpty());
    session.kasaac(QStringLiteral("k01"), QStringLiteral("2021"), std::nullopt);
    EXPECT_EQ(session.openBookCode, QStringLiteral("K01"));
}

TEST_F(BookCodeTest, ACodeThatWouldNameAPathIsRefusedAtOpeningAndNothingIsMade)
{
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList schemasBefore;
    if (onServer()) {
        QSqlDatabase db = session.generalConnection.database();
        QSqlQuery schemas(db);
        schemas.exec(QStringLiteral("SELECT nspname FROM pg_namespace ORDER BY nspname"));
        while (schemas.next()) {
            schemasBefore << schemas.value(0).toString();
        }
    }
    const QStringList codes{QStringLiteral("../../esc"),
                            QStringLiteral("..\\..\\bs"),
                            QStringLiteral("a/b"),
                            QStringLiteral(".."),
                            QStringLiteral("K\x01"
                                           "1"),
                            QStringLiteral("K01\n")};
    for (const QString& code : codes) {
        registerDirectly(code);
        try {
            session.kasaac(code, QStringLiteral("2021"), recordOf(code));
            FAIL() << code.toStdString() << " was opened";
        } catch (const ValidationError& refused) {
            EXPECT_EQ(refused.text(), unusableCodeMessage(code)) << code.toStdString();
        }
        EXPECT_FALSE(session.kasaConnection.isOpen());
    }
    EXPECT_TRUE(QDir(path(QStringLiteral("Data")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Data/../../esc2021.mdb"))));
    if (onServer()) {
        QSqlDatabase db = session.generalConnection.database();
        QSqlQuery schemas(db);
        schemas.exec(QStringLiteral("SELECT nspname FROM pg_namespace ORDER BY nspname"));
        QStringList after;
        while (schemas.next()) {
            after << schemas.value(0).toString();
        }
        EXPECT_EQ(after, schemasBefore);
    }
}

namespace {

class RegistryOnServerTest : public BookCodeTest {
protected:
    bool onServer() const override { return true; }
};

}  // namespace

// The book's schema and its registry record are one transaction: a server lost between them
// leaves neither, and the code stays free.
TEST_F(RegistryOnServerTest, AServerLostWhileRegisteringLeavesNeitherSchemaNorRecord)
{
    server->cutAt(QStringLiteral("kayit"), QString());
    try {
        create(QStringLiteral("K01"), QStringLiteral("2021"));
        FAIL() << "no lost connection";
    } catch (const ConnectionLost& lost) {
        EXPECT_EQ(lost.text(), kServerConnectionLost);
    }
    EXPECT_TRUE(server->cutReached());
    EXPECT_FALSE(databaseExists(QStringLiteral("Data/K012021.mdb")));
    EXPECT_EQ(registeredCodes(), QString());
    EXPECT_EQ(firma().state(), DatasetState::Insert);

    dialogs().answer(Dialogs::Answer::Yes);
    EXPECT_EQ(registry.kaydet(QStringLiteral("2021")), SaveResult::Created);
    EXPECT_TRUE(databaseExists(QStringLiteral("Data/K012021.mdb")));
    EXPECT_EQ(registeredCodes(), QStringLiteral("K01"));
    EXPECT_EQ(firma().value(QStringLiteral("firma_kodu")).toString(), QStringLiteral("K01"));
}
