#include "update/UpdateCommand.h"

#include "data/ProgramFolder.h"
#include "update/HiddenProcess.h"
#include "update/InternetConnection.h"

#include "LoopbackServer.h"
#include "support/ProgramFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tamevo;
using tamevo::test::LoopbackServer;
using tamevo::test::ProgramFolderTest;
using Code = TZubSimpleUpdaterError;

namespace {

// Reports whatever `present` holds, so a test can turn the connection check off without touching
// the network.
class FixedConnection : public InternetConnection {
public:
    bool connected() override { return present; }
    bool present = true;
};

// An unreadable or missing file yields an empty array, so it compares equal to empty content;
// scriptIsWaiting relies on this for entries that are not processes or have already ended.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper returns only from this helper, so the calling test goes on
// after a failed open, with the failure recorded.
void writeFile(const QString& file, const QByteArray& content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(content);
}

#ifdef Q_OS_LINUX
// True while the script waits in its loop: a `sleep` runs whose parent's command line names
// the script.
bool scriptIsWaiting(const QString& script)
{
    // Non-numeric entries are scanned too; they have no stat file, read as empty and are skipped
    // by the check below.
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : pids) {
        // "pid (comm) state ppid ..."
        const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(pid));
        // The command name lies between the first '(' and the last ')', and the last one is used
        // because the name may itself contain ')'. For "123 (sleep) S 45 …" the name is "sleep".
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0 ||
            stat.mid(stat.indexOf('(') + 1, close - stat.indexOf('(') - 1) != "sleep") {
            continue;
        }
        // Past ") " the fields are the state, then the parent pid, so index 1 is the parent. For
        // "S 45 45 …" this gives "45".
        const QByteArray parent = stat.mid(close + 2).split(' ').value(1);
        // cmdline holds the arguments separated by NUL bytes, so the script path must match one
        // whole argument.
        const QList<QByteArray> command =
            contents(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(parent)))
                .split('\0');
        if (command.contains(QFile::encodeName(script))) {
            return true;
        }
    }
    return false;
}
#endif

}  // namespace

// A program folder with the stand-in program as its program file, a server with a newer
// build of it, the update command over them, and the updater's errors, started scripts and
// close requests recorded. Scripts are only recorded unless a test starts them for real.
class UpdateTest : public ProgramFolderTest {
protected:
    // The server must listen before its address is handed to the command. newProgram is the copied
    // program plus a marker, so a download can be told apart from the current program by its
    // content.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAMEVO_STAND_IN), path(QStringLiteral("Tamevo"))));
        oldProgram = contents(path(QStringLiteral("Tamevo")));
        newProgram = oldProgram + "\n-- newer build --\n";
        server.serve(kUpdatePath, newProgram);
        command.server = server.address();
        TZubUpdater& updater = command.updater;
        updater.programFile = path(QStringLiteral("Tamevo"));
        // Only the codes are kept; the parameter and the message are checked in the language test.
        updater.OnError = [this](TZubUpdater&, Code code, const QString&, const QString&) {
            errors.push_back(code);
        };
        // Records the script path and returns scriptStarts, so a test picks the outcome of the
        // start without running anything.
        updater.setScriptStarter([this](const QString& script, const QString&) {
            startedScripts << script;
            return scriptStarts;
        });
        QObject::connect(&updater, &TZubUpdater::closeRequested, [this] { ++closeRequests; });
        QObject::connect(&command, &UpdateCommand::exitQuestionWaived,
                         [this] { ++exitQuestionWaivers; });
    }

    // The answer must be queued before updateProgram, which asks its question synchronously.
    void pressUpdate(Dialogs::Answer answer = Dialogs::Answer::Yes)
    {
        dialogs().answer(answer);
        command.updateProgram();
    }

    // Nothing of the program was replaced, staged or handed to a script.
    void expectProgramUntouched(const QString& name = QStringLiteral("Tamevo"))
    {
        EXPECT_EQ(contents(path(name)), oldProgram);
        // Any staged "_" copy, saved "B" copy or ".sh" script left as a file means the run got
        // further than it should have.
        for (const QString& left : {QStringLiteral("_") + name, QStringLiteral("B") + name,
                                    name + QStringLiteral(".sh")}) {
            EXPECT_FALSE(QFileInfo(path(left)).isFile()) << left.toStdString();
        }
        EXPECT_EQ(closeRequests, 0);
        EXPECT_FALSE(command.updater.done());
    }

    FixedConnection internet;
    LoopbackServer server;
    // Members are built in declaration order, so internet exists before the command that takes it.
    UpdateCommand command{internet};
    QByteArray oldProgram;
    QByteArray newProgram;
    std::vector<Code> errors;
    QStringList startedScripts;
    bool scriptStarts = true;
    int closeRequests = 0;
    int exitQuestionWaivers = 0;
};

