// The control-lines spreadsheet over lines no run of this program makes, beside a second company
// with the same keys: periods at the rates 1 and 0 (Start of Pay keeps a rate of at least 10), and
// a period of 2021 whose lines were kept unsplit; the rule of the converted amounts. The lines the
// pay run stores are read in app_payruncontrolexcel.
#include "reports/period/controlexcel.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "reports/engine/reportheads.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class ControlExcel : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2period = 3;
        c.toperiod = 3;
        c.callmode = QStringLiteral("C");
        c.holdoutput = QStringLiteral("N");
        c.versioncaption = QStringLiteral("Version 9");
        c.compheading = QStringLiteral("ABC Abc Ltd");
        c.q1flag41 = QStringLiteral("N");
        vars().outfilepath = dir.filePath(QStringLiteral("control.csv"));
        // By hand: the lines of a period paid at a rate no run makes (below 10), and of two
        // companies in one file: the other company's lines under the same keys, its figures apart.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            const double mark = co == QLatin1String("ABC") ? 0 : 7000;   // the other company's figures differ
            // The codes and the pay point the lines name, as the take-on would keep them.
            exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 5, 'Overtime', 'T')"), {co});
            // As above: the deduction codes of the lines.
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1type) values (?, 20, 'Union', 'A')"), {co});
            // As above.
            exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc, d1type) values (?, 100, 'Pension', 'A')"), {co});
            // As above: the pay point.
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '001', 'Harare')"), {co});
            for (const char* ppt : {"001", "999"}) {
                const QString pp = QString::fromLatin1(ppt);
                line(co, pp, 3, 1, 5, 1250.5 + mark, 20, 100 + mark, 30);
                line(co, pp, 3, 2, 0, 0, 100, 40, 0);
                line(co, pp, 3, 96, 5, 9, 20, 9, 9);   // never listed
                line(co, pp, 2, 1, 5, 5555, 20, 5555, 0);   // another period
            }
        }
        // The split of the first line in US$ and the local currency.
        exec(QStringLiteral("update qvcontrol set c6ausd = 50, c6azwl = 1200.5, c6dusd = 10, c6dzwl = 90, c6cusd = 3, c6czwl = 27 "
                            "where c6comp = 'ABC' and c6seq = 1"));
        // By hand: the calendar row of the period paid at a rate no run makes.
        exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2024, 3, '29/03/2024')"));
        qv::dm().ibquorin.commit();
    }
    void line(const QString& comp, const QString& ppt, int period, int seq, int acode, double aamt, int dcode, double damt, double dqty,
              int year = 2024)
    {
        // By hand: a control line of a period paid at a rate no run makes (see SetUp) or of 2021.
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6atype, c6anum, c6aqty, c6aamt, "
                            "c6dcode, c6dnum, c6dqty, c6damt) values (?, ?, ?, ?, ?, ?, ?, 2, 16, ?, ?, 1, ?, ?)"),
             {comp, ppt, year, period, seq, acode, acode ? QVariant(QStringLiteral("T")) : QVariant(), aamt, dcode, dqty, damt});
    }
    void companyRow(const QString& mode, double rate)
    {
        exec(QStringLiteral("delete from qvcotots"));
        // By hand: one period's company-total row at a rate no run makes (Start of Pay keeps a rate
        // of at least 10), in the currency mode of the case, over the same control lines;
        // app_payruncontrolexcel reads the run's own rows at its rates.
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7crossrate, c7rel) values "
                            "('ABC', '999', 2024, 3, ?, ?, 'R1')"),
             {mode, rate});
        // Two companies in one file: the other company's row of the same period.
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7crossrate, c7rel) values "
                            "('XYZ', '999', 2024, 3, 'E', 3, 'R1')"));
        qv::dm().ibquorin.commit();
    }
    QString written()
    {
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
        return QString::fromLatin1(f.readAll());
    }
    QTemporaryDir dir;
    qvtest::ScriptedDialogsGuard dialogs;
};

const QString kTitle = QStringLiteral("\"Quorin\",\"Version 9\",\"ABC Abc Ltd\",\"Pay Date 29/03/2024\",\"Control Totals\",");
// The title row is as wide as the sheet: empty cells after its seven.
QString pad(int columns) { return QStringLiteral(",\"\"").repeated(columns - 7); }

