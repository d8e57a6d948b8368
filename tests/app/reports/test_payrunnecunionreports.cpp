// The NEC and union reports of the Common Reports over what the pay run stored: a company made by
// the take-on run working out the council levy at its council's rates, union dues with two unions
// and the first pension fund automatically (System Settings), a second pay point, a cost centre and
// grades as their code screens keep them, three employees through their own routine with their
// council, union and fund choices saved as Financial Details saves them (one on the council and the
// first union, one on neither, one on the council and the second union), two periods paid by pay
// generation and closed by the pay update and a third generated, in local currency, both currencies
// (the NEC deduction kept in both) and mode "C". The current reports (9, 14, 16, 35, 36) print the
// generated period's month-to-date figures, the reports over a range (9, 13, 14) the closed periods'
// history; each line is the stored figures of its employee, each total the sum of its lines and of
// the stored figures, and a run twice prints the same text. A second company's rows beside them
// (written by hand: the take-on gives each company a database file of its own) are never printed.
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "reports/common/commonrun.h"
#include "reports/common/monthendset.h"
#include "reports/statutory/necconstruction.h"
#include "reports/statutory/necunionreports.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/ytd/ytdnec.h"
#include "reports/ytd/ytdstdopeners.h"
#include "reports/ytd/ytdunion.h"
#include "support/payruncompany.h"

#include "pensionsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct NecMember {
    const char* number;
    const char* first;
    bool secondPoint;   // at the second pay point, the second cost centre and grade G5
    double salary;
    bool nec;
    const char* whichunion;   // "A" the first union, "B" the second, "" none
    bool pension;
};
const NecMember kNecMembers[] = {
    {"    1", "Tendai", false, 20000, true, "A", true},
    {"    2", "Rudo", false, 12000, false, "", false},
    {"    3", "Farai", true, 16000, true, "B", false},
};

class NecUnionRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString second, council, councilName;
    QString otherCost, otherCostName;   // the take-on's second cost centre

    QString mode() const { return QString::fromLatin1(GetParam()); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [](SystemSettings& s) {
            s.autonec = QStringLiteral("Y");
            qvtest::bothUnions(s, 0.5);
            qvtest::firstPensionFund(s);
        });
        if (HasFatalFailure())
            return;
        // The union's name as Company Parameters keeps it.
        exec(QStringLiteral("update qvparam set p7unionname = 'Farm Workers Union' where p7comp = 'ABC'"));
        // The take-on writes the company's council with no rates; the rates are set on its row as
        // the councils screen stores them (the screen is tested on its own).
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString();
        ASSERT_FALSE(council.trimmed().isEmpty());
        exec(QStringLiteral("update qvnec set n2epcent = 1.5, n2cpcent = 2, n2fflag = 'N', n2maxnec = 0, n2maxsal = 0 where n2nec = ?"), {council});
        councilName = scalar(QStringLiteral("select n2name from qvnec where n2nec = ?"), {council}).toString().trimmed();
        // With US$ paid, the NEC deduction is kept in both currencies, as Deduction Codes keeps it,
        // so each salary pays the levy in its own currency.
        if (mode() != QLatin1String("N"))
            exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 92, 'NEC', 'B') "
                                "matching (d1comp, d1dedn)"));
        // A second pay point and two grades as their code screens save them (code table rows;
        // grade codes right-justified in six).
        second = QStringLiteral("  2");
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        otherCost = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'ABC' and c1cost > ? and c1cost <> 'zzzzzz'"), {cost}).toString();
        ASSERT_FALSE(otherCost.isEmpty());
        otherCostName = scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {otherCost}).toString().trimmed();
        for (const char* grade : {"    G4", "    G5"})
            exec(QStringLiteral("insert into qvgrade (g1comp, g1grade, g1desc, g1print) values ('ABC', ?, ?, 'N')"),
                 {QString::fromLatin1(grade), QStringLiteral("Grade ") + QString::fromLatin1(grade).trimmed()});
        const bool usdToo = mode() != QLatin1String("N");
        const QString takeOnCost = cost;
        for (const NecMember& m : kNecMembers) {
            const QString number = QString::fromLatin1(m.number);
            cost = m.secondPoint ? otherCost : takeOnCost;
            createEmployee(number, m.secondPoint ? second : ppt, QString::fromLatin1(m.first));
            cost = takeOnCost;
            setSalary(number, m.salary, usdToo ? m.salary / 25 : 0,
                      QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '%1', m1necno = 'N%2'")
                          .arg(m.secondPoint ? QStringLiteral("    G5") : QStringLiteral("    G4"), number.trimmed()));
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            r.paynec = m.nec ? QStringLiteral("Y") : QStringLiteral("N");
            r.unionfl = *m.whichunion ? QStringLiteral("Y") : QStringLiteral("N");
            r.whichunion = QString::fromLatin1(m.whichunion);
            r.penfl = m.pension ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(m.pension, true, false);
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        // The construction surcharge: deduction 17, two lines for the first member, one for the third.
        addDeduction(QStringLiteral("    1"), 17, 17, 2.5, QStringLiteral("N"));
        addDeduction(QStringLiteral("    1"), 18, 17, 1.0, QStringLiteral("N"));
        addDeduction(QStringLiteral("    3"), 17, 17, 0.75, QStringLiteral("N"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        otherCompany();
        for (const auto& [t, p] : {std::pair{"qvmaster", "m1"}, {"qvpmaster", "p5"}, {"qvmtd", "m3"}, {"qvtran", "t1"}, {"qvless", "l1"}}) {
            const double mine = num(QStringLiteral("select count(*) from %1 where %2comp = 'ABC'").arg(QLatin1String(t), QLatin1String(p)));
            ASSERT_GT(mine, 0) << t;
            ASSERT_EQ(num(QStringLiteral("select count(*) from %1 where %2comp = 'XYZ'").arg(QLatin1String(t), QLatin1String(p))), mine) << t;
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().p7flag87, QStringLiteral("Y"));
    }

    // A second company "XYZ" in the same file with the same numbers and ten times the figures of
    // every row the reports read: the take-on gives each company a database file of its own, so no
    // run makes these rows.
    void otherCompany()
    {
        for (const char* t : {"qvmaster", "qvpmaster", "qvmtd", "qvtran", "qvless", "qvdates"}) {
            const QString table = QString::fromLatin1(t);
            QStringList cols;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = ?"),
                                             {table.toUpper()});
            while (q.next())
                cols << q.value(0).toString().trimmed().toLower();
            const QString prefix = cols.first().left(2);
            QStringList picks;
            for (const QString& col : cols) {
                if (col == prefix + QLatin1String("comp"))
                    picks << QStringLiteral("'XYZ'");
                else if (isMoneyColumn(table, col))
                    picks << QStringLiteral("%1 * 10").arg(col);
                else
                    picks << col;
            }
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(table, cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), prefix));
        }
    }
    static bool isMoneyColumn(const QString& table, const QString& col)
    {
        static const QStringList money{QStringLiteral("m3salary"),  QStringLiteral("m3nstsal"),   QStringLiteral("m3nece"),    QStringLiteral("m3necc"),
                                       QStringLiteral("m3usdnece"), QStringLiteral("m3usdnecc"),  QStringLiteral("m3union"),   QStringLiteral("m3usdunion"),
                                       QStringLiteral("m3zunionb"), QStringLiteral("m3uunionb"),  QStringLiteral("m3pensione"), QStringLiteral("m3pensionc"),
                                       QStringLiteral("t1salary"),  QStringLiteral("t1nstsal"),   QStringLiteral("t1nece"),    QStringLiteral("t1necc"),
                                       QStringLiteral("t1usdnece"), QStringLiteral("t1usdnecc"),  QStringLiteral("t1union"),   QStringLiteral("t1usdunion"),
                                       QStringLiteral("t1zunionb"), QStringLiteral("t1uunionb"),  QStringLiteral("l1amt")};
        Q_UNUSED(table);
        return money.contains(col);
    }

    static double mtd(const QString& number, const char* col) { return money("qvmtd", "m3", number, col); }
    double tran(const QString& number, const char* col, int from = 0, int to = 0) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and "
                                  "t1period between ? and ?")
                       .arg(QLatin1String(col)),
                   {number, historyYear, from ? from : closedPeriods.front(), to ? to : closedPeriods.back()});
    }
    static QString amount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    static QString amounts(std::initializer_list<double> vs)
    {
        QStringList out;
        for (double v : vs)
            out << amount(v);
        return out.join(QLatin1Char(' '));
    }
    // The employee's printed opening: number, surname and (when `first`) first name, grade, NEC
    // number and ID number as the PDF text shows them.
    static QString who(const QString& number, bool first = true, bool necno = true)
    {
        QStringList parts{number.trimmed(), text("qvmaster", "m1", number, "m1name")};
        if (first)
            parts << text("qvmaster", "m1", number, "m1first");
        parts << text("qvmaster", "m1", number, "m1grade");
        if (necno)
            parts << text("qvmaster", "m1", number, "m1necno");
        parts << text("qvmaster", "m1", number, "m1idno").simplified();
        return parts.join(QLatin1Char(' '));
    }

    // Report `reportno` of the current period (callmode "C") or over the closed periods ("P") as a
    // PDF (its lines) or a spreadsheet (the file's path in `*path`).
    QStringList run(int reportno, const QString& callmode, QString* all, const CommonRunBoxes& boxes = {}, const QString& printmode = QStringLiteral("F"),
                    QString* path = nullptr)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = printmode;
        c.viewyear = historyYear;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Nec");
        vars().outfilename = QStringLiteral("ABC Nec.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        if (printmode == QLatin1String("E")) {
            if (path)
                *path = vars().outfilepath;
            QFile f(vars().outfilepath);
            if (!f.open(QIODevice::ReadOnly))
                return {};
            const QString bytes = QString::fromLatin1(f.readAll());
            *all = bytes;
            QStringList lines = bytes.split(QLatin1Char('\n'));
            for (QString& l : lines)
                l = l.trimmed();
            lines.removeAll(QString());
            return lines;
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }
    static QStringList listed(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    }
    static QStringList timeless(QStringList l)
    {
        l.removeIf([](const QString& t) { return t.contains(QLatin1String("Run on")); });
        return l;
    }
};

class NecUnionLocal : public NecUnionRun {};
class NecUnionBoth : public NecUnionRun {};
class NecUnionRanges : public NecUnionRun {};

