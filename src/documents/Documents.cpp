/*
 * Handles the pictures attached to the ledger's current movement. The ResimTakip dataset is linked
 * as a detail of the ledger's movements and holds each document's raw file bytes, and the commands
 * load, store and delete its rows. The bytes are decoded through the PictureFormats given at
 * construction for the load check, printing, JPEG export and the outside viewer. Printing goes
 * through a temporary bitmap that the template loads, and the two report templates are read once
 * and kept, one per page.
 */
#include "documents/Documents.h"

#include "data/Dialogs.h"
#include "data/Errors.h"
#include "data/AtomicFile.h"
#include "data/MovementColumns.h"
#include "data/ProgramFolder.h"
#include "data/Session.h"
#include "documents/DocumentRules.h"
#include "ledger/Ledger.h"
#include "reportengine/ReportData.h"
#include "reportengine/ReportLayout.h"
#include "reportengine/ReportPreviewPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtMath>

namespace tamevo {

namespace {

const QString kPicture = QStringLiteral("resim");
const QString kMovement = QStringLiteral("nakidid");
const QString kPictureObject = QStringLiteral("Picture1");

constexpr int kJpegQuality = 90;
// The box a loaded picture is decoded within to see that it is one.
constexpr int kCheckedSide = 256;

// Hands the file to the system's default program; a refusal becomes an Error naming the path in
// native separators.
void openWithViewer(const QString& path)
{
    if (!dialogs().openWithDefaultProgram(path)) {
        throw Error(QStringLiteral("%1 açılamadı.").arg(QDir::toNativeSeparators(path)));
    }
}

}  // namespace

Documents::Documents(Session& session, Ledger& ledger, const PictureFormats& formats)
    : ResimTakip(session.kasaConnection, QStringLiteral("ResimTakip")),
      session_(session),
      ledger_(ledger),
      formats_(formats)
{
    ResimTakip.setTable(QStringLiteral("resimnakit"));
    // Links the table to the ledger's current movement through nakidid, so its rows follow that
    // movement.
    ledger.linkToCurrentMovement(ResimTakip, kMovement);
    // A document is only ever stored with its movement: one without would be listed under
    // no movement and never be seen again. A new one is only stored with its picture.
    ResimTakip.setBeforePost([](Dataset& documents) {
        // A value below 1, a null or zero nakidid included, means no stored movement.
        if (documents.value(kMovement).toLongLong() < 1) {
            throw ValidationError(kNoMovement);
        }
        // Checked only on insert: an existing row being edited may be stored without new bytes.
        if (documents.state() == DatasetState::Insert &&
            documents.value(kPicture).toByteArray().isEmpty()) {
            throw ValidationError(kNoPictureToStore);
        }
    });
}

void Documents::open()
{
    ResimTakip.open();
}

void Documents::close()
{
    ResimTakip.close();
}

void Documents::requireStoredMovement() const
{
    if (ledger_.currentMovementId() < 1) {
        throw ValidationError(kNoMovement);
    }
}

void Documents::newDocument()
{
    open();
    requireStoredMovement();
    ResimTakip.append();
}

void Documents::loadPicture()
{
    open();
    // With a row already being edited or added, the picture goes into that row as it is.
    if (!ResimTakip.isEditing()) {
        // A row of another program (with a cekid) gets its picture; ours get a new row.
        if (ResimTakip.value(QStringLiteral("cekid")).toLongLong() > 0) {
            ResimTakip.edit();
        } else {
            requireStoredMovement();
            ResimTakip.append();
        }
    }
    const QString path =
        dialogs().openFileName(QStringLiteral("Evrak Yükle"), {}, formats_.fileFilter());
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(
            QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // Refused from the reported size before anything is read.
    if (file.size() > kMaxPictureBytes) {
        throw ValidationError(pictureTooLargeMessage(file.size()));
    }
    const QByteArray bytes = file.read(kMaxPictureBytes + 1);
    // A read that returns a different count of bytes than the file's size is taken as a disk
    // failure and reported with the file's error text.
    if (bytes.size() != file.size()) {
        throw Error(
            QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    // Decoded small: the check reads all of the picture's data, without its full size in
    // memory.
    if (formats_.decode(bytes, QSize(kCheckedSide, kCheckedSide)).isNull()) {
        throw ValidationError(kNotAPicture);
    }
    // The pending row takes the bytes only after every check passes; a refusal leaves its picture
    // as it was.
    ResimTakip.setValue(kPicture, bytes);
}

void Documents::store()
{
    open();
    // Only a row in edit or insert that has changes is posted; otherwise nothing is written.
    if (ResimTakip.isEditing() && ResimTakip.isModified()) {
        ResimTakip.post();
    }
}

bool Documents::hasUnstoredPicture() const
{
    return ResimTakip.isOpen() && ResimTakip.isEditing() && ResimTakip.isModified() &&
           !ResimTakip.value(kPicture).toByteArray().isEmpty();
}

void Documents::deleteDocument()
{
    open();
    if (askBeforeReplacing(kProgramTitle, kDeleteDocumentQuestion, Dialogs::Buttons::YesNoCancel) !=
        Dialogs::Answer::Yes) {
        return;
    }
    ResimTakip.remove();
}

Pixels Documents::currentPicture(const QSize& box) const
{
    const QByteArray bytes =
        ResimTakip.isOpen() ? ResimTakip.value(kPicture).toByteArray() : QByteArray();
    if (bytes.isEmpty()) {
        throw ValidationError(kNoPicture);
    }
    Pixels pixels = formats_.decode(bytes, box);
    if (pixels.isNull()) {
        throw ValidationError(kUnreadablePicture);
    }
    return pixels;
}

report::ReportTemplate& Documents::frReport(DocumentPage page)
{
    // Slot 0 holds the portrait template and slot 1 the landscape one; each is loaded from the
    // resources on first use and kept.
    const int slot = page == DocumentPage::Portrait ? 0 : 1;
    if (!templates_[slot]) {
        templates_[slot] = report::ReportTemplate::load(
            page == DocumentPage::Portrait
                ? QStringLiteral(":/reports/resimkasaF/frReport17.json")
                : QStringLiteral(":/reports/resimkasaF/frReport16.json"));
    }
    return *templates_[slot];
}

report::PreparedReport Documents::prepare(DocumentPage page, const report::TextMeasurer& measurer)
{
    report::ReportTemplate& layout = frReport(page);
    // The picture's frame at the print resolution (a template without it is refused below).
    const report::ReportObject* frame = layout.findObject(kPictureObject);
    // Millimetres to print dots, rounded up: a 210 mm wide frame gives 210 / 25.4 × 300 ≈ 2480.3,
    // so 2481.
    const auto dots = [](double mm) { return qCeil(mm / 25.4 * kPrintDotsPerInch); };
    const Pixels pixels =
        currentPicture(frame != nullptr ? QSize(dots(frame->width), dots(frame->height)) : QSize());
    const QString path = GetPathPath() + kPrintPictureFile;
    {
        // The temporary bitmap is removed when this block ends, after loadPicture or on any
        // exception from the write or the load.
        const auto removeFile = qScopeGuard([&path] { QFile::remove(path); });
        writeFileAtomically(path, formats_.bmp(pixels));
        layout.loadPicture(kPictureObject, path);
    }
    report::ReportData data;
    report::PreparedReport prepared = report::prepareReport(layout, data, measurer);
    // The name is simplified; an empty one gives the plain title Belge, otherwise Belge followed
    // by the name, for example "Belge Fatura 3".
    const QString name = ResimTakip.value(QStringLiteral("resimadi")).toString().simplified();
    const QDate day = ledger_.currentMovementValue(movementColumn::day).toDate();
    prepared.subject = {session_.openBookCode,
                        name.isEmpty() ? QStringLiteral("Belge") : QStringLiteral("Belge ") + name,
                        day, day};
    return prepared;
}

void Documents::print(DocumentPage page, const report::TextMeasurer& measurer)
{
    report::previewPort().preview(prepare(page, measurer));
}

void Documents::saveAsJpeg()
{
    // Nothing to save is said before a file name is asked for.
    const Pixels pixels = currentPicture();
    const QString chosen =
        dialogs().saveFileName(QStringLiteral("JPG Olarak Sakla"), {}, kJpegFilter, {});
    // An empty name means the dialog was cancelled; nothing is written.
    if (chosen.isEmpty()) {
        return;
    }
    // jpegFileName decides the final name, so the existence check below looks at the file that
    // will actually be written.
    const QString path = jpegFileName(chosen);
    if (QFileInfo::exists(path) &&
        askBeforeReplacing(kApplicationTitle, kOverwriteQuestion, Dialogs::Buttons::YesNo) !=
            Dialogs::Answer::Yes) {
        return;
    }
    writeFileAtomically(path, encodeJpeg(pixels, kJpegQuality));
    if (dialogs().question(kApplicationTitle, kOpenFileQuestion, Dialogs::Buttons::YesNo) ==
        Dialogs::Answer::Yes) {
        openWithViewer(path);
    }
}

void Documents::openInViewer()
{
    const Pixels pixels = currentPicture();
    // The same file in the program folder is overwritten on each call and is not removed here,
    // since the viewer reads it after this returns.
    const QString path = GetPathPath() + kViewerPictureFile;
    writeFileAtomically(path, encodeJpeg(pixels, kJpegQuality));
    openWithViewer(path);
}

}  // namespace tamevo
