// The all-allowances and all-deductions listings on a company beside a second company with the same
// employee numbers: what the run lists of the current lines (codes, currencies, employees read, the
// separate allowance run), the period lines no run stores (sub-cent amounts, long quantities, a
// code without its row, 2024 ZWL periods, lines stored out of order), that each printed line is
// its stored line and the totals are their sums, the file names, and that a failure part way keeps
// nothing. The period listings of the runs' own lines are tested over them in
// app_payruncodelistings.
#include "reports/masterfile/codelistings.h"
#include "reports/common/monthendset.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "support/fixtures.h"
#include "platform/dialogs.h"
#include "reports/engine/reportrender.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

// The listing of periods `from` to `to` of 2024, allowances or deductions.
CodeListingOptions periodListing(bool deductions, int from, int to)
{
    CodeListingOptions o;
    o.deductions = deductions;
    o.callmode = QStringLiteral("P");
    o.year = 2024;
    o.fromperiod = from;
    o.toperiod = to;
    return o;
}

class CodeListings : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs_ = d.get();
        held_ = setDialogs(std::move(d));
        Context& c = ctx();
        c.c2period = 3;
        c.c2paydate = QStringLiteral("25/03/2024");
        c.p7flag122 = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString k = QString::fromLatin1(comp);
            // Two companies in one file (the take-on gives each its own): pay points, switches and codes of both by hand, codes 105 and 200
            // among them, which a listing never lists.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Office')"), {k});
            exec(QStringLiteral("insert into qvparam (p7comp, p7flag35, p7flag36) values (?, 'N', 'N')"), {k});
            for (int code : {4, 5, 105, 200, 230})
                exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values (?, ?, ?, 'N')"),
                     {k, code, QStringLiteral("Allowance number %1 long").arg(code)});
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 20, 'Union', 'N')"), {k});
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values (?, 30, 'Dollar Fund', 'Y')"), {k});
            // 1001 and 1002 current, 1003 absent.
            const std::pair<const char*, const char*> staff[] = {{"1001", "N"}, {"1002", "N"}, {"1003", "Y"}};
            for (const auto& [number, absent] : staff)
                // The employees of both companies by hand, one of them absent, with numbers no employee routine justifies.
                exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1fullname, m1ppt, m1absent, m1endyr, m1enddm) "
                                    "values (?, ?, ?, 'F', ?, '001', ?, 0, 0)"),
                     {k, QString::fromLatin1(number), QStringLiteral("Name") + QString::fromLatin1(number),
                      QStringLiteral("Full ") + QString::fromLatin1(number), QString::fromLatin1(absent)});
        }
        // Earnings: code, quantity, amount, ZWG and US$ parts, current mark.
        earn(QStringLiteral("1001"), 1, 4, 2, 100.25, 80.25, 20, "Y");
        earn(QStringLiteral("1001"), 2, 105, 1, 999, 999, 0, "Y");   // never listed
        earn(QStringLiteral("1001"), 3, 0, 0, 500, 500, 0, "Y");     // net salary
        earn(QStringLiteral("1002"), 1, 5, 3, 40.5, 40.5, 0, "Y");
        earn(QStringLiteral("1002"), 2, 200, 1, 7, 7, 0, "Y");       // never listed
        earn(QStringLiteral("1002"), 3, 230, 1, 15, 0, 15, "Y");
        earn(QStringLiteral("1002"), 4, 4, 1, 11, 11, 0, "N");       // not this period's
        earn(QStringLiteral("1003"), 1, 4, 1, 60, 60, 0, "Y");       // absent
        // The other company's line, in the same file.
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt, e2curr) values ('XYZ', '1001', 1, 4, 1, 777, 'Y')"));
        // Deductions.
        // Standing deductions as the deductions screen keeps them, one of a US$ code and one of nothing.
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '1001', 1, 20, 12.5)"));
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '1002', 1, 30, 8)"));
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '1002', 2, 20, 0)"));
        // The other company's deduction, in the same file.
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('XYZ', '1001', 1, 20, 66)"));
        // The other company's listing rows stay.
        // Listing rows the other company's run left, in the same file.
        exec(QStringLiteral("insert into qvallp (a3comp, a3ppt, a3number, a3allow, a3seq, a3amt) values ('XYZ', '001', '1001', 4, 1, 1)"));
        exec(QStringLiteral("insert into qvdedp (d4comp, d4ppt, d4number, d4dedn, d4seq, d4amt) values ('XYZ', '001', '1001', 20, 1, 1)"));
    }
    void TearDown() override
    {
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    void earn(const QString& number, int seq, int code, double qty, double amt, double rtgs, double nts, const char* curr)
    {
        // A standing line with its local and US$ parts as generation splits them, lines of codes never listed and of another period.
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt, e2rtgsamt, e2ntsamt, e2curr) "
                            "values ('ABC', ?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, seq, code, qty, amt, rtgs, nts, QString::fromLatin1(curr)});
    }
    // The company's listing rows: "number code desc amt usd".
    QStringList listed(bool dedns)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(
            dedns ? QStringLiteral("select d4number, d4dedn, d4desc, d4amt, d4usdamt from qvdedp where d4comp = 'ABC' order by d4dedn, d4number")
                  : QStringLiteral("select a3number, a3allow, a3desc, a3amt, a3usdamt from qvallp where a3comp = 'ABC' order by a3allow, a3number"));
        while (q.next())
            out << QStringList{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString().trimmed(),
                               q.value(3).isNull() ? QStringLiteral("-") : QString::number(q.value(3).toDouble()),
                               q.value(4).isNull() ? QStringLiteral("-") : QString::number(q.value(4).toDouble())}
                       .join(QLatin1Char(' '));
        return out;
    }
    QString printedText(const CodeListingOptions& o, const QString& mode = QStringLiteral("P"))
    {
        rep::MemoryRows* rows = nullptr;
        rep::LayoutPtr lay = codeListingLayout(o, mode, rows);
        const rep::Document doc = rep::render(*lay, mode != QLatin1String("E"));
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all.join(QLatin1Char('\n'));
    }

    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Dialogs> held_;
};

