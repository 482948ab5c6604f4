#pragma once

#include "data/Session.h"
#include "ledger/Ledger.h"
#include "support/ServerFixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace tamevo::test {

// Another desk on the server the program under test uses: a program of its own, here its
// session and its ledger on a day of TL of the book K01's 2021.
struct OtherDesk {
    explicit OtherDesk(const QDate& day) : day(day)
    {
        session.openStartupConnections();
        session.kasaac(QStringLiteral("K01"), QStringLiteral("2021"), {});
        ledger.emplace(session);
        ledger->setCurrencySelection(CurrencySelection::of(QStringLiteral("TL")));
        ledger->setPickerDate(day);
        ledger->openBook();
    }
    ~OtherDesk()
    {
        ledger.reset();
        session.kasaConnection.close();
        session.generalConnection.close();
    }
    OtherDesk(const OtherDesk&) = delete;
    OtherDesk& operator=(const OtherDesk&) = delete;

    // Money in on the desk's day.
    void save(double in)
    {
        ledger->appendMovement();
        ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), in);
        ASSERT_EQ(ledger->saveMovement({day, QStringLiteral("TL"), {}}), Ledger::SaveResult::Saved);
    }
    // Changes the money in of the movement `nid` of the desk's day, or deletes it without an
    // amount.
    void change(qint64 nid, std::optional<double> in)
    {
        ledger->yenile();
        ASSERT_TRUE(ledger->locateMovement(day, nid));
        if (!in) {
            ledger->deleteCurrentMovement();
            return;
        }
        ASSERT_TRUE(ledger->editCurrentMovement());
        ledger->movementEntry().setValue(QStringLiteral("borc_tutar"), *in);
        ASSERT_EQ(ledger->saveMovement({day, QStringLiteral("TL"), {}}), Ledger::SaveResult::Saved);
    }

    // Lets the message loop run as long as a desk takes to follow another's notice.
    static void letTheNoticeArrive()
    {
        waitUntil([] { return false; }, 500);
    }

    const QDate day;
    Session session;
    std::optional<Ledger> ledger;
};

}  // namespace tamevo::test
