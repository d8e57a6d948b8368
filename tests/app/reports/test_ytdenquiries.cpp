// The year-to-date totals enquiries opened from their items of the main menu, offscreen: the
// employee's and the company's summary, the company's totals per code with their previews (read
// back with pdftotext), and the employees of one code's totals. Beside company ABC a second
// company XYZ holds rows under the same numbers and codes; none of its figures may show, and no
// enquiry writes a row.
#include "inputmenufixture.h"
#include "payrunmenufixture.h"
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "employees/employeeremoval.h"
#include "reports/user/reportdefs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/ytd/ytdenquiry.h"
#include "periods/takeon.h"
#include "screens/reports/qvytdadscr.h"
#include "screens/reports/qvytdearnscr.h"
#include "screens/reports/qvytdscr.h"
#include "app/previewviewers.h"

#include <QDir>
#include <QRegularExpression>
#include <QLocale>
#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QSqlQuery>
#include <QTest>

using qv::ctx;
using namespace qv;

namespace {

// Every preview the screens send, kept in order.
using apptest::CapturedPreviews;

using apptest::hasLine;

QStringList gridColumn(QTableWidget* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, col)->text();
    return out;
}

class YtdEnquiry : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installYtdEnquiryScreens();
        qv::rep::setReportViewer(std::make_unique<CapturedPreviews>(&previews));
        for (int p : {1, 2})
            // The updated periods' control rows of this hand-made company (its money totals below
            // are ones no run writes, so no run made the company either).
            sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2025, ?, ?)"),
                {p, QStringLiteral("28/0%1/2025").arg(p)});
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* n : {"00010", "00011"})
                if (QLatin1String(comp) == QLatin1String("XYZ"))
                    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent) values "
                                       "(?, ?, '  9', 'Other', 'Xy', 'Y', 'N')"),
                        {QString::fromLatin1(comp), QString::fromLatin1(n)});
    }
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        InputMenuTest::TearDown();
    }

    // The text of a captured preview, written as a PDF and read back with pdftotext.
    QStringList previewText(size_t at)
    {
        EXPECT_LT(at, previews.size());
        if (at >= previews.size())
            return {};
        const QString pdf = QDir(root.path()).filePath(QStringLiteral("preview%1.pdf").arg(at));
        EXPECT_TRUE(qv::rep::writePdf(previews[at], pdf));
        return qvtest::pdfPageLines(pdf, 1);
    }

    void money(const char* comp, const char* number, int year, std::initializer_list<double> v)
    {
        const auto* a = v.begin();
        // Written by hand: no run writes an employee's short time, US$ PAYE or pension into his
        // money totals of the year (the pay update keeps none per employee, the single-currency
        // take-on of his history only its own figures; YtdRunEnquiry shows those), and the summary
        // works them in here. A second company's and another year's rows beside them.
        sql(QStringLiteral("insert into qvytdmoney (y3comp, y3number, y3year, y3salary, y3stamt, y3allows, y3ben, y3dedns, y3odedns, y3paye, "
                           "y3nstpaye, y3pensione, y3pensionc) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), year, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]});
    }

    std::vector<qv::rep::Document> previews;
    qvtest::TempRoot root;
};

TEST_F(YtdEnquiry, EmployeeTotalsShowTheSummaryOfTheShownEmployeeOfThisCompany)
{
    // salary 1000, short time 100, allowances 200, benefits 50, deductions 30 and 20, PAYE 40 and US$ 10
    money("ABC", "00010", 2025, {1000, 100, 200, 50, 30, 20, 40, 10, 7, 9});
    money("XYZ", "00011", 2025, {9000, 0, 0, 0, 0, 0, 0, 0, 0, 0});   // another company's employee of the same number
    money("ABC", "00010", 2024, {5000, 0, 0, 0, 0, 0, 0, 0, 0, 0});   // another year
    const int rowsBefore = count(QStringLiteral("select count(*) from qvytdmoney"));
    struct Shown {
        QString number, netsal, gross, bengross, paye, totdedns, net, salary, pension;
    };
    std::vector<Shown> shown;
    bool closedPastTheEnd = false;
    openFromMenu("ytdenquiries_othertransactions_employeetotals", "qvytd", [&](QDialog* d) {
        auto take = [&] {
            shown.push_back({static_cast<qv::Tqvytd*>(d)->shownEmployee(), e(d, "edtnetsal")->text(), e(d, "edtgross")->text(),
                             e(d, "edtbengross")->text(), e(d, "edtpaye")->text(), e(d, "edttotdedns")->text(), e(d, "edtnet")->text(),
                             e(d, "edtsalary")->text(), e(d, "edtpensione")->text() + "/" + e(d, "edtpensionc")->text()});
        };
        take();
        qvtest::press(e(d, "edtsalary"), Qt::Key_F3);   // next employee
        take();
        qvtest::press(e(d, "edtsalary"), Qt::Key_F3);   // past the end
        closedPastTheEnd = !d->isVisible();
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].number, QStringLiteral("00010"));
    EXPECT_EQ(shown[0].salary, QStringLiteral("1,000.00"));
    EXPECT_EQ(shown[0].netsal, QStringLiteral("900"));
    EXPECT_EQ(shown[0].gross, QStringLiteral("1,100"));
    EXPECT_EQ(shown[0].bengross, QStringLiteral("1,150"));
    EXPECT_EQ(shown[0].paye, QStringLiteral("50.00"));
    EXPECT_EQ(shown[0].totdedns, QStringLiteral("100.00"));
    EXPECT_EQ(shown[0].net, QStringLiteral("1,000"));
    EXPECT_EQ(shown[0].pension, QStringLiteral("7.00/9.00"));
    // 00011 has no totals in ABC: the other company's row of that number is not his
    EXPECT_EQ(shown[1].number, QStringLiteral("00011"));
    EXPECT_EQ(shown[1].salary, QString());
    EXPECT_EQ(shown[1].net, QString());
    EXPECT_TRUE(closedPastTheEnd);
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvytdmoney")), rowsBefore);
}

TEST_F(YtdEnquiry, EscLeavesEveryEnquiryAndAnsweringNoWritesNoPdf)
{
    const struct {
        const char* item;
        const char* screen;
    } items[] = {{"ytdenquiries_othertransactions_employeetotals", "qvytd"},
                 {"ytdenquiries_company_companytotals", "qvytdcomp"},
                 {"ytdenquiries_company_totalsbycode", "qvytdcodes"},
                 {"ytdenquiries_othertransactions_ytdallowancesdeductions", "qvytdearn"},
                 {"ytdenquiries_company_allowancesbyemployee", "qvytdad"},
                 {"ytdenquiries_company_deductionsbyemployee", "qvytdda"}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        bool closed = false;
        openFromMenu(it.item, it.screen, [&](QDialog* d) {
            QWidget* f = d->findChild<QWidget*>(QStringLiteral("edtscryear"));
            ASSERT_NE(f, nullptr);
            qvtest::press(f, Qt::Key_Escape);
            closed = !d->isVisible();
        });
        EXPECT_TRUE(closed);
    }
    qv::repvars().pdffile.clear();
    bool pdf = true;
    openFromMenu("ytdenquiries_othertransactions_ytdallowancesdeductions", "qvytdearn", [&](QDialog* d) {
        dialogs->answer(qv::Answer::No);
        pdf = static_cast<qv::Tqvytdearn*>(d)->output(QStringLiteral("F"));
    });
    EXPECT_FALSE(pdf);
    EXPECT_TRUE(qv::repvars().pdffile.isEmpty());
}

TEST_F(YtdEnquiry, TheSpecificCodeExportItemsSetTheirCodeAndKind)
{
    const struct {
        const char* item;
        int exportno;
        const char* kind;
    } items[] = {{"excelfilesdiscio_exportnewstdsforreimporting_currentspecificallowance", 390, "A"},
                 {"excelfilesdiscio_exportnewstdsforreimporting_currentspecificdeduction", 395, "D"}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        qv::reportdefvars().specificcode = 0;
        qv::reportdefvars().specifickind.clear();
        opened.clear();
        menu->click(QString::fromLatin1(it.item));
        EXPECT_EQ(ctx().exportno, it.exportno);
        EXPECT_EQ(qv::reportdefvars().specificcode, 1);
        EXPECT_EQ(qv::reportdefvars().specifickind, QString::fromLatin1(it.kind));
        EXPECT_EQ(ctx().staffscope, QStringLiteral("C"));
    }
}


// The enquiries over a company made by the take-on run, paid by the runs: employees 00010 and
// 00011 made through their own routine, two periods paid by pay generation and closed by the pay
// update, the third generated. 00010 has a housing allowance each period, four hours of overtime
// in the first (the allowance valued by its hours, its amount 0) and the canteen each period;
// 00011 a housing benefit and short time each period. Beside them a second company's year totals under the same
// codes and numbers, written by hand: none of its figures may show.
class YtdRunEnquiry : public PayRunMenuTest {
protected:
    int year = 0;

    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        for (const auto& [number, salary, usd, more] : {std::tuple{"00010", 20000.0, 0.0, "m1pmethod = 'C'"},
                                                        std::tuple{"00011", 11000.0, 0.0, "m1pmethod = 'C', m1stime = 2"}}) {
            const QString n = QString::fromLatin1(number);
            createEmployee(n, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo") + n);
            setSalary(n, salary, usd, QLatin1String(more));
        }
        addEarning(QStringLiteral("00010"), 1, 14, 2500, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("00010"), 2, 1, 0, 4, QStringLiteral("N"));
        addEarning(QStringLiteral("00011"), 1, 15, 400, 0, QStringLiteral("N"));
        const auto canteen = [&] {
            if (num(QStringLiteral("select count(*) from qvless where l1comp = 'ABC' and l1number = '00010' and l1dedn = 6")) == 0)
                addDeduction(QStringLiteral("00010"), 1, 6, 50, QStringLiteral("N"));
        };
        canteen();
        payHistory(2, {}, [&](int) { canteen(); });
        if (HasFatalFailure())
            return;
        year = historyYear;
        // The take-on run makes one company in this file: the second company's year totals by
        // code, under this company's codes and numbers, are written by hand.
        exec(QStringLiteral("insert into qvytdcallow (y6comp, y6year, y6allow, y6qty, y6amt) values ('XYZ', ?, 14, 9, 999)"), {year});
        // The same second company's deduction total, by hand for the same reason.
        exec(QStringLiteral("insert into qvytdcdedn (y7comp, y7year, y7dedn, y7qty, y7amt) values ('XYZ', ?, 6, 0, 555)"), {year});
        // The second company's employee of the same number, by hand for the same reason.
        exec(QStringLiteral("insert into qvytdearn (y7comp, y7number, y7year, y7allow, y7qty, y7amt) values ('XYZ', '00011', ?, 1, 5, 777)"), {year});
        // And its company totals of the year, by hand for the same reason.
        exec(QStringLiteral("insert into qvytdcomp (y4comp, y4year, y4salary, y4stamt, y4allows, y4ben, y4dedns, y4odedns, y4paye, y4nstpaye, "
                            "y4cdedns) values ('XYZ', ?, 7000, 0, 0, 0, 0, 0, 0, 0, 0)"),
             {year});
        openMenu([] { qv::installYtdEnquiryScreens(); });
        if (HasFatalFailure())
            return;
        qv::rep::setReportViewer(std::make_unique<CapturedPreviews>(&previews));
    }
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        PayRunMenuTest::TearDown();
    }
    // The sum over the year's history of this company of `expr` (columns of QVTRAN).
    double history(const char* expr) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = ?").arg(QLatin1String(expr)), {year});
    }
    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    QStringList previewLines(size_t at)
    {
        EXPECT_LT(at, previews.size());
        if (at >= previews.size())
            return {};
        const QString pdf = QDir(qv::filesFolder()).filePath(QStringLiteral("preview%1.pdf").arg(at));
        EXPECT_TRUE(qv::rep::writePdf(previews[at], pdf));
        return qvtest::pdfPageLines(pdf, 1);
    }

    std::vector<qv::rep::Document> previews;
};

