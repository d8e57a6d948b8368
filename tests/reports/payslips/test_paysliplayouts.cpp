// The payslip layouts beside the bordered family on hand rows no run makes: the twenty-allowance
// part (and its composite) beside employees of the bordered kind, and the cost-centre totals.
// Company ABC beside XYZ with the same employee numbers, pay points and cost centres; each layout
// is written to a PDF and read back with pdftotext: every selected employee once, nobody else, the
// stored amounts to the cent and the company totals of this company. The cases written again over
// run-made periods live in tests/app/reports/test_payrunpayslips3.cpp to test_payrunpayslips6.cpp.
#include "reports/payslips/paysliplayouts.h"
#include "reports/payslips/payslips.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"
#include "reports/amounttexts.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

struct LayoutEmp {
    QString comp = QStringLiteral("ABC"), ppt, number, surname, first, cost, kind;
    double salary = 0, earn = 0, paye = 0, aids = 0, shop = 0, pension2e = 0, ymedexp = 0;
    QString field1;
    QString absent = QStringLiteral("N");
    bool paid = true;
    double gross() const { return salary + earn; }
    double dedns() const { return paye + shop; }
    double net() const { return gross() - dedns(); }
};

using reporttest::two;

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

int occurrences(const QString& text, const QString& word)
{
    return int(text.count(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"))));
}

class Layouts : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    std::vector<LayoutEmp> abc;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.p7lastendday = QStringLiteral("31/05/2024");
        c.c3finalfds = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        c.c2sepbonus = QStringLiteral("N");
        c.c2sw = QStringLiteral("S");
        c.p7flag122 = QStringLiteral("N");
        c.p7flag52 = QStringLiteral("N");
        c.p7flag62 = QStringLiteral("N");
        c.q1flag41 = QStringLiteral("N");
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("F");
        c.outfileext = QStringLiteral("csv");
        c.releaseno = QStringLiteral("9.1");
        c.csvfolder = root.path() + QStringLiteral("/csv");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.csvfolder);
        QDir().mkpath(c.pdffolder);
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            const bool mine = comp == QLatin1String("ABC");
            exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values (?, 'B')"), {comp});
            exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values (?, '0')"), {comp});
            for (const char* p : {"001", "002"})
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"),
                     {comp, QString::fromLatin1(p), mine ? QStringLiteral("Office ") + QString::fromLatin1(p) : QStringLiteral("Elsewhere")});
            for (const char* k : {"C1", "C2", "C3", "zzzzzz"})
                exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1print) values (?, ?, ?, 'Y')"),
                     {comp, QString::fromLatin1(k), mine ? QStringLiteral("Dept ") + QString::fromLatin1(k) : QStringLiteral("Alien Dept")});
            for (const char* p : {"001", "002", "999"}) {
                addTotals(2024, 6, QStringLiteral("N"), QString::fromLatin1(p), comp);
                exec(QStringLiteral("update qvcotots set c7gross = ?, c7net = ?, c7anyrtgs = 'Y', c7rtnogross = 3, c7payeamt = ?, c7paye = ?, "
                                    "c7count = ?, c7salary = ?, c7nprint = 0, c7bprint = 0, c7uprint = 0 where c7comp = ? and c7ppt = ?"),
                     {mine ? 5000.0 : 8888.88, mine ? 4000.0 : 8888.88, mine ? 1030.0 : 8888.88, mine ? 4 : 77, mine ? 4 : 77,
                      mine ? 3210.0 : 8888.88, comp, QString::fromLatin1(p)});
                exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt) values (?, ?, 2024, 6, 1, 5, ?, ?)"),
                     {comp, QString::fromLatin1(p), mine ? 2 : 66, mine ? 210.0 : 6666.66});
                exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt) values (?, ?, 2024, 6, 96, 9, 1, 4321.09)"),
                     {comp, QString::fromLatin1(p)});
            }
        }
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 5, 'Overtime Ctl')"));
        auto e = [](const char* ppt, const char* number, const char* surname, const char* first, const char* cost, const char* kind) {
            LayoutEmp x;
            x.ppt = QString::fromLatin1(ppt);
            x.number = QString::fromLatin1(number);
            x.surname = QString::fromLatin1(surname);
            x.first = QString::fromLatin1(first);
            x.cost = QString::fromLatin1(cost);
            x.kind = QString::fromLatin1(kind);
            return x;
        };
        LayoutEmp a = e("001", "00001", "Moyo", "Tendai", "C1", "T");
        a.salary = 1000, a.earn = 150.25, a.paye = 120.5, a.aids = 3.51, a.shop = 20, a.pension2e = 12.34, a.ymedexp = 99.99;
        a.field1 = QStringLiteral("FieldMoyo");
        add(a);
        LayoutEmp b = e("001", "00002", "Dube", "Rudo", "C2", "B");
        b.salary = 900, b.earn = 60.4, b.paye = 50, b.shop = 7.5;
        b.field1 = QStringLiteral("FieldDube");
        add(b);
        LayoutEmp d = e("002", "00003", "Ncube", "Sipho", "C1", "T");
        d.salary = 700, d.earn = 33.33, d.paye = 10;
        add(d);
        LayoutEmp f = e("002", "00004", "Mutasa", "Ann", "C2", "B");
        f.salary = 500, f.paye = 25, f.absent = QStringLiteral("Y");
        add(f);
        LayoutEmp g = e("002", "00005", "Chari", "Una", "C3", "B");
        g.paid = false;
        add(g);
        for (const char* n : {"00001", "00002", "00003"}) {
            LayoutEmp x = e("001", n, "Stranger", "Other", "C1", "T");
            x.comp = QStringLiteral("XYZ");
            x.salary = 7777.77, x.earn = 9999.99, x.paye = 1111.11;
            x.field1 = QStringLiteral("AlienField");
            add(x);
        }
    }

    void add(const LayoutEmp& x)
    {
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5endyr, p5enddm, p5absent, p5current, p5herenow, p5anyrtgs, "
                            "p5anynts, p5field1, p5field2) values (?, ?, ?, 0, 0, 'N', 'Y', 'Y', 'Y', 'Y', ?, ?)"),
             {x.comp, x.ppt, x.number, x.field1, x.field1 + QStringLiteral("Two")});
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1inits, m1ppt, m1cost, m1idno, m1job, m1grade, "
                            "m1absent, m1gross, m1net, m1status) values (?, ?, ?, ?, ?, ?, ?, 'ID1', 'Clerk', 'G1', ?, ?, ?, 'N')"),
             {x.comp, x.number, x.surname, x.first, x.first.left(1), x.ppt, x.cost, x.absent, x.paid ? x.gross() : 0.0, x.paid ? x.net() : 0.0});
        const double s = x.paid ? 1 : 0;
        // By hand with the payslip kinds of QVTMASTER below: the twenty-allowance kind beside the
        // bordered one in a local-currency period, which no run makes (the pay run writes QVTMASTER
        // rows only when paying in US$, in both currencies or by percentage, and the
        // twenty-allowance kind only to an employee paid in one currency). The cost-centre totals'
        // control line 96 and the list's totals cost centre share these rows (see their case); the
        // cases no longer on them live in tests/app/reports/test_payrunpayslips3.cpp to test_payrunpayslips6.cpp.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3netsal, m3earnings, m3gross, m3prgross, m3prsalary, m3paye, m3aids, "
                            "m3odedns, m3dedns, m3totdedns, m3prtotdedns, m3net, m3prnet, m3pension2e, m3ymedexp, m3nstnet) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0)"),
             {x.comp, x.number, s * x.salary, s * x.salary, s * x.earn, s * x.gross(), s * x.gross(), s * x.salary, s * x.paye, s * x.aids,
              s * x.shop, s * x.dedns(), s * x.dedns(), s * x.net(), s * x.net(), x.pension2e, x.ymedexp});
        exec(QStringLiteral("insert into qvpayallow (p3comp, p3number, p3all1, p3desc1, p3amt1) values (?, ?, 5, 'Overtime', ?)"),
             {x.comp, x.number, s * x.earn});
        exec(QStringLiteral("insert into qvpaydedn (p4comp, p4number, p4ded1, p4desc1, p4amt1, p4ded2, p4desc2, p4amt2) "
                            "values (?, ?, 100, 'PAYE', ?, 300, 'Staff Shop', ?)"),
             {x.comp, x.number, s * x.paye, s * x.shop});
        exec(QStringLiteral("insert into qvpayline (p7comp, p7number, p7adesc1, p7amt1, p7ddesc1, p7damt1, p7ddesc2, p7damt2) "
                            "values (?, ?, 'Overtime', ?, 'PAYE', ?, 'Staff Shop', ?)"),
             {x.comp, x.number, s * x.earn, s * x.paye, s * x.shop});
        exec(QStringLiteral("insert into qvtmaster (t6comp, t6ppt, t6number, t6psliptype) values (?, ?, ?, ?)"), {x.comp, x.ppt, x.number, x.kind});
        exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values (?, ?, ?)"), {x.comp, x.cost, x.number});
        if (x.comp == QLatin1String("ABC")) abc.push_back(x);
    }

    void request(const char* letter)
    {
        resetPayslipRequest();
        loadStoredPayslipOptions();
        PayslipRequest& r = payslipreq();
        r.earlychoice = QStringLiteral("A");
        r.typeletter = QString::fromLatin1(letter);
        ctx().p7flag52 = *letter == 'T' ? QStringLiteral("Y") : QStringLiteral("N");
        // The payslip kinds the pay run prepares for the layout's group: the small kind for the
        // small layout, otherwise the twenty-allowance or bordered kind of each employee.
        if (*letter == 'Y')
            exec(QStringLiteral("update qvpmaster set p5pslip = 'Y'"));
        else
            exec(QStringLiteral("update qvpmaster set p5pslip = (select t6psliptype from qvtmaster where t6comp = p5comp "
                                "and t6ppt = p5ppt and t6number = p5number)"));
    }

    // The run to a PDF and its text.
    QString run()
    {
        dialogs->clear();
        ctx().printmode = QStringLiteral("F");
        const bool ok = b67preview();
        EXPECT_TRUE(ok) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        if (!ok) return QString();
        return pdfText(payslipreq().pdffile);
    }

    void counts(int nprint, int bprint, int uprint)
    {
        exec(QStringLiteral("update qvcotots set c7nprint = ?, c7bprint = ?, c7uprint = ? where c7comp = 'ABC' and c7ppt = '999'"),
             {nprint, bprint, uprint});
    }
};

