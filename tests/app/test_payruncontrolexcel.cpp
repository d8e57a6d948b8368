// The control-lines spreadsheet over what the pay generation stored: a company made by the take-on
// run, in local currency only and in both currencies, three employees through their own routine
// (a bonus, a deduction), the period generated. By pay point (report 2) every line of the file is a
// control row the run left for that pay point, in its order, with the row's own figures; writing
// the file twice gives the same bytes and stores nothing.
#include "common/sharedvars.h"
#include "reports/controlexcel.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class CxlRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool both() const { return mode() == QLatin1String("E"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 12500, both() ? 220 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9100, both() ? 90 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    2"), 1, 4, 1500, 0, QStringLiteral("Y"));
        addDeduction(QStringLiteral("    1"), 1, 6, 70, QStringLiteral("N"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
    }
    QString write(int reportno)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.viewyear = c.c2taxyear;
        c.toperiod = c.c2period;
        c.callmode = QStringLiteral("C");
        c.holdoutput = QStringLiteral("N");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("control.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        EXPECT_TRUE(prepcontrolexcel()) << dialogs->texts().join('|').toStdString();
        QFile f(vars().outfilepath);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    static QStringList cells(const QString& line) { return line.mid(1, line.size() - 2).split(QStringLiteral("\",\"")); }
    static double amount(const QString& cell) { return QString(cell).remove(QLatin1Char(',')).toDouble(); }
    static QStringList table(const QString& sql)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(sql);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(CxlRun, EachLineOfAPayPointIsItsStoredControlRow)
{
    const QStringList before = table(QStringLiteral("select * from qvcontrol order by c6ppt, c6seq"));
    const QString file = write(2);
    QStringList lines = file.split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    ASSERT_GE(lines.size(), 3) << file.toStdString();
    // The pay point's lines, in the order of the stored rows (codes 96 and up but 100 left out).
    std::vector<QStringList> mine;
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList c = cells(lines[i]);
        if (c.size() > 2 && c[0] == ppt.trimmed())
            mine.push_back(c);
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6acode, c6aamt, c6dcode, c6damt, c6ausd, c6azwl, c6dusd, c6dzwl from qvcontrol "
                                                    "where c6comp = 'ABC' and c6ppt = ? and c6taxyear = ? and c6period = ? order by c6seq"),
                                     {ppt, ctx().c2taxyear, ctx().c2period});
    size_t n = 0;
    while (q.next()) {
        ASSERT_LT(n, mine.size()) << "a stored row without its line\n" << file.toStdString();
        const QStringList& c = mine[n++];
        EXPECT_EQ(c[2], QString::number(q.value(0).toInt())) << c.join(',').toStdString();
        if (!both()) {
            // Pay point, name, code, description, type, staff, quantity, amount, then the deduction.
            EXPECT_EQ(cents(amount(c[7])), cents(q.value(1).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(c[8], QString::number(q.value(2).toInt())) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[13])), cents(q.value(3).toDouble())) << c.join(',').toStdString();
        } else {
            // Pay point, name, code, description, staff, quantity, US$ and local allowance, then
            // the deduction's code, description, staff, US$ and local contribution and deduction.
            EXPECT_EQ(cents(amount(c[6])), cents(q.value(4).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[7])), cents(q.value(5).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(c[8], QString::number(q.value(2).toInt())) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[12])), cents(q.value(6).toDouble())) << c.join(',').toStdString();
            EXPECT_EQ(cents(amount(c[14])), cents(q.value(7).toDouble())) << c.join(',').toStdString();
        }
    }
    EXPECT_GT(n, 3u);
    EXPECT_EQ(n, mine.size()) << "a line without its stored row\n" << file.toStdString();
    EXPECT_EQ(write(2), file) << "written twice";
    EXPECT_EQ(table(QStringLiteral("select * from qvcontrol order by c6ppt, c6seq")), before) << "the file stores nothing";
}

INSTANTIATE_TEST_SUITE_P(Modes, CxlRun, ::testing::Values("N", "E"));

} // namespace