// The company's totals of the year are those of its closed periods' history: salary less short
// time, with the allowances, with the benefits, PAYE, every deduction with PAYE, the net pay (the
// sum of the periods' nets) and the company's contributions; the other company's never.
TEST_F(YtdRunEnquiry, CompanyTotalsAreThoseOfTheClosedPeriods)
{
    if (HasFatalFailure())
        return;
    const double netsal = history("t1salary - t1stamt"), gross = netsal + history("t1allows"), bengross = gross + history("t1ben");
    const double paye = history("t1paye + coalesce(t1nstpaye, 0)"), dedns = history("t1dedns + t1odedns") + paye;
    ASSERT_GT(paye, 0);
    ASSERT_GT(history("t1stamt"), 0) << "00011's short time";
    ASSERT_EQ(cents(gross - dedns), cents(history("t1net"))) << "the history's nets";
    const QStringList expected{amountText(netsal), amountText(gross), amountText(bengross), amountText(paye),
                               amountText(dedns),  amountText(gross - dedns), amountText(history("t1cdedns"))};
    const int rowsBefore = int(num(QStringLiteral("select count(*) from qvytdcomp")));
    QStringList boxes;
    openFromMenu("ytdenquiries_company_companytotals", "qvytdcomp", [&](QDialog* d) {
        for (const char* n : {"edtnetsal", "edtgross", "edtbengross", "edtpaye", "edttotdedns", "edtnet", "edtcdedns"})
            boxes << e(d, n)->text();
    });
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(int(num(QStringLiteral("select count(*) from qvytdcomp"))), rowsBefore);
}

