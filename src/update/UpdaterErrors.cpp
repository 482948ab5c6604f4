/*
 * Maps each updater error code to its message text in English, Hungarian or French, held as UTF-8
 * literals in one table whose rows follow the order of the error codes.
 */
#include "update/UpdaterErrors.h"

namespace tamevo {

namespace {

// One row per error code, with one text for each language.
struct Messages {
    const char* english;
    const char* hungarian;
    const char* french;
};

// Indexed by the error code.
constexpr Messages kMessages[] = {
    {"Update is done! Please restart Your application!",
     "A frissítés megtörtént! Indítsa újra az alkalmazást!",
     "Mise à jour effectuée ! Veuillez redémarrer votre application!"},
    {"Not exist the directory of update source!",
     "Nem létezik a frissítés helyeként megadott könyvtár!",
     "Le directory pour la mise à jour n'existe pas !"},
    {"Not exist the update source (application)!",
     "Nem található a friss alkalmazás a forrás könyvtárban!",
     "Le directory pour la mise à jour n'existe pas (application)!"},
    {"Not exist some of other files in directory of update source!",
     "Nem található a fájl a forrás könyvtárban!",
     "Certains fichiers n'existe pas dans le répertoire de mise à jour!"},
    {"Can't create the save directory!", "A mentési könyvtár nem hozható létre!",
     "Ne peut créer le répertore pour la sauvegarde !"},
    {"File copy error!", "Hiba a fájl másolása közben!", "Erreur lors de la copie des fichiers !"},
    {"Files already updated!", "A frissítés már megtörtént!", "Fichier déja à jour!"},
    {"Source directory not defined!", "A frissítés forrás könyvtára nincs megadva!",
     "Le répertoire source n'est pas défini !"},
};

}  // namespace

QString updaterErrorMessage(TZubSimpleUpdaterError code, TZubSimpleUpdaterLanguage language)
{
    // The code's enumerator value is the row index, so the rows must stay in the same order as the
    // codes; the first row is the restart message that a completed run without automatic restart
    // reports.
    const Messages& m = kMessages[static_cast<int>(code)];
    switch (language) {
        case TZubSimpleUpdaterLanguage::sulaHungarian:
            return QString::fromUtf8(m.hungarian);
        case TZubSimpleUpdaterLanguage::sulaFrench:
            return QString::fromUtf8(m.french);
        case TZubSimpleUpdaterLanguage::sulaEnglish:
            break;
    }
    // English is returned for sulaEnglish and also for any language value the switch does not
    // name.
    return QString::fromUtf8(m.english);
}

}  // namespace tamevo
