#pragma once

namespace tamevo {

// Keeps the C library's numbers in the "C" locale: a point before the decimals, whatever the
// desktop's settings. Qt's application object takes the C library's locale from the desktop,
// and under Turkish settings printf and strtod would write and read "461677,04": the
// workbook library writes its cell values and column widths that way, and other files of
// record (PDF, settings, SQL text) must not depend on it either. What the user sees is
// formatted and read by QLocale, which the C library's locale does not touch. Called right
// after the application object is made; the other categories (texts, sorting) stay the
// desktop's.
void keepCNumbers();

}  // namespace tamevo
