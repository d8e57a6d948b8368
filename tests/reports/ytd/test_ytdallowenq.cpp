// One employee's allowances and deductions by period over lines no run of this program makes: a
// period of both currencies without a rate (Start of Pay keeps a rate of at least 10), take-on
// lines (period 0) without a company-total row of period 0 (the take-on screens write one), a line
// whose code was retyped after its update; the file titles, the comma-separated file against one
// written by hand with the line of the period without a rate, the totals naming that period, and
// the rules of the captions and the standard deductions. The lines the pay run stores are read in
// app_payrunytdallowenq.
#include "reports/ytd/ytdallowenq.h"

#include "common/companytest.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "support/tablerows.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <cmath>

using namespace qv;
using namespace qv::ytdenq;

namespace {

long long enqCents(double v) { return std::llround(v * 100); }

class YtdAllowEnquiry : public qvtest::CompanyTest {
protected:
    std::unique_ptr<Dialogs> held_;

    void SetUp() override
    {
        CompanyTest::SetUp();
        held_ = setDialogs(std::make_unique<ScriptedDialogs>());
        Context& c = ctx();
        c.c2taxyear = 2025;
        c.c2period = 6;
        c.p7flag122 = QStringLiteral("E");
        c.q1flag41 = QStringLiteral("N");
        // By hand: the company's settings, codes and employees of the lines below, which no run
        // makes (a period without a rate, period 0 without its total row).
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag122) values ('ABC', 'E')"));
        struct Code {
            int code;
            const char* type;
            const char* desc;
            const char* usd;
        };
        for (const Code& a : {Code{0, "T", "Net Salary", "N"}, Code{4, "O", "Bonus", "N"}, Code{8, "N", "Meals", "N"}, Code{9, "X", "Xmas Bonus", "N"},
                              Code{100, "O", "Tax Credit", "N"}, Code{230, "O", "US Allowance", "Y"}})
            // As above: the allowance codes.
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1nstflag, a1reg) values ('ABC', ?, ?, ?, ?, 'Y')"),
                 {a.code, QString::fromLatin1(a.desc), QString::fromLatin1(a.type), QString::fromLatin1(a.usd)});
        for (const Code& d : {Code{20, "", "Union", "N"}, Code{81, "", "Pension", "N"}, Code{100, "", "PAYE", "N"}})
            // As above: the deduction codes.
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', ?, ?, ?)"),
                 {d.code, QString::fromLatin1(d.desc), QString::fromLatin1(d.usd)});
        for (const char* n : {"1001", "1002"})
            // As above: the employees.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1nstsal) values ('ABC', ?, 'Moyo', 'Tendai', '001', 0)"),
                 {QString::fromLatin1(n)});
        // Periods 1 to 5: ZWG only, both, US$ only, both without a rate, ZWG a share of the US$.
        const char* letters[] = {"N", "E", "A", "E", "C"};
        const double rates[] = {25, 25, 25, 0, 25};
        for (int p = 1; p <= 5; ++p) {
            // By hand: period 4 of both currencies has no rate, which Start of Pay never leaves;
            // the other periods stand beside it as its year.
            addPeriod(QStringLiteral("ABC"), 2025, p, QStringLiteral("25/0%1/2025").arg(p), QStringLiteral("25/0%1/2025").arg(p), rates[p - 1],
                      QStringLiteral("N"), p <= 2 ? QStringLiteral("1") : QStringLiteral("2"));
            exec(QStringLiteral("update qvcodates set c3currency = 'Z' where c3comp = 'ABC' and c3year = 2025 and c3period = ?"), {p});
            addUpdate(QStringLiteral("ZZZ"), 2025, p, QStringLiteral("25/0%1/2025").arg(p));
            addTotals(2025, p, QString::fromLatin1(letters[p - 1]));
            setTotals(2025, p, QStringLiteral("c7crossrate = ?, c7rel = ?"), {rates[p - 1], QStringLiteral("R%1").arg(p)});
            // Another company's rows and a pay point's row of the same periods never show.
            addTotals(2025, p, QStringLiteral("A"), QStringLiteral("999"), QStringLiteral("XYZ"));
            exec(QStringLiteral("update qvcotots set c7crossrate = 99, c7rel = 'XX' where c7comp = 'XYZ'"));
            addTotals(2025, p, QString::fromLatin1(letters[p - 1]), QStringLiteral("001"));
            setTotals(2025, p, QStringLiteral("c7crossrate = ?, c7rel = ?"), {77.0, QStringLiteral("PP")}, QStringLiteral("001"));
        }
        // 1001: lines in every kind of period; a code retyped after its update, a line marked moved.
        allow("1001", 1, 1, 4, 100, "1", "T", "Y");
        allow("1001", 1, 2, 8, 40, "1", "O", "N");
        allow("1001", 2, 1, 4, 250, "1", "O", "E");
        allow("1001", 2, 2, 230, 10, "1", "O", "E");
        allow("1001", 2, 3, 9, 60, "1", "X", "E");
        allow("1001", 3, 1, 4, 20, "2", "O", "A");
        allow("1001", 2, 4, 0, 500, "1", "T", "E");
        allow("1001", 2, 5, 100, 20, "1", "O", "E");
        allow("1001", 4, 1, 4, 50, "2", "O", "E");
        allow("1001", 5, 1, 4, 30, "2", "O", "C");
        allow("1001", 0, 1, 4, 5, "1", "O", "N");     // take-on lines, one of them US$
        allow("1001", 0, 2, 230, 15, "1", "O", "N");
        dedn("1001", 1, 1, 20, 7, "1");
        dedn("1001", 2, 1, 100, 30, "1");
        dedn("1001", 2, 2, 81, 5, "1");
        dedn("1001", 3, 1, 100, 2, "2");
        // 1002: paid in ZWG only.
        allow("1002", 2, 1, 4, 250, "1", "O", "E");
    }
    void TearDown() override
    {
        setDialogs(std::move(held_));
        CompanyTest::TearDown();
    }
    void allow(const char* n, int period, int seq, int code, double amt, const char* sem, const char* type, const char* moved)
    {
        // By hand: the lines of the year above (a period without a rate, period 0 without its
        // total row, a code retyped after its update).
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1sem, y1type, y1moved, "
                            "y1nstamt, y1rtgsamt, y1justrtgs, y1money) values ('ABC', ?, 2025, ?, ?, ?, 1, ?, ?, ?, ?, 3, 4, 5, 'N')"),
             {QString::fromLatin1(n), period, seq, code, amt, QString::fromLatin1(sem), QString::fromLatin1(type), QString::fromLatin1(moved)});
    }
    void dedn(const char* n, int period, int seq, int code, double amt, const char* sem)
    {
        // By hand: as the allowance lines above.
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2qty, y2amt, y2sem, y2moved, y2stddedn, "
                            "y2ntsamt) values ('ABC', ?, 2025, ?, ?, ?, 0, ?, ?, 'Y', 'Q', 9)"),
             {QString::fromLatin1(n), period, seq, code, amt, QString::fromLatin1(sem)});
    }
    static YtdLines derived(const char* number)
    {
        loadYearTables(2025);
        YtdLines l = readYtdLines(QStringLiteral("ABC"), QString::fromLatin1(number), 2025);
        deriveYtdLines(l);
        return l;
    }
    static const YtdLine& line(const std::vector<YtdLine>& lines, int period, int seq)
    {
        for (const YtdLine& l : lines)
            if (l.period == period && l.seq == seq) return l;
        static const YtdLine none;
        ADD_FAILURE() << "no line " << period << "/" << seq;
        return none;
    }
    QStringList stored() const
    {
        return qvtest::tableRows(QStringLiteral("qvytdallow"), false) + qvtest::tableRows(QStringLiteral("qvytddedn"), false);
    }
};

