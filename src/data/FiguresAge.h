#pragma once

#include <QObject>

namespace tamevo {

// Whether figures built from the book (a period browser's, an analysis's) are older than the
// book: a movement was saved, changed or deleted since, at this desk or at another. The
// window showing the figures says so and offers to build them again; nothing is rebuilt
// behind the user's back, as a build may take a moment and moves the window's lists.
class FiguresAge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isOutdated() const { return outdated_; }
    // The figures were built from the book as it is now.
    void markBuilt();
    // The book's movements changed; figures not built yet stay so.
    void bookChanged();

signals:
    void outdatedChanged(bool outdated);

private:
    bool built_ = false;
    bool outdated_ = false;
};

}  // namespace tamevo
