/*
 * Builds a framed, pale-yellow notice bar holding a wrapping text and a rebuild button. The button
 * runs the callback it was given. Its visibility follows the figures' age through
 * FiguresAge::outdatedChanged, and the constructor sets the visibility once from isOutdated() so
 * the bar starts in the right state before any change is signalled.
 */
#include "widgets/OutdatedFiguresBar.h"

#include "data/FiguresAge.h"
#include "widgets/WindowKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tamevo {

OutdatedFiguresBar::OutdatedFiguresBar(FiguresAge& age, std::function<void()> rebuild,
                                       QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("guncelDegilPanel"));
    setFrameShape(QFrame::StyledPanel);
    // A pale yellow, as a note laid on the figures, with dark text for any theme.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 244, 206));
    colours.setColor(QPalette::WindowText, QColor(60, 45, 0));
    setPalette(colours);

    auto* text = new QLabel(kFiguresOutdated);
    text->setObjectName(QStringLiteral("guncelDegilLabel"));
    text->setWordWrap(true);
    auto* button = makeButton(QStringLiteral("yenidenHesaplaBut"), kRebuildFigures);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(button);

    // The callback is moved into the lambda. `this` is the connection's context, so the callback
    // is dropped along with the bar and is never called after it.
    connect(button, &QPushButton::clicked, this, [rebuild = std::move(rebuild)] { rebuild(); });
    connect(&age, &FiguresAge::outdatedChanged, this, &QWidget::setVisible);
    // The signal only reports later changes, so without this call a bar made over figures that are
    // already outdated would stay hidden until the next change.
    setVisible(age.isOutdated());
}

}  // namespace tamevo
