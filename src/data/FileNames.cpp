#include "data/FileNames.h"

namespace tamevo {

QString withFileNameCharacters(const QString& name)
{
    QString safe = name;
    for (QChar& c : safe) {
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c)) {
            c = QLatin1Char('_');
        }
    }
    return safe;
}

}  // namespace tamevo
