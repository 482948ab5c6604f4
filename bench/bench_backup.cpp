// The backup of all over a data folder of about 50 MB of real cash-book databases (ten
// cash books and years, movements in four currencies), beside `zip -9 -j` of the same files
// in the same run: time and archive size.
#include "Measure.h"
#include "data/CNumbers.h"

#include "data/CashBookFiles.h"
#include "data/ProgramFolder.h"
#include "data/ProgramLayout.h"
#include "cashbooks/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tamevo;

namespace {

// Each of the ten databases is filled until its file reaches 5,000,000 bytes, so the data folder
// comes to roughly 50 MB; the size is checked only between batches, so a file can grow past this
// by up to one batch of 1000 movements.
constexpr qint64 kBytesPerBook = 5000000;

const QStringList kCurrencies{QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"),
                              QStringLiteral("GBP")};
const QStringList kTypes{QStringLiteral("SATIŞ"), QStringLiteral("KİRA"), QStringLiteral("MAAŞ"),
                         QStringLiteral("ELEKTRİK"), QStringLiteral("TAHSİLAT")};
const QStringList kSources{QStringLiteral("Nakit"), QStringLiteral("Banka"),
                           QStringLiteral("Kredi Kartı")};

// Ends the whole benchmark with exit status 1 after printing the text, so a setup failure never
// produces timings.
void fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(1);
}

// Movements of `year`, in batches, until the database file reaches kBytesPerBook.
void fill(const QString& file, int year, quint32 seed)
{
    // The connection name is reused for every file; this works because the connection is removed
    // at the end of each call.
    const QString name = QStringLiteral("fill");
    {
        // The inner block makes `db` and `q` go away before `removeDatabase` below; Qt warns about
        // a connection that is still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            fail(db.lastError().text());
        }
        QRandomGenerator random(seed);
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO nakit (islem_tarihi, doviz_cinsi, borc_tutar, alacak_tutar, doviz_kuru, "
            "aciklama, neden, bankaadi, fatura_no) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDate first(year, 1, 1);
        int i = 0;
        // The size is read after each committed batch; `i` carries over between batches so the
        // dates keep cycling through the year.
        while (QFileInfo(file).size() < kBytesPerBook) {
            db.transaction();
            for (int n = 0; n < 1000; ++n, ++i) {
                const bool in = random.bounded(2) == 0;
                // `bounded(10000000)` gives 0 to 9,999,999, so amounts run from 0 to 99,999.99 in
                // whole kuruş.
                const double amount = random.bounded(10000000) / 100.0;
                const QString currency = kCurrencies[random.bounded(kCurrencies.size())];
                // The i-th movement falls on day i mod 365; for example i = 400 gives 1 January
                // plus 35 days, that is 5 February.
                q.addBindValue(first.addDays(i % 365).toString(Qt::ISODate));
                q.addBindValue(currency);
                q.addBindValue(in ? QVariant(amount) : QVariant());
                q.addBindValue(in ? QVariant() : QVariant(amount));
                // TL keeps a rate of 1.0; other currencies get 5 plus 0 to 29.9999, so rates run
                // from 5.0 to 34.9999.
                q.addBindValue(
                    currency == QLatin1String("TL") ? 1.0 : 5 + random.bounded(300000) / 10000.0);
                // The type in the description cycles with `i`, while the receipt number and
                // customer are random.
                q.addBindValue(QStringLiteral("%1 %2 no'lu fiş, müşteri %3")
                                   .arg(kTypes[i % kTypes.size()])
                                   .arg(random.bounded(100000))
                                   .arg(random.bounded(500)));
                q.addBindValue(kTypes[random.bounded(kTypes.size())]);
                q.addBindValue(kSources[random.bounded(kSources.size())]);
                q.addBindValue(QString::number(random.bounded(1000000)));
                if (!q.exec()) {
                    fail(q.lastError().text());
                }
            }
            db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QStringList makeDataFolder()
{
    QStringList files;
    // Each file gets the next seed, 1 to 10, so the files differ from one another but are the same
    // on every run.
    quint32 seed = 1;
    for (const char* code : {"K01", "K02", "K03", "SUBE1", "SUBE2"}) {
        for (const int year : {2021, 2022}) {
            FirmaRecord record;
            record.values.fill(QVariant(), firmaFieldNames().size());
            record.values[1] = QString::fromLatin1(code);
            record.values[4] = QStringLiteral("Kasa %1").arg(QString::fromLatin1(code));
            const QString file = GetPathPath() + QStringLiteral("Data/") +
                                 cashBookFileName(record.kodu(), QString::number(year));
            // The database is created before `fill`, which inserts into its `nakit` table.
            createCashBookDatabase(file, record);
            fill(file, year, seed++);
            files << file;
        }
    }
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tamevo::keepCNumbers();
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    layOutProgramFolder(dir.path());
    const QStringList files = makeDataFolder();
    qint64 total = 0;
    for (const QString& file : files) {
        total += QFileInfo(file).size();
    }

    // Both archives go under Yedek in the temporary folder, which is removed when `dir` goes.
    const QString ours = dir.filePath(QStringLiteral("Yedek/NorvaneKasaTumu.zip"));
    const QString theirs = dir.filePath(QStringLiteral("Yedek/zip9.zip"));
    const auto [subject, baseline] = bench::sideBySide(
        [&] {
            // The program's backup takes the files from the Data folder by pattern, while zip
            // below is given the exact list of files.
            ZipArchive(ours).writeMatchingFiles(GetPathPath() + QStringLiteral("Data"),
                                                QStringLiteral("*.mdb"));
        },
        [&] {
            // The old archive is removed before each round because zip adds to an existing archive
            // rather than starting a new one.
            QFile::remove(theirs);
            // The `-9` option is maximum compression and `-j` stores the names without folders;
            // `execute` returns nonzero on a failing exit or when zip cannot be started.
            if (QProcess::execute(QStringLiteral("zip"),
                                  QStringList{QStringLiteral("-9"), QStringLiteral("-j"),
                                              QStringLiteral("-q"), theirs} +
                                      files) != 0) {
                fail(QStringLiteral("zip failed"));
            }
        },
        5);

    // These are the sizes the last timed round left behind.
    const qint64 ourSize = QFileInfo(ours).size();
    const qint64 theirSize = QFileInfo(theirs).size();
    // Dividing by 1048576 gives MiB; for example 52,428,800 bytes prints as 50.0.
    std::printf("data folder: %lld files, %.1f MB\n", qlonglong(files.size()), total / 1048576.0);
    bench::report("backup of all beside zip -9 -j (time)", subject, baseline);
    // The ratio is our size over zip's, with 0 if zip's archive is empty; 10.1 MB beside 10.0 MB
    // gives 1.0100, which is just within the size goal.
    std::printf("%-48s %10.3f MB  baseline %10.3f MB  ratio %.4f\n",
                "backup of all beside zip -9 -j (size)", ourSize / 1048576.0, theirSize / 1048576.0,
                theirSize > 0 ? double(ourSize) / theirSize : 0.0);
    std::printf("goals: time ratio <= 1.20, size ratio <= 1.01\n");
    return 0;
}
