/*
 * Shows the cash movement the ledger stands on in read-only fields and keeps document pictures for
 * it. The window has a list of document names, a name box, buttons that add, delete, store and
 * load pictures, and a view of the selected picture. The window never edits the movement. It
 * follows two datasets through their change callbacks: the ledger's movements refill the fields,
 * and ResimTakip repaints the picture. Each document action is handed to documents_ inside
 * guarded. showDocuments opens the documents before showing the window. A close first offers to
 * store a picture that is not yet stored, and a hide the program asks for closes the documents.
 */
#include "documents/ResimKasaWindow.h"

#include "data/MovementColumns.h"
#include "widgets/DatasetModel.h"
#include "data/Dialogs.h"
#include "data/DisplayFormat.h"
#include "data/ProgramVersion.h"
#include "documents/DocumentRules.h"
#include "widgets/FieldBinding.h"
#include "widgets/KeyFilters.h"
#include "data/Session.h"
#include "widgets/WindowKit.h"
#include "ledger/Ledger.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QCloseEvent>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tamevo {

// The picture of the selected document, scaled down to fit with its proportions kept and
// centred; a picture smaller than the view shows at its own size.
class DocumentPictureView : public QWidget {
public:
    // The minimum size stops the splitter from squeezing the view away. The filled background
    // paints the area that a centred picture leaves uncovered.
    DocumentPictureView()
    {
        setObjectName(QStringLiteral("DBImage1"));
        setAccessibleName(QStringLiteral("Evrak Resmi"));
        setMinimumSize(200, 200);
        setAutoFillBackground(true);
    }

    // A null image leaves the view blank, because paintEvent then draws nothing.
    void setImage(const QImage& image)
    {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull()) {
            return;
        }
        // Only a picture larger than the view in either direction is scaled. For example,
        // 1600x1200 in a 400x400 view becomes 400x300, centred with 50 pixels above and below. A
        // 300x200 picture stays 300x200.
        QSizeF size = image_.size();
        if (size.width() > width() || size.height() > height()) {
            size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
        }
        QRectF target(QPointF(), size);
        target.moveCenter(QRectF(rect()).center());
        QPainter painter(this);
        // Smooth transformation keeps a scaled-down picture from looking jagged.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

TresimkasaF::TresimkasaF(Session& session, Ledger& ledger)
    : ledger_(ledger), documents_(session, ledger, formats_)
{
    setObjectName(QStringLiteral("resimkasaF"));
    setWindowTitle(
        QStringLiteral("Norvane Tamevo Programı - Kasa Hareketleri Evrak Kayıt ve İzleme"));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildTopPanel());
    auto* middle = new QSplitter(Qt::Horizontal);
    middle->addWidget(buildDocumentColumn());
    pictureView_ = new DocumentPictureView;
    middle->addWidget(pictureView_);
    // Index 1 is the picture view, so extra width goes to the picture and the document column
    // keeps its own width.
    middle->setStretchFactor(1, 1);
    layout->addWidget(middle, 1);
    setCentralWidget(central);

    // Three panels are made; showDocuments writes the version text into the third one, index 2.
    statusPanels_ = addStatusPanels(this, 3);

    // Both callbacks take this window as their context. showMovement runs once here so the fields
    // are filled before any change arrives. The picture waits for the first change of ResimTakip.
    ledger_.movements().onAnyChange(this, [this] { showMovement(); });
    documents_.ResimTakip.onAnyChange(this, [this] { showPicture(); });
    showMovement();
}

TresimkasaF::~TresimkasaF() = default;