QString keys(const std::vector<YtdLine>& lines)
{
    QStringList k;
    for (const YtdLine& l : lines) k << QStringLiteral("%1/%2").arg(l.period).arg(l.seq);
    return k.join(' ');
}

// period, seq, code → type, moved, just ZWG, ZWG both, ZWG conv, US$, conv shown.
struct Derived {
    int period, seq;
    const char* type;
    const char* moved;
    double justzwg, zwgamt, zwgusd, nstamt;
    bool convShown;
};

// The lines no run makes: the period of both currencies without a rate shows no conversion and
// its rate as 0; the take-on lines (period 0, no company-total row) take the company's currency
// mode and show with the one-period view of period 0 and among the lines of both currencies; a
// code retyped after its update shows its code's type.
TEST_F(YtdAllowEnquiry, APeriodWithoutARateAndTakeOnLinesWithoutATotalRow)
{
    const YtdLines l = derived("1001");
    const Derived table[] = {
        {1, 1, "O", "N", 100, 0, 0, 0, true},     // stored "T", the code is "O"
        {4, 1, "O", "E", 0, 50, 0, 0, false},     // no rate: no conversion shown
        {0, 2, "O", "E", 0, 0, 0, 15, true},      // a US$ take-on line
    };
    for (const Derived& d : table) {
        const YtdLine& x = line(l.allows, d.period, d.seq);
        SCOPED_TRACE(testing::Message() << "period " << d.period << " seq " << d.seq);
        EXPECT_EQ(x.type, QString::fromLatin1(d.type));
        EXPECT_EQ(x.moved, QString::fromLatin1(d.moved));
        EXPECT_EQ(enqCents(x.justzwg), enqCents(d.justzwg));
        EXPECT_EQ(enqCents(x.zwgamt), enqCents(d.zwgamt));
        EXPECT_EQ(enqCents(x.zwgusd), enqCents(d.zwgusd));
        EXPECT_EQ(enqCents(x.nstamt), enqCents(d.nstamt));
        EXPECT_EQ(x.convShown, d.convShown);
    }
    for (const auto* lines : {&l.allows, &l.dedns})
        for (const YtdLine& x : *lines) {
            EXPECT_EQ(x.hasCotots, x.period != 0) << x.period;
            if (x.period == 4)
                EXPECT_EQ(enqCents(x.crossrate), 0);
        }
    YtdOptions o;
    o.period = 0;
    o.periodmode = QStringLiteral("B");
    EXPECT_EQ(keys(shownAllows(l, o)), QStringLiteral("0/1 0/2"));
    o.allPeriods = true;
    o.currency = QStringLiteral("Both Currencies");
    EXPECT_EQ(keys(shownAllows(l, o)), QStringLiteral("0/1 0/2 2/1 2/2 2/3 2/4 2/5 4/1"));
    EXPECT_EQ(keys(shownDedns(l, o)), QStringLiteral("2/1 2/2"));
}

