// Posting the pay run's payments into QVBTRANSFER: the row's key and texts, the sort codes, the
// amount chosen by currency and split payment, payee postings that add up, and the two payments
// of an employee paid in both currencies.
#include "codes/coderows.h"

#include "db/dberror.h"
#include "payments/cobank.h"
#include "payments/transferposting.h"

#include <QSqlQuery>

namespace {

using codetest::CodeTest;

class TransferPosting : public CodeTest {
protected:
    void SetUp() override
    {
        CodeTest::SetUp();
        qv::Context& c = qv::ctx();
        c.p7flag99 = "N";
        c.p7flag112 = "N";
        c.p7flag122 = "E";
        insertRow("QVBNK", {{"B3COMP", "ABC"}, {"B3BANK", 7}, {"B3NAME", "Seven Bank"}, {"B3SORTLENGTH", "7"}});
        insertRow("QVBNK", {{"B3COMP", "ABC"}, {"B3BANK", 5}, {"B3NAME", "Five Bank"}, {"B3SORTLENGTH", "5"}});
        insertRow("QVBRANCH", {{"B1COMP", "ABC"}, {"B1BANK", 7}, {"B1BRANCH", 1}, {"B1NAME", "Main"}, {"B1SORTCODE", "1234 56"}});
        insertRow("QVBRANCH", {{"B1COMP", "ABC"}, {"B1BANK", 5}, {"B1BRANCH", 2}, {"B1NAME", "Town"}, {"B1SORTCODE", "123"}});
        qv::TransferPost& t = qv::transferpost();
        t = qv::TransferPost{};
        t.m1number = "00001";
        t.bank = 7;
        t.branch = 1;
        t.acnt = "1234,5678";
        t.field1 = "63-123456A,07";
        t.field2 = "Tendai";
        t.field3 = "Moyo";
        t.fullname = "Tendai Moyo";
        t.ppt = "  1";
        t.cost = "ADMIN";
        t.cell = "0771234567890";
        t.sex = "M";
        t.status = "N";
        t.pmethod = "B";
        t.localnet = 1500.25;
        t.usdnet = 220.50;
        t.cashpaid = 300;
    }

    static QString rtrim(QString s)
    {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    }
    struct Row {
        QString number, acnt, field1, longcode, shortcode, nst, empno, cell, ppt;
        double net = 0;
    };
    std::vector<Row> rows()
    {
        std::vector<Row> out;
        QSqlQuery q = qv::dm().ibquorin.exec(
            "select b7number, b7acnt, b7field1, b7longsortcode, b7sortcode, b7nst, b7empno, b7cell, b7ppt, b7net"
            " from qvbtransfer where b7comp = 'ABC' order by b7number, b7nst");
        while (q.next()) {
            Row r;
            r.number = q.value(0).toString().trimmed();
            r.acnt = q.value(1).toString().trimmed();
            r.field1 = q.value(2).toString();
            r.longcode = q.value(3).toString().trimmed();
            r.shortcode = q.value(4).toString().trimmed();
            r.nst = rtrim(q.value(5).toString());
            r.empno = rtrim(q.value(6).toString());
            r.cell = rtrim(q.value(7).toString());
            r.ppt = rtrim(q.value(8).toString());
            r.net = q.value(9).toDouble();
            out.push_back(r);
        }
        return out;
    }
    // The table key as a database had it before the currency was put into it.
    void keyWithoutCurrency()
    {
        QSqlQuery q = qv::dm().ibquorin.exec("select rdb$constraint_name from rdb$relation_constraints where rdb$relation_name ="
                                              " 'QVBTRANSFER' and rdb$constraint_type = 'PRIMARY KEY'");
        ASSERT_TRUE(q.next());
        const QString name = q.value(0).toString().trimmed();
        exec(QStringLiteral("alter table qvbtransfer drop constraint %1").arg(name));
        exec("alter table qvbtransfer add primary key (b7comp, b7number, b7bank, b7branch, b7acnt)");
        qv::dm().ibquorin.commit();
    }
};

TEST_F(TransferPosting, NewRowTakesKeyTextsSortCodesAndLocalNet)
{
    qv::f275posttrfr();
    EXPECT_EQ(qv::ctx().foundflag, "N");
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].number, "00001");
    EXPECT_EQ(r[0].acnt, "1234 5678");          // a comma becomes a blank
    EXPECT_EQ(r[0].field1, "63-123456A 07");
    EXPECT_EQ(r[0].longcode, "0123456");        // six digits, one leading zero to seven
    EXPECT_EQ(r[0].shortcode, "23456");         // the last five
    EXPECT_EQ(r[0].nst, "N");
    EXPECT_EQ(r[0].empno, "00001");
    EXPECT_EQ(r[0].cell, "077123456789");       // cut to 12
    EXPECT_EQ(r[0].ppt, "  1");
    EXPECT_DOUBLE_EQ(r[0].net, 1500.25);
}

