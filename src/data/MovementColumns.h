#pragma once

#include <QLatin1String>

namespace tamevo {

// The columns of the movement table nakit (schema/kasa.sql) that code names one by one: the
// fields a window binds or shows, the values the ledger reads and writes, the groupings of the
// reports. Statements keep the names in their own text.
namespace movementColumn {

inline constexpr QLatin1String id{"nid"};
inline constexpr QLatin1String day{"islem_tarihi"};
inline constexpr QLatin1String dueDay{"islem_vadesi"};
inline constexpr QLatin1String in{"borc_tutar"};
inline constexpr QLatin1String out{"alacak_tutar"};
inline constexpr QLatin1String type{"neden"};
inline constexpr QLatin1String currency{"doviz_cinsi"};
inline constexpr QLatin1String currencyIn{"doviz_borc"};
inline constexpr QLatin1String currencyOut{"doviz_alacak"};
inline constexpr QLatin1String rate{"doviz_kuru"};
inline constexpr QLatin1String description{"aciklama"};
inline constexpr QLatin1String source{"bankaadi"};
// The movement's own identity, made by the desk that entered it.
inline constexpr QLatin1String identity{"kimlik"};

}  // namespace movementColumn

}  // namespace tamevo
