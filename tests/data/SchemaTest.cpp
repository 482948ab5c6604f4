/*
 * Tests of the data layer, using GoogleTest and Qt's SQLite driver. They check the tables and
 * columns the schema creates in the cash-book and general databases, the lists the general
 * database is delivered with, and the length limits on text columns. They also cover how SQL
 * scripts are split, and how nested transactions, their savepoints and commit callbacks behave.
 * The rest checks how program and data folders are laid out, updated and located. Each helper
 * opens a database under a fresh UUID connection name inside an inner block, so the QSqlDatabase
 * and QSqlQuery handles are destroyed before removeDatabase runs. Layout tests hash files before
 * and after a second run to show that the user's files are left byte for byte.
 */
#include "data/Errors.h"
#include "data/ProgramFolder.h"
#include "data/ProgramLayout.h"
#include "data/Schema.h"
#include "data/Transaction.h"

#include "support/ProgramFolderFixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace tamevo;
using tamevo::test::ProgramFolderTest;

namespace {

// Splits on spaces and skips empty parts, so the trailing spaces that join adjacent string
// literals never produce empty names; for example "pid kodu aciklama not1" gives four names.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Returns the SHA-256 of the whole file. A file that cannot be opened is recorded as a failure
// with its path, but the function still returns a hash, so the calling test goes on comparing.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The user's work in a general database: a cash book in its registry.
void registerCashBook(const QString& generalDatabase)
{
    // A UUID name cannot clash with any other open connection. The inner block destroys db and q
    // before removeDatabase, which Qt expects when a connection is removed.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(generalDatabase);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // An ASSERT inside a void helper returns only from the helper, so on failure the calling
        // test continues without the row.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO firma (firma_kodu) VALUES ('K01')")));
    }
    QSqlDatabase::removeDatabase(connection);
}

// Truncate makes the file hold exactly the given content even when it was longer before; if
// opening fails, the helper returns before writing.
void put(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

}  // namespace

class SchemaTest : public ProgramFolderTest {
protected:
    QStringList columns(const QString& file, const QString& table)
    {
        QStringList names;
        const QString connection = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path(file));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
            while (q.next()) {
                names << q.value(1).toString();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return names;
    }
};

TEST_F(SchemaTest, EveryTableHasItsColumnsInTheirOrder)
{
    // Shared by both databases, because the firma table in Kasa.mdb and the one in Genel.mdb must
    // match column for column.
    const QStringList firma = words(
        "firma_ind firma_kodu firma_adi musteri_satici firma_unvani_1 firma_unvani_2 "
        "firma_adresi_1 firma_adresi_2 adres_semt adres_sehir vergi_dairesi vergi_no "
        "telefon1_no telefon2_no fax_no firma_sahibi firma_irtibat_kisi ikinci_adres1 "
        "ikinci_adres2 ikinci_adres_semt ikinci_adres_sehir ikinci_adres_tel_no aciklama");
    // The AnaData/Kasa.mdb entry expects whatever columns Kasa.mdb's nakit table has, so the
    // template copy must match the working copy's column layout exactly.
    const struct {
        const char* file;
        const char* table;
        QStringList expected;
    } tables[] = {
        {"Kasa.mdb", "nakit",
         words("nid cekid firmaid firmakodu firmaadi bankaid bankakodu bankaadi islem_tarihi "
               "islem_vadesi borc_tutar alacak_tutar neden doviz_cinsi doviz_borc doviz_alacak "
               "hes_dov_cinsi hes_doviz_borc hes_doviz_alacak aciklama kur_farki doviz_kuru "
               "fatura_KDV fatura_no fatura_seri irsaliye_no irsaliye_seri kimlik")},
        {"Kasa.mdb", "firma", firma},
        {"Kasa.mdb", "resimnakit",
         words("rid cekid firmaid resimadi firmakodu firmaadi cirocekid resim aciklama nakidid "
               "bordroid")},
        {"AnaData/Kasa.mdb", "nakit", columns(QStringLiteral("Kasa.mdb"), QStringLiteral("nakit"))},
        {"AnaData/Genel.mdb", "firma", firma},
        {"AnaData/Genel.mdb", "kasaneden", words("kasanedeid kasanedenine")},
        {"AnaData/Genel.mdb", "parabirimi", words("pid kodu aciklama not1")},
        {"AnaData/Genel.mdb", "sifre",
         words("sid kullanici sifre adi soyadi firmaadi firmaadres firmatel firmafax ekle "
               "degistir herksesigor herkesidegistir baskasirandevuver")},
        {"AnaData/Genel.mdb", "master", words("mids")},
    };
    // The file and table are streamed with each failure, so a mismatch names the table it came
    // from.
    for (const auto& t : tables) {
        EXPECT_EQ(columns(QString::fromLatin1(t.file), QString::fromLatin1(t.table)), t.expected)
            << t.file << " " << t.table;
    }
    // The 27 columns of the movement and its identity.
    EXPECT_EQ(columns(QStringLiteral("Kasa.mdb"), QStringLiteral("nakit")).size(), 28);
}

