// The 2024 history of the funeral insurance (25), short time (96) and medical aid (93) reports as
// the run converted it, and a specific deduction that leaves the deduction tables whole, through
// the Common Reports run over a company beside a second company whose employees have the same
// numbers and ten times the figures: lines from the history's sums, totals their sums, the other
// company never. The funeral insurance report of the current period and of a range and the
// medical aid report of a range are read over a history the pay run made
// (app_payrunmedaidreports), short time over a range in each payment currency too
// (app_payrunmodereports).
#include "reports/commonrun.h"
#include "reports/funeralreports.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"
#include "db/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class FuneralReport : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag87 = QStringLiteral("Y");
        vars().firstemp.clear();
        vars().lastemp.clear();
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values (?, 'M01', 'Cimas')"), {comp});
        const std::tuple<const char*, const char*, const char*, const char*> emps[] = {
            {"    1", "001", "Tendai", "M01"}, {"    2", "001", "Rudo", "M02"}, {"    3", "002", "Farai", "M02"}};
        for (const auto& [num, ppt, first, medaid] : emps) {
            const QString number = QString::fromLatin1(num);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1grade, m1idno, m1medaid, m1medaidno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, 'G4', ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(ppt), QString::fromLatin1(first), QStringLiteral("63-00") + number.trimmed(),
                  QString::fromLatin1(medaid), QStringLiteral("MA") + number.trimmed()});
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fmedaid, p5current, p5endyr, "
                                "p5enddm, p5absent) values (?, ?, ?, 'Moyo', ?, 'N', 'Y', 0, 0, 'N')"),
                 {comp, QString::fromLatin1(ppt), number, QString::fromLatin1(first)});
            exec(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6policy) values (?, ?, ?)"), {comp, number, QStringLiteral("POL") + number.trimmed()});
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth) values (?, ?, '05/06/1990')"), {comp, number});
        }
        // Current period: employee 1 and 3 pay funeral insurance; employee 2 none.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3fune, m3func) values (?, '    1', ?, ?, ?)"), {comp, 1000 * k, 5 * k, 7.5 * k});
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary) values (?, '    2', ?)"), {comp, 600 * k});
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3fune, m3func) values (?, '    3', ?, ?, ?)"), {comp, 800 * k, 4 * k, 0.0});
        // The history of periods 1 and 2, by hand: the test keeps two companies with the same numbers
        // in one database file, which no run makes (the take-on gives each company a file of its own).
        // The columns are those the pay update posts (short time in t1stamt and t1nststamt); short time
        // over history that the pay runs themselves wrote, in each payment currency (one US$ column
        // over a range paid in US$ only), is in tests/app/test_payrunmodereports.cpp.
        for (int period = 1; period <= 2; ++period) {
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1fune, t1func, t1medaide, t1medaiddep, "
                                "t1medaidc, t1stamt, t1nststamt) values (?, '    1', 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, period, 1000 * k, 5 * k, 7.5 * k, 20 * k, 10 * k, 30 * k, 0.0, 0.0});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1stamt, t1nststamt) values (?, '    2', 2025, ?, ?, ?, ?)"),
                 {comp, period, 600 * k, 15 * k, period * 1.5 * k});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1fune, t1medaide) values (?, '    3', 2025, ?, ?, ?, ?)"),
                 {comp, period, 800 * k, 4 * k, 6 * k});
        }
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6taxyear, c6period, c6ppt, c6seq, c6dcode) values (?, 2025, 3, '001', 1, 86)"), {comp});
        for (int period = 1; period <= 3; ++period) {
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'E')"),
                 {comp, period});
        }
    }

    QStringList run(int reportno, const QString& scope, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = scope;
        c.printmode = QStringLiteral("F");
        c.fromperiod = 1;
        c.toperiod = 2;
        vars().outfilename = QStringLiteral("ABC Fun.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Fun.csv"));
        QFile::remove(out.filePath(QStringLiteral("ABC Fun.pdf")));
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
                out << l;
        return out;
    }
};

// Over 2024 reports 25, 96 and 93 print the history as the run converted it: the ZWL amounts of a
// period paid in ZWL divided into ZWG, those of a period already in ZWG as they are, so no line adds
// the two currencies; medical aid keeps dependants and company in their own columns.
TEST_F(FuneralReport, Of2024PrintTheConvertedHistory)
{
    constexpr double D = 2498.7242;
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        const double k = comp == QLatin1String("ABC") ? 1 : 10;
        for (int period = 1; period <= 2; ++period) {
            // Period 1 was paid in ZWL (its row not marked as paid with ZiG), period 2 in ZWG.
            const double z = period == 1 ? D : 1;
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1fune, t1func, t1medaide, t1medaiddep, "
                                "t1medaidc) values (?, '    1', 2024, ?, ?, ?, ?, ?, ?, ?)"),
                 {comp, period, 1000 * z * k, 5 * z * k, 7.5 * z * k, 20 * z * k, 10 * z * k, 30 * z * k});
            exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary, t1stamt, t1nststamt) values (?, '    2', 2024, ?, ?, ?, ?)"),
                 {comp, period, 600 * z * k, 15 * z * k, period * 1.5 * k});
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7zigused) values (?, '999', 2024, ?, 'N', ?)"),
                 {comp, period, period == 1 ? QStringLiteral("N") : QStringLiteral("Y")});
        }
    }
    dm().ibquorin.commit();
    Context& c = ctx();
    c.viewyear = c.c2taxyear = c.workyear = c.actyear = 2024;
    QString all;
    CommonRunBoxes salary;
    salary.boxes.cmbsalary = QStringLiteral("Yes");
    EXPECT_EQ(run(25, QStringLiteral("P"), &all, salary), (QStringList{QStringLiteral("1 Moyo Tendai G4 63-001 2,000.00 10.00 15.00 25.00"),
                                                                       QStringLiteral("Pay Point Totals 2,000.00 10.00 15.00 25.00"),
                                                                       QStringLiteral("Company Totals 2,000.00 10.00 15.00 25.00")}))
        << all.toStdString();
    EXPECT_EQ(run(96, QStringLiteral("P"), &all), (QStringList{QStringLiteral("2 Moyo Rudo G4 63-002 30.00 4.50"),
                                                               QStringLiteral("Pay Point Totals 30.00 4.50"),
                                                               QStringLiteral("Company Totals 30.00 4.50")}))
        << all.toStdString();
    CommonRunBoxes convert;
    convert.boxes.cmbusd = QStringLiteral("Yes");
    EXPECT_EQ(run(93, QStringLiteral("P"), &all, convert),
              (QStringList{QStringLiteral("1 Moyo Tendai M01 MA1 05/06/1990 40.00 20.00 60.00 120.00"),
                           QStringLiteral("Pay Point Totals 40.00 20.00 60.00 120.00"),
                           QStringLiteral("Company Totals 40.00 20.00 60.00 120.00")}))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("RTGS Amts converted to ZWG"))) << all.toStdString();
}