// The company's totals by code (F5 previews the allowances, then the deductions): each code's line
// carries its value, the overtime paid by its hours too, and the totals are the company's year
// totals of its history: gross pay with the benefits, and every deduction with PAYE and the
// short time (a deduction code, which the summary takes off the salary).
TEST_F(YtdRunEnquiry, TotalsByCodeAddUpToTheYearsHistory)
{
    if (HasFatalFailure())
        return;
    const double overtime = num(QStringLiteral("select sum(y1rtgsamt) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1allow = 1"), {year});
    ASSERT_GT(overtime, 0);
    openFromMenu("ytdenquiries_company_totalsbycode", "qvytdcodes", [&](QDialog* d) {
        c(d, "cmbsalary")->setCurrentText(QStringLiteral("No"));
        qvtest::press(e(d, "edtscryear"), Qt::Key_F5);
    });
    ASSERT_EQ(previews.size(), 2u) << dialogs->last().toStdString();
    const QStringList a = previewLines(0), b = previewLines(1);
    const QString at = a.join('\n'), bt = b.join('\n');
    EXPECT_TRUE(hasLine(a, QStringLiteral(" 4 ") + amountText(overtime))) << at.toStdString();
    const QStringList totals = a.filter(QRegularExpression(QStringLiteral("^Totals \\d")));
    ASSERT_EQ(totals.size(), 1) << at.toStdString();
    EXPECT_TRUE(totals.first().endsWith(QLatin1Char(' ') + amountText(history("t1gross + t1ben")))) << totals.first().toStdString();
    EXPECT_FALSE(at.contains(QStringLiteral("999"))) << "the other company's total";
    const QStringList dtotals = b.filter(QRegularExpression(QStringLiteral("^Totals \\d")));
    ASSERT_EQ(dtotals.size(), 1) << bt.toStdString();
    EXPECT_TRUE(dtotals.first().startsWith(QStringLiteral("Totals ") + amountText(history("t1dedns + t1odedns + t1paye + coalesce(t1nstpaye, 0) + t1stamt"))))
        << dtotals.first().toStdString();
    EXPECT_FALSE(bt.contains(QStringLiteral("555")));
}

// The employees of an allowance code are those the runs paid it, each with his year's quantity
// and value: the overtime by its hours is 00010's, the housing benefit 00011's; the other
// company's employee of the same number never.
TEST_F(YtdRunEnquiry, EmployeesOfACodeAreThoseTheRunsPaidIt)
{
    if (HasFatalFailure())
        return;
    const double overtime = num(QStringLiteral("select sum(y1rtgsamt) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1allow = 1"), {year});
    ASSERT_GT(overtime, 0);
    std::vector<QStringList> listed;
    openFromMenu("ytdenquiries_company_allowancesbyemployee", "qvytdad", [&](QDialog* d) {
        auto* s = static_cast<qv::YtdCodeEmployeesScreen*>(d);
        for (int code : {1, 15}) {
            EXPECT_TRUE(s->chooseCode(code)) << code;
            listed.push_back(gridColumn(w<QTableWidget>(d, "dbgallp"), 0));
            EXPECT_TRUE(s->btnpreviewClick());
        }
    });
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], QStringList{QStringLiteral("00010")});
    EXPECT_EQ(listed[1], QStringList{QStringLiteral("00011")});
    const QStringList p = previewLines(0);
    EXPECT_TRUE(hasLine(p, QStringLiteral("00010 Moyo00010 4 ") + QLocale(QLocale::English).toString(overtime, 'f', 2))) << p.join('\n').toStdString();
    EXPECT_FALSE(p.join('\n').contains(QStringLiteral("777")));
}

// The employees of a deduction code: the NSSA (a code above 80) with the company's column, the
// canteen without; each line the employee's year total as the pay update posted it.
TEST_F(YtdRunEnquiry, DeductionsByEmployeeAreThePayUpdatesTotals)
{
    if (HasFatalFailure())
        return;
    std::vector<bool> company;
    std::vector<QStringList> listed;
    openFromMenu("ytdenquiries_company_deductionsbyemployee", "qvytdda", [&](QDialog* d) {
        auto* s = static_cast<qv::YtdCodeEmployeesScreen*>(d);
        for (int code : {91, 6}) {
            EXPECT_TRUE(s->chooseCode(code)) << code;
            company.push_back(s->companyColumn());
            listed.push_back(gridColumn(w<QTableWidget>(d, "dbgless"), 0));
            EXPECT_TRUE(s->btnpreviewClick());
        }
    });
    EXPECT_EQ(company, (std::vector<bool>{true, false}));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (QStringList{QStringLiteral("00010"), QStringLiteral("00011")}));
    EXPECT_EQ(listed[1], QStringList{QStringLiteral("00010")});
    const QStringList a = previewLines(0), b = previewLines(1);
    EXPECT_TRUE(hasLine(a, QStringLiteral("Company"))) << a.join('\n').toStdString();
    EXPECT_FALSE(hasLine(b, QStringLiteral("Company"))) << b.join('\n').toStdString();
    // The layout prints whole amounts without their cents.
    const auto whole = [](double v) {
        QString t = QLocale(QLocale::English).toString(v, 'f', 2);
        return t.endsWith(QLatin1String(".00")) ? t.chopped(3) : t;
    };
    const auto stored = [&](const char* number, int code, const char* col) {
        return num(QStringLiteral("select %1 from qvytdless where y8comp = 'ABC' and y8number = ? and y8year = ? and y8dedn = ?").arg(QLatin1String(col)),
                   {QLatin1String(number), year, code});
    };
    EXPECT_EQ(cents(stored("00010", 6, "y8amt")), 10000) << "the canteen of both periods";
    for (const char* number : {"00010", "00011"}) {
        const QString line = QStringLiteral("%1 Moyo%1 %2 %3").arg(QLatin1String(number), whole(stored(number, 91, "y8qty")), whole(stored(number, 91, "y8amt")));
        EXPECT_GT(stored(number, 91, "y8amt"), 0) << number;
        EXPECT_TRUE(a.filter(QRegularExpression(QStringLiteral("^\\S+ ") + QRegularExpression::escape(line) + QLatin1Char('$'))).size() == 1)
            << line.toStdString() << "\n" << a.join('\n').toStdString();
    }
    const QString canteenLine = QStringLiteral("00010 Moyo00010 ") + whole(stored("00010", 6, "y8amt"));
    EXPECT_TRUE(hasLine(b, canteenLine)) << canteenLine.toStdString() << "\n" << b.join('\n').toStdString();
    EXPECT_FALSE(b.join('\n').contains(QStringLiteral("555")));
}