TEST_F(SchemaTest, GeneralDatabaseIsDeliveredWithItsLists)
{
    // group_concat over a subquery ordered by pid turns the currency list into one string; the
    // test therefore checks both the codes and their order.
    EXPECT_EQ(queryValue(QStringLiteral("AnaData/Genel.mdb"),
                         QStringLiteral("SELECT group_concat(kodu, ',') FROM "
                                        "(SELECT kodu FROM parabirimi ORDER BY pid)"))
                  .toString(),
              QStringLiteral("TL,USD,EURO"));
    // Uses at least rather than exactly five reasons, so more delivered reasons still pass.
    EXPECT_GE(queryValue(QStringLiteral("AnaData/Genel.mdb"),
                         QStringLiteral("SELECT count(*) FROM kasaneden"))
                  .toInt(),
              5);
    // The company, password and master tables must start empty; only the lookup lists are filled
    // on delivery.
    for (const char* table : {"firma", "sifre", "master"}) {
        EXPECT_EQ(queryValue(QStringLiteral("AnaData/Genel.mdb"),
                             QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
                      .toInt(),
                  0)
            << table;
    }
}

// SQLite ignores declared column lengths, so the rejection seen here has to come from checks in
// the schema itself.
TEST_F(SchemaTest, TextLongerThanItsColumnIsNeverStored)
{
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path(QStringLiteral("Kasa.mdb")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Only doviz_cinsi is given; "ABCDEF" has six characters and must make the insert fail,
        // while "EURO" with four passes below.
        q.prepare(QStringLiteral("INSERT INTO nakit (doviz_cinsi) VALUES (?)"));
        q.addBindValue(QStringLiteral("ABCDEF"));
        EXPECT_FALSE(q.exec());
        // Two hundred "ş" are 200 characters but 400 bytes in UTF-8; the insert succeeding shows
        // the limit on aciklama counts characters.
        q.prepare(QStringLiteral("INSERT INTO nakit (doviz_cinsi, aciklama) VALUES (?, ?)"));
        q.addBindValue(QStringLiteral("EURO"));
        q.addBindValue(QString(200, QChar(0x015F)));  // 200 × "ş": characters, not bytes
        EXPECT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST(ProgramLayout, MakesWhatIsMissingAndNeverTouchesWhatExists)
{
    QTemporaryDir dir;
    // The root does not exist yet and ends in a slash, so the file names below can be appended
    // directly.
    const QString root = dir.path() + QStringLiteral("/Tamevo/");
    QTemporaryDir delivered;
    // The delivered folder holds one help file, which the layout must copy into the root.
    QFile help(delivered.filePath(QStringLiteral("ygiris")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("yardım");
    help.close();

    layOutProgramFolder(root, delivered.path());
    for (const char* f : {"Kasa.mdb", "AnaData/Genel.mdb", "AnaData/Kasa.mdb", "ygiris"}) {
        EXPECT_TRUE(QFileInfo(root + QLatin1String(f)).isFile()) << f;
    }
    // Data and Yedek must be created as empty folders beside the databases.
    for (const char* d : {"Data", "Yedek"}) {
        EXPECT_TRUE(QFileInfo(root + QLatin1String(d)).isDir()) << d;
    }

    // The user's data and edits survive a second build.
    registerCashBook(root + QStringLiteral("AnaData/Genel.mdb"));
    // After the first layout both the delivered help and the root's copy are changed, so a second
    // layout that copied either one over the other would change the root's hash.
    ASSERT_TRUE(help.open(QIODevice::WriteOnly | QIODevice::Append));
    help.write(" yeni");
    help.close();
    QFile own(root + QStringLiteral("ygiris"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("kullanıcının");
    own.close();

    // Hashes are taken after the edits, so any file rewritten by the second layout would differ.
    QMap<QString, QByteArray> before;
    for (const char* f : {"Kasa.mdb", "AnaData/Genel.mdb", "AnaData/Kasa.mdb", "ygiris"}) {
        before[QLatin1String(f)] = fileHash(root + QLatin1String(f));
    }
    layOutProgramFolder(root, delivered.path());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        EXPECT_EQ(fileHash(root + it.key()), it.value()) << it.key().toStdString();
    }
}

// The comment line is dropped. The semicolons inside BEGIN...END and inside the quoted 'b;c' do
// not end a statement, which leaves exactly three statements, with the trigger ending on "END;".
TEST(Schema, SplitKeepsTriggerBodiesWhole)
{
    const QStringList statements = splitSqlScript(QStringLiteral(
        "-- comment\nCREATE TABLE a (x);\n\nCREATE TRIGGER t AFTER INSERT ON a BEGIN\n"
        "  UPDATE a SET x = 1;\n  DELETE FROM a;\nEND;\nINSERT INTO a VALUES ('b;c');\n"));
    ASSERT_EQ(statements.size(), 3);
    EXPECT_TRUE(statements[1].startsWith(QLatin1String("CREATE TRIGGER")));
    EXPECT_TRUE(statements[1].endsWith(QLatin1String("END;")));
}

TEST(Transaction, WritesOfSeveralStatementsLastTogetherOrNotAtAll)
{
    QTemporaryDir dir;
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dir.filePath(QStringLiteral("t.mdb")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (x)")));
        // Counting uses its own query so that q, which does the inserts, keeps its state.
        const auto count = [&] {
            QSqlQuery c(db);
            EXPECT_TRUE(c.exec(QStringLiteral("SELECT count(*) FROM t")) && c.next());
            return c.value(0).toInt();
        };
        const auto insertTwo = [&] {
            EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
            EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (2)")));
        };

        // Left by an exception: rolled back.
        try {
            // The transaction is destroyed by the throw without a commit, so both inserts are
            // undone and the count stays 0.
            Transaction transaction(db);
            insertTwo();
            throw Error(QStringLiteral("disk dolu"));
        } catch (const Error&) {
        }
        EXPECT_EQ(count(), 0);

        {
            Transaction transaction(db);
            insertTwo();
            transaction.commit();
        }
        EXPECT_EQ(count(), 2);

        // Inside another: a part left by an exception is undone alone, a committed part lasts
        // only with the outer transaction.
        {
            // The outer transaction adds 2 to the committed 2. The failed inner part is undone
            // alone, leaving 4. The committed part adds 2 more, making 6. The outer block ends
            // without a commit, so everything returns to the committed 2.
            Transaction outer(db);
            insertTwo();
            try {
                Transaction part(db);
                insertTwo();
                throw Error(QStringLiteral("disk dolu"));
            } catch (const Error&) {
            }
            EXPECT_EQ(count(), 4);
            {
                Transaction part(db);
                insertTwo();
                part.commit();
            }
            EXPECT_EQ(count(), 6);
        }
        EXPECT_EQ(count(), 2);
        {
            // Both levels commit, so 2 + 2 gives 4.
            Transaction outer(db);
            {
                Transaction part(db);
                insertTwo();
                part.commit();
            }
            outer.commit();
        }
        EXPECT_EQ(count(), 4);

        // A script that fails at its last statement leaves nothing of the others.
        EXPECT_THROW(executeScript(db, QStringLiteral("INSERT INTO t VALUES (3);\n"
                                                      "INSERT INTO yok VALUES (4);\n")),
                     Error);
        // executeScript runs its statements in one transaction: the table yok does not exist, so
        // the insert of 3 is undone as well and the count stays 4.
        EXPECT_EQ(count(), 4);
        // The open statement is finished and the database closed before the block ends, so
        // removeDatabase finds nothing still in use.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// What a write notes for after its commit runs once, after the outermost transaction
// commits; a rollback drops it, and a savepoint undone drops what was noted inside it alone.
TEST(Transaction, WhatIsNotedForTheCommitRunsOnceAfterTheOutermostCommit)
{
    QTemporaryDir dir;
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dir.filePath(QStringLiteral("t.mdb")));
        ASSERT_TRUE(db.open());
        QStringList ran;
        // Each note registers a callback under its key. "outer" is noted three times, twice in the
        // outer transaction and once in the undone part, but it runs only once.
        const auto note = [&](const char* key) {
            const QString name = QString::fromLatin1(key);
            whenCommitted(db, name, [&ran, name] { ran << name; });
        };

        // With no transaction open, the callback runs at once.
        note("outside");  // no transaction: at once
        EXPECT_EQ(ran, QStringList{QStringLiteral("outside")});
        ran.clear();
        {
            Transaction outer(db);
            note("outer");
            note("outer");
            {
                Transaction part(db);
                note("kept");
                part.commit();
            }
            try {
                Transaction part(db);
                note("undone");
                note("outer");
                throw Error(QStringLiteral("disk dolu"));
            } catch (const Error&) {
            }
            // Nothing has run yet, not even "kept" after its part committed, because only the
            // outermost commit releases callbacks.
            EXPECT_TRUE(ran.isEmpty());
            outer.commit();
        }
        // The callbacks run in the order they were first noted; "undone" is missing because its
        // savepoint was rolled back.
        EXPECT_EQ(ran, (QStringList{QStringLiteral("outer"), QStringLiteral("kept")}));
        ran.clear();
        {
            // The transaction is destroyed without a commit, so the note is dropped and no
            // transaction stays open on the connection afterwards.
            Transaction rolledBack(db);
            note("rolled back");
        }
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_FALSE(transactionIsOpen(db));
    }
    QSqlDatabase::removeDatabase(connection);
}

TEST(ProgramLayout, AnUpdateBringsTheProgramAndDeliveredFilesButNeverTheUsersData)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/Tamevo/");
    // Three separate places: the root being installed into, the folder of delivered files, and the
    // built program file.
    const QString delivered = dir.path() + QStringLiteral("/teslim/");
    const QString program = dir.path() + QStringLiteral("/derleme/Tamevo");
    QDir().mkpath(delivered);
    QDir().mkpath(dir.path() + QStringLiteral("/derleme"));
    put(delivered + QStringLiteral("ygiris"), "yardım 1");
    put(delivered + QStringLiteral("KaynakSekli.ods"), "Nakit\r\n");
    put(program, "program 1");
    // The first update must lay out the databases too, since Kasa.mdb is copied from the root
    // right after.
    updateProgramFolder(root, delivered, program);
    EXPECT_EQ(fileHash(root + QStringLiteral("Tamevo")), fileHash(program));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("Tamevo")).isExecutable());

    // The user works: a cash book, settings, an edited list.
    ASSERT_TRUE(
        QFile::copy(root + QStringLiteral("Kasa.mdb"), root + QStringLiteral("Data/K012021.mdb")));
    put(root + QStringLiteral("KaynakSekli.ods"), "Nakit\r\nBanka\r\n");
    put(root + QStringLiteral("FirmaAyar.ini"), "[Giris]\r\nKodu=K01\r\n");
    put(root + QStringLiteral("Yedekler.dan"), "[OtoYedekler]\r\nYedekAl=1\r\n");
    // These files are the user's data or edits; none of them may change when the next build is
    // installed.
    const QStringList kept{QStringLiteral("Kasa.mdb"),         QStringLiteral("AnaData/Genel.mdb"),
                           QStringLiteral("AnaData/Kasa.mdb"), QStringLiteral("Data/K012021.mdb"),
                           QStringLiteral("KaynakSekli.ods"),  QStringLiteral("FirmaAyar.ini"),
                           QStringLiteral("Yedekler.dan")};
    QMap<QString, QByteArray> before;
    for (const QString& f : kept) {
        before[f] = fileHash(root + f);
    }

    // A new build delivers new files, a settings file and databases of its own among them.
    put(delivered + QStringLiteral("ygiris"), "yardım 2");
    // The new build delivers a new list and a settings file that the user already has; both must
    // lose to the user's copies.
    put(delivered + QStringLiteral("KaynakSekli.ods"), "Çek\r\n");
    put(delivered + QStringLiteral("FirmaAyar.ini"), "[Giris]\r\n");
    put(program, "program 2");
    const QString manual = dir.path() + QStringLiteral("/derleme/TamevoYardim.pdf");
    put(manual, "kılavuz 2");
    // Extra files such as the manual are copied beside the program. Help texts are replaced by the
    // new delivered version, unlike the user's files.
    updateProgramFolder(root, delivered, program, {manual});
    EXPECT_EQ(fileHash(root + QStringLiteral("TamevoYardim.pdf")), fileHash(manual));
    EXPECT_EQ(fileHash(root + QStringLiteral("ygiris")),
              fileHash(delivered + QStringLiteral("ygiris")));
    EXPECT_EQ(fileHash(root + QStringLiteral("Tamevo")), fileHash(program));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("Tamevo")).isExecutable());
    for (const QString& f : kept) {
        EXPECT_EQ(fileHash(root + f), before[f]) << f.toStdString();
    }
}

TEST(ProgramFolders, AnInstalledProgramKeepsTheUsersDataInTheUsersFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Both layouts exist side by side: usr/bin with usr/share/tamevo, and a standalone Tamevo
    // folder with a share/tamevo beside it.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/usr/bin")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/usr/share/tamevo")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Tamevo")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/share/tamevo")));
    const struct {
        const char* executableFolder;
        const char* tamevoHome;
        const char* programFiles;
        const char* data;
        bool installed;
        const char* libraries;
    } cases[] = {
        // Run from its own folder (no bin/, though a share/tamevo/ lies beside it):
        // everything in that folder, TAMEVO_HOME or not.
        {"/Tamevo", "", "/Tamevo/", "/Tamevo/", false, "/Tamevo/"},
        {"/Tamevo", "/baska", "/Tamevo/", "/Tamevo/", false, "/Tamevo/"},
        // Installed: its own files beside bin/, its libraries in lib/tamevo/, the data in the
        // home folder or TAMEVO_HOME.
        {"/usr/bin", "", "/usr/share/tamevo/", "/ev/Tamevo/", true, "/usr/lib/tamevo/"},
        {"/usr/bin", "/baska", "/usr/share/tamevo/", "/baska/", true, "/usr/lib/tamevo/"},
    };
    for (const auto& c : cases) {
        // An empty tamevoHome in a case stands for an unset variable and is passed as a null
        // QString. The home folder is always root/ev.
        const QString tamevoHome = *c.tamevoHome ? root + QLatin1String(c.tamevoHome) : QString();
        const ProgramFolders found = locateProgramFolders(root + QLatin1String(c.executableFolder),
                                                          tamevoHome, root + QStringLiteral("/ev"));
        EXPECT_EQ(found.programFiles, root + QLatin1String(c.programFiles)) << c.executableFolder;
        EXPECT_EQ(found.data, root + QLatin1String(c.data)) << c.executableFolder;
        EXPECT_EQ(found.installed, c.installed) << c.executableFolder;
        EXPECT_EQ(found.libraries, root + QLatin1String(c.libraries)) << c.executableFolder;
    }
}

// The installed program files are read-only. The data folder must get writable copies of the
// databases and the list once, never the help texts or the manual.
TEST(ProgramLayout, TheDataFolderTakesTheUsersFilesOnceAndKeepsThemFromThenOn)
{
    // The program's own files as installed: the fresh layout, help texts and the manual,
    // read-only.
    QTemporaryDir dir;
    const QString programFiles = dir.path() + QStringLiteral("/share/tamevo/");
    // Here layOutProgramFolder is called with the target folder alone, without a delivered folder.
    layOutProgramFolder(programFiles);
    put(programFiles + QStringLiteral("KaynakSekli.ods"), "Nakit\r\n");
    put(programFiles + QStringLiteral("ygiris"), "yardım");
    put(programFiles + QStringLiteral("TamevoYardim.pdf"), "kılavuz");
    // Every file, including those in subfolders, is made read-only as an installed copy would be;
    // the check of WriteOwner below then shows that the copies are made writable.
    QDirIterator files(programFiles, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        ASSERT_TRUE(QFile::setPermissions(files.next(), QFile::ReadOwner | QFile::ReadUser |
                                                            QFile::ReadGroup | QFile::ReadOther));
    }

    const QString data = dir.path() + QStringLiteral("/ev/Tamevo/");
    layOutDataFolder(data, programFiles);
    const QStringList usersFiles{QStringLiteral("Kasa.mdb"), QStringLiteral("AnaData/Genel.mdb"),
                                 QStringLiteral("AnaData/Kasa.mdb"),
                                 QStringLiteral("KaynakSekli.ods")};
    for (const QString& f : usersFiles) {
        EXPECT_EQ(fileHash(data + f), fileHash(programFiles + f)) << f.toStdString();
        EXPECT_TRUE(QFileInfo(data + f).permissions() & QFile::WriteOwner) << f.toStdString();
    }
    for (const char* f : {"Data", "Yedek"}) {
        EXPECT_TRUE(QFileInfo(data + QLatin1String(f)).isDir()) << f;
    }
    // Help texts and the manual are read from the program files, so they must not appear in the
    // data folder.
    for (const char* f : {"ygiris", "TamevoYardim.pdf"}) {
        EXPECT_FALSE(QFileInfo(data + QLatin1String(f)).isFile()) << f;
    }

    // The user works; a later version delivers other files; the user's stay as they are.
    put(data + QStringLiteral("KaynakSekli.ods"), "Nakit\r\nBanka\r\n");
    put(data + QStringLiteral("FirmaAyar.ini"), "[Giris]\r\nKodu=K01\r\n");
    registerCashBook(data + QStringLiteral("AnaData/Genel.mdb"));
    QMap<QString, QByteArray> before;
    // FirmaAyar.ini is added because the user created it and a later delivery also brings one.
    for (const QString& f : usersFiles + QStringList{QStringLiteral("FirmaAyar.ini")}) {
        before[f] = fileHash(data + f);
    }
    // Write permission is restored only so that the test can overwrite the delivered list with a
    // newer version.
    ASSERT_TRUE(QFile::setPermissions(programFiles + QStringLiteral("KaynakSekli.ods"),
                                      QFile::ReadOwner | QFile::WriteOwner));
    put(programFiles + QStringLiteral("KaynakSekli.ods"), "Çek\r\n");
    put(programFiles + QStringLiteral("FirmaAyar.ini"), "[Giris]\r\n");
    // The user's AnaData/Kasa.mdb is removed so that the next layout must bring it back, while
    // every other file stays as the user left it.
    QFile::remove(data + QStringLiteral("AnaData/Kasa.mdb"));
    layOutDataFolder(data, programFiles);
    // The removed database is skipped here because it is checked against the fresh program copy
    // below.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != QStringLiteral("AnaData/Kasa.mdb")) {
            EXPECT_EQ(fileHash(data + it.key()), it.value()) << it.key().toStdString();
        }
    }
    // A database the user lost comes back fresh.
    EXPECT_EQ(fileHash(data + QStringLiteral("AnaData/Kasa.mdb")),
              fileHash(programFiles + QStringLiteral("AnaData/Kasa.mdb")));
}