TEST_F(YtdAllowEnquiry, StandardDeductionCodes)
{
    for (int code : {81, 82, 84, 88, 90, 91, 92, 94, 115, 125, 126}) EXPECT_TRUE(standardDeduction(code)) << code;
    for (int code : {0, 20, 80, 83, 100, 127}) EXPECT_FALSE(standardDeduction(code)) << code;
}

TEST(YtdAllowEnquiryRules, RateCaptions)
{
    EXPECT_EQ(rateCaption(QStringLiteral("A"), QStringLiteral("N"), 25, true), QStringLiteral("Paid in US$ Rate 25.00"));
    EXPECT_EQ(rateCaption(QStringLiteral("N"), QStringLiteral("N"), 25.5, true), QStringLiteral("ZWG Rate used 25.50"));
    EXPECT_EQ(rateCaption(QStringLiteral("E"), QStringLiteral("N"), 1.23456, true), QStringLiteral("US$/ZWG Rate 1.2346"));
    EXPECT_EQ(rateCaption(QStringLiteral("E"), QStringLiteral("N"), 25, false), QString());
}

TEST_F(YtdAllowEnquiry, FileTitles)
{
    YtdOptions o;
    o.period = 3;
    const QString base = QStringLiteral("ABC1001 Abcdefghijklmnop  YTD allow 2025");
    EXPECT_EQ(fileTitle(QStringLiteral("ABC"), QStringLiteral("1001"), QStringLiteral("AbcdefghijklmnopQRS"), 2025, o, QStringLiteral("3")),
              base + QStringLiteral(" period 3"));
    o.allPeriods = true;
    EXPECT_EQ(fileTitle(QStringLiteral("ABC"), QStringLiteral("1001"), QStringLiteral("AbcdefghijklmnopQRS"), 2025, o, QStringLiteral("3")),
              base + QStringLiteral(" All Tax"));
    o.semester = QStringLiteral("2");
    o.currency = QStringLiteral("Just US$");
    o.taxable = false;
    o.justStdDedns = true;
    EXPECT_EQ(fileTitle(QStringLiteral("ABC"), QStringLiteral("1001"), QStringLiteral("AbcdefghijklmnopQRS"), 2025, o, QStringLiteral("3")),
              base + QStringLiteral(" Sem 2 Just US$ Ded"));
    o.justStdDedns = false;
    o.justPaye = true;
    o.taxable = true;
    EXPECT_EQ(fileTitle(QStringLiteral("ABC"), QStringLiteral("1001"), QStringLiteral("Moyo"), 2025, o, QStringLiteral("3")),
              QStringLiteral("ABC1001 Moyo  YTD allow 2025 Sem 2 Just US$ Tax PAYE"));
}