// ---- the twenty-allowance part alone, every mode: this company's kind "T" employees, each once ----

// The twenty-allowance part printed alone beside paid employees of the bordered kind, on the
// fixture's hand rows: no run makes it. Paying in US$ alone, the run counts every paid employee of
// the bordered kind for the bordered part; in both currencies it never gives the twenty-allowance
// kind; in the local currency it writes no payslip list (QVTMASTER) for the part to select from.
TEST_F(Layouts, TheTwentyAllowancePartAlonePrintsOnlyTheKindTEmployeesInEveryMode)
{
    counts(2, 0, 0);
    for (const char* mode : {"A", "N", "E"}) {
        SCOPED_TRACE(std::string("mode ") + mode);
        ctx().p7flag122 = QString::fromLatin1(mode);
        request("T");
        const QString text = run();
        for (const QString& alien : {QStringLiteral("Stranger"), QStringLiteral("Elsewhere"), QStringLiteral("Alien"), two(7777.77),
                                     two(9999.99), two(1111.11), two(8888.88), two(6666.66)})
            EXPECT_FALSE(text.contains(alien)) << alien.toStdString();
        for (const LayoutEmp& x : abc) {
            EXPECT_EQ(occurrences(text, x.surname), x.kind == QLatin1String("T") ? 1 : 0) << x.surname.toStdString() << "\n" << text.toStdString();
            // Every printed employee's stored amounts, to the cent.
            if (x.kind == QLatin1String("T") && x.paid) {
                EXPECT_TRUE(text.contains(two(x.earn))) << x.surname.toStdString();
                EXPECT_TRUE(text.contains(two(x.net()))) << x.surname.toStdString();
                EXPECT_TRUE(text.contains(two(x.shop))) << x.surname.toStdString();
            }
        }
    }
}

