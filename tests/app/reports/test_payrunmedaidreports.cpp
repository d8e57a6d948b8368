// The medical-aid and funeral reports of the Common Reports run over what the pay run stored: a
// company made by the take-on run paying both currencies, members with a local and a US$ medical
// aid entered by amount, a non-member, funeral insurance worked automatically, two periods paid by
// pay generation and closed by the pay update and a third generated. The current reports (17
// local, 65 US$, 66 by cost centre in either currency, 32, the reconciliations 40, 33 and 43, the
// funeral insurance 25) print the generated period's month-to-date figures, the range reports (32,
// 25) the closed periods' history; each line is the stored figures of its employee and each total
// the sum of its lines.
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "reports/period/medaidreports.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "medaidmembers.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <array>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A member of the history: number, pay point ("2" the second), first name, society, cost centre,
// and the medical aid entered: local employee, dependants, company, then the same in US$.
using PaidMember = qvtest::MedAidMember;
const PaidMember kPaid[] = {
    {"    1", false, "Tendai", "CIM", "     1", {20, 10, 30, 2, 1, 3}},
    {"    2", false, "Rudo", "", "     1", {0, 0, 0, 0, 0, 0}},
    {"    3", true, "Farai", "MAS", "     2", {8, 0, 12, 0.8, 0, 1.2}},
    {"    4", true, "Chipo", "MAS", "zzzzzz", {5, 0, 0, 0.5, 0, 0}},   // on the total line's code
};

class PayRunMedAidReports : public qvtest::MedAidMembersCompany {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        makeMembers(kPaid);
        if (HasFatalFailure())
            return;
        // Funeral insurance worked automatically (the Company Parameters' 0.5% and 0.25% of the
        // salary after short time) for Tendai and Farai.
        exec(QStringLiteral("update qvparam set p7autofun = 'Y', p7fune = 0.5, p7func = 0.25 where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvmaster set m1deductfun = case when m1number in ('    1', '    3') then 'Y' else 'N' end where m1comp = 'ABC'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        // A second company in the same file with the same number and figures of 500: the take-on
        // gives each company a file of its own, so no run makes these rows.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1cost, m1current, m1absent, m1endyr, m1enddm, "
                            "m1medaid, m1mscheme, m1medaidno) values ('XYZ', '    1', 'Moyo', 'Other', ?, ?, 'Y', 'N', 0, 0, 'CIM', 'G', 'MA1')"),
             {ppt, cost});
        // The second company's row: no run writes a second company into this file.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3medaide, m3medaiddep, m3medaidc, m3nstmedaide, m3umedaiddep, m3nstmedaidc, "
                            "m3empmedaid, m3cost) values ('XYZ', '    1', 500, 500, 500, 500, 500, 500, 'CIM', ?)"),
             {cost});
        // The second company's row: no run writes a second company into this file.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, p5enddm, "
                            "p5absent, p5fmedical, p5empmedaid, p5cost) values ('XYZ', ?, '    1', 'Moyo', 'Other', 'Y', 'Y', 0, 0, 'N', 'Y', 'CIM', ?)"),
             {ppt, cost});
        for (int p : closedPeriods)
            // The second company's row: no run writes a second company into this file.
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1medaide, t1medaidc, t1medaiddep, t1medaidtot) "
                                "values ('XYZ', '    1', ?, ?, ?, 500, 500, 0, 500)"),
                 {historyYear, p, historyYear});
        // Its societies and schemes with print marks of its own.
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name, m4print) values ('XYZ', 'CIM', 'Cimas', 'Q')"));
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name, m4print) values ('XYZ', 'MAS', 'Masca', 'Q')"));
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc, m6print) values ('XYZ', 'CIM', 'G', 'General', 'Q')"));
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme, m6desc, m6print) values ('XYZ', 'MAS', 'G', 'Family', 'Q')"));
        dm().ibquorin.commit();
    }

    // The month-to-date figures the generation stored for the employee: local employee,
    // dependants, company, then US$.
    std::array<double, 6> mtd(const QString& number)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3medaide, m3medaiddep, m3medaidc, m3nstmedaide, m3umedaiddep, m3nstmedaidc "
                                                        "from qvmtd where m3comp = 'ABC' and m3number = ?"),
                                         {number});
        std::array<double, 6> a{};
        if (q.next())
            for (int i = 0; i < 6; ++i) a[i] = q.value(i).toDouble();
        return a;
    }
    static QString money(double v) { return QString::number(v, 'f', 2); }

    QStringList run(int reportno, const QString& callmode, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = callmode;
        c.printmode = QStringLiteral("F");
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Med.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Med.csv"));
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")) || l.startsWith(QLatin1String("Cost Centre")))
                out << l;
        return out;
    }
};