QWidget* TresimkasaF::buildTopPanel()
{
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    // Each field is a read-only box with its caption in the column before it. span widens the box:
    // the description, with span 5, fills columns 1 to 5, the full width of the six-column grid
    // that the button row below spans.
    const auto field = [&](const char* objectName, const char* caption, int row, int column,
                           int span = 1) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(objectName));
        edit->setReadOnly(true);
        grid->addWidget(makeCaption(QString::fromUtf8(caption), edit), row, column);
        grid->addWidget(edit, row, column + 1, 1, span);
        return edit;
    };
    descriptionField_ = field("DBEdit2", "Açıklama", 0, 0, 5);
    typeField_ = field("DBEdit3", "İşlem Türü", 1, 0);
    dayField_ = field("DBEdit4", "Kasa Tarih", 1, 2);
    numberField_ = field("DBEdit8", "Kayıt No", 1, 4);
    inField_ = field("DBEdit5", "Tahilat Tutarı", 2, 0);
    outField_ = field("DBEdit6", "Ödeme Tutarı", 2, 2);
    currencyField_ = field("DBEdit7", "Para Cinsi", 2, 4);
    // Amounts are right-aligned so their digits line up under each other.
    for (QLineEdit* amount : {inField_, outField_}) {
        amount->setAlignment(Qt::AlignRight);
    }

    portraitButton_ =
        makeButton(QStringLiteral("JvXPButton23"), QStringLiteral("Dikey Önizle Yazdır"));
    landscapeButton_ =
        makeButton(QStringLiteral("JvXPButton22"), QStringLiteral("Yatay Önizle Yazdır"));
    saveJpegButton_ =
        makeButton(QStringLiteral("JvXPButton24"), QStringLiteral("JPG Olarak Sakla"));
    viewerButton_ = makeButton(QStringLiteral("windowsacBut"), QStringLiteral("Windows'tan Aç"));
    closeButton_ = makeButton(QStringLiteral("kapatBut"), QStringLiteral("KAPAT"));
    closeButton_->setToolTip(QStringLiteral("Programı kapat..."));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {portraitButton_, landscapeButton_, saveJpegButton_, viewerButton_, closeButton_}) {
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 3, 0, 1, 6);

    connect(portraitButton_, &QPushButton::clicked, this, [this] { printPortrait(); });
    connect(landscapeButton_, &QPushButton::clicked, this, [this] { printLandscape(); });
    connect(saveJpegButton_, &QPushButton::clicked, this, [this] { saveAsJpeg(); });
    connect(viewerButton_, &QPushButton::clicked, this, [this] { openInViewer(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { close(); });
    return panel;
}

QWidget* TresimkasaF::buildDocumentColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    nameEdit_ = new QLineEdit;
    nameEdit_->setObjectName(QStringLiteral("DBEdit1"));
    nameEdit_->setMaxLength(30);  // resimadi
    bindLineEdit(nameEdit_, &documents_.ResimTakip, QStringLiteral("resimadi"));
    makeEnterMoveOn(nameEdit_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(makeCaption(QStringLiteral("Evrak Adı"), nameEdit_));
    nameRow->addWidget(nameEdit_, 1);
    layout->addLayout(nameRow);

    newButton_ = makeButton(QStringLiteral("JvXPButton20"), QStringLiteral("Yeni"));
    deleteButton_ = makeButton(QStringLiteral("JvXPButton19"), QStringLiteral("Sil"));
    storeButton_ = makeButton(QStringLiteral("JvXPButton18"), QStringLiteral("Sakla"));
    loadButton_ = makeButton(QStringLiteral("JvXPButton28"), QStringLiteral("Evrak Yükle"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(newButton_, 0, 0);
    buttons->addWidget(deleteButton_, 0, 1);
    buttons->addWidget(storeButton_, 1, 0);
    buttons->addWidget(loadButton_, 1, 1);
    layout->addLayout(buttons);

    // The grid only shows and selects: one column, one row at a time, no editing. Names are
    // changed through the name box above.
    documentGrid_ = new QTableView;
    documentGrid_->setObjectName(QStringLiteral("DBGrid1"));
    documentGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    documentGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    documentGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    documentGrid_->verticalHeader()->setVisible(false);
    auto* model = new DatasetModel(documents_.ResimTakip, this);
    model->addColumn(QStringLiteral("resimadi"), QStringLiteral("Evrak Adı"));
    bindTableView(*documentGrid_, *model);
    documentGrid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(makeCaption(QStringLiteral("Evraklar"), documentGrid_));
    layout->addWidget(documentGrid_, 1);

    connect(newButton_, &QPushButton::clicked, this, [this] { addDocument(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteDocument(); });
    connect(storeButton_, &QPushButton::clicked, this, [this] { storeDocument(); });
    connect(loadButton_, &QPushButton::clicked, this, [this] { loadPicture(); });
    return column;
}

void TresimkasaF::showDocuments()
{
    // Index 2 is the last of the three panels made in the constructor.
    statusPanels_[2]->setText(versionPanelText());
    // The window is shown and raised even when opening the documents fails.
    guarded([this] { documents_.open(); });
    show();
    raise();
}

// Returns true when nothing waits to be stored, when the user answers No (the default answer), or
// when storing succeeds. It returns false only when the store inside guarded fails.
bool TresimkasaF::settlePendingDocument()
{
    if (!documents_.hasUnstoredPicture() ||
        dialogs().question(kProgramTitle, kStoreBeforeClosingQuestion, Dialogs::Buttons::YesNo,
                           Dialogs::Icon::Question, Dialogs::Answer::No) != Dialogs::Answer::Yes) {
        return true;
    }
    return guarded([this] { documents_.store(); });
}

void TresimkasaF::closeEvent(QCloseEvent* event)
{
    // A document that could not be stored keeps the window open, with its message.
    if (!settlePendingDocument()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TresimkasaF::hideEvent(QHideEvent* event)
{
    // A minimised window keeps its pending document; only hiding it drops one.
    if (!event->spontaneous()) {
        // A close that passes closeEvent also hides the window, so the documents are closed on
        // that path too.
        documents_.close();
    }
    QMainWindow::hideEvent(event);
}

// When the movement dataset is closed, every value is a null QVariant, so all seven fields are
// cleared. An invalid or missing date gives an empty day box; a valid one shows as dd.MM.yyyy,
// with the day and month in two digits each.
void TresimkasaF::showMovement()
{
    const Dataset& movements = ledger_.movements();
    const auto value = [&](QLatin1String field) {
        return movements.isOpen() ? movements.value(field) : QVariant();
    };
    descriptionField_->setText(value(movementColumn::description).toString());
    typeField_->setText(value(movementColumn::type).toString());
    const QDate day = value(movementColumn::day).toDate();
    dayField_->setText(day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    inField_->setText(formatAmount(value(movementColumn::in)));
    outField_->setText(formatAmount(value(movementColumn::out)));
    currencyField_->setText(value(movementColumn::currency).toString());
    numberField_->setText(value(movementColumn::id).toString());
}

// A change of ResimTakip that leaves the resim bytes as they were, such as a renamed document,
// matches shownBytes_ and skips the decode. The picture is decoded again only when the bytes
// differ.
void TresimkasaF::showPicture()
{
    const Dataset& documents = documents_.ResimTakip;
    const QByteArray bytes =
        documents.isOpen() ? documents.value(QStringLiteral("resim")).toByteArray() : QByteArray();
    if (bytes == shownBytes_) {
        return;
    }
    shownBytes_ = bytes;
    // Decoded at most at the size the view can take, the screen's.
    const QSize screenSize = screen()->availableSize() * screen()->devicePixelRatio();
    pictureView_->setImage(toImage(formats_.decode(bytes, screenSize)));
}

void TresimkasaF::addDocument()
{
    guarded([this] { documents_.newDocument(); });
}

void TresimkasaF::deleteDocument()
{
    guarded([this] { documents_.deleteDocument(); });
}

void TresimkasaF::storeDocument()
{
    guarded([this] { documents_.store(); });
}

void TresimkasaF::loadPicture()
{
    guarded([this] { documents_.loadPicture(); });
}

// The portrait and landscape prints differ only in the page orientation given to print; both pass
// measurer_.
void TresimkasaF::printPortrait()
{
    guarded([this] { documents_.print(DocumentPage::Portrait, measurer_); });
}

void TresimkasaF::printLandscape()
{
    guarded([this] { documents_.print(DocumentPage::Landscape, measurer_); });
}

void TresimkasaF::saveAsJpeg()
{
    guarded([this] { documents_.saveAsJpeg(); });
}

void TresimkasaF::openInViewer()
{
    guarded([this] { documents_.openInViewer(); });
}

}  // namespace tamevo