TEST_F(CodeListings, CurrentAllowancesListTheCurrentLinesOfTheListedCodes)
{
    CodeListingOptions o;
    CodeListingResult r;
    ASSERT_TRUE(runCodeListing(o, r));
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(listed(false), (QStringList{QStringLiteral("1001 0 Net Salary 500 0"), QStringLiteral("1001 4 Allowance nu 100.25 0"),
                                          QStringLiteral("1002 5 Allowance nu 40.5 0"), QStringLiteral("1002 230 Allowance nu 15 0")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvallp where a3comp = 'XYZ'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select p7flag35 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag35 from qvparam where p7comp = 'XYZ'")).toString().trimmed(), QStringLiteral("N"));
    const QString text = printedText(o);
    EXPECT_TRUE(text.contains(QStringLiteral("Net Salary"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("999"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("777"))) << text.toStdString();
    // Company totals: the sum of the amounts listed.
    EXPECT_TRUE(text.contains(QStringLiteral("655.75"))) << text.toStdString();
}

TEST_F(CodeListings, CurrencyModesAndTheSeparateAllowanceRun)
{
    struct Case {
        const char *p7flag122, *c2f6;
        QStringList expected;
    };
    const Case cases[] = {
        {"E", "N",
         {QStringLiteral("1001 0 Net Salary 500 0"), QStringLiteral("1001 4 Allowance nu 80.25 20"), QStringLiteral("1002 5 Allowance nu 40.5 0"),
          QStringLiteral("1002 230 Allowance nu 0 15")}},
        {"A", "N",
         {QStringLiteral("1001 0 Net Salary 0 500"), QStringLiteral("1001 4 Allowance nu 0 100.25"), QStringLiteral("1002 5 Allowance nu 0 40.5"),
          QStringLiteral("1002 230 Allowance nu 0 15")}},
        {"N", "Y", {QStringLiteral("1001 4 Allowance nu 100.25 0")}},
    };
    for (const Case& k : cases) {
        ctx().p7flag122 = QString::fromLatin1(k.p7flag122);
        ctx().c2f6 = QString::fromLatin1(k.c2f6);
        CodeListingResult r;
        ASSERT_TRUE(runCodeListing(CodeListingOptions{}, r));
        EXPECT_EQ(listed(false), k.expected) << k.p7flag122 << k.c2f6;
    }
    // With the separate run only code 4 prints.
    const QString text = printedText(CodeListingOptions{});
    EXPECT_FALSE(text.contains(QStringLiteral("Net Salary"))) << text.toStdString();
}

TEST_F(CodeListings, CurrentDeductionsByTheirCodesCurrency)
{
    CodeListingOptions o;
    o.deductions = true;
    CodeListingResult r;
    ASSERT_TRUE(runCodeListing(o, r));
    // The US$ code in the US$ column only; a standing line of 0 is listed.
    EXPECT_EQ(listed(true), (QStringList{QStringLiteral("1001 20 Union 12.5 -"), QStringLiteral("1002 20 Union 0 -"),
                                         QStringLiteral("1002 30 Dollar Fund - 8")}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvdedp where d4comp = 'XYZ'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select p7flag36 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    const QString text = printedText(o);
    EXPECT_FALSE(text.contains(QStringLiteral("66"))) << text.toStdString();
}

// More lines than the run sends to the server at once: every line is its own row with its period and
// its sequence in the period, whatever order the lines were stored in, in the period's currency; the
// layout prints them in period and sequence order.
TEST_F(CodeListings, ManyPeriodDeductionsEachListedInOrder)
{
    // By hand: a 2024 calendar no take-on of this program starts (its first year is 2025 or later).
    addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("25/01/2024"), QStringLiteral("31/01/2024"));
    addPeriod(QStringLiteral("ABC"), 2024, 2, QStringLiteral("25/02/2024"), QStringLiteral("29/02/2024"));
    // By hand: the calendar's US$ letter on a period without company totals (a take-on's first period no run has paid yet).
    exec(QStringLiteral("update qvcodates set c3usenostra = 'A' where c3comp = 'ABC' and c3period = 2"));
    // 1001: 40 lines of period 1 and 3 of period 2; 1002: 30 of period 2. Stored last first.
    struct Stored {
        QString number;
        int period, seq;
    };
    std::vector<Stored> stored;
    for (int s = 1; s <= 40; ++s)
        stored.push_back({QStringLiteral("1001"), 1, s});
    for (int s = 1; s <= 3; ++s)
        stored.push_back({QStringLiteral("1001"), 2, s});
    for (int s = 1; s <= 30; ++s)
        stored.push_back({QStringLiteral("1002"), 2, s});
    auto amountOf = [](const Stored& l) { return l.period * 1000 + l.seq + 0.25; };
    for (auto it = stored.rbegin(); it != stored.rend(); ++it)
        // By hand: more lines than the listing sends to the server at once, stored last first; the update stores a period's lines in their
        // sequence, so no run makes this order.
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', ?, 2024, ?, ?, ?, ?)"),
             {it->number, it->period, it->seq, it->seq % 2 ? 20 : 30, amountOf(*it)});
    CodeListingOptions o = periodListing(true, 1, 2);
    CodeListingResult r;
    ASSERT_TRUE(runCodeListing(o, r));
    EXPECT_EQ(r.posted, int(stored.size()));
    // "number seq period code desc amt usd", in period and sequence order.
    QStringList expected;
    for (const Stored& l : stored) {
        const bool dollar = l.seq % 2 == 0 || l.period == 2;   // code 30 is a US$ code; period 2 is paid in US$
        const QString amt = QString::number(amountOf(l));
        expected << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(l.number)
                        .arg(l.seq)
                        .arg(l.period)
                        .arg(l.seq % 2 ? 20 : 30)
                        .arg(l.seq % 2 ? QStringLiteral("Union") : QStringLiteral("Dollar Fund"), dollar ? QStringLiteral("-") : amt,
                             dollar ? amt : QStringLiteral("-"));
    }
    QStringList got;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d4number, d4seq, d4period, d4dedn, d4desc, d4amt, d4usdamt, d4ppt, d4appt from qvdedp "
                                                    "where d4comp = 'ABC' order by d4number, d4period, d4seq"));
    while (q.next()) {
        EXPECT_EQ(q.value(7).toString().trimmed(), QStringLiteral("001"));
        EXPECT_EQ(q.value(8).toString().trimmed(), QStringLiteral("001"));
        got << QStringList{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString().trimmed(), q.value(5).isNull() ? QStringLiteral("-") : QString::number(q.value(5).toDouble()),
                           q.value(6).isNull() ? QStringLiteral("-") : QString::number(q.value(6).toDouble())}
                   .join(QLatin1Char(' '));
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvdedp where d4comp = 'XYZ'")).toInt(), 1);
}

// The period allowances: lines of whole cents in a currency the rule gives by code and period are
// listed by the engine, the others by the rule line by line (sub-cent amounts, quantities of more
// than four decimals, a code without its row, a 2024 ZWL period restated in ZiG); either way each
// row is the line as the rule lists it, only of the company's listed employees and codes.
TEST_F(CodeListings, PeriodAllowancesEachLineAsTheRuleListsIt)
{
    // By hand: a 2024 calendar no take-on of this program starts (its first year is 2025 or later).
    addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("25/01/2024"), QStringLiteral("31/01/2024"));
    addPeriod(QStringLiteral("ABC"), 2024, 2, QStringLiteral("25/02/2024"), QStringLiteral("29/02/2024"));
    // By hand: the calendar's US$ letter on a period without company totals (a take-on's first period no run has paid yet).
    exec(QStringLiteral("update qvcodates set c3usenostra = 'A' where c3comp = 'ABC' and c3period = 2"));
    struct Stored {
        const char *comp, *number;
        int period, seq, code;
        double qty, amt;
    };
    const Stored stored[] = {
        {"ABC", "1001", 2, 1, 4, 1, 50},            // US$ in the calendar, no company totals: nothing
        {"ABC", "1001", 1, 1, 4, 2, 100.25},
        {"ABC", "1001", 1, 2, 230, 1, 15},          // a US$ code
        {"ABC", "1001", 1, 3, 0, 0, 500},           // net salary
        {"ABC", "1001", 1, 4, 5, 1.23456, 10.005},  // rounded by the rule
        {"ABC", "1001", 1, 5, 7, 1, 3},             // no code row
        {"ABC", "1001", 1, 6, 105, 1, 999},         // never listed
        {"ABC", "1001", 1, 7, 4, 1, 0},             // nothing
        {"ABC", "1002", 2, 1, 5, 1, -20.5},
        {"ABC", "1003", 1, 1, 4, 1, 60},            // absent
        {"XYZ", "1001", 1, 1, 4, 1, 777},           // the other company
    };
    for (const Stored& l : stored)
        // By hand: lines no run stores: sub-cent amounts and quantities of five decimals, a code without its row, lines of nothing, 2024
        // ZWL periods and the other company's line in the same file.
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt) "
                            "values (?, ?, 2024, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(l.comp), QString::fromLatin1(l.number), l.period, l.seq, l.code, l.qty, l.amt});
    struct Case {
        bool convert;
        QStringList expected;   // "number period seq code desc qty amt usd"
    };
    const Case cases[] = {
        {false,
         {QStringLiteral("1001 1 1 4 Allowance nu 2 100.25 0"), QStringLiteral("1001 1 2 230 Allowance nu 1 0 15"),
          QStringLiteral("1001 1 3 0 Net Salary 0 500 0"), QStringLiteral("1001 1 4 5 Allowance nu 1.2346 10 0"), QStringLiteral("1001 1 5 7  1 3 0"),
          QStringLiteral("1001 2 1 4 Allowance nu 1 0 0"), QStringLiteral("1002 2 1 5 Allowance nu 1 0 0")}},
        // Period 1 still paid in ZWL: its local amounts restated in ZiG.
        {true,
         {QStringLiteral("1001 1 1 4 Allowance nu 2 0.04 0"), QStringLiteral("1001 1 2 230 Allowance nu 1 0 15"),
          QStringLiteral("1001 1 3 0 Net Salary 0 0.2 0"), QStringLiteral("1001 1 4 5 Allowance nu 1.2346 0 0"), QStringLiteral("1001 1 5 7  1 0 0"),
          QStringLiteral("1001 2 1 4 Allowance nu 1 0 0"), QStringLiteral("1002 2 1 5 Allowance nu 1 0 0")}},
    };
    for (const Case& k : cases) {
        ctx().periodprezig[1] = k.convert ? QStringLiteral("Y") : QStringLiteral("N");
        CodeListingOptions o = periodListing(false, 1, 2);
        o.convert = k.convert;
        CodeListingResult r;
        ASSERT_TRUE(runCodeListing(o, r));
        EXPECT_EQ(r.read, 2);
        EXPECT_EQ(r.posted, int(k.expected.size()));
        QStringList got;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a3number, a3period, a3seq, a3allow, a3desc, a3qty, a3amt, a3usdamt, a3ppt, a3appt "
                                                        "from qvallp where a3comp = 'ABC' order by a3number, a3period, a3seq"));
        while (q.next()) {
            EXPECT_EQ(q.value(8).toString().trimmed(), QStringLiteral("001"));
            EXPECT_EQ(q.value(9).toString().trimmed(), QStringLiteral("001"));
            got << QStringList{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                               q.value(4).toString().trimmed(), QString::number(q.value(5).toDouble()), QString::number(q.value(6).toDouble()),
                               QString::number(q.value(7).toDouble())}
                       .join(QLatin1Char(' '));
        }
        EXPECT_EQ(got, k.expected) << k.convert;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvallp where a3comp = 'XYZ'")).toInt(), 1);
    }
    ctx().periodprezig[1].clear();
    // Code 4 of 1001: period 1 printed before period 2.
    CodeListingOptions o = periodListing(false, 1, 2);
    CodeListingResult r;
    ASSERT_TRUE(runCodeListing(o, r));
    const QString text = printedText(o);
    const qsizetype first = text.indexOf(QStringLiteral("2 100.25 0.00 1 1001")), second = text.indexOf(QStringLiteral("1 0.00 0.00 2 1001"));
    EXPECT_TRUE(first >= 0 && second > first) << text.toStdString();
}