YtdHeadings headings(bool suppress)
{
    YtdHeadings h;
    h.companyName = QStringLiteral("Acme");
    h.compheading = QStringLiteral("Acme Heading");
    h.version = QStringLiteral("Version 1");
    h.prog = QStringLiteral("Quorin");
    h.empNumber = QStringLiteral("10 01");
    h.empPpt = QStringLiteral("001");
    h.empFirst = QStringLiteral("Tendai");
    h.empName = QStringLiteral("Moyo");
    h.suppressCurrency = suppress;
    h.allPeriods = true;
    h.from = QStringLiteral("All Periods ");
    return h;
}

// A line of the file as its cells, quotes taken off and the empty cells at its end dropped.
QString cells(QString line)
{
    QStringList c = line.split(QLatin1Char(','));
    for (QString& x : c) x = x.mid(1, x.size() - 2);
    while (!c.isEmpty() && c.last().isEmpty()) c.removeLast();
    return c.join(QLatin1Char(','));
}
// The bytes of a line written by hand: every cell quoted, the line as wide as the widest (22).
QString byHand(const QString& expected)
{
    QStringList c = expected.split(QLatin1Char(','));
    while (c.size() < 22) c << QString();
    for (QString& x : c) x = QLatin1Char('"') + x + QLatin1Char('"');
    return c.join(QLatin1Char(','));
}