// The generation paid what was entered, in its own currency.
TEST_F(PayRunMedAidReports, TheGenerationStoredTheAmountsEntered)
{
    for (const PaidMember& m : kPaid) {
        const auto a = mtd(QString::fromLatin1(m.number));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(cents(a[i]), cents(m.aid[i])) << m.number << " " << i;
    }
}

// Reports 17 (local) and 65 (US$): each member by pay point with his month-to-date total,
// employee's, dependants' and company's shares and his cost centre; the pay point and company
// totals the sums of their lines; the non-member not listed; run twice, the same text.
TEST_F(PayRunMedAidReports, MembersByPayPoint)
{
    for (const auto& [reportno, usd] : {std::pair{17, false}, std::pair{65, true}}) {
        QStringList expected;
        std::array<double, 4> company{}, point{};
        int inPoint = 0, inCompany = 0;
        bool onSecond = false;
        auto pointTotals = [&] {
            expected << QStringLiteral("Employees %1 Pay Point Totals %2 %3 %4 %5")
                            .arg(inPoint)
                            .arg(money(point[0]), money(point[1]), money(point[2]), money(point[3]));
            point = {};
            inPoint = 0;
        };
        for (const PaidMember& m : kPaid) {
            if (!*m.medaid)
                continue;
            if (m.secondPayPoint != onSecond) {
                pointTotals();
                onSecond = m.secondPayPoint;
            }
            const QString n = QString::fromLatin1(m.number).trimmed();
            const auto a = mtd(QString::fromLatin1(m.number));
            const int o = usd ? 3 : 0;
            const std::array<double, 4> f{a[o] + a[o + 1] + a[o + 2], a[o], a[o + 1], a[o + 2]};
            expected << QStringLiteral("%1 Moyo %2 F 01/06/1985 %3 MA%1 63-00%1 %4 %5 %6 %7 %8")
                            .arg(n, QLatin1String(m.first), QLatin1String(m.medaid), money(f[0]), money(f[1]), money(f[2]), money(f[3]),
                                 QString::fromLatin1(m.cost).trimmed());
            for (int i = 0; i < 4; ++i) {
                point[i] += f[i];
                company[i] += f[i];
            }
            ++inPoint;
            ++inCompany;
        }
        pointTotals();
        expected << QStringLiteral("Employees %1 Company Totals %2 %3 %4 %5")
                        .arg(inCompany)
                        .arg(money(company[0]), money(company[1]), money(company[2]), money(company[3]));
        QString all;
        const QStringList got = run(reportno, QStringLiteral("C"), &all);
        EXPECT_EQ(got, expected) << reportno << "\n" << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String("All Medical Aids"))) << all.toStdString();
        EXPECT_EQ(all.contains(QLatin1String("US$ Amounts")), usd) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Rudo"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("500.00"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Other"))) << all.toStdString();
        QString again;
        EXPECT_EQ(run(reportno, QStringLiteral("C"), &again), got) << reportno;
    }
    // By hand: the local company totals of what was entered.
    QString all;
    EXPECT_EQ(run(17, QStringLiteral("C"), &all).last(), QStringLiteral("Employees 3 Company Totals 85.00 33.00 10.00 42.00")) << all.toStdString();
    EXPECT_EQ(run(65, QStringLiteral("C"), &all).last(), QStringLiteral("Employees 3 Company Totals 8.50 3.30 1.00 4.20")) << all.toStdString();
}