TEST_F(UpdateTest, TheScriptReplacesTheProgramOnceItHasEndedAndRestartsIt)
{
    const QString program = path(QStringLiteral("Tamevo"));
    QProcess running;
    running.start(program, {QStringLiteral("--wait")});
    ASSERT_TRUE(running.waitForStarted());
    TZubUpdater& updater = command.updater;
    updater.programProcessId = running.processId();
    updater.setScriptStarter(startHiddenScript);

    pressUpdate();

    // Exactly one Yes/No question, one done message and one download request are expected, then a
    // single waiver and a single close request.
    EXPECT_EQ(dialogs().questions(), QStringList{kUpdateQuestion});
    EXPECT_EQ(dialogs().shown().front().title, QStringLiteral("Norvane Tamevo"));
    EXPECT_EQ(dialogs().shown().front().buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs().messages(), QStringList{kUpdateDone});
    EXPECT_EQ(server.requests(), QStringList{kUpdatePath});
    EXPECT_EQ(exitQuestionWaivers, 1);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(updater.done());
    EXPECT_EQ(contents(path(QStringLiteral("Yedek/Tamevo"))), newProgram);

    // While the program runs the script waits: the new build staged, the current one saved.
#ifdef Q_OS_LINUX
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return scriptIsWaiting(path(QStringLiteral("Tamevo.sh"))); }, 30000));
#endif
    EXPECT_EQ(contents(program), oldProgram);
    EXPECT_EQ(contents(path(QStringLiteral("_Tamevo"))), newProgram);
    EXPECT_EQ(contents(path(QStringLiteral("BTamevo"))), oldProgram);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Tamevo.sh"))));

    running.closeWriteChannel();
    ASSERT_TRUE(running.waitForFinished());
    // The restart is seen through restarted.txt; removing Tamevo.sh is the script's last step, so
    // both together mean it has finished.
    const bool finished = QTest::qWaitFor(
        [&] {
            return contents(path(QStringLiteral("restarted.txt"))) == "restarted\n" &&
                   !QFile::exists(path(QStringLiteral("Tamevo.sh")));
        },
        30000);
    ASSERT_TRUE(finished) << "the script did not restart the program and end";
    EXPECT_EQ(contents(program), newProgram);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("_Tamevo"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("BTamevo"))));
}

TEST_F(UpdateTest, NoAnswerOrNoConnectionEndsBeforeTheDownload)
{
    const struct {
        Dialogs::Answer answer;
        bool connected;
        QStringList messages;
    } cases[] = {
        {Dialogs::Answer::No, true, {}},
        {Dialogs::Answer::Yes, false, {kNoInternetConnection}},
    };
    for (const auto& c : cases) {
        // Only the dialogs are cleared between cases; server requests and waivers accumulate, so
        // the empty and zero checks cover both cases together.
        dialogs().clear();
        internet.present = c.connected;
        pressUpdate(c.answer);
        EXPECT_EQ(dialogs().messages(), c.messages);
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("Yedek/Tamevo"))));
        EXPECT_EQ(exitQuestionWaivers, 0);
        expectProgramUntouched();
    }
}