// ---- twenty-allowance composite and percentage of net -----------------------------------------

// Kept on the hand-made counts: a period of a twenty-allowance company counting bordered and
// both-currency payslips beside each other, where every employee of the bordered kind has US$
// lines. The both-currency part prints those, and the bordered part, which takes the bordered kind
// less them, has no one to print: each employee once. The runs' own period with a bordered
// employee paid in the local currency alone, where all three parts print, is in
// tests/app/reports/test_payrunpaysliplists.cpp; the composite's other parts, each alone and beside the
// twenty-allowance part, are written again over run-made periods in
// tests/app/reports/test_payrunpayslips5.cpp.
TEST_F(Layouts, TwentyAllowanceCompositePrintsEveryKindWithACountInOrder)
{
    ctx().p7flag122 = QStringLiteral("E");
    const QString a = QStringLiteral("Tqvqb20allow"), u = QStringLiteral("Tqvqbnstborder");
    const struct {
        int n, bb, uu;
        QStringList parts;
    } cases[] = {{0, 3, 1, {u}}, {2, 3, 1, {a, u}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.parts.join(QLatin1Char('+')).toStdString());
        counts(k.n, k.bb, k.uu);
        request("T");
        const QString text = run();
        EXPECT_EQ(payslipreq().parts, k.parts);
        // The bordered kind's paid employee, with his US$ lines, once: on the both-currency part.
        EXPECT_EQ(occurrences(text, QStringLiteral("Dube")), 1) << text.toStdString();
        if (k.n > 0) {
            // The twenty-allowance part is first and holds the kind "T" employees only.
            const QStringList pages = text.split(QLatin1Char('\f'));
            EXPECT_TRUE(pages.first().contains(QStringLiteral("SundryDeds")));
            int twentyPages = 0;
            for (const QString& page : pages)
                if (page.contains(QStringLiteral("SundryDeds"))) {
                    ++twentyPages;
                    EXPECT_EQ(occurrences(page, QStringLiteral("Dube")), 0);
                }
            EXPECT_GE(twentyPages, 2);   // Moyo and Ncube, one pay point each
        }
        // The company's totals once, whatever the parts.
        EXPECT_EQ(occurrences(text, QStringLiteral("Company Totals")), 1) << text.toStdString();
        // The local currency is ZWG on the two-currency payslip, never the old "Z$".
        if (k.uu > 0) {
            EXPECT_TRUE(text.contains(QStringLiteral("YTD ZWG Co M/Aid")));
        }
        EXPECT_FALSE(text.contains(QStringLiteral("Z$")));
    }
}

