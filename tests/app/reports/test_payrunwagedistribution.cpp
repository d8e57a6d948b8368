// The wage and age distribution returns over what the pay run stored: a company made by the take-on
// run paying in both currencies, two pay points, employees made through their own routine (men and
// women, one with no sex given, one paid nothing, "    9" and "9" two different men and women),
// paid in cash in US$ and in ZWG, two periods paid by pay generation and closed by the pay update
// and a third generated. Each employee is counted once, in the band of his stored gross of the
// range (the other currency's part at the period's rate), under his pay point and in the "999"
// totals, which are the sums of the pay points'; a period without a rate refused; the pay run's
// coin and pay-point rows unchanged; the age return counts each employee with a row in the range
// by his age at the pay date, and names one without a birth date.
#include "app/previewviewers.h"
#include "common/startup.h"
#include "reports/engine/reportoutput.h"
#include "reports/ytd/wagedistribution.h"
#include "screens/reports/qvqdistributionscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace qv;

namespace {

// The staff: number, sex, pay point ("" the take-on's), US$ and ZWG salary each period, the
// band of their US$ income over the two closed periods, the birth date and the age band at the
// company's pay date (27 March 2025).
struct QsaWageStaff {
    const char* number;
    const char* sex;
    const char* ppt;
    double usd, zwg;
    int usdBand;   // -1: paid nothing, not counted
    const char* birth;
    int ageBand;
};
const QsaWageStaff kQsaWageStaff[] = {
    {"    3", "M", "", 50, 0, 1, "28/03/2005", 1},           // US$ 100 over two periods; 19
    {"    4", "", "", 450, 0, 9, "15/01/1965", 10},          // US$ 900, a woman (no sex); 60
    {"    5", "F", "  2", 250, 6250, 10, "01/01/1980", 7},   // (250 + 6,250 / 25) x 2 = 1,000; 45
    {"    6", "M", "  2", 0, 0, -1, "01/01/2011", 0},        // nothing paid; 14
    {"    9", "M", "", 150, 0, 3, "01/06/1985", 5},          // US$ 300; 39
    {"9", "F", "", 400, 0, 8, "27/03/2005", 2},              // US$ 800, another employee than "    9"; 20
};

class QsaWageRun : public qvtest::PayRunCompany<> {
protected:
    std::vector<rep::Document> docs;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // The second pay point as the pay-point screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Mine')"));
        for (const QsaWageStaff& s : kQsaWageStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, *s.ppt ? QString::fromLatin1(s.ppt) : ppt, QString(), QString::fromLatin1(s.sex));
            setSalary(number, s.zwg, s.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            // His birth date as Personal Dates saves it.
            exec(QStringLiteral("update qvdates set d3birth = ? where d3comp = 'ABC' and d3number = ?"), {QString::fromLatin1(s.birth), number});
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        dialogs->clear();
        rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    static QString rows(const char* table)
    {
        QString all;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from %1").arg(QLatin1String(table)));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                all += q.value(i).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
        return all;
    }
    std::unique_ptr<Tqvqdistribution> open(bool ages = false)
    {
        auto s = std::make_unique<Tqvqdistribution>(nullptr, ages);
        s->show();
        QApplication::processEvents();
        return s;
    }
    // The employee's stored income of the closed periods: in US$ his US$ gross and his ZWG gross
    // over the period's rate, in ZWG the other way round.
    double storedIncome(const QString& number, bool usd) const
    {
        double income = 0;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t.t1nstgross, t.t1rtgross, d.c3crossrate from qvtran t join qvcodates d on d.c3comp = t.t1comp "
                                                        "and d.c3year = t.t1year and d.c3period = t.t1period where t.t1comp = 'ABC' and t.t1number = ? "
                                                        "and t.t1year = ? and t.t1period between ? and ?"),
                                         {number, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next()) {
            const double nst = q.value(0).toDouble(), rt = q.value(1).toDouble(), rate = q.value(2).toDouble();
            income += usd ? nst + std::round(rt / rate * 100) / 100 : rt + std::round(nst * rate * 100) / 100;
        }
        return income;
    }
    static int usdBandOf(double income) { return std::min(10, int(std::floor(income / 100 + 1e-9))); }
    static int zwgBandOf(double income) { return std::min(10, int(std::floor(income / 500000 + 1e-9))); }
    static QString pptOf(const QsaWageStaff& s, const QString& takeOn) { return (*s.ppt ? QString::fromLatin1(s.ppt) : takeOn).trimmed(); }
    WageOptions options(bool usd, bool separate) const
    {
        WageOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.fromperiod = closedPeriods.front();
        o.toperiod = closedPeriods.back();
        o.usd = usd;
        o.separate = separate;
        return o;
    }
};

// F5 after its question previews the US$ return of both closed periods: each employee paid once in
// the band of his stored income, under his pay point, the "999" totals the sums of the pay
// points'; "    9" and "9" two employees; the man paid nothing not counted; the coin, standard
// deduction and pay-point rows as they were.
TEST_F(QsaWageRun, UsdCountsPerPayPointWithTotalsAndNothingWritten)
{
    const QString coin = rows("QVCOIN"), astd = rows("QVASTD");
    ASSERT_FALSE(coin.isEmpty()) << "the pay generation's coinage of the cash staff";
    auto s = open();
    const QString ppts = rows("QVPPT");   // as the screen's pay-point range left it
    EXPECT_EQ(s->findChild<QComboBox*>("cmbnostra")->currentText(), QStringLiteral("US$"));
    EXPECT_TRUE(s->findChild<QComboBox*>("cmbnostra")->isVisible());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromperiod")->text(), QString::number(closedPeriods.back()));
    ctx().fromperiod = closedPeriods.front();
    EXPECT_EQ(s->wageOptions().fromperiod, closedPeriods.front());
    dialogs->answer(Answer::Yes);
    QTest::keyClick(s.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Preview this report?")));
    EXPECT_FALSE(s->isVisible());
    const WageResult& r = s->lastResult();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    BandCounts men{}, women{};
    std::map<QString, std::pair<BandCounts, BandCounts>> byPpt;
    for (const QsaWageStaff& e : kQsaWageStaff) {
        const QString number = QString::fromLatin1(e.number);
        const double income = storedIncome(number, true);
        if (e.usdBand < 0) {
            EXPECT_EQ(cents(income), 0) << e.number;
            continue;
        }
        ASSERT_EQ(usdBandOf(income), e.usdBand) << e.number << " stored " << income;
        const bool man = QLatin1String(e.sex) == QLatin1String("M");
        (man ? men : women)[size_t(e.usdBand)] += 1;
        auto& p = byPpt[pptOf(e, ppt)];
        (man ? p.first : p.second)[size_t(e.usdBand)] += 1;
    }
    EXPECT_EQ(r.company.men, men);
    EXPECT_EQ(r.company.women, women);
    ASSERT_EQ(r.byppt.size(), byPpt.size());
    BandCounts sumMen{}, sumWomen{};
    for (const auto& [code, counts] : byPpt) {
        ASSERT_TRUE(r.byppt.count(code)) << code.toStdString();
        EXPECT_EQ(r.byppt.at(code).men, counts.first) << code.toStdString();
        EXPECT_EQ(r.byppt.at(code).women, counts.second) << code.toStdString();
        for (size_t b = 0; b < sumMen.size(); ++b) {
            sumMen[b] += r.byppt.at(code).men[b];
            sumWomen[b] += r.byppt.at(code).women[b];
        }
    }
    EXPECT_EQ(sumMen, r.company.men);
    EXPECT_EQ(sumWomen, r.company.women);
    ASSERT_EQ(docs.size(), 1u);
    QStringList texts;
    for (const auto& p : docs[0].pages)
        for (const auto& i : p.items)
            texts << i.text;
    for (const char* t : {"US$ Wage Distribution", "Mine", "999", "Totals", "Men", "Women", "< $100", ">$1,000", "Monthly Income", "Signature"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(rows("QVCOIN"), coin);
    EXPECT_EQ(rows("QVASTD"), astd);
    EXPECT_EQ(rows("QVPPT"), ppts);
}

// In ZWG without pay points: each employee's stored income with the US$ part at the period's rate,
// all of them in the first band of half a million; the printed rows the men and the women.
TEST_F(QsaWageRun, ZigCountsWithoutPayPoints)
{
    const WageOptions o = options(false, false);
    const WageResult r = wageDistribution(o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    BandCounts men{}, women{};
    for (const QsaWageStaff& e : kQsaWageStaff) {
        const double income = storedIncome(QString::fromLatin1(e.number), false);
        if (cents(income) == 0)
            continue;
        (QLatin1String(e.sex) == QLatin1String("M") ? men : women)[size_t(zwgBandOf(income))] += 1;
    }
    EXPECT_EQ(men[0], 2);
    EXPECT_EQ(women[0], 3);
    EXPECT_EQ(r.company.men, men);
    EXPECT_EQ(r.company.women, women);
    EXPECT_TRUE(r.byppt.empty());
    auto printed = wageRows(r, o);
    ASSERT_EQ(printed->count(), 2);
    EXPECT_EQ(printed->at(0, "kind").toString(), QStringLiteral("Men"));
    EXPECT_EQ(printed->at(0, "total").toInt(), 2);
    EXPECT_EQ(printed->at(1, "total").toInt(), 3);
}

// A period of the range without a cross rate refuses the count and names the period; the
// period before it alone is counted.
TEST_F(QsaWageRun, PeriodWithoutRateIsRefused)
{
    // Start of Pay keeps a rate of at least 1: a period without a rate is made here by hand.
    exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, closedPeriods.back()});
    WageOptions o = options(true, true);
    const WageResult r = wageDistribution(o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("pay period %1").arg(closedPeriods.back()))) << r.error.toStdString();
    EXPECT_EQ(r.company.women, BandCounts{});
    o.toperiod = closedPeriods.front();
    const WageResult first = wageDistribution(o);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    int counted = 0;
    for (int n : first.company.men)
        counted += n;
    for (int n : first.company.women)
        counted += n;
    EXPECT_EQ(counted, 5);
}

// The file is named for the year, the period and the choices; No to the PDF's question closes the
// screen without output.
TEST_F(QsaWageRun, FileNameAndNoClosesWithoutOutput)
{
    auto s = open();
    EXPECT_EQ(s->fileName(), QStringLiteral("ABC Distribution %1 period %2 -  By Ppt US$.pdf").arg(historyYear).arg(closedPeriods.back()));
    s->findChild<QComboBox*>("cmbseparateppts")->setCurrentText(QStringLiteral("No"));
    s->findChild<QComboBox*>("cmbnostra")->setCurrentText(QStringLiteral("ZIG"));
    EXPECT_EQ(s->fileName(), QStringLiteral("ABC Distribution %1 period %2 ZIG.pdf").arg(historyYear).arg(closedPeriods.back()));
    dialogs->answer(Answer::No);
    s->findChild<QPushButton*>("btnpdf")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(docs.empty());
}

// The age return from its menu screen: each employee with a row in the range counted once by his
// age at the pay date and his sex ("    9" and "9" apart), the one taken on after the range not
// at all; no coin row changes.
TEST_F(QsaWageRun, AgesBySexFromTheMenuScreenAndNothingWritten)
{
    // Taken on after the range: no row of it.
    createEmployee(QStringLiteral("    7"), ppt, QString(), QStringLiteral("M"));
    dm().ibquorin.commit();
    const QString coin = rows("QVCOIN");
    auto s = open(true);
    EXPECT_EQ(s->objectName(), QStringLiteral("Tqvqages"));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Age Distribution"));
    EXPECT_FALSE(s->findChild<QComboBox*>("cmbnostra")->isVisible());
    EXPECT_FALSE(s->findChild<QComboBox*>("cmbseparateppts")->isVisible());
    EXPECT_EQ(s->fileName(), QStringLiteral("ABC Ages %1 period %2.pdf").arg(historyYear).arg(closedPeriods.back()));
    ctx().fromperiod = closedPeriods.front();
    dialogs->answer(Answer::Yes);
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_FALSE(s->isVisible());
    const WageResult& r = s->lastResult();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    BandCounts men{}, women{};
    int rowed = 0;
    for (const QsaWageStaff& e : kQsaWageStaff) {
        if (num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period between ? and ?"),
                {QString::fromLatin1(e.number), historyYear, closedPeriods.front(), closedPeriods.back()})
            == 0)
            continue;
        ++rowed;
        (QLatin1String(e.sex) == QLatin1String("M") ? men : women)[size_t(e.ageBand)] += 1;
    }
    EXPECT_GE(rowed, 5) << "the paid staff have their rows";
    EXPECT_EQ(r.company.men, men);
    EXPECT_EQ(r.company.women, women);
    EXPECT_EQ(r.read, rowed);
    ASSERT_EQ(docs.size(), 1u);
    QStringList texts;
    for (const auto& p : docs[0].pages)
        for (const auto& i : p.items)
            texts << i.text;
    for (const char* t : {"Age Distribution", "< 15", "15-", "19", ">60", "Cell Number", "(Regular & Casual) of Question 2 of Section 1", "Totals"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(texts.contains(QStringLiteral("Monthly Income")));
    EXPECT_EQ(rows("QVCOIN"), coin);
}

// An employee with a row in the range and no birth date is named and nothing is counted.
TEST_F(QsaWageRun, MissingBirthDateIsNamed)
{
    // By hand: the dates row of an employee whose birth date was never entered (the employee
    // routine makes no dates row; this file's set-up gives each employee his, as Personal Dates
    // saves it).
    exec(QStringLiteral("update qvdates set d3birth = '' where d3comp = 'ABC' and d3number = '    5'"));
    const WageOptions o = options(true, true);
    const WageResult r = ageDistribution(o, ctx().c2paydate);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("These employees have no date of birth: 5."))) << r.error.toStdString();
    EXPECT_EQ(r.company.women, BandCounts{});
    exec(QStringLiteral("update qvdates set d3birth = '01/01/1980' where d3comp = 'ABC' and d3number = '    5'"));
    const WageResult again = ageDistribution(o, ctx().c2paydate);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.company.women[7], 1);
}

// A year without pay updates: right after the take-on the screen says so on opening and again on
// a preview, and prints nothing.
class QsaWageTakeOn : public qvtest::PayRunCompany<> {
protected:
    std::vector<rep::Document> docs;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt);
        setSalary(QStringLiteral("    1"), 0, 300, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ctx().yearupdates, 0);
        ctx().accesslevel = QStringLiteral("Y");
        dialogs->clear();
        rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
};

TEST_F(QsaWageTakeOn, YearWithoutUpdates)
{
    auto s = std::make_unique<Tqvqdistribution>();
    s->show();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No Pay Updates Run this Year "))) << dialogs->texts().join('|').toStdString();
    dialogs->clear();
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No Pay Updates Run this Year "))) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(docs.empty());
}

} // namespace