TEST_F(YtdAllowEnquiry, CommaSeparatedFileAsWrittenByHand)
{
    const YtdLines l = derived("1001");
    std::vector<YtdLine> a{line(l.allows, 2, 1), line(l.allows, 4, 1)};
    std::vector<YtdLine> d{line(l.dedns, 2, 1)};
    for (bool suppress : {false, true}) {
        SCOPED_TRACE(suppress ? "one-currency period" : "two currencies");
        YtdReport r = buildYtdReport(a, d, headings(suppress), true);
        const rep::Document docA = rep::render(*r.allowLayout, false);
        const rep::Document docD = rep::render(*r.dednLayout, false);
        const rep::Document all = rep::compose({&docA, &docD});
        const QStringList lines = QString::fromLatin1(rep::csvBytes(all)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 9) << lines.join(QLatin1Char(10)).toStdString();
        // The title lines carry the run date and time: only their start is fixed.
        EXPECT_TRUE(cells(lines[0]).startsWith(
            QStringLiteral("Quorin,Version 1,Acme Heading,Employee YTD Allowances ,Employee,#1001,Moyo,Tendai,Run on,---,Type,US,Currency,")))
            << lines[0].toStdString();
        // A suppressed item leaves its cell empty: the columns keep their places.
        const QString conv = suppress ? QStringLiteral(",") : QStringLiteral("Converted ZWG,");
        EXPECT_EQ(lines[1], byHand(QStringLiteral("Period,Pay Date,Release,Period,Seq,Allow,Desc,Regular,Qty,Amount,---,---,---,Just ZWG,ZWG Both,") + conv
                                       + QStringLiteral("US$,US$ Rate,US$ Flag,Money Used.,Type,Backpay Code")));
        const QString c2 = suppress ? QStringLiteral(",") : QStringLiteral("10.00,");
        const QString c4 = QStringLiteral(",");
        EXPECT_EQ(lines[2], byHand(QStringLiteral("2,25/02/2025,R2,2,1,4,Bonus,Y,1.00,250.00,O,N,E,0.00,250.00,") + c2 + QStringLiteral("0.00,25,N,N,O,0")));
        EXPECT_EQ(lines[3], byHand(QStringLiteral("4,25/04/2025,R4,4,1,4,Bonus,Y,1.00,50.00,O,N,E,0.00,50.00,") + c4 + QStringLiteral("0.00,,N,N,O,0")));
        EXPECT_EQ(lines[4], byHand(QStringLiteral("Totals,---,---,---,---,---,---,2.00,300.00,---,---,---,0.00,300.00,") + c2 + QStringLiteral("0.00")));
        EXPECT_TRUE(cells(lines[5]).startsWith(QStringLiteral("Quorin,Version 1,Acme Heading,Employee YTD Deductions,Employee,#1001,Moyo,Tendai,Run on,")));
        const QString justCap = suppress ? QString() : QStringLiteral("Just ZWG");
        const QString both = suppress ? QStringLiteral(",") : QStringLiteral("30.00,");
        EXPECT_EQ(lines[6], byHand(QStringLiteral("Period,Pay Date,Release,Period,Seq,Dedn,Desc,Qty,Amount,") + justCap
                                       + QStringLiteral(",BothZWG,ZWG Converted,US$,US$ Flag,Money Used")));
        EXPECT_EQ(lines[7], byHand(QStringLiteral("2,25/02/2025,R2,2,1,100,PAYE,0.00,30.00,0.00,") + both + QStringLiteral("1.20,0.00,N")));
        EXPECT_EQ(lines[8], byHand(QStringLiteral("Totals,---,---,---,---,---,---,0.00,30.00,0.00,") + both + QStringLiteral("1.20,0.00")));
    }
}

TEST_F(YtdAllowEnquiry, PrintedTotalsAreTheLinesShown)
{
    const YtdLines l = derived("1001");
    YtdOptions o;
    o.allPeriods = true;
    o.taxable = false;
    const std::vector<YtdLine> a = shownAllows(l, o), d = shownDedns(l, o);
    YtdReport r = buildYtdReport(a, d, headings(false), false);
    const rep::Document doc = rep::render(*r.allowLayout, true);
    QStringList text;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items) text << item.text;
    double amt = 0;
    for (const YtdLine& x : a) amt += x.amt;
    EXPECT_TRUE(text.contains(formatFloat(amt, QStringLiteral("##,###,###,##0.##")))) << text.join('|').toStdString();
    // Period 4 has no rate: the totals say which period its conversion leaves out.
    EXPECT_TRUE(text.contains(QStringLiteral("ZWG Conv leaves out period(s) without a rate: 4")));
}

TEST_F(YtdAllowEnquiry, HeadingCaptions)
{
    EXPECT_EQ(fromCaption(false, 3, QStringLiteral("2")), QStringLiteral("Period 3"));
    EXPECT_EQ(fromCaption(true, 3, QStringLiteral("2")), QStringLiteral("All Periods  Sem 2"));
    EXPECT_EQ(fromCaption(true, 3, QStringLiteral("All")), QStringLiteral("All Periods "));
    struct Case {
        const char *finalfds, *zfinal, *sem, *mode;
        bool twosem;
        const char* caption;
    } cases[] = {
        {"N", "N", "1", "E", true, "Pay Days Left 7"},
        {"Y", "N", "2", "N", true, "Final FDS Run  Semester 2 - Just ZWG Periods"},
        {"Y", "U", "2", "E", true, "Final FDS Run  - Both Currencies"},
        {"Y", "N", "1", "A", false, "Final FDS Run  - Just US$"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(daysLeftCaption(QString::fromLatin1(k.finalfds), k.twosem, QString::fromLatin1(k.zfinal), QString::fromLatin1(k.sem),
                                  QString::fromLatin1(k.mode), 7),
                  QString::fromLatin1(k.caption));
}

} // namespace