// The bordered part of the twenty-allowance run prints the bordered kind only: the kind "T"
// employees, who have their twenty-allowance payslip, are not printed a second time. Kept on the
// hand rows in the local currency alone, where no run lists anyone for the twenty-allowance
// payslip (the pay runs write the payslip list only when paying in US$, in both currencies or by
// percentage); in US$ alone and in both currencies
// the case is written again over run-made periods in tests/app/reports/test_payrunpayslips5.cpp.
TEST_F(Layouts, TwentyAllowanceRunPrintsEachEmployeeOnceAcrossItsParts)
{
    for (const char* mode : {"N"}) {
        SCOPED_TRACE(mode);
        ctx().p7flag122 = QString::fromLatin1(mode);
        counts(2, 3, 0);
        request("T");
        const QString text = run();
        EXPECT_EQ(payslipreq().parts, (QStringList{QStringLiteral("Tqvqb20allow"), QStringLiteral("Tqvqborderall")}));
        for (const char* who : {"Moyo", "Ncube", "Dube", "Mutasa", "Chari"})
            EXPECT_EQ(occurrences(text, QString::fromLatin1(who)), 1) << who << "\n" << text.toStdString();
    }
}

// ---- cost-centre payslip ----------------------------------------------------------------------

// The cost-centre payslip leaves out of its company totals the control line of seq 96, and prints
// no one the list holds under the company's totals cost centre "zzzzzz": both on hand rows no run
// makes. The pay run numbers a period's control lines from 1 up and 408 to 413 (only an import's
// period 0 keys a line by its code), and no run lists anyone under "zzzzzz" (the employee screen
// offers it no one, and a rebuilt list takes each employee's own cost centre).
TEST_F(Layouts, CostCentreTotalsLeaveOutControlLine96AndTheListsTotalsCentre)
{
    // Not rebuilt: the list as it stands, one of its rows under "zzzzzz" by hand.
    exec(QStringLiteral("insert into qvcmaster (e3comp, e3cost, e3number) values ('ABC', 'zzzzzz', '00005')"));
    exec(QStringLiteral("delete from qvcmaster where e3comp = 'ABC' and e3cost = 'C3'"));
    request("C");
    const QString text = run();
    for (const char* who : {"Moyo", "Dube", "Ncube"}) EXPECT_EQ(occurrences(text, QString::fromLatin1(who)), 1) << who;
    EXPECT_EQ(occurrences(text, QStringLiteral("Chari")), 0);
    EXPECT_FALSE(text.contains(QStringLiteral("zzzzzz")));
    EXPECT_EQ(occurrences(text, QStringLiteral("Total Net")), 2);
    EXPECT_FALSE(text.contains(two(4321.09))) << text.toStdString();   // control line 96
    EXPECT_TRUE(text.contains(QStringLiteral("5 Overtime Ctl"))) << text.toStdString();   // the line beside it
}

} // namespace