// A rate of 1 converts one to one: the company's lines in one currency and in both.
TEST_F(ControlExcel, RateOneLayoutsOfOneAndBothCurrencies)
{
    struct Case {
        const char* mode;
        double rate;
        int reportno;
        QString file;
    };
    const QString oneHead = QStringLiteral("\"Code\",\"Desc\",\"Type\",\"Staff\",\"Qty\",\"Amt\",\"Code\",\"Desc\",\"Type\",\"Staff\","
                                           "\"Comp Amt\",\"Amt\"");
    const QString twoHead = QStringLiteral("\"Code\",\"Desc\",\"Staff\",\"Qty\",\"US$ Allow\",");
    const Case cases[] = {
        {"N", 1, 1,
         kTitle + "\"Currency Rate 1\",\"Printing Period 3\"" + pad(14) + "\r\n" + oneHead + ",\"Converted Allowance\",\"Converted Dedn\"\r\n"
             "\"5\",\"Overtime\",\"T\",\"2\",\"16\",\"1,250.5\",\"20\",\"Union\",\"A\",\"1\",\"30\",\"100\",\"1,250.5\",\"100\"\r\n"
             "\"0\",\"\",\"\",\"2\",\"16\",\"0\",\"100\",\"Pension\",\"A\",\"1\",\"0\",\"40\",\"0\",\"40\"\r\n"},
        {"C", 1, 1,
         kTitle + "\"US$ Rate 1\",\"Printing Period 3\"" + pad(15) + "\r\n\"Pay Point\",\"Name\"," + twoHead
             + "\"ZWL Allow\",\"Code\",\"Desc\",\"Staff\",\"US$ Comp Amt\",\"US$ Dedn\",\"ZWL Comp Dedn\",\"ZWL Dedn\"\r\n"
               "\"-----\",\"-----\",\"5\",\"Overtime\",\"2\",\"16\",\"50\",\"1,200.5\",\"20\",\"Union\",\"1\",\"3\",\"10\",\"27\",\"90\"\r\n"
               "\"-----\",\"-----\",\"0\",\"\",\"2\",\"16\",\"0\",\"0\",\"100\",\"Pension\",\"1\",\"0\",\"0\",\"0\",\"0\"\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.mode) + " " + std::to_string(k.rate) + " report " + std::to_string(k.reportno));
        companyRow(QString::fromLatin1(k.mode), k.rate);
        ctx().reportno = k.reportno;
        ctx().viewyear = 2024;
        ctx().toperiod = 3;
        ASSERT_TRUE(prepcontrolexcel()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(written().toStdString(), k.file.toStdString());
    }
    // Writing the file stored nothing: the lines carry no converted amounts.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcontrol where c6convertedaamt is not null or c6converteddamt is not null")).toInt(), 0);
}

TEST_F(ControlExcel, PeriodWithoutARateConvertsNothingAndSaysSo)
{
    companyRow(QStringLiteral("N"), 0);
    ctx().reportno = 1;
    ASSERT_TRUE(prepcontrolexcel()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = written().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"Currency Rate 0 - No Rate for this Period: Amounts not Converted\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\"100\",\"\",\"\""))) << lines[2].toStdString();
}

TEST_F(ControlExcel, UnsplitLinesOf2021AreSplitInTheFileOnly)
{
    exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 5"));
    // By hand: a period of 2021, which no run of this program can pay now, with lines stored
    // unsplit as the program of that year left them.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7crossrate) values "
                        "('ABC', '999', 2021, 3, 'E', 80)"));
    line(QStringLiteral("ABC"), QStringLiteral("999"), 3, 1, 5, 100, 20, 30, 2, 2021);
    line(QStringLiteral("ABC"), QStringLiteral("999"), 3, 410, 0, 0, 20, 0, 0, 2021);
    qv::dm().ibquorin.commit();
    ctx().viewyear = 2021;
    ctx().reportno = 1;
    ASSERT_TRUE(prepcontrolexcel()) << dialogs->texts().join('|').toStdString();
    const QStringList lines = written().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3) << written().toStdString();
    // The US$ allowance all in US$, the local deduction all local.
    EXPECT_EQ(lines[2], QStringLiteral("\"-----\",\"-----\",\"5\",\"Overtime\",\"2\",\"16\",\"100\",\"0\",\"20\",\"Union\",\"1\",\"0\",\"0\","
                                       "\"2\",\"30\""));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcontrol where c6taxyear = 2021 and (c6ausd is not null or c6dzwl is not null)")).toInt(), 0);
}

TEST_F(ControlExcel, ConvertedAmountRule)
{
    struct Case {
        const char* mode;
        double rate, amount;
        bool ok;
        double converted;
    };
    const Case cases[] = {{"N", 25, 1250.5, true, 50.02}, {"A", 25, 1250.5, true, 31262.5}, {"N", 3, 10, true, 3.33},
                          {"N", 1, 10.005, true, 10.0},   {"E", 25, 77.7, true, 77.7},        {"C", 0, 5, true, 5},
                          {"N", 0, 10, false, 0},         {"A", 0, 10, false, 0}};
    for (const Case& k : cases) {
        double out = 0;
        EXPECT_EQ(convertControlAmount(QString::fromLatin1(k.mode), k.rate, k.amount, &out), k.ok) << k.mode << " " << k.rate;
        if (k.ok) {
            EXPECT_DOUBLE_EQ(out, k.converted) << k.mode << " " << k.rate << " " << k.amount;
        }
    }
}

} // namespace