// Report 17 for one society: its members only, under its name.
TEST_F(PayRunMedAidReports, OnlyTheChosenSociety)
{
    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificmedaid = QStringLiteral("CIM");
    QString all;
    EXPECT_EQ(run(17, QStringLiteral("C"), &all, boxes), (QStringList{QStringLiteral("1 Moyo Tendai F 01/06/1985 CIM MA1 63-001 60.00 20.00 10.00 30.00 1"),
                                                                       QStringLiteral("Employees 1 Pay Point Totals 60.00 20.00 10.00 30.00"),
                                                                       QStringLiteral("Employees 1 Company Totals 60.00 20.00 10.00 30.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Only Cimas"))) << all.toStdString();
}

// Report 66: the members by the cost centre the generation gave their month, local amounts from
// "Medical Aid by Cost Centre" and US$ from "US$ Medical Aid By Cost Centre" (the menu items'
// switch); never the total line "zzzzzz"; the cost centre and company totals the sums of the lines.
TEST_F(PayRunMedAidReports, MedicalAidByCostCentre)
{
    ASSERT_EQ(scalar(QStringLiteral("select m3cost from qvmtd where m3comp = 'ABC' and m3number = '    4'")).toString().trimmed(), QStringLiteral("zzzzzz"));
    for (const auto& [flag, usd] : {std::pair{"N", false}, std::pair{"Y", true}}) {
        ctx().usdmedaid = QString::fromLatin1(flag);
        QStringList expected;
        std::array<double, 4> company{};
        int inCompany = 0;
        for (const char* centre : {"     1", "     2"}) {
            const QString code = QString::fromLatin1(centre);
            std::array<double, 4> sum{};
            int inCentre = 0;
            QStringList block;
            for (const PaidMember& m : kPaid) {
                const auto a = mtd(QString::fromLatin1(m.number));
                if (!*m.medaid || QString::fromLatin1(m.cost) != code)
                    continue;
                const QString n = QString::fromLatin1(m.number).trimmed();
                const int o = usd ? 3 : 0;
                const std::array<double, 4> f{a[o] + a[o + 1] + a[o + 2], a[o], a[o + 1], a[o + 2]};
                block << QStringLiteral("%1 %2 Moyo F 01/06/1985 %3 MA%1 %4 63-00%1 %5 %6 %7")
                             .arg(n, QLatin1String(m.first), QLatin1String(m.medaid), money(f[0]), money(f[1]), money(f[2]), money(f[3]));
                for (int i = 0; i < 4; ++i) {
                    sum[i] += f[i];
                    company[i] += f[i];
                }
                ++inCentre;
                ++inCompany;
            }
            if (!inCentre)
                continue;
            const QString desc = scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {code}).toString().trimmed();
            expected << QStringLiteral("Cost Centre %1 %2").arg(code.trimmed(), desc) << block
                     << QStringLiteral("Employees %1 Cost Centre Totals %2 %3 %4 %5")
                            .arg(inCentre)
                            .arg(money(sum[0]), money(sum[1]), money(sum[2]), money(sum[3]));
        }
        expected << QStringLiteral("Employees %1 Company Totals %2 %3 %4 %5")
                        .arg(inCompany)
                        .arg(money(company[0]), money(company[1]), money(company[2]), money(company[3]));
        QString all;
        EXPECT_EQ(run(66, QStringLiteral("C"), &all), expected) << flag << "\n" << all.toStdString();
        EXPECT_EQ(all.contains(QLatin1String("US$ Amounts")), usd) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Chipo"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("500.00")) || all.contains(QLatin1String("Other"))) << all.toStdString();
    }
    ctx().usdmedaid = QStringLiteral("N");
    // By hand: employees 1 and 3 in local currency, 8.00 US$ of their total in the US$ one.
    QString all;
    EXPECT_EQ(run(66, QStringLiteral("C"), &all).last(), QStringLiteral("Employees 2 Company Totals 80.00 28.00 10.00 42.00")) << all.toStdString();
    ctx().usdmedaid = QStringLiteral("Y");
    EXPECT_EQ(run(66, QStringLiteral("C"), &all).last(), QStringLiteral("Employees 2 Company Totals 8.00 2.80 1.00 4.20")) << all.toStdString();
    ctx().usdmedaid = QStringLiteral("N");
}

