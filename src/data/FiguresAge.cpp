/*
 * Tracks whether built figures are outdated, emitting outdatedChanged only when that flag actually
 * flips.
 */
#include "data/FiguresAge.h"

namespace tamevo {

void FiguresAge::markBuilt()
{
    built_ = true;
    if (outdated_) {
        outdated_ = false;
        emit outdatedChanged(false);
    }
}

void FiguresAge::bookChanged()
{
    if (built_ && !outdated_) {
        outdated_ = true;
        emit outdatedChanged(true);
    }
}

}  // namespace tamevo