// Report 9 of the generated period in one currency: a line for each council member with his
// month-to-date levies and their total, each pay point's and the company's totals the sums of
// their lines and of the stored levies; the company's NEC number in the heading only once the
// company has one. Run twice, the same text.
TEST_P(NecUnionLocal, CurrentNecPrintsTheGeneratedLevies)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    // By hand: 1.5 % and 2 % of 20,000 and of 16,000; nothing for the employee off the council.
    EXPECT_EQ(cents(mtd(n1, "m3nece")), cents(300));
    EXPECT_EQ(cents(mtd(n1, "m3necc")), cents(400));
    EXPECT_EQ(cents(mtd(n3, "m3nece")), cents(240));
    EXPECT_EQ(cents(mtd(QStringLiteral("    2"), "m3nece") + mtd(QStringLiteral("    2"), "m3necc")), 0);
    auto line = [&](const QString& n) {
        return who(n) + QLatin1Char(' ') + amounts({mtd(n, "m3nece"), mtd(n, "m3necc"), mtd(n, "m3nece") + mtd(n, "m3necc")});
    };
    const double e = num(QStringLiteral("select sum(m3nece) from qvmtd where m3comp = 'ABC'"));
    const double co = num(QStringLiteral("select sum(m3necc) from qvmtd where m3comp = 'ABC'"));
    QString all;
    const QStringList lines = run(9, QStringLiteral("C"), &all);
    EXPECT_EQ(listed(lines), (QStringList{line(n1), QStringLiteral("Employees 1 Pay Point Totals ") + line(n1).section(QLatin1Char(' '), -3),
                                          line(n3), QStringLiteral("Employees 1 Pay Point Totals ") + line(n3).section(QLatin1Char(' '), -3),
                                          QStringLiteral("Employees 2 Company Totals ") + amounts({e, co, e + co})}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("All NECs"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Company NEC Number"))) << all.toStdString();
    QString again;
    EXPECT_EQ(timeless(run(9, QStringLiteral("C"), &again)), timeless(lines));
    // The company's NEC number as the company screen stores it.
    exec(QStringLiteral("update qvcompany set c2necno = 'NEC/123' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    run(9, QStringLiteral("C"), &all);
    EXPECT_TRUE(all.contains(QLatin1String("Company NEC Number NEC/123"))) << all.toStdString();
}

// Report 9 of the generated period in a company paying both currencies (and in mode "C"): the
// salaries and levies in local currency, then in US$, for the chosen council; the company totals
// the sums of the stored figures.
TEST_P(NecUnionBoth, CurrentNecInTwoCurrenciesForTheChosenCouncil)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1");
    if (mode() == QLatin1String("E")) {
        // By hand: each salary's levy in its own currency, 1.5 % and 2 % of 800 US$.
        EXPECT_EQ(cents(mtd(n1, "m3usdnece")), cents(12));
        EXPECT_EQ(cents(mtd(n1, "m3usdnecc")), cents(16));
    }
    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificnec = council.trimmed();
    boxes.boxes.cmbsalary = QStringLiteral("Yes");
    auto figures = [&](const QString& where, const QVariantList& binds) {
        auto sum = [&](const char* col) {
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC' and ").arg(QLatin1String(col)) + where, binds);
        };
        return amounts({sum("m3salary"), sum("m3nece"), sum("m3necc"), sum("m3nece") + sum("m3necc"), sum("m3nstsal"), sum("m3usdnece"),
                        sum("m3usdnecc"), sum("m3usdnece") + sum("m3usdnecc")});
    };
    QString all;
    const QStringList got = listed(run(9, QStringLiteral("C"), &all, boxes));
    ASSERT_EQ(got.size(), 5) << all.toStdString();
    EXPECT_EQ(got.first(), who(n1) + QLatin1Char(' ') + figures(QStringLiteral("m3number = ?"), {n1})) << all.toStdString();
    EXPECT_EQ(got.last(), QStringLiteral("Employees 2 Company Totals ") + figures(QStringLiteral("m3number in ('    1', '    3')"), {}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(councilName)) << all.toStdString();
    QString again;
    EXPECT_EQ(listed(run(9, QStringLiteral("C"), &again, boxes)), got);
}

// Report 14 of the generated period as a spreadsheet with both unions: a row for each member with
// his dues to each union in each currency as generated, and the company's totals the sums.
TEST_P(NecUnionLocal, UnionSpreadsheetWithTwoUnions)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    // By hand: 1 % of 20,000 to the first union, 0.5 % of 16,000 to the second.
    EXPECT_EQ(cents(mtd(n1, "m3union")), cents(200));
    EXPECT_EQ(cents(mtd(n3, "m3zunionb")), cents(80));
    CommonRunBoxes boxes;
    boxes.boxes.cmbnostra = QStringLiteral("Both");
    boxes.boxes.cmball = QStringLiteral("Yes");
    QString all;
    const QStringList lines = run(14, QStringLiteral("C"), &all, boxes, QStringLiteral("E"));
    ASSERT_EQ(lines.size(), 5) << all.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"Grade\",\"NEC No\",\"ID Number\",\"Union\",\"US$ Union\","
                                       "\"ZIG 2nd Union\",\"US$ 2nd Union\""));
    auto row = [&](const QString& n, const QString& point, const QString& desc) {
        QStringList cells{point.trimmed(), desc, n.trimmed(), text("qvmaster", "m1", n, "m1name"), text("qvmaster", "m1", n, "m1grade"),
                          text("qvmaster", "m1", n, "m1necno"), text("qvmaster", "m1", n, "m1idno")};
        for (const char* col : {"m3union", "m3usdunion", "m3zunionb", "m3uunionb"})
            cells << QString::number(mtd(n, col), 'f', 2);
        return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"');
    };
    const QString pointDesc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    EXPECT_EQ(lines[2], row(n1, ppt, pointDesc)) << all.toStdString();
    EXPECT_EQ(lines[3], row(n3, second, QStringLiteral("Mine"))) << all.toStdString();
    QStringList totals{QStringLiteral("Company Totals"), QStringLiteral("2"), QStringLiteral("Employees Printed"), {}, {}, {}, {}};
    for (const char* col : {"m3union", "m3usdunion", "m3zunionb", "m3uunionb"})
        totals << QString::number(num(QStringLiteral("select sum(%1) from qvmtd where m3comp = 'ABC'").arg(QLatin1String(col))), 'f', 2);
    EXPECT_EQ(lines[4], QLatin1Char('"') + totals.join(QStringLiteral("\",\"")) + QLatin1Char('"')) << all.toStdString();
    QString again;
    EXPECT_EQ(run(14, QStringLiteral("C"), &again, boxes, QStringLiteral("E")), lines);
}

// Report 14 for the chosen council in a company of one union: the first union's column alone, so
// the member of the second union prints 0.00. The company's switch is taken as the context reads
// it: saving it through System Settings marks the period for generating again.
TEST_P(NecUnionLocal, UnionJustPrintedForTheChosenCouncil)
{
    ASSERT_FALSE(HasFatalFailure());
    ctx().q1flag75 = QStringLiteral("N");
    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificnec = council.trimmed();
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    QString all;
    const QStringList got = listed(run(14, QStringLiteral("C"), &all, boxes));
    const QString u1 = amount(mtd(n1, "m3union"));
    EXPECT_EQ(got, (QStringList{who(n1) + QLatin1Char(' ') + u1, QStringLiteral("Employees 1 Pay Point Totals ") + u1,
                                who(n3) + QStringLiteral(" 0.00"), QStringLiteral("Employees 1 Pay Point Totals 0.00"),
                                QStringLiteral("Employees 2 Company Totals ") + u1}))
        << all.toStdString();
    EXPECT_GT(mtd(n3, "m3zunionb"), 0);
    EXPECT_TRUE(all.contains(QStringLiteral("Just printed for %1 NEC").arg(councilName))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Farm Workers Union"))) << all.toStdString();
}

// Report 14 over the closed periods: each member's dues of the history summed (both unions in each
// currency's column) with the periods he paid them in, headed "Months Worked" for a monthly
// company and "Weeks Worked" for the other frequencies; the YTD Standard Deductions screen's
// report 9 prints the same list; as a PDF, the letter to the union with the company's
// contribution the sum of the history.
TEST_P(NecUnionLocal, YtdUnionMonthsOrWeeksWorked)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    EXPECT_EQ(cents(tran(n1, "t1union")), cents(400));
    EXPECT_EQ(cents(tran(n3, "t1zunionb")), cents(160));
    auto row = [&](const QString& n, const QString& point, const QString& desc) {
        QStringList cells{point.trimmed(),
                          desc,
                          QString::number(closedPeriods.size()),
                          text("qvmaster", "m1", n, "m1idno"),
                          n.trimmed(),
                          text("qvmaster", "m1", n, "m1name"),
                          text("qvmaster", "m1", n, "m1first"),
                          text("qvmaster", "m1", n, "m1grade"),
                          QString::number(tran(n, "t1union") + tran(n, "t1zunionb"), 'f', 2),
                          QString::number(tran(n, "t1usdunion") + tran(n, "t1uunionb"), 'f', 2)};
        return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"');
    };
    const QString pointDesc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    Context& c = ctx();
    const QString paid = c.c2paid;
    struct Case {
        const char* paid;
        const char* heading;
    } cases[] = {{"M", "Months Worked"}, {"W", "Weeks Worked"}, {"F", "Weeks Worked"}};
    for (const Case& k : cases) {
        // The frequency as the company context holds it: the run-made history is monthly.
        c.c2paid = QLatin1String(k.paid);
        QString all;
        const QStringList lines = run(14, QStringLiteral("P"), &all, {}, QStringLiteral("E"));
        ASSERT_EQ(lines.size(), 5) << k.paid << all.toStdString();
        EXPECT_EQ(lines[1], QStringLiteral("\"Pay Point\",\"Desc\",\"%1\",\"ID Number\",\"Staff Number\",\"Surname\",\"First Name\","
                                           "\"Grade\",\"ZWL Union\",\"US$ Union\"")
                                .arg(QLatin1String(k.heading)));
        EXPECT_EQ(lines[2], row(n1, ppt, pointDesc)) << all.toStdString();
        EXPECT_EQ(lines[3], row(n3, second, QStringLiteral("Mine"))) << all.toStdString();
    }
    c.c2paid = paid;
    // The YTD Standard Deductions screen's report 9 (a monthly company) prints the same list.
    QString all;
    ASSERT_FALSE(run(14, QStringLiteral("P"), &all, {}, QStringLiteral("E")).isEmpty()) << all.toStdString();
    c.reportno = 9;
    QFile::remove(vars().outfilepath);
    ASSERT_TRUE(printytdstdreport()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(c.reportno, 9);
    {
        QFile f(vars().outfilepath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[1].contains("\"Months Worked\"")) << lines[1].toStdString();
    }
    const QStringList letter = run(14, QStringLiteral("P"), &all);
    EXPECT_TRUE(all.contains(QLatin1String("Monthly Analysis of Union Payments"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("The General Secretary"))) << all.toStdString();
    const double local = num(QStringLiteral("select sum(t1union + t1zunionb) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?"),
                             {historyYear, closedPeriods.front(), closedPeriods.back()});
    const double usd = num(QStringLiteral("select sum(t1usdunion + t1uunionb) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?"),
                           {historyYear, closedPeriods.front(), closedPeriods.back()});
    EXPECT_TRUE(all.contains(QStringLiteral("Total Employer Contribution ") + amounts({local, usd}))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("This form must be submitted by the 3rd Working day of the following month"))) << all.toStdString();
    QString again;
    EXPECT_EQ(timeless(run(14, QStringLiteral("P"), &again)), timeless(letter));
}

// Report 16 of the generated period: the council members' first-fund pension and levies as
// generated, the total with this company's construction surcharge (deduction 17) on the
// spreadsheet, the approval block with the print-signature setting.
TEST_P(NecUnionLocal, NecConstructionWithTheSurcharge)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    // By hand: 5 % and 7 % of 20,000 for the one member of the fund.
    EXPECT_EQ(cents(mtd(n1, "m3pensione")), cents(1000));
    EXPECT_EQ(cents(mtd(n1, "m3pensionc")), cents(1400));
    auto figures = [&](const QString& n) {
        const double pe = mtd(n, "m3pensione"), pc = mtd(n, "m3pensionc"), ne = mtd(n, "m3nece"), nc = mtd(n, "m3necc");
        return std::vector<double>{pe + pc + ne + nc, pe, pc, ne, nc};
    };
    auto printed = [&](const std::vector<double>& v) {
        QStringList out;
        for (double x : v)
            out << amount(x);
        return out.join(QLatin1Char(' '));
    };
    std::vector<double> total(5, 0);
    for (const QString& n : {n1, n3})
        for (size_t i = 0; i < 5; ++i)
            total[i] += figures(n)[i];
    const QString birth = QStringLiteral(" 01/06/1985 ");
    Context& c = ctx();
    c.p7flag58 = QStringLiteral("Y");
    QString all;
    const QStringList lines = run(16, QStringLiteral("C"), &all);
    EXPECT_EQ(listed(lines), (QStringList{who(n1) + birth + printed(figures(n1)), QStringLiteral("Employees 1 Pay Point Totals ") + printed(figures(n1)),
                                          who(n3) + birth + printed(figures(n3)), QStringLiteral("Employees 1 Pay Point Totals ") + printed(figures(n3)),
                                          QStringLiteral("Employees 2 Company Totals ") + printed(total)}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Checked By"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current NEC Construction"))) << all.toStdString();
    QString again;
    EXPECT_EQ(timeless(run(16, QStringLiteral("C"), &again)), timeless(lines));
    c.p7flag58 = QStringLiteral("N");
    run(16, QStringLiteral("C"), &all);
    EXPECT_FALSE(all.contains(QLatin1String("Checked By"))) << all.toStdString();
    const QStringList sheet = run(16, QStringLiteral("C"), &all, {}, QStringLiteral("E"));
    ASSERT_GE(sheet.size(), 4) << all.toStdString();
    EXPECT_EQ(sheet[1], QStringLiteral("\"Pay Point\",\"Number\",\"Surname\",\"First Name\",\"Grade\",\"NEC No\",\"ID Number\",\"Birth Date\","
                                       "\"NEC\",\"Union\",\"Surcharge\",\"Total\",\"Pension Employee\",\"Pension Company\",\"NEC Employee\","
                                       "\"NEC Company\""));
    auto row = [&](const QString& n, const QString& point, double surcharge) {
        QStringList cells{point.trimmed(), n.trimmed(), text("qvmaster", "m1", n, "m1name"), text("qvmaster", "m1", n, "m1first"),
                          text("qvmaster", "m1", n, "m1grade"), text("qvmaster", "m1", n, "m1necno"), text("qvmaster", "m1", n, "m1idno"),
                          QStringLiteral("01/06/1985"), council.trimmed(), QString::number(mtd(n, "m3union"), 'f', 2),
                          QString::number(surcharge, 'f', 2)};
        for (double x : figures(n))
            cells << QString::number(x, 'f', 2);
        return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"');
    };
    // The surcharge: this company's lines of deduction 17 (the other company's ten times as much
    // never among them).
    EXPECT_EQ(sheet[2], row(n1, ppt, 2.5 + 1.0)) << all.toStdString();
    EXPECT_EQ(sheet[3], row(n3, second, 0.75)) << all.toStdString();
    EXPECT_FALSE(dm().qvlesstbl.filtered());
}