// Report 32 over the two closed periods: the members the run marked, by their society and scheme,
// with the history of the range summed (employee and dependants, total, company), the scheme,
// society and company totals the sums of the lines.
TEST_F(PayRunMedAidReports, ContributionsByMedicalAidOverARange)
{
    Context& c = ctx();
    c.viewyear = historyYear;
    c.fromperiod = closedPeriods[0];
    c.toperiod = closedPeriods[1];
    QStringList expected;
    std::array<double, 3> company{};
    int inCompany = 0;
    for (const char* society : {"CIM", "MAS"}) {
        std::array<double, 3> sum{};
        int in = 0;
        for (const PaidMember& m : kPaid) {
            if (QLatin1String(m.medaid) != QLatin1String(society))
                continue;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select sum(t1medaidtot), sum(t1medaidc) from qvtran where t1comp = 'ABC' and t1number = ? "
                                                            "and t1year = ? and t1period between ? and ?"),
                                             {QString::fromLatin1(m.number), historyYear, closedPeriods[0], closedPeriods[1]});
            ASSERT_TRUE(q.next());
            const double e = q.value(0).toDouble(), co = q.value(1).toDouble();
            EXPECT_EQ(cents(e), cents(2 * (m.aid[0] + m.aid[1]))) << m.number;
            const QString n = QString::fromLatin1(m.number).trimmed();
            expected << QStringLiteral("%1 Moyo %2 MA%1 %3 63-00%1 %4 01/06/1985 %5").arg(n, QLatin1String(m.first), money(e), money(e + co), money(co));
            sum[0] += e;
            sum[1] += e + co;
            sum[2] += co;
            ++in;
        }
        for (const char* level : {"Scheme", "Medical Aid"})
            expected << QStringLiteral("Employees %1 %2 Totals %3 %4 %5").arg(in).arg(QLatin1String(level), money(sum[0]), money(sum[1]), money(sum[2]));
        for (int i = 0; i < 3; ++i) company[i] += sum[i];
        inCompany += in;
    }
    expected << QStringLiteral("Employees %1 Company Totals %2 %3 %4").arg(inCompany).arg(money(company[0]), money(company[1]), money(company[2]));
    QString all;
    EXPECT_EQ(run(32, QStringLiteral("P"), &all), expected) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Medical Aid CIM Cimas"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("500.00")) || all.contains(QLatin1String("Other"))) << all.toStdString();
    EXPECT_EQ(expected.last(), QStringLiteral("Employees 3 Company Totals 86.00 170.00 84.00"));
}