TEST_F(TransferPosting, FiveDigitBankTakesTheShortCode)
{
    qv::transferpost().bank = 5;
    qv::transferpost().branch = 2;
    qv::f275posttrfr();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].longcode, "123");
    EXPECT_EQ(r[0].shortcode, "123");

    QString l, s;
    qv::transferSortCodes("12 3", 5, l, s);
    EXPECT_EQ(l, "123");
    qv::transferSortCodes("123", 7, l, s);
    EXPECT_EQ(l, "0000123");
    EXPECT_EQ(s, "123");
}

TEST_F(TransferPosting, AmountByCurrencyAndSplitPayment)
{
    struct Case {
        const char *mode, *split, *nst;
        double net;
    } cases[] = {
        {"E", "N", "N", 1500.25}, {"E", "N", "Y", 220.50},
        {"A", "N", "Y", 1500.25},   // all in US$: the local net is the US$ pay
        {"N", "Y", "N", 300},       // split payment, single currency: the cash-paid part
        {"E", "Y", "N", 1500.25},   // split payment in two currencies: the net
    };
    for (const Case& k : cases) {
        exec("delete from qvbtransfer");
        qv::ctx().p7flag122 = k.mode;
        qv::ctx().p7flag112 = k.split;
        qv::transferpost().nstflag = k.nst;
        qv::f275posttrfr();
        const auto r = rows();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_DOUBLE_EQ(r[0].net, k.net) << k.mode << k.split << k.nst;
    }
}

TEST_F(TransferPosting, SecondPostingReplacesUnlessPayeePostingsAddUp)
{
    qv::f275posttrfr();
    qv::transferpost().localnet = 100;
    qv::f275posttrfr();
    EXPECT_EQ(qv::ctx().foundflag, "Y");
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_DOUBLE_EQ(rows()[0].net, 100);

    // Two employees paid to one payee account add up on the payee's row.
    exec("delete from qvbtransfer");
    qv::ctx().p7flag99 = "Y";
    insertRow("QVMASTER", {{"M1COMP", "ABC"}, {"M1NUMBER", "00009"}, {"M1BANK", 7}, {"M1BRANCH", 1}});
    qv::TransferPost& t = qv::transferpost();
    t.m1masterman = "00009";
    t.bank = 5;   // the payee's own bank and branch are used
    t.branch = 2;
    t.localnet = 400;
    qv::f275posttrfr();
    t.m1number = "00002";
    t.localnet = 250.50;
    qv::f275posttrfr();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].number, "00009");
    EXPECT_EQ(r[0].longcode, "0123456");
    EXPECT_EQ(r[0].empno, "00002");
    EXPECT_DOUBLE_EQ(r[0].net, 650.50);
}

TEST_F(TransferPosting, UsdPaymentNeverOverwritesTheLocalRowOfTheSameAccount)
{
    keyWithoutCurrency();
    qv::f275posttrfr();
    qv::transferpost().nstflag = "Y";
    // The table key without the currency cannot hold both: the posting fails, the local row stays.
    EXPECT_THROW(qv::f275posttrfr(), qv::DbError);
    auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].nst, "N");
    EXPECT_DOUBLE_EQ(r[0].net, 1500.25);
}

TEST_F(TransferPosting, EmployeePaidInBothCurrenciesKeepsBothAmounts)
{
    // A company database keys the transfers by currency too.
    qv::f275posttrfr();
    qv::transferpost().nstflag = "Y";
    qv::f275posttrfr();
    EXPECT_EQ(qv::ctx().foundflag, "N");
    // A rerun replaces each currency's amount, never adds one to the other.
    qv::transferpost().nstflag = "N";
    qv::f275posttrfr();
    qv::transferpost().nstflag = "Y";
    qv::f275posttrfr();
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].nst, "N");
    EXPECT_DOUBLE_EQ(r[0].net, 1500.25);
    EXPECT_EQ(r[1].nst, "Y");
    EXPECT_DOUBLE_EQ(r[1].net, 220.50);
}

TEST_F(TransferPosting, AccountPrefix)
{
    qv::cobank().preacnt = "26 37";
    EXPECT_EQ(qv::f283preacnt("771 234 567"), "2637771234567   ");   // thirteen characters padded to 16
    qv::cobank().preacnt = "";
    EXPECT_EQ(qv::f283preacnt("1234 5678 9012 3456 78"), "1234567890123   ");   // non-blanks of the first 16
    EXPECT_EQ(qv::f283preacnt("12345678901234567890"), "1234567890123456");
}

} // namespace