// The employee's totals of the year (F3 the next employee): his year's money totals as the
// single-currency take-on of his history writes them (the pay update keeps no money totals per
// employee); 00011 has none, the other company's row of that number is not his, nor his own row of
// another year; nothing is written.
TEST_F(YtdRunEnquiry, EmployeeTotalsShowTheShownEmployeesTakeOnOfThisCompany)
{
    if (HasFatalFailure())
        return;
    qv::takeon::SingleFigures f;
    f.salary = 1000;
    f.allows = 200;
    f.benefit = 50;
    f.paye = 40;
    f.nssae = 30;
    f.odedns = 20;
    ASSERT_EQ(qv::takeon::saveTakeOn(qv::takeon::singleTakeOn(QStringLiteral("00010"), year, f)), QString());
    qv::takeon::SingleFigures other;
    other.salary = 5000;
    ASSERT_EQ(qv::takeon::saveTakeOn(qv::takeon::singleTakeOn(QStringLiteral("00010"), year - 1, other)), QString());
    // The take-on run makes one company in this file: the second company's employee of the same
    // number, with totals of this year, is written by hand.
    exec(QStringLiteral("insert into qvytdmoney (y3comp, y3number, y3year, y3salary) values ('XYZ', '00011', ?, 9000)"), {year});
    qv::dm().ibquorin.commit();
    const auto field = [&](const char* col) {
        return num(QStringLiteral("select coalesce(%1, 0) from qvytdmoney where y3comp = 'ABC' and y3number = '00010' and y3year = ?").arg(QLatin1String(col)),
                   {year});
    };
    ASSERT_EQ(cents(field("y3salary")), 100000) << "the take-on's money totals";
    const double netsal = field("y3salary") - field("y3stamt"), gross = netsal + field("y3allows"), paye = field("y3paye") + field("y3nstpaye");
    const double dedns = field("y3dedns") + field("y3odedns") + paye;
    ASSERT_GT(dedns, paye);
    // The summary's whole amounts are shown without their cents.
    const auto whole = [](double v) {
        QString t = QLocale(QLocale::English).toString(v, 'f', 2);
        return t.endsWith(QLatin1String(".00")) ? t.chopped(3) : t;
    };
    const QStringList expected{QStringLiteral("00010"), amountText(field("y3salary")), whole(netsal), whole(gross), whole(gross + field("y3ben")),
                               amountText(paye),        amountText(dedns),               whole(gross - dedns)};
    const int rowsBefore = int(num(QStringLiteral("select count(*) from qvytdmoney")));
    std::vector<QStringList> shown;
    bool closedPastTheEnd = false;
    ctx().m1number = QStringLiteral("00010");   // the employee in hand when the enquiry opens
    openFromMenu("ytdenquiries_othertransactions_employeetotals", "qvytd", [&](QDialog* d) {
        auto take = [&] {
            shown.push_back({static_cast<qv::Tqvytd*>(d)->shownEmployee(), e(d, "edtsalary")->text(), e(d, "edtnetsal")->text(),
                             e(d, "edtgross")->text(), e(d, "edtbengross")->text(), e(d, "edtpaye")->text(), e(d, "edttotdedns")->text(),
                             e(d, "edtnet")->text()});
        };
        take();
        qvtest::press(e(d, "edtsalary"), Qt::Key_F3);   // next employee
        take();
        qvtest::press(e(d, "edtsalary"), Qt::Key_F3);   // past the end
        closedPastTheEnd = !d->isVisible();
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], expected);
    EXPECT_EQ(shown[1].value(0), QStringLiteral("00011"));
    EXPECT_EQ(shown[1].value(1), QString()) << "no totals of his in this company";
    EXPECT_EQ(shown[1].value(7), QString());
    EXPECT_TRUE(closedPastTheEnd);
    EXPECT_EQ(int(num(QStringLiteral("select count(*) from qvytdmoney"))), rowsBefore);
}

// The options of the totals by code choose the codes shown from the totals the pay update wrote:
// the salary only when asked, each deduction selection its codes, the other company's code never;
// a letter typed into the salary box is refused.
TEST_F(YtdRunEnquiry, TheOptionsChooseTheCodesShown)
{
    if (HasFatalFailure())
        return;
    // A code of the second company's alone, by hand: the take-on run makes one company in a file.
    exec(QStringLiteral("insert into qvytdcallow (y6comp, y6year, y6allow, y6qty, y6amt) values ('XYZ', ?, 17, 0, 888)"), {year});
    qv::dm().ibquorin.commit();
    const auto codes = [&](const char* sql) {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QLatin1String(sql), {year});
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(','));
    };
    const QString allows = codes("select y6allow from qvytdcallow where y6comp = 'ABC' and y6year = ? and y6allow > 0 order by 1");
    const QString dedns = codes("select y7dedn from qvytdcdedn where y7comp = 'ABC' and y7year = ? order by 1");
    ASSERT_EQ(allows, QStringLiteral("1,14,15,99"));
    ASSERT_EQ(dedns, QStringLiteral("6,91,96,99,100"));
    const struct {
        const char* selection;
        const char* codes;
    } cases[] = {{"All Deductions", "6,91,96,99,100"}, {"Standard only", "91"},           {"Short Time only", "96"},
                 {"All Except PAYE", "6,91,96,99"},     {"All Except Short Time", "6,91,99,100"}, {"Sundry only", "6,99"}};
    QStringList allowYes, allowNo;
    std::vector<QString> shown;
    QString refused;
    openFromMenu("ytdenquiries_company_totalsbycode", "qvytdcodes", [&](QDialog* d) {
        allowYes = gridColumn(w<QTableWidget>(d, "dbgallow"), 0);
        c(d, "cmbsalary")->setCurrentText(QStringLiteral("No"));
        allowNo = gridColumn(w<QTableWidget>(d, "dbgallow"), 0);
        for (const auto& k : cases) {
            c(d, "cmbselect")->setCurrentText(QString::fromLatin1(k.selection));
            shown.push_back(gridColumn(w<QTableWidget>(d, "dbgdedn"), 0).join(','));
        }
        dialogs->clear();
        QTest::keyClick(c(d, "cmbsalary"), Qt::Key_A);
        refused = dialogs->last();
    });
    EXPECT_EQ(allowYes.join(','), allows) << "the salary left out, the other company's code never";
    EXPECT_EQ(allowNo.join(','), QStringLiteral("0,") + allows);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[i], QString::fromLatin1(cases[i].codes)) << cases[i].selection;
    EXPECT_EQ(refused, QStringLiteral("Non Numeric Field"));
}