// Report 32 of the generated period: the members by society and scheme with the month's employee
// and dependants' share, total and company share, the scheme, society and company totals the sums
// of the lines; with one society chosen only its members, the other society unmarked; the second
// company's marks untouched and the data module's society and scheme tables left unfiltered.
TEST_F(PayRunMedAidReports, ContributionsByMedicalAidAndScheme)
{
    QStringList expected;
    std::array<double, 3> company{};
    int inCompany = 0;
    std::array<double, 3> cim{};
    for (const char* society : {"CIM", "MAS"}) {
        std::array<double, 3> sum{};
        int in = 0;
        for (const PaidMember& m : kPaid) {
            if (QLatin1String(m.medaid) != QLatin1String(society))
                continue;
            const auto a = mtd(QString::fromLatin1(m.number));
            const double own = a[0] + a[1], co = a[2];
            const QString n = QString::fromLatin1(m.number).trimmed();
            expected << QStringLiteral("%1 Moyo %2 MA%1 %3 63-00%1 %4 01/06/1985 %5").arg(n, QLatin1String(m.first), money(own), money(own + co), money(co));
            sum[0] += own;
            sum[1] += own + co;
            sum[2] += co;
            ++in;
        }
        for (const char* level : {"Scheme", "Medical Aid"})
            expected << QStringLiteral("Employees %1 %2 Totals %3 %4 %5").arg(in).arg(QLatin1String(level), money(sum[0]), money(sum[1]), money(sum[2]));
        for (int i = 0; i < 3; ++i) company[i] += sum[i];
        inCompany += in;
        if (QLatin1String(society) == QLatin1String("CIM"))
            cim = sum;
    }
    expected << QStringLiteral("Employees %1 Company Totals %2 %3 %4").arg(inCompany).arg(money(company[0]), money(company[1]), money(company[2]));
    QString all;
    EXPECT_EQ(run(32, QStringLiteral("C"), &all), expected) << all.toStdString();
    EXPECT_EQ(expected.last(), QStringLiteral("Employees 3 Company Totals 43.00 85.00 42.00"));
    EXPECT_TRUE(all.contains(QLatin1String("Medical Aid CIM Cimas"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Scheme G General"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("500.00")) || all.contains(QLatin1String("Other"))) << all.toStdString();

    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificmedaid = QStringLiteral("CIM");
    const QStringList only = run(32, QStringLiteral("C"), &all, boxes);
    ASSERT_FALSE(only.isEmpty()) << all.toStdString();
    EXPECT_EQ(only.last(), QStringLiteral("Employees 1 Company Totals %1 %2 %3").arg(money(cim[0]), money(cim[1]), money(cim[2]))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Only Cimas"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Farai"))) << all.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select m4print from qvmedaid where m4comp = 'ABC' and m4medaid = 'MAS'")).toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmedaid where m4comp = 'XYZ' and m4print = 'Q'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmscheme where m6comp = 'XYZ' and m6print = 'Q'")).toInt(), 2);
    EXPECT_FALSE(dm().qvmedaidtbl.filtered());
    EXPECT_FALSE(dm().qvmschemetbl.filtered());
}