// Report 6 of a deduction code, current and by period: a line of amount 0 is never listed, and
// the data module's deduction tables (which the pay run reads its deduction lines through) are
// left without a filter, so every line of every employee is still there after the report.
TEST_F(FuneralReport, SpecificDeductionLeavesTheDeductionTablesWhole)
{
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values ('ABC', 30, 'Union Dues')"));
    int seq = 0;
    for (const auto& [number, code, amt] : std::vector<std::tuple<const char*, int, double>>{
             {"    1", 30, 12.5}, {"    2", 30, 0}, {"    3", 30, 4}, {"    1", 31, 9}})
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', ?, ?, ?, ?)"),
             {QString::fromLatin1(number), ++seq, code, amt});
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6taxyear, c6period, c6ppt, c6seq, c6dcode) values ('ABC', 2025, 3, '001', 2, 30)"));
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', '    1', 2025, 1, 1, 30, 3)"));
    dm().ibquorin.commit();
    ctx().dedncode = 30;
    QString all;
    const QStringList current = run(6, QStringLiteral("C"), &all);
    ASSERT_FALSE(current.isEmpty()) << all.toStdString();
    for (const QString& l : current)
        EXPECT_FALSE(l.contains(QLatin1String("Rudo"))) << all.toStdString();
    run(6, QStringLiteral("P"), &all);
    for (Table* t : {&dm().qvlesstbl, &dm().qvytddedntbl}) {
        EXPECT_FALSE(t->filtered()) << t->filter().toStdString();
    }
    Table& less = dm().qvlesstbl;
    less.ensureOpen();
    int lines = 0;
    for (less.first(); !less.eof(); less.next())
        if (less.field(QStringLiteral("l1comp")).asString().trimmed() == QLatin1String("ABC"))
            ++lines;
    EXPECT_EQ(lines, 4);
}

TEST(FuneralChoice, TitlesAndColumns)
{
    EXPECT_EQ(ytdFuneralTitle(25), QStringLiteral("YTD Funeral Insurance Report"));
    EXPECT_EQ(ytdFuneralTitle(93), QStringLiteral("YTD Medical Aid Report"));
    EXPECT_EQ(ytdFuneralTitle(96), QStringLiteral("YTD Short Time Report"));
    auto heads = [](int r, bool salary, const char* usage) {
        QStringList h;
        for (const LayoutColumn& c : ytdFuneralColumns(r, salary, QLatin1String(usage), false))
            if (!c.mask.isEmpty())
                h << c.head2;
        return h.join(QLatin1Char('|'));
    };
    EXPECT_EQ(heads(25, false, "N"), QStringLiteral("Employee|Company|Total"));
    EXPECT_EQ(heads(25, true, "N"), QStringLiteral("Salary|Employee|Company|Total"));
    EXPECT_EQ(heads(96, true, "N"), QStringLiteral("ZWG Amount|US$ Amount"));
    EXPECT_EQ(heads(96, false, "Z"), QStringLiteral("ZWG Amount|US$ Amount"));
    EXPECT_EQ(heads(96, false, "Y"), QStringLiteral("US$ Amount"));
    EXPECT_EQ(heads(93, true, "N"), QStringLiteral("Employee|Dependants|Company|Total"));
    EXPECT_EQ(medAidCaption(false, {}, {}), QStringLiteral("Code 93  All Medical Aids"));
    EXPECT_EQ(medAid2024Title(QStringLiteral("A")), QStringLiteral("YTD US$ Medical Aid Contributions"));
    EXPECT_EQ(medAid2024Title(QStringLiteral("E")), QStringLiteral("YTD ZWG Medical Aid Contributions"));
    EXPECT_EQ(medAid2024Suffix(QStringLiteral("A"), QStringLiteral("No")), QStringLiteral(" in US$"));
    EXPECT_EQ(medAid2024Suffix(QStringLiteral("E"), QStringLiteral("Yes")), QStringLiteral(" - RTGS Amts converted to ZWG"));
    EXPECT_EQ(medAid2024Suffix(QStringLiteral("N"), QStringLiteral("No")), QStringLiteral(" - RTGS Amts Left as is"));
    EXPECT_EQ(medAidCaption(true, QStringLiteral("M01"), QStringLiteral("Cimas")), QStringLiteral("Code 93 Only M01 Cimas"));
}

} // namespace
