/*
 * Factory and setup helpers for the widgets the windows share. These cover Enter-aware buttons,
 * bold heading fonts, figure labels, help buttons and the F1 action, list grids with their context
 * menus and key commands, status panels, and window placement. Most helpers return a new widget
 * with no parent, and the caller gives it one by laying it out. addHelpKey and centreOnFirstShow
 * instead parent what they make to the window passed in. Centring on first show works through a
 * one-shot event filter, and keepLettersWhole measures each font's overhang once and widens label
 * margins to match.
 */
#include "widgets/WindowKit.h"

#include "widgets/KeyFilters.h"

#include <QEvent>
#include <QFontMetrics>
#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

namespace tamevo {

QPushButton* makeButton(const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(objectName);
    // Every button made here gets makeEnterPress's key handling before it is returned, so callers
    // need not add it themselves.
    makeEnterPress(button);
    return button;
}

QFont headingFont(const QFont& base, int extraPoints)
{
    QFont font = base;
    font.setBold(true);
    // With no extra points the size is left as it is and only boldness changes. For example, a 9
    // pt base with extraPoints 2 gives 11 pt bold.
    if (extraPoints != 0) {
        font.setPointSize(font.pointSize() + extraPoints);
    }
    return font;
}

void setHeadingFont(QWidget* widget, int extraPoints)
{
    widget->setFont(headingFont(widget->font(), extraPoints));
}

QLabel* makeFigureLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The 120-pixel minimum and right alignment keep amounts of different lengths lined up on
    // their last digit.
    label->setMinimumWidth(120);
    setHeadingFont(label);
    return label;
}

QToolButton* makeHelpButton(const QString& objectName)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(QStringLiteral("?"));
    setHeadingFont(button);
    button->setAccessibleName(QStringLiteral("Yardım"));
    button->setToolTip(QStringLiteral("Yardım"));
    return button;
}

QAction* addHelpKey(QWidget* window)
{
    auto* action = new QAction(QStringLiteral("Yardım"), window);
    action->setObjectName(QStringLiteral("helpKey"));
    action->setShortcut(QKeySequence(Qt::Key_F1));
    // WindowShortcut makes F1 fire while the window is active, whichever of its children has the
    // focus.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

QLabel* makeCaption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    // A label made without a buddy is plain text. setBuddy is only called for a real widget.
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

QTableView* makeListGrid(const QString& objectName, const QString& accessibleName, int rowHeight)
{
    auto* grid = new QTableView;
    grid->setObjectName(objectName);
    grid->setAccessibleName(accessibleName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    // The vertical header sizes the rows, so even though it is hidden, its default section size
    // becomes every row's height.
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Tab leaves the grid for the next control; the arrows move between its rows.
    grid->setTabKeyNavigation(false);
    return grid;
}

void attachGridMenu(QAbstractScrollArea* grid, QMenu* menu)
{
    // With CustomContextMenu the grid emits customContextMenuRequested with a point in viewport
    // coordinates. That is why the lambda maps it through viewport() before popup, which takes
    // global coordinates.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        grid, &QWidget::customContextMenuRequested, menu,
        [grid, menu](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
}

QAction* addGridCommand(QMenu* menu, const QList<QWidget*>& grids, const QString& caption,
                        const QKeySequence& key, const std::function<void()>& command)
{
    QAction* action = menu->addAction(caption);
    action->setShortcut(key);
    // WidgetWithChildrenShortcut makes the key work only while the focus is inside a widget that
    // holds the action. Adding the action to each grid below is what makes the key work there; in
    // the menu it only shows the key beside the caption.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The menu is the connection's context, so the command stops being called once the menu is
    // destroyed.
    QObject::connect(action, &QAction::triggered, menu, command);
    for (QWidget* grid : grids) {
        grid->addAction(action);
    }
    return action;
}

QList<QLabel*> addStatusPanels(QMainWindow* window, int count)
{
    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar1"));
    QList<QLabel*> panels;
    for (int i = 0; i < count; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panels << panel;
        // Stretch 0 keeps each panel at its size hint, and only the last panel gets stretch 1 to
        // take the remaining width. With count 0 an empty status bar is still installed and an
        // empty list is returned.
        status->addWidget(panel, i == count - 1 ? 1 : 0);
    }
    window->setStatusBar(status);
    return panels;
}

void centreOnDesktop(QWidget* window)
{
    // primaryScreen() returns null when there is no screen, and then the window is left where it
    // is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        // frameGeometry includes the title bar and borders, so the whole window is centred in the
        // available area, which excludes task bars.
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

namespace {

class CentreOnFirstShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first Show does anything: the filter removes itself at once and is deleted
        // later, so later shows leave the window where the user moved it. Returning false lets the
        // Show event through unchanged.
        if (event->type() == QEvent::Show) {
            centreOnDesktop(static_cast<QWidget*>(watched));
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

void centreOnFirstShow(QWidget* window)
{
    // The filter is parented to the window, so it is freed along with the window even if the
    // window is never shown.
    window->installEventFilter(new CentreOnFirstShow(window));
}

void keepLettersWhole(QWidget* window)
{
    // The room is measured once for each font the labels use: most share one or two.
    QHash<QString, int> roomAbove;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QFont font = label->font();
        // The font key stands for the whole font description, so labels with equal fonts share one
        // measurement.
        auto room = roomAbove.constFind(font.key());
        if (room == roomAbove.cend()) {
            const QFontMetrics metrics(font);
            // tightBoundingRect's top is negative above the baseline, so minus top is how high the
            // ink of the dotted and hooked capitals reaches, and subtracting the ascent leaves the
            // overhang. For example, ink 14 px above the baseline with an ascent of 12 gives 2 px
            // of room.
            room = roomAbove.insert(
                font.key(),
                -metrics.tightBoundingRect(QStringLiteral("ÇĞİÖŞÜ")).top() - metrics.ascent());
        }
        const int above = *room;
        const QMargins margins = label->contentsMargins();
        // The top margin only ever grows. A label whose margin is already large enough, or whose
        // font draws no overhang (zero or less), is left as it is.
        if (above > margins.top()) {
            label->setContentsMargins(margins.left(), above, margins.right(), margins.bottom());
        }
    }
}

}  // namespace tamevo