// Reports 40, 33 and 43 of the generated period: the members by membership number within each
// society (33 by scheme first, 43 from the run's list of the ticked society), with the society's
// and the company's totals; the chosen society's caption. The membership numbers and schemes are
// changed as the Personal Details screen changes them and the period generated again, which
// writes them into the month's records.
TEST_F(PayRunMedAidReports, MembershipReconciliations)
{
    exec(QStringLiteral("update qvmaster set m1medaidno = 'C100', m1mscheme = 'P' where m1comp = 'ABC' and m1number = '    1'"));
    exec(QStringLiteral("update qvmaster set m1medaidno = 'F300', m1mscheme = 'C' where m1comp = 'ABC' and m1number = '    3'"));
    exec(QStringLiteral("update qvmaster set m1medaidno = 'F100', m1mscheme = 'D' where m1comp = 'ABC' and m1number = '    4'"));
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(scalar(QStringLiteral("select trim(m3medaidno) || trim(m3scheme) from qvmtd where m3comp = 'ABC' and m3number = '    4'")).toString().simplified(),
              QStringLiteral("F100D"));
    // A member's line: membership number, number, names, employee and dependants' share, total,
    // scheme and its name, company share.
    auto line = [&](const char* number, const char* no, const char* first, const char* scheme) {
        const auto a = mtd(QString::fromLatin1(number));
        return QStringLiteral("%1 %2 %3 Moyo %4 %5 %6 %7")
            .arg(QLatin1String(no), QString::fromLatin1(number).trimmed(), QLatin1String(first), money(a[0] + a[1]), money(a[0] + a[1] + a[2]),
                 QLatin1String(scheme), money(a[2]));
    };
    auto totals = [&](const char* what, std::initializer_list<const char*> numbers) {
        double own = 0, co = 0;
        for (const char* n : numbers) {
            const auto a = mtd(QString::fromLatin1(n));
            own += a[0] + a[1];
            co += a[2];
        }
        return QStringLiteral("Employees %1 %2 Totals %3 %4 %5").arg(numbers.size()).arg(QLatin1String(what), money(own), money(own + co), money(co));
    };
    const QString tendai = line("    1", "C100", "Tendai", "P Private Hospital");
    const QString farai = line("    3", "F300", "Farai", "C Hospital & Clinic");
    const QString chipo = line("    4", "F100", "Chipo", "D Standard");
    QString all;
    EXPECT_EQ(run(40, QStringLiteral("C"), &all), (QStringList{tendai, totals("Medical Aid", {"    1"}), chipo, farai, totals("Medical Aid", {"    3", "    4"}),
                                                               totals("Company", {"    1", "    3", "    4"})}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current Medical Aid by Med Aid No"))) << all.toStdString();
    // 33: by scheme, then membership number.
    const QStringList byScheme = run(33, QStringLiteral("C"), &all);
    ASSERT_EQ(byScheme.size(), 6) << all.toStdString();
    EXPECT_EQ(byScheme[2], farai) << all.toStdString();
    EXPECT_EQ(byScheme[3], chipo) << all.toStdString();
    // 43: the chosen society's members from the run's list.
    CommonRunBoxes boxes;
    boxes.boxes.cmbnec = QStringLiteral("Yes");
    boxes.boxes.specificmedaid = QStringLiteral("MAS");
    EXPECT_EQ(run(43, QStringLiteral("C"), &all, boxes),
              (QStringList{chipo, farai, totals("Medical Aid", {"    3", "    4"}), totals("Company", {"    3", "    4"})}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Medical Aid MAS Masca"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("500.00")) || all.contains(QLatin1String("Other"))) << all.toStdString();
    EXPECT_EQ(reconciliationCaption(false, {}, {}), QStringLiteral("All Medical Aids"));
}

// Funeral insurance (25), current and over the range: the takers at each pay point with the
// shares the generation stored for the month (with the policy number) or the pay update posted for
// the range (with the salary when asked for), each pay point's and the company's totals the sums
// of their lines.
TEST_F(PayRunMedAidReports, FuneralByPayPoint)
{
    const QString takers[] = {QStringLiteral("    1"), QStringLiteral("    3")};
    // The policy numbers as Personal Details keeps them.
    exec(QStringLiteral("update qvpersonal set p6policy = 'POL' || trim(p6number) where p6comp = 'ABC'"));
    dm().ibquorin.commit();
    auto person = [&](const QString& number) {
        const PaidMember* m = nullptr;
        for (const PaidMember& p : kPaid)
            if (QLatin1String(p.number) == number)
                m = &p;
        return QStringList{number.trimmed(), QStringLiteral("Moyo"), QLatin1String(m->first), text("qvmaster", "m1", number, "m1grade"),
                           QStringLiteral("63-00") + number.trimmed()};
    };
    auto fmt = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };

    // The generated period.
    QStringList expected;
    double tE = 0, tC = 0;
    for (const QString& n : takers) {
        const double e = num(QStringLiteral("select m3fune from qvmtd where m3comp = 'ABC' and m3number = ?"), {n});
        const double co = num(QStringLiteral("select m3func from qvmtd where m3comp = 'ABC' and m3number = ?"), {n});
        EXPECT_GT(cents(e), 0) << n.toStdString();
        EXPECT_EQ(cents(co * 2), cents(e)) << n.toStdString();
        tE += e;
        tC += co;
        expected << (person(n) << QStringLiteral("POL") + n.trimmed() << fmt(e + co) << fmt(e) << fmt(co)).join(QLatin1Char(' '))
                 << QStringLiteral("Employees 1 Pay Point Totals %1 %2 %3").arg(fmt(e + co), fmt(e), fmt(co));
    }
    expected << QStringLiteral("Employees 2 Company Totals %1 %2 %3").arg(fmt(tE + tC), fmt(tE), fmt(tC));
    QString all;
    EXPECT_EQ(run(25, QStringLiteral("C"), &all), expected) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Current Funeral Insurance Report"))) << all.toStdString();

    // The closed periods, with the salary.
    Context& c = ctx();
    c.viewyear = historyYear;
    c.fromperiod = closedPeriods[0];
    c.toperiod = closedPeriods[1];
    expected.clear();
    double tS = 0;
    tE = tC = 0;
    for (const QString& n : takers) {
        auto sum = [&](const char* col) {
            return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?")
                           .arg(QLatin1String(col)),
                       {n, historyYear, closedPeriods[0], closedPeriods[1]});
        };
        const double sal = sum("t1salary"), e = sum("t1fune"), co = sum("t1func");
        EXPECT_GT(cents(e), 0) << n.toStdString();
        tS += sal;
        tE += e;
        tC += co;
        expected << (person(n) << fmt(sal) << fmt(e) << fmt(co) << fmt(e + co)).join(QLatin1Char(' '))
                 << QStringLiteral("Pay Point Totals %1 %2 %3 %4").arg(fmt(sal), fmt(e), fmt(co), fmt(e + co));
    }
    expected << QStringLiteral("Company Totals %1 %2 %3 %4").arg(fmt(tS), fmt(tE), fmt(tC), fmt(tE + tC));
    CommonRunBoxes boxes;
    boxes.boxes.cmbsalary = QStringLiteral("Yes");
    EXPECT_EQ(run(25, QStringLiteral("P"), &all, boxes), expected) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("YTD Funeral Insurance Report"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("500.00")) || all.contains(QLatin1String("Other"))) << all.toStdString();
}

// The year-to-date medical aid (93) over the closed periods with the range's employee counts:
// each member's employee, dependants' and company contributions the pay update posted and their
// total, each pay point's and the company's totals the sums of their lines; for one society only
// its members, under its name.
TEST_F(PayRunMedAidReports, YearToDateMedicalAidAllOrOnlyTheChosenOne)
{
    Context& c = ctx();
    c.viewyear = historyYear;
    c.fromperiod = closedPeriods[0];
    c.toperiod = closedPeriods[1];
    auto sums = [&](const char* number) {
        std::array<double, 3> a{};
        const char* cols[] = {"t1medaide", "t1medaiddep", "t1medaidc"};
        for (int i = 0; i < 3; ++i)
            a[i] = num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?")
                           .arg(QLatin1String(cols[i])),
                       {QString::fromLatin1(number), historyYear, closedPeriods[0], closedPeriods[1]});
        return a;
    };
    auto amounts = [&](const std::array<double, 3>& a) {
        return QStringList{money(a[0]), money(a[1]), money(a[2]), money(a[0] + a[1] + a[2])}.join(QLatin1Char(' '));
    };
    for (const char* only : {"", "CIM"}) {
        QStringList expected;
        std::array<double, 3> company{};
        int inCompany = 0;
        for (bool secondPoint : {false, true}) {
            std::array<double, 3> point{};
            int in = 0;
            for (const PaidMember& m : kPaid) {
                if (m.secondPayPoint != secondPoint || !*m.medaid || (*only && QLatin1String(m.medaid) != QLatin1String(only)))
                    continue;
                const auto a = sums(m.number);
                EXPECT_EQ(cents(a[0] + a[1] + a[2]), cents(2 * (m.aid[0] + m.aid[1] + m.aid[2]))) << m.number;
                const QString n = QString::fromLatin1(m.number).trimmed();
                expected << QStringLiteral("%1 Moyo %2 %3 MA%1 01/06/1985 %4").arg(n, QLatin1String(m.first), QLatin1String(m.medaid), amounts(a));
                for (int i = 0; i < 3; ++i) {
                    point[i] += a[i];
                    company[i] += a[i];
                }
                ++in;
                ++inCompany;
            }
            if (in)
                expected << QStringLiteral("Employees %1 Pay Point Totals %2").arg(in).arg(amounts(point));
        }
        expected << QStringLiteral("Employees %1 Company Totals %2").arg(inCompany).arg(amounts(company));
        CommonRunBoxes boxes;
        boxes.boxes.cmbrange = QStringLiteral("Yes");
        if (*only) {
            boxes.boxes.cmbnec = QStringLiteral("Yes");
            boxes.boxes.specificmedaid = QString::fromLatin1(only);
        }
        QString all;
        EXPECT_EQ(run(93, QStringLiteral("P"), &all, boxes), expected) << only << "\n" << all.toStdString();
        EXPECT_TRUE(all.contains(*only ? QLatin1String("Code 93 Only CIM Cimas") : QLatin1String("Code 93 All Medical Aids"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("500.00")) || all.contains(QLatin1String("Other"))) << all.toStdString();
    }
}

} // namespace