// F5 of the totals by code: each allowance line with its own code's type, and the deductions'
// totals split into the sundry deductions (codes below 81), the standard ones (above 80 but PAYE)
// and PAYE, each the sum of its codes' totals.
TEST_F(YtdRunEnquiry, F5PrintsEachCodesTypeAndSplitsTheDeductions)
{
    if (HasFatalFailure())
        return;
    openFromMenu("ytdenquiries_company_totalsbycode", "qvytdcodes", [&](QDialog* d) {
        c(d, "cmbsalary")->setCurrentText(QStringLiteral("No"));
        qvtest::press(e(d, "edtscryear"), Qt::Key_F5);
    });
    ASSERT_EQ(previews.size(), 2u) << dialogs->last().toStdString();
    const QStringList a = previewLines(0), b = previewLines(1);
    const QString at = a.join('\n'), bt = b.join('\n');
    const auto total = [&](const char* table, const char* code, const char* where) {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from %2 where %3comp = 'ABC' and %3year = ? and %4")
                       .arg(QLatin1String(table) == QLatin1String("qvytdcallow") ? QStringLiteral("y6amt") : QStringLiteral("y7amt"),
                            QLatin1String(table), QLatin1String(code), QLatin1String(where)),
                   {year});
    };
    EXPECT_TRUE(hasLine(a, QStringLiteral("14 Housing Allowance ") + amountText(total("qvytdcallow", "y6", "y6allow = 14")) + QStringLiteral(" Taxable")))
        << at.toStdString();
    EXPECT_TRUE(hasLine(a, QStringLiteral("15 Housing Benefit ") + amountText(total("qvytdcallow", "y6", "y6allow = 15")) + QStringLiteral(" Benefit")))
        << at.toStdString();
    EXPECT_TRUE(hasLine(a, QStringLiteral("Company Year to Date Allowances"))) << at.toStdString();
    EXPECT_TRUE(hasLine(a, QStringLiteral("Totals include Benefits")));
    EXPECT_TRUE(hasLine(a, QStringLiteral("End of Report")));
    // The totals line: the quantities and the values of the codes.
    const double qty = num(QStringLiteral("select sum(y6qty) from qvytdcallow where y6comp = 'ABC' and y6year = ?"), {year});
    ASSERT_GT(qty, 0);
    EXPECT_TRUE(hasLine(a, QStringLiteral("Totals %1 ").arg(qty))) << at.toStdString();
    EXPECT_TRUE(hasLine(b, QStringLiteral("Company Year to Date Company Deductions"))) << bt.toStdString();
    const double sundry = total("qvytdcdedn", "y7", "y7dedn < 81"), standard = total("qvytdcdedn", "y7", "y7dedn > 80 and y7dedn <> 100"),
                 paye = total("qvytdcdedn", "y7", "y7dedn = 100");
    ASSERT_GT(sundry, 0);
    ASSERT_GT(standard, 0);
    ASSERT_GT(paye, 0);
    EXPECT_TRUE(hasLine(b, QStringLiteral("6 Canteen ") + amountText(total("qvytdcdedn", "y7", "y7dedn = 6")))) << bt.toStdString();
    EXPECT_TRUE(hasLine(b, QStringLiteral("Totals %1 %2 %3 %4").arg(amountText(sundry + standard + paye), amountText(sundry), amountText(standard), amountText(paye))))
        << bt.toStdString();
}

// The employee's allowances and deductions of the year from its own item, written as a PDF of its
// own name: each of his codes' totals with its local and US$ parts, the year's last rate and
// currency mark; the other company's employee of the same number never.
TEST_F(YtdRunEnquiry, AllowancesAndDeductionsByEmployeeWriteAPdfOfTheirOwnName)
{
    if (HasFatalFailure())
        return;
    // The second company's employee of the same number, by hand: the take-on run makes one company
    // in a file.
    exec(QStringLiteral("insert into qvytdearn (y7comp, y7number, y7year, y7allow, y7qty, y7amt) values ('XYZ', '00010', ?, 14, 2, 888)"), {year});
    qv::dm().ibquorin.commit();
    const auto earn = [&](int code, const char* col) {
        return num(QStringLiteral("select %1 from qvytdearn where y7comp = 'ABC' and y7number = '00010' and y7year = ? and y7allow = ?").arg(QLatin1String(col)),
                   {year, code});
    };
    const double canteen = num(QStringLiteral("select y8amt from qvytdless where y8comp = 'ABC' and y8number = '00010' and y8year = ? and y8dedn = 6"), {year});
    qv::vars().outfilename = QStringLiteral("ABC Another Report 310325.csv");   // left by an earlier report screen
    QStringList earnings, deductions;
    bool pdf = false, closed = false;
    QString asked;
    QStringList told;
    ctx().m1number = QStringLiteral("00010");   // the employee in hand when the enquiry opens
    openFromMenu("ytdenquiries_othertransactions_ytdallowancesdeductions", "qvytdearn", [&](QDialog* d) {
        earnings = gridColumn(w<QTableWidget>(d, "dbgytdearn"), 3);
        deductions = gridColumn(w<QTableWidget>(d, "dbgdedn"), 2);
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        pdf = static_cast<qv::Tqvytdearn*>(d)->output(QStringLiteral("F"));
        const QStringList texts = dialogs->texts();
        asked = texts.value(0);
        told = texts.mid(1);
        qvtest::press(w<QWidget>(d, "dbgytdearn"), Qt::Key_F4);   // before the first: closes
        closed = !d->isVisible();
    });
    EXPECT_EQ(asked, QStringLiteral("Are you sure you want to Create this PDF?"));
    EXPECT_TRUE(earnings.contains(amountText(earn(14, "y7amt")))) << earnings.join(',').toStdString();
    EXPECT_TRUE(earnings.contains(amountText(earn(1, "y7rtgsamt")))) << "the overtime by its hours, at its value: " << earnings.join(',').toStdString();
    EXPECT_TRUE(deductions.contains(amountText(canteen))) << deductions.join(',').toStdString();
    ASSERT_TRUE(pdf) << dialogs->last().toStdString();
    EXPECT_TRUE(closed);
    const QString file = qv::repvars().pdffile;
    const QString date = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("ABC YTD Allowances 00010 ") + date + QStringLiteral(".pdf"));
    EXPECT_EQ(told, QStringList{qv::writtenNotice(file, false)}) << "the one message naming the file written";
    const QStringList lines = qvtest::pdfPageLines(file, 1);
    const QString all = lines.join('\n');
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Employee YTD Allowance Totals"))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Employee Number 00010 Tendai Moyo00010"))) << all.toStdString();
    // His housing: the amount, its local part (whole amounts without cents), the year's last cross
    // rate and currency mark.
    QSqlQuery last = qv::dm().ibquorin.exec(QStringLiteral("select first 1 c7crossrate, c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and "
                                                       "c7taxyear = ? order by c7period desc"),
                                        {year});
    ASSERT_TRUE(last.next());
    const auto whole = [](double v) {
        QString t = QLocale(QLocale::English).toString(v, 'f', 2);
        return t.endsWith(QLatin1String(".00")) ? t.chopped(3) : t;
    };
    ASSERT_EQ(cents(earn(14, "y7nstamt")), 0) << "a company paying in its own currency alone: no US$ part, left blank";
    const QString housing = amountText(earn(14, "y7amt")) + QLatin1Char(' ') + whole(earn(14, "y7rtgsamt")) + QLatin1Char(' ')
                            + whole(last.value(0).toDouble()) + QLatin1Char(' ') + last.value(1).toString().trimmed();
    EXPECT_TRUE(hasLine(lines, housing)) << housing.toStdString() << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("888")));
}