// The program files live in an empty temporary folder while this folder is the data folder, so the
// command must refuse without asking and without downloading.
TEST_F(UpdateTest, AnInstalledProgramLeavesItsUpdatesToThePackageManager)
{
    // The program's own files elsewhere, as a package installs them; the data folder is this.
    QTemporaryDir installed;
    setProgramFolders({installed.path(), folder(), true});
    dialogs().clear();
    command.updateProgram();

    EXPECT_TRUE(dialogs().questions().isEmpty());
    EXPECT_EQ(dialogs().messages(), QStringList{kUpdatedByPackageManager});
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Yedek/Tamevo"))));
    // Nothing may be written into the installed folder.
    EXPECT_TRUE(QDir(installed.path()).isEmpty());
    EXPECT_EQ(exitQuestionWaivers, 0);
    expectProgramUntouched();
}

TEST_F(UpdateTest, ADownloadThatIsNoProgramOfThisPlatformIsRefusedAndReplacesNothing)
{
    // An earlier download stays as it was.
    writeFile(path(QStringLiteral("Yedek/Tamevo")), "earlier download");
#ifdef Q_OS_WIN
    // A foreign executable header is prepended to the real build, so only the header makes the
    // download wrong for this platform. The explicit length keeps embedded zero bytes that would
    // otherwise end the literal.
    const QByteArray otherPlatform = QByteArray(
                                         "\x7F"
                                         "ELF\x02\x01\x01",
                                         7) +
                                     newProgram;
#else
    const QByteArray otherPlatform = QByteArray("MZ\x90\x00\x03", 5) + newProgram;
#endif
    const struct {
        const char* what;
        bool served;
        QByteArray body;
    } cases[] = {
        {"empty file", true, QByteArray()},
        {"web page", true, "<html><body>Bakımdayız</body></html>"},
        {"program of another platform", true, otherPlatform},
        {"missing on the server", false, QByteArray()},
    };
    // Every case must download once, show no message, keep the earlier download and start no
    // script.
    for (const auto& c : cases) {
        dialogs().clear();
        if (c.served) {
            server.serve(kUpdatePath, c.body);
        } else {
            server.forget(kUpdatePath);
        }
        // The request log grows across cases, so each case counts only its own request.
        const qsizetype requestsBefore = server.requests().size();
        pressUpdate();
        EXPECT_EQ(server.requests().size(), requestsBefore + 1) << c.what;
        EXPECT_TRUE(dialogs().messages().isEmpty()) << c.what;
        EXPECT_EQ(contents(path(QStringLiteral("Yedek/Tamevo"))), QByteArray("earlier download"))
            << c.what;
        EXPECT_EQ(exitQuestionWaivers, 0) << c.what;
        EXPECT_TRUE(startedScripts.isEmpty()) << c.what;
        expectProgramUntouched();
    }
    // After all cases Yedek holds only the earlier download, with no temporary or partial file
    // left beside it.
    EXPECT_EQ(QDir(path(QStringLiteral("Yedek"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Tamevo")});
}

// A run whose new program cannot be put in place beside a saved copy of the current one
// reports that the update was not made and leaves the program as it is, running.
struct UnplacedCase {
    const char* what;
    const char* programName;  // the program file's name
    const char* blockedName;  // a folder standing where the run writes a file
    bool scriptStarts;
    // The codes in the order OnError reports them; a script that fails to start reports none.
    std::vector<Code> errors;
};

// Lets GoogleTest print a case by its description instead of its raw bytes.
void PrintTo(const UnplacedCase& c, std::ostream* out)
{
    *out << c.what;
}

class UnplacedUpdateTest : public UpdateTest, public ::testing::WithParamInterface<UnplacedCase> {};

TEST_P(UnplacedUpdateTest, ReportsFailureAndKeepsTheProgram)
{
    const UnplacedCase& c = GetParam();
    const QString name = QString::fromLatin1(c.programName);
    // A program with another name has no download under its own name in Yedek, because the
    // download is always stored as Yedek/Tamevo.
    if (name != QLatin1String("Tamevo")) {
        ASSERT_TRUE(QFile::rename(path(QStringLiteral("Tamevo")), path(name)));
        command.updater.programFile = path(name);
    }
    // A folder standing at the staged or saved name makes writing that file fail.
    if (c.blockedName != nullptr) {
        ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(c.blockedName))));
    }
    scriptStarts = c.scriptStarts;

    pressUpdate();

    EXPECT_EQ(dialogs().messages(), QStringList{kUpdateFailed});
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(exitQuestionWaivers, 0);
    // The download itself succeeds in every case; only the placing fails.
    EXPECT_EQ(contents(path(QStringLiteral("Yedek/Tamevo"))), newProgram);
    expectProgramUntouched(name);
}

// Test names use the case index, since the descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(
    UpdateTest, UnplacedUpdateTest,
    ::testing::Values(
        UnplacedCase{"no new program under the program's name",
                     "Kasa",
                     nullptr,
                     true,
                     {Code::suecNoEXESource, Code::suecFileCopyError}},
        UnplacedCase{
            "new program cannot be staged", "Tamevo", "_Tamevo", true, {Code::suecFileCopyError}},
        UnplacedCase{"current program cannot be saved",
                     "Tamevo",
                     "BTamevo",
                     true,
                     {Code::suecFileCopyError}},
        UnplacedCase{"script does not start", "Tamevo", nullptr, false, {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(UpdateTest, ACompletedRunIsNotRepeated)
{
    // Without auto-restart the script is started but no close is requested, and suecNeedRestartApp
    // is reported instead. The second press finds the run done and fails with suecAlreadyUpdated
    // without starting another script.
    command.updater.AutoRestartApp = false;
    pressUpdate();
    pressUpdate();

    EXPECT_EQ(dialogs().messages(), (QStringList{kUpdateDone, kUpdateFailed}));
    EXPECT_EQ(errors, (std::vector<Code>{Code::suecNeedRestartApp, Code::suecAlreadyUpdated}));
    EXPECT_EQ(startedScripts, QStringList{path(QStringLiteral("Tamevo.sh"))});
    EXPECT_EQ(closeRequests, 0);
    EXPECT_EQ(exitQuestionWaivers, 1);
}

TEST_F(UpdateTest, ErrorsComeInTheChosenLanguageWithTheFileConcerned)
{
    // A bare updater without the fixture's callbacks, so only `reported` sees its errors.
    TZubUpdater updater;
    updater.programFile = path(QStringLiteral("Tamevo"));
    updater.Language = TZubSimpleUpdaterLanguage::sulaFrench;
    updater.UpdateSrc = QStringLiteral("Yedek");
    QStringList reported;
    updater.OnError = [&](TZubUpdater& sender, Code code, const QString& parameter,
                          const QString& message) {
        EXPECT_EQ(&sender, &updater);
        // The code is printed as its number, so the expected strings hold 2 and 7.
        reported << QStringLiteral("%1 %2 %3").arg(int(code)).arg(parameter, message);
    };
    updater.StopOnFirstError = true;

    EXPECT_FALSE(updater.RunUpdate());
    // RunUpdate appends a trailing slash to the source folder before reporting, which is why the
    // missing file reads "Yedek/Tamevo".
    EXPECT_EQ(updater.UpdateSrc, QStringLiteral("Yedek/"));
    EXPECT_EQ(reported, QStringList{QStringLiteral(
                            "2 Yedek/Tamevo Le directory pour la mise à jour n'existe pas "
                            "(application)!")});

    reported.clear();
    // A source of only spaces counts as not given; its parameter is empty, hence the double space
    // in the expected text.
    updater.UpdateSrc = QStringLiteral("  ");
    updater.Language = TZubSimpleUpdaterLanguage::sulaHungarian;
    EXPECT_FALSE(updater.RunUpdate());
    EXPECT_EQ(reported,
              QStringList{QStringLiteral("7  A frissítés forrás könyvtára nincs megadva!")});
}

TEST_F(UpdateTest, OriginalFilesAreKeptInATimeStampedSaveFolder)
{
    writeFile(path(QStringLiteral("Yedek/Tamevo")), newProgram);
    writeFile(path(QStringLiteral("Other.dat")), "current other");
    writeFile(path(QStringLiteral("Yedek/Other.dat")), "new other");
    TZubUpdater& updater = command.updater;
    // "OTHER.DAT" is dropped as a case-insensitive duplicate of "Other.dat", while "Missing.dat"
    // stays in the list even though it does not exist.
    updater.setOtherFiles(
        {QStringLiteral("Other.dat"), QStringLiteral("OTHER.DAT"), QStringLiteral("Missing.dat")});
    EXPECT_EQ(updater.OtherFiles(),
              (QStringList{QStringLiteral("Other.dat"), QStringLiteral("Missing.dat")}));
    updater.SaveOriginalFiles = true;
    updater.SaveDir = path(QStringLiteral("Saves"));

    ASSERT_TRUE(updater.RunUpdate());

    EXPECT_TRUE(errors.empty());
    // SaveDir also gains a trailing slash, and the save folder is SaveDir plus fourteen digits
    // plus a slash.
    EXPECT_EQ(updater.SaveDir, path(QStringLiteral("Saves/")));
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^%1[0-9]{14}/$").arg(QRegularExpression::escape(updater.SaveDir)))
            .match(updater.saveFolder())
            .hasMatch())
        << updater.saveFolder().toStdString();
    EXPECT_EQ(contents(updater.saveFolder() + QStringLiteral("Tamevo")), oldProgram);
    EXPECT_EQ(contents(updater.saveFolder() + QStringLiteral("Other.dat")), "current other");
    EXPECT_EQ(contents(path(QStringLiteral("_Other.dat"))), "new other");
    // The other file is staged as "_Other.dat" and the script copies it over the current one; a
    // missing file is left out of the script.
    const QString script = QString::fromUtf8(contents(path(QStringLiteral("Tamevo.sh"))));
    EXPECT_TRUE(script.contains(
        QStringLiteral("cp '%1' '%2'")
            .arg(path(QStringLiteral("_Other.dat")), path(QStringLiteral("Other.dat")))))
        << script.toStdString();
    EXPECT_FALSE(script.contains(QStringLiteral("Missing.dat")));
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(UpdateTest, ASaveFolderThatCannotBeMadeStopsTheRunOnlyWhenAskedTo)
{
    writeFile(path(QStringLiteral("Yedek/Tamevo")), newProgram);
    // The stopping run comes first because it leaves the program untouched; the non-stopping run
    // stages the program, which would change what the first run sees.
    for (const bool stop : {true, false}) {
        errors.clear();
        TZubUpdater& updater = command.updater;
        updater.StopOnFirstError = stop;
        updater.SaveOriginalFiles = true;
        // Under a regular file no folder can be made.
        updater.SaveDir = path(QStringLiteral("Tamevo/Saves"));

        EXPECT_EQ(updater.RunUpdate(), !stop);
        if (stop) {
            EXPECT_EQ(errors, std::vector<Code>{Code::suecCannotCreateSaveDir});
            expectProgramUntouched();
        } else {
            // Without stopping, the same error is reported twice and the run still stages the
            // program and asks to close.
            EXPECT_EQ(errors, (std::vector<Code>{Code::suecCannotCreateSaveDir,
                                                 Code::suecCannotCreateSaveDir}));
            EXPECT_EQ(contents(path(QStringLiteral("_Tamevo"))), newProgram);
            EXPECT_EQ(closeRequests, 1);
        }
    }
}
