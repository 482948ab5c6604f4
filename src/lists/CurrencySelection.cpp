/*
 * Maps a currency box's text to nothing, every currency, or one code.
 */
#include "lists/CurrencySelection.h"

namespace tamevo {

CurrencySelection CurrencySelection::fromBoxText(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    return text == kAllCurrencies ? all() : of(text);
}

}  // namespace tamevo