// Reports 9 and 13 over the closed periods: the levies of the history summed per council member,
// the totals the sums of the lines and of the stored history; in one currency the local levies
// alone, with both currencies paid (and in mode "C") the US$ levies beside. Run twice, the same
// text.
TEST_P(NecUnionRanges, YtdNecAndConstruction)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    const bool two = mode() != QLatin1String("N");
    auto levies = [&](const QString& n) {
        std::initializer_list<double> local{tran(n, "t1nece"), tran(n, "t1necc"), tran(n, "t1nece") + tran(n, "t1necc")};
        QString s = amounts(local);
        if (two)
            s += QLatin1Char(' ') + amounts({tran(n, "t1usdnece"), tran(n, "t1usdnecc"), tran(n, "t1usdnece") + tran(n, "t1usdnecc")});
        return s;
    };
    auto company = [&](const char* col) {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?").arg(QLatin1String(col)),
                   {historyYear, closedPeriods.front(), closedPeriods.back()});
    };
    QString companyLevies = amounts({company("t1nece"), company("t1necc"), company("t1nece") + company("t1necc")});
    if (two)
        companyLevies += QLatin1Char(' ') + amounts({company("t1usdnece"), company("t1usdnecc"), company("t1usdnece") + company("t1usdnecc")});
    QString all;
    const QStringList nec = listed(run(9, QStringLiteral("P"), &all));
    EXPECT_EQ(nec, (QStringList{who(n1, true, false) + QLatin1Char(' ') + levies(n1), QStringLiteral("Employees 1 Pay Point Totals ") + levies(n1),
                                who(n3, true, false) + QLatin1Char(' ') + levies(n3), QStringLiteral("Employees 1 Pay Point Totals ") + levies(n3),
                                QStringLiteral("Employees 2 Company Totals ") + companyLevies}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("All NECs"))) << all.toStdString();
    QString again;
    EXPECT_EQ(listed(run(9, QStringLiteral("P"), &again)), nec);
    ctx().p7flag58 = QStringLiteral("Y");
    const QString localOnly = companyLevies.section(QLatin1Char(' '), 0, 2);
    auto local = [&](const QString& n) { return levies(n).section(QLatin1Char(' '), 0, 2); };
    EXPECT_EQ(listed(run(13, QStringLiteral("P"), &all)),
              (QStringList{who(n1) + QStringLiteral(" 01/06/1985 ") + local(n1), QStringLiteral("Pay Point Totals ") + local(n1),
                           who(n3) + QStringLiteral(" 01/06/1985 ") + local(n3), QStringLiteral("Pay Point Totals ") + local(n3),
                           QStringLiteral("Company Totals ") + localOnly}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Approved By"))) << all.toStdString();
}

// Reports 35 and 36 of the generated period: the council members grouped by the cost centre and
// the grade the run wrote on their month-to-date records, each group's totals and the company's the
// sums of the lines. The company's totals centre "zzzzzz" is never a group: a month kept there is
// left out.
TEST_P(NecUnionLocal, NecByCostCentreAndByGrade)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString n1 = QStringLiteral("    1"), n3 = QStringLiteral("    3");
    EXPECT_EQ(field("qvmtd", "m3", n3, "m3cost").toString(), otherCost);
    EXPECT_EQ(text("qvmtd", "m3", n3, "m3grade"), QStringLiteral("G5"));
    auto line = [&](const QString& n) {
        return who(n, false) + QLatin1Char(' ') + amounts({mtd(n, "m3nece"), mtd(n, "m3necc"), mtd(n, "m3nece") + mtd(n, "m3necc")});
    };
    auto sums = [&](const QString& n) { return line(n).section(QLatin1Char(' '), -3); };
    const double e = num(QStringLiteral("select sum(m3nece) from qvmtd where m3comp = 'ABC'"));
    const double co = num(QStringLiteral("select sum(m3necc) from qvmtd where m3comp = 'ABC'"));
    const QString company = QStringLiteral("Employees 2 Company Totals ") + amounts({e, co, e + co});
    for (const auto& [report, group] : {std::pair{35, "Cost Centre"}, std::pair{36, "Grade"}}) {
        SCOPED_TRACE(report);
        QString all;
        const QStringList lines = run(report, QStringLiteral("C"), &all);
        EXPECT_EQ(listed(lines), (QStringList{line(n1), QStringLiteral("Employees 1 %1 Totals ").arg(QLatin1String(group)) + sums(n1), line(n3),
                                              QStringLiteral("Employees 1 %1 Totals ").arg(QLatin1String(group)) + sums(n3), company}))
            << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String("All NECs"))) << all.toStdString();
        QString again;
        EXPECT_EQ(timeless(run(report, QStringLiteral("C"), &again)), timeless(lines));
        if (report == 35)
            EXPECT_TRUE(all.contains(QStringLiteral("Cost Centre %1 %2").arg(otherCost.trimmed(), otherCostName))) << all.toStdString();
        else
            EXPECT_TRUE(all.contains(QLatin1String("Grade G5 Grade G5"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Total Costs"))) << all.toStdString();
    }
    // By hand: no run writes a month on the totals centre (an employee's cost centre is a real
    // one), so the third member's month is moved there to show the report leaves it out.
    exec(QStringLiteral("update qvmtd set m3cost = 'zzzzzz' where m3comp = 'ABC' and m3number = ?"), {n3});
    dm().ibquorin.commit();
    QString all;
    EXPECT_EQ(listed(run(35, QStringLiteral("C"), &all)),
              (QStringList{line(n1), QStringLiteral("Employees 1 Cost Centre Totals ") + sums(n1), QStringLiteral("Employees 1 Company Totals ") + sums(n1)}))
        << all.toStdString();
    // The other company's rows are its own.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'XYZ' and m3cost = 'zzzzzz'")), 0);
}

// The month-end set's NEC report: the Common Reports run without its screen, over the batch's pay
// points, named by the report list; after a pay run into the log folder.
TEST_P(NecUnionLocal, TheSetsNecReportOverTheBatchRange)
{
    ASSERT_FALSE(HasFatalFailure());
    Context& c = ctx();
    QDir().mkpath(c.logfolder);
    MonthEndSet& m = monthendset();
    m.batchfromppt = m.batchtoppt = ppt;
    const QString n1 = QStringLiteral("    1");
    const QString line = who(n1) + QLatin1Char(' ') + amounts({mtd(n1, "m3nece"), mtd(n1, "m3necc"), mtd(n1, "m3nece") + mtd(n1, "m3necc")});
    for (const char* fromrun : {"N", "Y"}) {
        m.calledfromrun = QString::fromLatin1(fromrun);
        c.reportno = 3;
        c.printmode = QStringLiteral("F");
        dialogs->clear();
        ASSERT_TRUE(d101stdnec()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(c.reportno, 9);
        const QString pdf = repvars().pdffile;
        EXPECT_EQ(QFileInfo(pdf).absolutePath() == QFileInfo(c.logfolder).absoluteFilePath(), m.calledfromrun == QLatin1String("Y")) << pdf.toStdString();
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        const QStringList lines = qvtest::pdfLines(pdf);
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(line)) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Farai"))) << all.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QLatin1String("ABC "))) << pdf.toStdString();
    }
    m = MonthEndSet{};
}

INSTANTIATE_TEST_SUITE_P(Local, NecUnionLocal, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Modes, NecUnionBoth, ::testing::Values("E", "C"));
INSTANTIATE_TEST_SUITE_P(Modes, NecUnionRanges, ::testing::Values("N", "E", "C"));

// Reports 9 and 13 over 2024 whose period 1 was still paid in ZWL: a take-on company of 2024 paying
// both currencies, its council member paid 1,000 ZWG (then 2,498,724.20 ZWL) and 40 US$ a month,
// period 1 and period 2 each paid and closed by the runs. Over both periods period 1's levies are
// restated in ZWG (over 2498.7242, to cents) beside period 2's as stored; the US$ levies are never
// divided; the company total is the sum of the line.
class NecZwlYear : public qvtest::PayRunCompany<> {
protected:
    const QString member = QStringLiteral("    5");
    static constexpr double kZwlRate = 2498.7242;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        SystemSettings s;
        ASSERT_TRUE(readSystemSettings(s));
        s.autonec = QStringLiteral("Y");
        ASSERT_EQ(saveSystemSettings(s), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
        // The council's rates on the take-on's council row, as the councils screen stores them;
        // the NEC deduction kept in both currencies, as Deduction Codes keeps it.
        const QString council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvnec set n2epcent = 1.5, n2cpcent = 2, n2fflag = 'N', n2maxnec = 0, n2maxsal = 0 where n2nec = ?"), {council});
        exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag) values ('ABC', 92, 'NEC', 'B') "
                            "matching (d1comp, d1dedn)"));
        createEmployee(member, ppt, QStringLiteral("Tendai"));
        setSalary(member, std::round(1000 * kZwlRate * 100) / 100, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '    G4'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), member, r));
        r.paynec = QStringLiteral("Y");
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), member, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        // Period 1 was paid before ZiG came in: its company-total row carries the mark of the
        // release that paid it. This program marks every period it pays as paid with ZiG, so no
        // run of it can make this mark.
        exec(QStringLiteral("update qvcotots set c7zigused = 'N' where c7comp = 'ABC' and c7taxyear = 2024 and c7period = 1"));
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setSalary(member, 1000, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = '    G4'"));
        payAndClosePeriod();
    }
    double stored(const char* column, int p)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                       .arg(QLatin1String(column)),
                   {member, p});
    }
    double inZwg(const char* column)
    {
        const double zwl = stored(column, 1);
        return std::trunc(zwl / kZwlRate * 100 + (zwl >= 0 ? 0.5 : -0.5)) / 100 + stored(column, 2);
    }
    QStringList rangeReport(int reportno, QString* all)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("F");
        c.viewyear = 2024;
        c.fromperiod = 1;
        c.toperiod = 2;
        vars().outfilename = QStringLiteral("ABC Nec.csv");
        dialogs->clear();
        if (!runCommonReport(CommonRunBoxes{})) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }
    static QString amount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
};

