#pragma once

#include <QString>

namespace tamevo {

// A name the program proposes for a file it writes, made of texts the user typed (a cash
// book's code, a document's name): every character a file name cannot hold on Windows or on
// POSIX systems (control characters and \ / : * ? " < > |) becomes "_".
QString withFileNameCharacters(const QString& name);

}  // namespace tamevo
