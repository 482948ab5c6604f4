/*
 * Builds the Turkish questions shown when this copy's save or delete of a row meets another copy's
 * change or delete, listing the fields as caption and value lines. A caller pairs captions from
 * columnCaption with values in FieldValue, and fieldText renders each value by its type. The texts
 * break lines with "\n\r" throughout, the field lists included.
 */
#include "data/RowConflict.h"

#include "data/Money.h"

#include <QDate>
#include <QHash>
#include <QLocale>

namespace tamevo {

namespace {

// Each field becomes an indented "caption: value" line, joined with the same "\n\r" break the
// questions use; an empty list gives an empty text.
QString fieldLines(const QList<FieldValue>& fields)
{
    QStringList lines;
    for (const FieldValue& field : fields) {
        lines << QStringLiteral("    %1: %2").arg(field.caption, fieldText(field.value));
    }
    return lines.join(QStringLiteral("\n\r"));
}

}  // namespace

QString changedRowQuestion(const QList<FieldValue>& theirs, const QList<FieldValue>& typed)
{
    return QStringLiteral(
               "Bu kaydı siz değiştirirken programın başka bir kopyası da değiştirip sakladı.\n\r"
               "Diğer kopyanın sakladığı:\n\r%1\n\rSizin yazdığınız:\n\r%2\n\r"
               "Sizin yazdığınız değerler saklansın mı?\n\r(Hayır: diğer kopyanın sakladığı "
               "değerler kalır.)")
        .arg(fieldLines(theirs), fieldLines(typed));
}

QString deletedRowQuestion(const QList<FieldValue>& theirs)
{
    return QStringLiteral(
               "Bu kaydı siz silmeden önce programın başka bir kopyası değiştirip sakladı.\n\r"
               "Diğer kopyanın sakladığı:\n\r%1\n\rKayıt yine de silinsin mi?\n\r(Hayır: "
               "kayıt silinmez, diğer kopyanın sakladığı değerler gösterilir.)")
        .arg(fieldLines(theirs));
}

QString vanishedRowQuestion(const QList<FieldValue>& typed)
{
    return QStringLiteral(
               "Bu kaydı siz değiştirirken programın başka bir kopyası sildi.\n\r"
               "Sizin yazdığınız kayıt:\n\r%1\n\rYazdığınız kayıt yeni bir kayıt olarak "
               "saklansın mı?\n\r(Hayır: kayıt silinmiş olarak kalır.)")
        .arg(fieldLines(typed));
}

QString columnCaption(const QString& table, const QString& column)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("nakit.islem_tarihi"), QStringLiteral("İşlem Tarihi")},
        {QStringLiteral("nakit.doviz_cinsi"), QStringLiteral("Para Birimi")},
        {QStringLiteral("nakit.borc_tutar"), QStringLiteral("Kasaya Giren Tutar")},
        {QStringLiteral("nakit.alacak_tutar"), QStringLiteral("Kasadan Çıkan Tutar")},
        {QStringLiteral("nakit.doviz_kuru"), QStringLiteral("Döviz Kuru")},
        {QStringLiteral("nakit.doviz_borc"), QStringLiteral("Kasaya Giren (TL)")},
        {QStringLiteral("nakit.doviz_alacak"), QStringLiteral("Kasadan Çıkan (TL)")},
        {QStringLiteral("nakit.aciklama"), QStringLiteral("Açıklama")},
        {QStringLiteral("nakit.neden"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("nakit.bankaadi"), QStringLiteral("Kaynak")},
        {QStringLiteral("resimnakit.resimadi"), QStringLiteral("Evrak Adı")},
        {QStringLiteral("resimnakit.resim"), QStringLiteral("Evrak Resmi")},
        {QStringLiteral("kasaneden.kasanedenine"), QStringLiteral("İşlem Türü")},
    };
    // Both parts are lowercased, so "NAKIT" and "nakit" match; an unknown column falls back to its
    // name exactly as passed, not lowercased.
    return captions.value(table.toLower() + QLatin1Char('.') + column.toLower(), column);
}

QString fieldText(const QVariant& value)
{
    // Null is checked before the type, so a null date or amount still shows as "(boş)".
    if (value.isNull()) {
        return QStringLiteral("(boş)");
    }
    const QLocale locale;
    switch (value.typeId()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case QMetaType::Double: {
            // An amount shows its two decimals; a rate the four it may have.
            const double number = value.toDouble();
            // Compares the value rounded to kuruş, scaled by 100, with the value rounded to four
            // decimals. 12.5 gives 1250 * 100 == 125000, so it shows with two decimals; 1.2345
            // gives 12300 against 12345, so it shows four.
            const bool whole = roundedUnits(number, 2) * 100 == roundedUnits(number, 4);
            return locale.toString(number, 'f', whole ? 2 : 4);
        }
        case QMetaType::QByteArray:
            // Only the picture's byte count is shown, in the locale's digit grouping.
            return QStringLiteral("%1 baytlık resim")
                .arg(locale.toString(value.toByteArray().size()));
        case QMetaType::QString:
            // Quotes make an empty or space-only text visible and distinct from "(boş)".
            return QLatin1Char('"') + value.toString() + QLatin1Char('"');
        default:
            return value.toString();
    }
}

}  // namespace tamevo