TEST_F(NecZwlYear, YtdNecOf2024RestatesTheZwlPeriod)
{
    ASSERT_FALSE(HasFatalFailure());
    // By hand: 1.5 % and 2 % of the salary in each period's own currency, and of 40 US$.
    EXPECT_EQ(cents(stored("t1nece", 1)), cents(std::round(1000 * kZwlRate * 1.5) / 100));
    EXPECT_EQ(cents(stored("t1nece", 2)), cents(15));
    EXPECT_EQ(cents(stored("t1usdnece", 1) + stored("t1usdnece", 2)), cents(1.2));
    const double e = inZwg("t1nece"), co = inZwg("t1necc");
    const double ue = stored("t1usdnece", 1) + stored("t1usdnece", 2), uc = stored("t1usdnecc", 1) + stored("t1usdnecc", 2);
    const QString figures = QStringList{amount(e), amount(co), amount(e + co), amount(ue), amount(uc), amount(ue + uc)}.join(QLatin1Char(' '));
    QString all;
    const QStringList nec = rangeReport(9, &all);
    const QStringList line = nec.filter(QRegularExpression(QStringLiteral("^5 Moyo")));
    ASSERT_EQ(line.size(), 1) << all.toStdString();
    EXPECT_TRUE(line.first().endsWith(QLatin1Char(' ') + figures)) << all.toStdString();
    EXPECT_TRUE(nec.contains(QStringLiteral("Employees 1 Company Totals ") + figures)) << all.toStdString();
    EXPECT_FALSE(all.contains(amount(stored("t1nece", 1) + stored("t1nece", 2)))) << all.toStdString();
    QString again;
    EXPECT_EQ(rangeReport(9, &again).filter(QLatin1String("Moyo")), line);
    const QStringList construction = rangeReport(13, &all);
    ASSERT_FALSE(construction.isEmpty()) << all.toStdString();
    EXPECT_TRUE(construction.contains(QStringLiteral("Company Totals ") + figures.section(QLatin1Char(' '), 0, 2))) << all.toStdString();
}

