/*
 * Switches only the C library's number formatting to "C"; the other locale categories stay as they
 * were.
 */
#include "data/CNumbers.h"

#include <clocale>

namespace tamevo {

void keepCNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace tamevo
