#pragma once

#include <QString>

namespace tamevo {

// The pseudo-currency of the selection lists: all currencies, never stored.
inline const QString kAllCurrencies = QStringLiteral("Hepsi");

// What a currency box that offers "Hepsi" beside the codes has chosen: every currency, one
// code, or nothing (an empty box).
class CurrencySelection {
public:
    CurrencySelection() = default;
    static CurrencySelection all() { return CurrencySelection(Kind::All, {}); }
    static CurrencySelection of(const QString& code) { return CurrencySelection(Kind::One, code); }
    // The choice a box's text makes: "Hepsi" is every currency, an empty text nothing. The
    // one place that reads the pseudo-currency back.
    static CurrencySelection fromBoxText(const QString& text);

    bool isAll() const { return kind_ == Kind::All; }
    // The code compared with doviz_cinsi; empty without a currency condition (every currency,
    // or nothing chosen).
    QString code() const { return kind_ == Kind::One ? code_ : QString(); }

    friend bool operator==(const CurrencySelection&, const CurrencySelection&) = default;

private:
    enum class Kind { Nothing, All, One };
    CurrencySelection(Kind kind, const QString& code) : kind_(kind), code_(code) {}

    Kind kind_ = Kind::Nothing;
    QString code_;
};

}  // namespace tamevo