TEST(NecUnionLayouts, LayoutsCaptionsAndMovedColumns)
{
    struct NecLayoutCase {
        const char *mode, *flag, *staff;
        bool two;
    } necs[] = {{"C", "N", "Y", true}, {"E", "N", "Y", false}, {"E", "Y", "Y", true}, {"E", "N", "N", true}, {"N", "Y", "N", false}, {"A", "Y", "N", false}};
    for (const NecLayoutCase& k : necs)
        EXPECT_EQ(necTakesTwoCurrencies(QLatin1String(k.mode), QLatin1String(k.flag), QLatin1String(k.staff)), k.two) << k.mode << k.flag << k.staff;
    struct UnionCase {
        const char *mode, *two, *choice, *staff, *salary, *flag;
        const char* heads;   // the amount columns of the printed layout, left to right
    } unions[] = {
        {"N", "N", "", "N", "N", "N", "Union"},
        {"N", "N", "", "Y", "N", "N", "Union|US$ Union"},
        {"E", "N", "", "Y", "N", "N", "ZWG Union|US$ Union"},
        {"E", "N", "", "Y", "N", "Y", "Union|US$ Union"},
        {"C", "N", "", "N", "Y", "Y", "Salary|ZWG Union|US$ Salary"},
        {"N", "Y", "2", "Y", "N", "N", "ZIG 2nd Union|US$ 2nd Union"},
        {"N", "Y", "1", "Y", "N", "N", "Union|US$ Union"},
        {"A", "Y", "B", "Y", "N", "N", "Union|US$ 2nd Union"},
    };
    for (const UnionCase& k : unions) {
        const UnionOptions o{QLatin1String(k.mode), QLatin1String(k.two), QLatin1String(k.choice), QLatin1String(k.staff),
                             QLatin1String(k.salary), QLatin1String(k.flag)};
        QStringList heads;
        for (const LayoutColumn& col : unionColumns(o, false))
            if (!col.mask.isEmpty())
                heads << col.head2;
        EXPECT_EQ(heads.join(QLatin1Char('|')), QLatin1String(k.heads)) << k.mode << k.two << k.choice << k.staff << k.salary << k.flag;
    }
    EXPECT_EQ(unionCurrencyCaption(UnionOptions{QStringLiteral("A"), {}, {}, QStringLiteral("N"), {}, {}}), QStringLiteral("Union Amounts in US$"));
    EXPECT_EQ(unionCurrencyCaption(UnionOptions{QStringLiteral("A"), {}, {}, QStringLiteral("Y"), {}, {}}), QStringLiteral("Union Amounts in ZWG"));
    EXPECT_EQ(unionCurrencyCaption(UnionOptions{QStringLiteral("N"), {}, {}, QStringLiteral("Y"), {}, {}}), QString());
    EXPECT_EQ(necOnlyCaption(true, QStringLiteral("Engineering")), QStringLiteral("Just printed for Engineering NEC"));
    EXPECT_EQ(necOnlyCaption(false, QStringLiteral("Engineering")), QString());
    // The year's union: months for a monthly company, weeks for every other frequency; one US$
    // column in a range paid only in US$.
    EXPECT_EQ(unionWorkedCaption(QStringLiteral("M")), QStringLiteral("Months Worked"));
    EXPECT_EQ(necConstructionEndLine(QStringLiteral("Y")), 210);
    EXPECT_EQ(ytdNecTitle(QStringLiteral("E"), QStringLiteral("Y")), QStringLiteral("YTD NEC Report - ZWG"));
    EXPECT_EQ(ytdNecTitle(QStringLiteral("C"), QStringLiteral("N")), QStringLiteral("YTD NEC Report - US$"));
    EXPECT_EQ(ytdNecTitle(QStringLiteral("N"), QStringLiteral("Y")), QStringLiteral("YTD NEC Report"));
    EXPECT_FALSE(ytdNecShowsUsd(QStringLiteral("N"), QStringLiteral("E")));
    EXPECT_FALSE(ytdNecShowsUsd(QStringLiteral("E"), QStringLiteral("A")));
    EXPECT_TRUE(ytdNecShowsUsd(QStringLiteral("E"), QStringLiteral("E")));
    EXPECT_EQ(necConstructionEndLine(QStringLiteral("N")), 45);
    for (const char* paid : {"W", "F", "B", "S", ""})
        EXPECT_EQ(unionWorkedCaption(QLatin1String(paid)), QStringLiteral("Weeks Worked")) << paid;
    QStringList amounts;
    for (const LayoutColumn& col : ytdUnionColumns(QStringLiteral("Y"), QStringLiteral("M"), false))
        if (!col.mask.isEmpty())
            amounts << col.head2;
    EXPECT_EQ(amounts, QStringList{QStringLiteral("US$ Union")});
}

} // namespace