TEST_F(CodeListings, FileNames)
{
    struct Case {
        bool dedns;
        const char* mode;
        int from, to;
        bool totals;
        const char* expected;
    };
    ctx().periodpayday[7] = QStringLiteral("25/07/2024");
    const Case cases[] = {
        {false, "C", 0, 0, false, "All Current Allowances Per 3  250324"},
        {true, "C", 0, 0, true, "All Current Deductions Per 3  250324 Totals"},
        {true, "P", 1, 7, true, "YTD Deductions Per 1-7  250724 Totals"},
        {false, "P", 7, 7, false, "YTD Allowances Per 7  250724"},
    };
    for (const Case& k : cases) {
        CodeListingOptions o;
        o.deductions = k.dedns;
        o.callmode = QString::fromLatin1(k.mode);
        o.year = 2024;
        o.fromperiod = k.from;
        o.toperiod = k.to;
        o.totalsOnly = k.totals;
        EXPECT_EQ(codeListingTitle(o), QString::fromLatin1(k.expected));
    }
}

TEST_F(CodeListings, AFailurePartWayKeepsTheEarlierListing)
{
    CodeListingResult r;
    ASSERT_TRUE(runCodeListing(CodeListingOptions{}, r));
    const QStringList before = listed(false);
    exec(QStringLiteral("update qvparam set p7flag35 = 'N' where p7comp = 'ABC'"));
    // The database refuses the second employee's rows: the run stops and undoes its rows.
    exec(QStringLiteral("create exception qvtestrefused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qvtestallp for qvallp before insert as begin if (new.a3number = '1002') then exception qvtestrefused; end"));
    dm().ibquorin.commit();
    dialogs_->clear();
    EXPECT_FALSE(runCodeListing(CodeListingOptions{}, r));
    EXPECT_EQ(listed(false), before);
    EXPECT_EQ(scalar(QStringLiteral("select p7flag35 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(dialogs_->entries().size(), 1u);
}

TEST_F(CodeListings, TotalsOnlyPrintsOneLinePerCodeAndTheCompanyTotals)
{
    CodeListingOptions o;
    CodeListingResult r;
    ASSERT_TRUE(runCodeListing(o, r));
    o.totalsOnly = true;
    o.newPage = true;   // no page per code with the totals alone
    rep::MemoryRows* rows = nullptr;
    rep::LayoutPtr lay = codeListingLayout(o, QStringLiteral("P"), rows);
    EXPECT_FALSE(lay->band(QStringLiteral("dtbppt")).forceNewPage);
    const QString text = printedText(o);
    EXPECT_FALSE(text.contains(QStringLiteral("Full 1001"))) << text.toStdString();   // no detail lines
    EXPECT_TRUE(text.contains(QStringLiteral("100.25"))) << text.toStdString();       // code 4's total
    EXPECT_TRUE(text.contains(QStringLiteral("655.75"))) << text.toStdString();       // the company's
    o.totalsOnly = false;
    const QString detail = printedText(o);
    EXPECT_TRUE(detail.contains(QStringLiteral("Full 1001"))) << detail.toStdString();
}

// The month-end set's listings are the current ones whatever number and scope the routine before
// them left (report 3, the year-to-date scope), written under their names with a new page per code.
TEST_F(CodeListings, TheSetsListingsAreTheCurrentOnesUnderTheirNames)
{
    qvtest::TempRoot root;
    Context& c = ctx();
    c.csvfolder = c.pdffolder = root.path();
    struct Case {
        bool deductions;
        const char* file;
        QStringList rows;
    } cases[] = {
        {false, "ABC All Current Allowances Per 3  250324.csv",
         {QStringLiteral("1001 0 Net Salary 500 0"), QStringLiteral("1001 4 Allowance nu 100.25 0"), QStringLiteral("1002 5 Allowance nu 40.5 0"),
          QStringLiteral("1002 230 Allowance nu 15 0")}},
        {true, "ABC All Current Deductions Per 3  250324.csv",
         {QStringLiteral("1001 20 Union 12.5 -"), QStringLiteral("1002 20 Union 0 -"), QStringLiteral("1002 30 Dollar Fund - 8")}},
    };
    for (const Case& k : cases) {
        c.reportno = 3;
        c.callmode = QStringLiteral("P");
        c.fromperiod = 1;
        c.toperiod = 2;
        c.printmode = QStringLiteral("E");
        ASSERT_TRUE(k.deductions ? d40alldedns() : d30allallows()) << dialogs_->texts().join('|').toStdString();
        EXPECT_EQ(c.reportno, k.deductions ? 1 : 101);
        EXPECT_EQ(c.callmode, QStringLiteral("C"));
        EXPECT_EQ(vars().outfilename, QString::fromLatin1(k.file));
        EXPECT_TRUE(QFileInfo::exists(root.file(QString::fromLatin1(k.file)))) << k.file;
        EXPECT_EQ(listed(k.deductions), k.rows);
        c.printmode = QStringLiteral("F");
        ASSERT_TRUE(k.deductions ? d40alldedns() : d30allallows());
        EXPECT_TRUE(QFileInfo::exists(QFileInfo(root.file(QString::fromLatin1(k.file))).completeBaseName().prepend(root.path() + "/") + ".pdf"))
            << k.file;
    }
}

} // namespace
