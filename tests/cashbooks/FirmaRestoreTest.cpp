// The restores of the registry window's lower panel while the book is open in the ledger,
// driven by clicks, on the program's own engine (the books in files, or on the server in the
// "sunucu:" runs): the question first, the copy of what the restore replaces, the message
// after it, the ledger showing the backup's figures, and a damaged archive that changes
// nothing.
#include "cashbooks/Backups.h"
#include "cashbooks/FirmaWindow.h"
#include "cashbooks/ZipArchive.h"

#include "ArchiveTools.h"
#include "support/ProgramFixture.h"

#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QUuid>

using namespace tamevo;
using namespace tamevo::test;
using Answer = Dialogs::Answer;

namespace {

const QDate jan4(2021, 1, 4);

// The rows of a query on a database file, whichever engine the program keeps its books on:
// the copies a restore keeps are files.
QString rowsOfFile(const QString& file, const QString& sql)
{
    QStringList rows;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open()) << file.toStdString();
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        while (query.next()) {
            rows << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows.join(QLatin1Char(';'));
}

class FirmaRestoreTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerCashBook(QStringLiteral("K01"), QStringLiteral("Merkez"));
        // The registry is open beside the ledger: "LİSTEDEN KASA SEÇ", then the book entered.
        click(control<QAbstractButton>("girisF", "JvXPButton2"));
        enter(QStringLiteral("K01"), QStringLiteral("2021"));
        ASSERT_TRUE(isShown("kasaRF"));
        ASSERT_TRUE(isShown("firmaF"));
        windowNamed<TfirmaF>("firmaF")->backups().setClock(
            [] { return QDateTime(QDate(2021, 5, 3), QTime(14, 30)); });
        record(QStringLiteral("100"));
    }

    // Money in on 4 January, through the ledger's YENİ and the movement window.
    void record(const QString& in)
    {
        click(control<QAbstractButton>("kasaRF", "tahsilatYap"));
        typeDate(control<QDateEdit>("kasaF", "vadesiDate"), jan4);
        type(control<QLineEdit>("kasaF", "DBEdit1"), in);
        type(control<QLineEdit>("kasaF", "DBEdit4"), QStringLiteral("satis"));
        click(control<QAbstractButton>("kasaF", "BitBtn1"));
        click(control<QAbstractButton>("kasaF", "kapat"));
    }

    QString stored()
    {
        return joinedRows(QStringLiteral("Data/K012021.mdb"),
                          QStringLiteral("SELECT borc_tutar FROM nakit ORDER BY nid"));
    }
    QString dayIn() { return control<QLabel>("kasaRF", "dayInLabel")->text(); }
    int movementsShown() { return control<QTableView>("kasaRF", "DBGrid1")->model()->rowCount(); }
};

}  // namespace

TEST_F(FirmaRestoreTest, ASingleRestoreAsksKeepsTheDaysWorkAndTheLedgerShowsTheBackup)
{
    const QString archive = path(QStringLiteral("Yedek/K01.ydk"));
    dialogs().choosePath(archive);
    click(control<QAbstractButton>("firmaF", "tekYedekBut"));
    record(QStringLiteral("250"));  // the day's work after the backup
    ASSERT_EQ(dayIn(), QStringLiteral("350,00"));

    // "Hayır" changes nothing and keeps no copy.
    dialogs().clear();
    dialogs().answer(Answer::No);
    click(control<QAbstractButton>("firmaF", "tekGeriYukleBut"));
    EXPECT_EQ(dialogs().questions(), QStringList{kRestoreWarning});
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(stored(), QStringLiteral("100.0;250.0"));
    EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))), QStringList{QStringLiteral("K01.ydk")});
    EXPECT_EQ(dayIn(), QStringLiteral("350,00"));

    // "Evet": the backup's figures, in the book and in the ledger.
    dialogs().clear();
    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    click(control<QAbstractButton>("firmaF", "tekGeriYukleBut"));
    EXPECT_EQ(stored(), QStringLiteral("100.0"));
    EXPECT_EQ(dayIn(), QStringLiteral("100,00"));
    EXPECT_EQ(movementsShown(), 1);
    // The day's work is in the copy kept of what the restore replaced.
    const QString kept =
        path(QStringLiteral("Yedek/K01_GeriYuklemeOncesi_2021_05_03_14_30_00.ydk"));
    EXPECT_EQ(archiveNames(kept), QStringList{QStringLiteral("K012021.mdb")});
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Acilan"))));
    ZipArchive(kept).extractAll(path(QStringLiteral("Acilan")));
    EXPECT_EQ(rowsOfFile(path(QStringLiteral("Acilan/K012021.mdb")),
                         QStringLiteral("SELECT borc_tutar FROM nakit ORDER BY nid")),
              QStringLiteral("100;250"));
    ASSERT_EQ(dialogs().messages().size(), 1);
    const QString message = dialogs().messages().first();
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("\"K01\" kodlu firmanın geri yükleme işlemi\n\r"
                                          "başarılı bir şekilde gerçekleştirildi.\n\r"
                                          "Geri yüklenen yıllar: 2021\n\r"
                                          "Yedeğin tarihi: ")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("Geri yüklemeden önceki bilgilerin yedeği:\n\r") +
                                 QDir::toNativeSeparators(kept)))
        << message.toStdString();

    // A damaged archive is refused with its reason: the book and the ledger as they were.
    const QByteArray whole = readAll(archive);
    writeAll(archive, whole.left(whole.size() - 30));
    dialogs().clear();
    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    dialogs().expectError(QStringLiteral("Yedek dosyası okunamadı"));
    click(control<QAbstractButton>("firmaF", "tekGeriYukleBut"));
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_EQ(stored(), QStringLiteral("100.0"));
    EXPECT_EQ(dayIn(), QStringLiteral("100,00"));
    EXPECT_EQ(folderEntries(path(QStringLiteral("Yedek"))),
              (QStringList{QStringLiteral("K01.ydk"),
                           QStringLiteral("K01_GeriYuklemeOncesi_2021_05_03_14_30_00.ydk")}));
}

// The restore of all lets the open year go and opens it again too: the ledger shows the
// backup's figures after it, not the closed lists of the year it let go of.
TEST_F(FirmaRestoreTest, TheLedgerShowsTheBackupAfterARestoreOfAll)
{
    const QString archive = path(QStringLiteral("Yedek/Tumu.zip"));
    dialogs().choosePath(archive);
    click(control<QAbstractButton>("firmaF", "tumYedekBut"));
    record(QStringLiteral("250"));
    ASSERT_EQ(dayIn(), QStringLiteral("350,00"));

    dialogs().answer(Answer::Yes);
    dialogs().choosePath(archive);
    click(control<QAbstractButton>("firmaF", "tumGeriYukleBut"));
    EXPECT_EQ(stored(), QStringLiteral("100.0"));
    EXPECT_EQ(dayIn(), QStringLiteral("100,00"));
    EXPECT_EQ(movementsShown(), 1);
}
