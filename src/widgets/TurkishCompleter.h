#pragma once

class QComboBox;

namespace tamevo {

// Makes an editable combo box complete a typed beginning to the first of its entries that
// begins so by the Turkish letter pairs: "iş" completes "İş Bankası", "ı" completes "Ilgaz",
// and "i" never "Ilgaz". The box then holds the entry as the list writes it, its rest
// selected so the next key replaces it, and the box's text counts as typed, so a field bound
// to the box stores what it shows. Only typed letters complete; a deletion never does.
void completeByTurkishLetters(QComboBox* box);

}  // namespace tamevo
