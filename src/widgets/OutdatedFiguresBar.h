#pragma once

#include <QFrame>

#include <functional>

namespace tamevo {

class FiguresAge;

inline const QString kFiguresOutdated = QStringLiteral(
    "Bu rakamlar hesaplandıktan sonra kasada değişiklik yapıldı; rakamlar güncel değil.");
inline const QString kRebuildFigures = QStringLiteral("Yeniden Hesapla");

// A line above a window's figures, shown while they are older than the book, with the
// button that builds them again (objectNames guncelDegilPanel, guncelDegilLabel,
// yenidenHesaplaBut).
class OutdatedFiguresBar : public QFrame {
    Q_OBJECT
public:
    // `parent` is the window's part the line is laid into, so the line is never shown alone.
    OutdatedFiguresBar(FiguresAge& age, std::function<void()> rebuild, QWidget* parent);
};

}  // namespace tamevo
