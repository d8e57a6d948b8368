// The company bank context: the company's QVCOBANK row, beside another company's, with the account
// fallback and the US$ flag defaults of the paying account sets.
#include "payments/cobank.h"

#include "common/companytest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The bank data lives in one shared CompanyBank reached through cobank(), so a test changes the
// same object that f17readcobank() fills and then reads it back. Rows go in with addRow(), and
// company "ABC" is the one the reads are made for.
class CompanyBankContext : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ctx().p7flag122 = QStringLiteral("E");
        // Without this reset the sets read by one test would still stand in the next, because a
        // read that finds no row leaves the object as it is.
        cobank() = CompanyBank{};
    }
    // The extra text is glued on straight after b4comp, so it must begin with a comma and name as
    // many columns as there are values. Two values give "values (?, ?, ?)", the first mark being
    // the company.
    void addRow(const QString& comp, const QString& extra = QString(), const QVariantList& values = {})
    {
        QVariantList binds{comp};
        binds << values;
        exec(QStringLiteral("insert into qvcobank (b4comp") + extra + QStringLiteral(") values (?") +
                 QString(", ?").repeated(int(values.size())) + QStringLiteral(")"),
             binds);
    }
};

TEST_F(CompanyBankContext, ReadsTheSetsOfThisCompany)
{
    addRow(QStringLiteral("ABC"),
           QStringLiteral(", b4name, b4preacnt, b4fileid, b4qemail, b4bank, b4branch, b4sortcode, b4recid, b4senderid, b4acnt, "
                          "b4acno, b4curr1, b4bbank, b4bbranch, b4bsortcode, b4brecid, b4bsendid, b4bacno, b4curr2, b4ebank, "
                          "b4eacnt, b4curr5"),
           {"CBZ Bank", "0077", 42, "pay@abc.co.zw", 3, 12, "06101", "REC1", "SND1", "4500123", "OLD1", "N", 5, 7, "1234567",
            "REC2", "SND2", "99887766", "", 9, "55443322", "Y"});
    addRow(QStringLiteral("XYZ"), QStringLiteral(", b4name, b4bank, b4acnt"), {"Other Bank", 8, "111"});
    f17readcobank();
    const CompanyBank& b = cobank();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
    EXPECT_EQ(b.bankname, QStringLiteral("CBZ Bank"));
    EXPECT_EQ(b.preacnt, QStringLiteral("0077"));
    EXPECT_EQ(b.fileid, 42);
    EXPECT_EQ(b.qemail, QStringLiteral("pay@abc.co.zw"));
    // Set 1: its own account (the older column is not used).
    EXPECT_EQ(b.sets[1].bank, 3);
    EXPECT_EQ(b.sets[1].branch, 12);
    EXPECT_EQ(b.sets[1].sortcode, QStringLiteral("06101"));
    EXPECT_EQ(b.sets[1].recid, QStringLiteral("REC1"));
    EXPECT_EQ(b.sets[1].senderid, QStringLiteral("SND1"));
    EXPECT_EQ(b.sets[1].acnt, QStringLiteral("4500123"));
    EXPECT_EQ(b.sets[1].usdflag, QStringLiteral("N"));
    // Set 2: no account, so the prefix and the older account; an empty US$ flag is "N" in mode "E".
    EXPECT_EQ(b.sets[2].bank, 5);
    EXPECT_EQ(b.sets[2].senderid, QStringLiteral("SND2"));
    // The prefix "0077" goes before the older account "99887766". Set 1 has an account of its own,
    // so neither the prefix nor its older "OLD1" shows there.
    EXPECT_EQ(b.sets[2].acnt, QStringLiteral("007799887766"));
    EXPECT_EQ(b.sets[2].usdflag, QStringLiteral("N"));
    EXPECT_EQ(b.sets[5].acnt, QStringLiteral("55443322"));
    EXPECT_EQ(b.sets[5].usdflag, QStringLiteral("Y"));
    // The row names no column of set 3, and the prefix alone must not become an account number.
    EXPECT_EQ(b.sets[3].acnt, QString());
    // Set 1 is the company's own account.
    EXPECT_EQ(ctx().companybank, 3);
    EXPECT_EQ(ctx().companyacnt, QStringLiteral("4500123"));
}

TEST_F(CompanyBankContext, EmptyUsdFlagsFollowTheCurrencyModeAndService)
{
    addRow(QStringLiteral("ABC"), QStringLiteral(", b4name, b4curr3"), {"Bank", "N"});
    struct Case {
        const char *mode, *letter, *expect;
    } cases[] = {{"E", "", "N"}, {"A", "", "Y"}, {"N", "J", "Y"}, {"C", "E", "N"}};
    // The row is read again for each case because the empty flags are filled during the read, from
    // the mode and the service letter standing at that moment. Letter "J" gives "Y" even under
    // mode "N".
    for (const Case& k : cases) {
        ctx().p7flag122 = QLatin1String(k.mode);
        cobank().tfrletter = QLatin1String(k.letter);
        f17readcobank();
        // Set 3 is left out here because its flag is stored as "N", and a stored flag wins over
        // the default, as the check after this loop shows under mode "A" too.
        for (int n : {1, 2, 4, 5}) EXPECT_EQ(cobank().sets[size_t(n)].usdflag, QLatin1String(k.expect)) << k.mode << k.letter << n;
        EXPECT_EQ(cobank().sets[3].usdflag, QStringLiteral("N"));
    }
}

TEST_F(CompanyBankContext, NoRowKeepsWhatWasRead)
{
    addRow(QStringLiteral("XYZ"), QStringLiteral(", b4name, b4bank"), {"Other Bank", 8});
    // These values differ from the other company's 8 and "Other Bank", so the checks tell a kept
    // value from one read out of the wrong row.
    cobank().bankname = QStringLiteral("Earlier");
    cobank().sets[1].bank = 4;
    ctx().companybank = 4;
    f17readcobank();
    EXPECT_EQ(ctx().foundflag, QStringLiteral("N"));
    EXPECT_EQ(cobank().bankname, QStringLiteral("Earlier"));
    EXPECT_EQ(cobank().sets[1].bank, 4);
    EXPECT_EQ(ctx().companybank, 4);
}

} // namespace