// The employee's totals preview (F5 the shown employee) over the runs' history: 00010 with his
// stored periods prints the current layout, 00011, whose history the employee's archive routine
// moved into the archive (as the archive of a later year moves it), the archived layout, each with
// his own stored nets.
TEST_F(YtdRunEnquiry, EmployeeTotalsPreviewTakesTheLayoutOfTheEmployeeShown)
{
    if (HasFatalFailure())
        return;
    {
        qv::Context& c = ctx();
        c.m1number = QStringLiteral("00011");
        c.viewyear = year + 1;
        ASSERT_TRUE(qv::m60archivetran()) << dialogs->last().toStdString();
        c.viewyear = year;
        dm().ibquorin.commit();
    }
    const int rows10 = int(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = '00010' and t1year = ?"), {year}));
    ASSERT_GT(rows10, 0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = '00011'")), 0);
    const double net10 = num(QStringLiteral("select t1net from qvtran where t1comp = 'ABC' and t1number = '00010' and t1year = ? and t1period = 1"), {year});
    const double net11 = num(QStringLiteral("select x4net from qvxtran where x4comp = 'ABC' and x4number = '00011' and x4taxyear = ? and x4period = 1"), {year});
    ASSERT_GT(net10, 0);
    ASSERT_GT(net11, 0) << "00011's archived net";
    // The layout prints whole amounts without their cents.
    const auto whole = [](double v) {
        QString t = QLocale(QLocale::English).toString(v, 'f', 2);
        return t.endsWith(QLatin1String(".00")) ? t.chopped(3) : t;
    };
    bool first = false, second = false, secondArchive = false, firstArchive = true;
    int tranRows = -1;
    ctx().m1number = QStringLiteral("00010");   // the employee in hand when the enquiry opens
    openFromMenu("ytdenquiries_othertransactions_employeetotals", "qvytd", [&](QDialog* d) {
        auto* t = static_cast<qv::Tqvytd*>(d);
        tranRows = w<QTableWidget>(d, "dbgtran")->rowCount();
        qvtest::press(e(d, "edtsalary"), Qt::Key_F5);
        first = previews.size() == 1;
        firstArchive = t->archivePrinted();
        w<QPushButton>(d, "btnnext")->click();
        second = t->btnpreviewClick();
        secondArchive = t->archivePrinted();
    });
    EXPECT_EQ(tranRows, rows10) << "one line a stored period";
    ASSERT_TRUE(first) << dialogs->last().toStdString();
    ASSERT_TRUE(second) << dialogs->last().toStdString();
    EXPECT_FALSE(firstArchive);
    EXPECT_TRUE(secondArchive);
    const QStringList a = previewLines(0), b = previewLines(1);
    EXPECT_FALSE(hasLine(a, QStringLiteral("Archived"))) << a.join('\n').toStdString();
    EXPECT_TRUE(hasLine(a, amountText(net10)) || hasLine(a, whole(net10))) << whole(net10).toStdString() << "\n" << a.join('\n').toStdString();
    EXPECT_TRUE(hasLine(b, QStringLiteral("Archived"))) << b.join('\n').toStdString();
    EXPECT_TRUE(hasLine(b, whole(net11))) << whole(net11).toStdString() << "\n" << b.join('\n').toStdString();
}

// A company made by the take-on run with its employees, before its first pay update: no totals of
// the year stored yet.
class YeqFreshCompany : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        for (const char* number : {"00010", "00011"}) {
            const QString n = QString::fromLatin1(number);
            createEmployee(n, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo") + n);
            setSalary(n, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        // Two companies in one file: the second company's totals of the same year, by hand (the
        // take-on gives each company a file of its own).
        exec(QStringLiteral("insert into qvytdcomp (y4comp, y4year, y4salary, y4stamt, y4allows, y4ben, y4dedns, y4odedns, y4paye, y4nstpaye, "
                            "y4cdedns) values ('XYZ', ?, 7000, 0, 0, 0, 0, 0, 0, 0, 0)"),
             {qv::ctx().c2taxyear});
        openMenu([] { qv::installYtdEnquiryScreens(); });
    }
};

// The company's totals of a year the pay update has not yet closed a period of stay empty (the
// second company's never stand in), and opening them writes no row, the second time too.
TEST_F(YeqFreshCompany, CompanyTotalsOfAYearWithoutARowStayEmptyAndWriteNothing)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvytdcomp where y4comp = 'ABC'")), 0) << "no period closed yet";
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        QString salary = QStringLiteral("?"), net = QStringLiteral("?");
        openFromMenu("ytdenquiries_company_companytotals", "qvytdcomp", [&](QDialog* d) {
            salary = e(d, "edtsalary")->text();
            net = e(d, "edtnet")->text();
        });
        EXPECT_EQ(salary, QString());
        EXPECT_EQ(net, QString());
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdcomp where y4comp = 'ABC'")), 0);
    }
}

// A company made by the take-on run paying in both currencies (cross rate 25): 00010 with a local
// housing allowance, a US$ car allowance and commission, 00011 with commission, travel and a
// cell-phone deduction in period 1 that period 2 takes back (his year totals of them 0, the
// company's of travel and the cell phone too); two periods paid by pay generation and closed by
// the pay update, the third generated.
class YeqRunBothCurrencies : public PayRunMenuTest {
protected:
    int year = 0;
    std::vector<qv::rep::Document> previews;

    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        for (const auto& [number, salary, usd] : {std::tuple{"00010", 20000.0, 800.0}, std::tuple{"00011", 11000.0, 400.0}}) {
            const QString n = QString::fromLatin1(number);
            createEmployee(n, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo") + n);
            setSalary(n, salary, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        // The car allowance paid in US$: the code's US$ mark, as the Allowance Code screen saves it.
        exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 16"));
        addEarning(QStringLiteral("00010"), 1, 14, 2500, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("00010"), 2, 16, 40, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("00010"), 3, 3, 300, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("00011"), 1, 3, 100, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("00011"), 2, 11, 70, 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("00011"), 1, 13, 30, QStringLiteral("N"));
        payHistory(2, {}, [&](int) {
            // Period 2 takes back 00011's commission, travel and cell phone of period 1 (a line the
            // pay update clears at the close, as its code says, is entered again).
            for (const auto& [seq, code, amt] : {std::tuple{1, 3, -100.0}, std::tuple{2, 11, -70.0}}) {
                if (num(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00011' and e2allow = ?"), {code}) == 0)
                    addEarning(QStringLiteral("00011"), seq, code, amt, 0, QStringLiteral("N"));
                else
                    exec(QStringLiteral("update qvearn set e2amt = ? where e2comp = 'ABC' and e2number = '00011' and e2allow = ?"), {amt, code});
            }
            if (num(QStringLiteral("select count(*) from qvless where l1comp = 'ABC' and l1number = '00011' and l1dedn = 13")) == 0)
                addDeduction(QStringLiteral("00011"), 1, 13, -30, QStringLiteral("N"));
            else
                exec(QStringLiteral("update qvless set l1amt = -30 where l1comp = 'ABC' and l1number = '00011' and l1dedn = 13"));
        });
        if (HasFatalFailure())
            return;
        year = historyYear;
        openMenu([] { qv::installYtdEnquiryScreens(); });
        if (HasFatalFailure())
            return;
        qv::rep::setReportViewer(std::make_unique<CapturedPreviews>(&previews));
    }
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        PayRunMenuTest::TearDown();
    }
    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    QStringList previewLines(size_t at)
    {
        EXPECT_LT(at, previews.size());
        if (at >= previews.size())
            return {};
        const QString pdf = QDir(qv::filesFolder()).filePath(QStringLiteral("preview%1.pdf").arg(at));
        EXPECT_TRUE(qv::rep::writePdf(previews[at], pdf));
        return qvtest::pdfPageLines(pdf, 1);
    }
    double earnTotal(const char* number, int code, const char* col) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdearn where y7comp = 'ABC' and y7number = ? and y7year = ? and y7allow = ?")
                       .arg(QLatin1String(col)),
                   {QString::fromLatin1(number), year, code});
    }
};

// The company's totals by code leave out a code whose year total the runs brought to 0 (the
// travel and the cell phone paid and taken back), allowance and deduction alike, and show the
// others the pay update wrote.
TEST_F(YeqRunBothCurrencies, TotalsByCodeLeaveOutACodeOfAZeroTotal)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(cents(earnTotal("00011", 11, "y7amt")), 0) << "the travel paid and taken back";
    ASSERT_GT(num(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1year = ? and y1allow = 11"), {year}), 1)
        << "both periods' travel lines stored";
    ASSERT_EQ(cents(num(QStringLiteral("select coalesce(sum(y6amt), 0) from qvytdcallow where y6comp = 'ABC' and y6year = ? and y6allow = 11"), {year})),
              0);
    const double cell = num(QStringLiteral("select coalesce(sum(y7amt), 0) from qvytdcdedn where y7comp = 'ABC' and y7year = ? and y7dedn = 13"), {year});
    ASSERT_EQ(cents(cell), 0) << "the cell phone deducted and refunded";
    ASSERT_GT(num(QStringLiteral("select count(*) from qvytdless where y8comp = 'ABC' and y8year = ? and y8dedn = 13"), {year}), 0)
        << "the pay update stored the code's year total";
    const auto codes = [&](const char* sql) {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QLatin1String(sql), {year});
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(','));
    };
    const QString allows = codes("select y6allow from qvytdcallow where y6comp = 'ABC' and y6year = ? and y6allow > 0 and y6amt <> 0 order by 1");
    const QString dedns = codes("select y7dedn from qvytdcdedn where y7comp = 'ABC' and y7year = ? and y7amt <> 0 order by 1");
    QStringList allowShown, dednShown;
    openFromMenu("ytdenquiries_company_totalsbycode", "qvytdcodes", [&](QDialog* d) {
        allowShown = gridColumn(w<QTableWidget>(d, "dbgallow"), 0);
        c(d, "cmbselect")->setCurrentText(QStringLiteral("All Deductions"));
        dednShown = gridColumn(w<QTableWidget>(d, "dbgdedn"), 0);
    });
    EXPECT_TRUE(allows.split(',').contains(QStringLiteral("3"))) << allows.toStdString();
    EXPECT_FALSE(allowShown.contains(QStringLiteral("11"))) << allowShown.join(',').toStdString();
    EXPECT_EQ(allowShown.join(','), allows) << "the salary left out, no zero line";
    EXPECT_FALSE(dednShown.contains(QStringLiteral("13"))) << dednShown.join(',').toStdString();
    EXPECT_EQ(dednShown.join(','), dedns);
}

// The employees of a code are those whose year total of it is not 0: the commission 00010's
// alone, 00011's paid and taken back; a code above the list's limit (the take-on's total codes)
// is refused though it exists, and the code chosen stays; the preview counts its lines.
TEST_F(YeqRunBothCurrencies, EmployeesOfACodeAreThoseWithANonZeroTotalAndCodesAboveTheListAreRefused)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(cents(earnTotal("00011", 3, "y7amt")), 0);
    const double commission = earnTotal("00010", 3, "y7amt");
    ASSERT_GT(commission, 0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvallow where a1comp = 'ABC' and a1allow = 198")), 1) << "the take-on's Total Benefits";
    QStringList codes, employees, refusedKept;
    QString refused;
    bool previewed = false;
    openFromMenu("ytdenquiries_company_allowancesbyemployee", "qvytdad", [&](QDialog* d) {
        auto* s = static_cast<qv::YtdCodeEmployeesScreen*>(d);
        codes = gridColumn(w<QTableWidget>(d, "dbgallow"), 0);
        EXPECT_TRUE(s->chooseCode(3));
        employees = gridColumn(w<QTableWidget>(d, "dbgallp"), 0);
        dialogs->clear();
        e(d, "edtallow")->setText(QStringLiteral("198"));
        QMetaObject::invokeMethod(e(d, "edtallow"), "editingFinished");
        refused = dialogs->last();
        refusedKept << e(d, "edtallow")->text() << QString::number(s->chosenCode());
        previewed = s->btnpreviewClick();
    });
    EXPECT_TRUE(codes.contains(QStringLiteral("3")) && codes.contains(QStringLiteral("16"))) << codes.join(',').toStdString();
    EXPECT_FALSE(codes.contains(QStringLiteral("198"))) << "above the list's limit: " << codes.join(',').toStdString();
    EXPECT_EQ(employees.join(','), QStringLiteral("00010"));
    EXPECT_EQ(refused, QStringLiteral("Invalid Allowance Code - Please re-enter"));
    EXPECT_EQ(refusedKept.join('|'), QStringLiteral("3|3"));
    ASSERT_TRUE(previewed);
    const QStringList p = previewLines(0);
    const QString pt = p.join('\n');
    EXPECT_TRUE(hasLine(p, QStringLiteral("Allowance by Employee Report"))) << pt.toStdString();
    EXPECT_TRUE(hasLine(p, QStringLiteral("00010 Moyo00010"))) << pt.toStdString();
    EXPECT_FALSE(hasLine(p, QStringLiteral("00011"))) << pt.toStdString();
    EXPECT_TRUE(hasLine(p, QStringLiteral("1 Allowances Printed"))) << pt.toStdString();
}

// The employee's allowances in both currencies: each code's line carries the year total, its
// local and US$ parts as the pay update split them (a local line all local, a US$ line and the US$
// salary all US$), and the year's last cross rate and currency mark; the totals line the sums of
// the lines, each currency's parts its own.
TEST_F(YeqRunBothCurrencies, AllowancesByEmployeeCarryTheLocalAndUsdPartsAndTheYearsRate)
{
    if (HasFatalFailure())
        return;
    ASSERT_GT(earnTotal("00010", 16, "y7nstamt"), 0) << "the US$ car allowance";
    ASSERT_GT(earnTotal("00010", 14, "y7rtgsamt"), 0) << "the local housing";
    ASSERT_GT(earnTotal("00010", 100, "y7amt"), 0) << "the US$ salary";
    ASSERT_GT(num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = '00010' and y1year = ? and y1allow = 99"),
                  {year}),
              0)
        << "his net pay rounded up, a local line posted beside the US$ salary";
    // Each line's parts: the local ones all local, the US$ ones all US$.
    for (const auto& [code, usd] : {std::pair{0, false}, {14, false}, {3, false}, {16, true}, {100, true}}) {
        SCOPED_TRACE(code);
        const double amt = earnTotal("00010", code, "y7amt");
        EXPECT_EQ(cents(earnTotal("00010", code, "y7rtgsamt")), usd ? 0 : cents(amt));
        EXPECT_EQ(cents(earnTotal("00010", code, "y7nstamt")), usd ? cents(amt) : 0);
    }
    QSqlQuery last = dm().ibquorin.exec(QStringLiteral("select first 1 c7crossrate, c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and "
                                                       "c7taxyear = ? order by c7period desc"),
                                        {year});
    ASSERT_TRUE(last.next());
    const double rate = last.value(0).toDouble();
    const QString mark = last.value(1).toString().trimmed();
    ASSERT_EQ(mark, QStringLiteral("E"));
    QStringList earnings;
    bool pdf = false;
    ctx().m1number = QStringLiteral("00010");
    openFromMenu("ytdenquiries_othertransactions_ytdallowancesdeductions", "qvytdearn", [&](QDialog* d) {
        earnings = gridColumn(w<QTableWidget>(d, "dbgytdearn"), 3);
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        pdf = static_cast<qv::Tqvytdearn*>(d)->output(QStringLiteral("F"));
    });
    ASSERT_TRUE(pdf) << dialogs->last().toStdString();
    const QStringList lines = qvtest::pdfPageLines(qv::repvars().pdffile, 1);
    const QString all = lines.join('\n');
    // Whole amounts print without their cents, a part of 0 not at all.
    const auto whole = [](double v) {
        QString t = QLocale(QLocale::English).toString(v, 'f', 2);
        return t.endsWith(QLatin1String(".00")) ? t.chopped(3) : t;
    };
    const auto part = [&](double v) { return cents(v) == 0 ? QString() : whole(v) + QLatin1Char(' '); };
    for (int code : {14, 16, 100}) {
        SCOPED_TRACE(code);
        const double amt = earnTotal("00010", code, "y7amt");
        EXPECT_TRUE(earnings.contains(amountText(amt))) << earnings.join(',').toStdString();
        const QString line = amountText(amt) + QLatin1Char(' ') + part(earnTotal("00010", code, "y7rtgsamt")) +
                             part(earnTotal("00010", code, "y7nstamt")) + whole(rate) + QLatin1Char(' ') + mark;
        EXPECT_TRUE(hasLine(lines, line)) << line.toStdString() << "\n" << all.toStdString();
    }
    const auto sum = [&](const char* col) {
        return num(QStringLiteral("select sum(%1) from qvytdearn where y7comp = 'ABC' and y7number = '00010' and y7year = ?").arg(QLatin1String(col)),
                   {year});
    };
    ASSERT_EQ(cents(sum("y7amt")), cents(sum("y7rtgsamt") + sum("y7nstamt"))) << "each line's parts add up to it";
    const QString totals = QStringLiteral("Totals ") + amountText(sum("y7amt")) + QLatin1Char(' ') + whole(sum("y7rtgsamt")) + QLatin1Char(' ') +
                           whole(sum("y7nstamt"));
    EXPECT_TRUE(hasLine(lines, totals)) << totals.toStdString() << "\n" << all.toStdString();
}

} // namespace
