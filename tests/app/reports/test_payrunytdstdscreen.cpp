// The YTD Standard Deductions screen over what the pay run stored: a company made by the take-on
// run paying in both currencies, two employees made through their own routine (one with a US$
// medical aid), two periods paid by pay generation and closed by the pay update and a third
// generated. The US$ Medical Aid report prints each member's stored contributions of the year
// and their total; the payroll summary over a range paying both currencies prints each
// employee's stored salaries and net pay on both sides. Run twice, the same text.
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/ytdstddedns.h"
#include "reports/ytd/ytdtransumboth.h"
#include "screens/reports/qvestddednscr.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

const QString kPscMember = QStringLiteral("    1");
const QString kPscOther = QStringLiteral("    2");

QString pscGrouped(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

// A key as stored, without the blanks its column pads it with.
QString pscKey(const QVariant& v)
{
    QString k = v.toString();
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

class PscYtdStdScreenRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(kPscMember, ppt, QStringLiteral("Tendai"));
        setSalary(kPscMember, 16000, 300, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        setUsdMedicalAid(kPscMember, 30, 45);
        createEmployee(kPscOther, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kPscOther, 8500, 100, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }

    std::unique_ptr<Tqvestddedn> openScreen(int reportno, const QString& periodrange)
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.periodrange = periodrange;
        c.necindustry.clear();
        c.callmode = QStringLiteral("P");
        auto s = std::make_unique<Tqvestddedn>(nullptr);
        s->show();
        QApplication::processEvents();
        return s;
    }
    // The printed text of F10 after its question.
    QString printed(Tqvestddedn* s)
    {
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        qvtest::press(s->findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F10);
        const QString pdf = repvars().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
        return qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    }
    // The employee's stored history field `column` summed over the year's closed periods.
    double storedSum(const QString& number, const char* column)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?")
                       .arg(QLatin1String(column)),
                   {number, historyYear});
    }
};

// The US$ Medical Aid report of the year: the member's line his stored own, dependants' and
// company contributions of the closed periods and their total; the employee without a US$
// medical aid not listed; run twice, the same text.
TEST_F(PscYtdStdScreenRun, UsMedicalAidPrintsTheStoredContributionsOfTheYear)
{
    const double own = storedSum(kPscMember, "t1nstmedaide"), dep = storedSum(kPscMember, "t1umedaiddep"),
                 company = storedSum(kPscMember, "t1nstmedaidc");
    ASSERT_EQ(cents(own), cents(30.0 * double(closedPeriods.size()))) << "the run stored his own contribution each period";
    ASSERT_EQ(cents(company), cents(45.0 * double(closedPeriods.size())));
    auto s = openScreen(83, QStringLiteral("Y"));
    const QString text = printed(s.get());
    EXPECT_TRUE(text.contains(QLatin1String("YTD US$ Medical Aid Contributions"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("All Medical Aids US$ Code 83"))) << text.toStdString();
    // The surname under "Surname", the first name beside it, then his stored figures.
    const QRegularExpression line(QStringLiteral("\\n1 Moyo Tendai [^\\n]*"));
    const QRegularExpressionMatch m = line.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    for (double amount : {own, dep, company, own + dep + company})
        EXPECT_TRUE(m.captured(0).contains(pscGrouped(amount))) << amount << " in " << m.captured(0).toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Banda"))) << "no US$ medical aid, not listed: " << text.toStdString();
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edttcount"))->text(), QStringLiteral("1"));
    EXPECT_EQ(qvtest::untimed(printed(s.get())), qvtest::untimed(text)) << "run twice, the same text";
}

// The payroll summary over the year paying both currencies: each employee's line his stored
// local salary and net and his stored US$ salary and net of the closed periods.
TEST_F(PscYtdStdScreenRun, PayrollSummaryPayingBothCurrenciesPrintsTheStoredSides)
{
    auto s = openScreen(2, QStringLiteral("Y"));
    const QString text = printed(s.get());
    EXPECT_TRUE(text.contains(kTranSummaryBothTitle)) << text.toStdString();
    double localNets = 0, usdNets = 0;
    for (const QString& number : {kPscMember, kPscOther}) {
        SCOPED_TRACE(number.toStdString());
        const double local = storedSum(number, "t1rtsalary"), localNet = storedSum(number, "t1rtnet"),
                     usd = storedSum(number, "t1nstsalary"), usdNet = storedSum(number, "t1nstnet");
        ASSERT_GT(cents(local), 0);
        ASSERT_GT(cents(usd), 0);
        localNets += localNet;
        usdNets += usdNet;
        // His first name, then his surname.
        const QString name = number == kPscMember ? QStringLiteral("Tendai Moyo") : QStringLiteral("Rudo Banda");
        const QRegularExpression line(QStringLiteral("\\n%1 %2 [^\\n]*").arg(number.trimmed(), name));
        const QRegularExpressionMatch m = line.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        const QString l = m.captured(0);
        const int at1 = l.indexOf(pscGrouped(local)), at2 = l.indexOf(pscGrouped(localNet), at1 + 1),
                  at3 = l.indexOf(pscGrouped(usd), at2 + 1), at4 = l.indexOf(pscGrouped(usdNet), at3 + 1);
        EXPECT_TRUE(at1 > 0 && at2 > at1 && at3 > at2 && at4 > at3)
            << local << " " << localNet << " " << usd << " " << usdNet << " in " << l.toStdString();
    }
    // The company's net pay on each side the sum of the employees' stored net pay.
    const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("\\n\\d+ Company Totals [^\\n]*")).match(text);
    ASSERT_TRUE(total.hasMatch()) << text.toStdString();
    const int atLocal = total.captured(0).indexOf(pscGrouped(localNets));
    EXPECT_GT(atLocal, 0) << localNets << " in " << total.captured(0).toStdString();
    EXPECT_GT(total.captured(0).indexOf(pscGrouped(usdNets), atLocal + 1), atLocal) << usdNets << " in " << total.captured(0).toStdString();
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edttcount"))->text(), QStringLiteral("2"));
    EXPECT_EQ(qvtest::untimed(printed(s.get())), qvtest::untimed(text)) << "run twice, the same text";
}


// A company paying in the local currency only, in the commercial council (WCIF 1.25%), with its
// SSR number, as Company Details and the council's code screen save them.
class PscYtdNssaScreenRun : public PscYtdStdScreenRun {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif, n2allcompany) values ('N01', 'Commercial', 1.25, 'Y') "
                            "matching (n2nec)"));
        exec(QStringLiteral("update qvcompany set c2nssano = 'SSR4411', c2nec = 'N01' where c2comp = 'ABC'"));
        createEmployee(kPscMember, ppt, QStringLiteral("Tendai"));
        setSalary(kPscMember, 16000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nec = 'N01', m1nssano = 'SSN77'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    double storedOf(const char* column, int period)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(column)),
                   {kPscMember, historyYear, period});
    }
};

// The YTD NSSA P4 of the item's single period (the last closed): the company's SSR number, the
// council and its WCIF, the employee's SSN and his stored insurable earnings, his and the
// company's contributions, the WCIF at his council's rate of his salary, and his actual earnings.
TEST_F(PscYtdNssaScreenRun, YtdNssaByCurrencyPrintsTheStoredP4OfTheLastPeriod)
{
    const int period = closedPeriods.back();
    const double insurable = storedOf("t1nssai", period), contributions = storedOf("t1nssae", period) + storedOf("t1nssac", period),
                 salary = storedOf("coalesce(t1netsal, 0) + coalesce(t1backpaysal, 0)", period);
    ASSERT_GT(cents(insurable), 0);
    ASSERT_GT(cents(contributions), 0);
    const double wcif = std::round(salary * 1.25) / 100;
    auto s = openScreen(191, QStringLiteral("N"));
    const QString text = printed(s.get());
    EXPECT_TRUE(text.contains(QLatin1String("YTD NSSA P4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Company SSR Number SSR4411"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("NSSA Employees 1 WCIF Total ") + pscGrouped(wcif))) << wcif << " " << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("SSN77"))) << text.toStdString();
    const QString figures = QStringList{pscGrouped(insurable), pscGrouped(contributions), pscGrouped(wcif), pscGrouped(salary)}.join(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(figures)) << figures.toStdString() << " in " << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("WCIF 1.25% N01 Commercial"))) << text.toStdString();
    EXPECT_EQ(qvtest::untimed(printed(s.get())), qvtest::untimed(text)) << "run twice, the same text";
}

// The YTD NSSA P4 spreadsheet (F8): the upload's 14 columns byte for byte, the employee's line his
// stored figures of the last closed period with his dates as his routine saved them.
TEST_F(PscYtdNssaScreenRun, YtdNssaByCurrencySpreadsheetHasTheUploadColumnsOfTheStoredFigures)
{
    const int period = closedPeriods.back();
    const double insurable = storedOf("t1nssai", period), contributions = storedOf("t1nssae", period) + storedOf("t1nssac", period),
                 salary = storedOf("coalesce(t1netsal, 0) + coalesce(t1backpaysal, 0)", period);
    const double wcif = std::round(salary * 1.25) / 100;
    ctx().p7flag109 = QStringLiteral("N");
    auto s = openScreen(191, QStringLiteral("N"));
    QDir().mkpath(QFileInfo(vars().outfilepath).absolutePath());
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    qvtest::press(s->findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F8);
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("\"YTD NSSA P4 SSR4411\"")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].toStdString(), "\"SSR Number\",\"Work's Number\",\"SSN No\",\"National ID\",\"Period\",\"Birthdate\",\"Surname\","
                                      "\"First Name\",\"Start Date\",\"End Date\",\"NPS Insurable\",\"NPS Contribution\",\"Basic WCIF\","
                                      "\"Actual Insurable\"\r");
    const QString id = text("qvmaster", "m1", kPscMember, "m1idno");
    const QString expected = QStringLiteral("\"SSR4411\",\"1\",\"SSN77\",\"%1\",\"%2\",\"01/06/1985\",\"Moyo\",\"Tendai\",\"01/01/2020\","
                                            "\"31/12/9999\",\"%3\",\"%4\",\"%5\",\"%6\"\r")
                                 .arg(id)
                                 .arg(period)
                                 .arg(QString::number(insurable, 'f', 2), QString::number(contributions, 'f', 2), QString::number(wcif, 'f', 2),
                                      QString::number(salary, 'f', 2));
    EXPECT_EQ(lines[2].toStdString(), expected.toStdString());
}

// The PAYE calculations export of the item's period marks the employees whose working of that
// period the pay generation stored and writes its file under the shown name; when the marking
// statement fails nothing is exported.
TEST_F(PscYtdStdScreenRun, PayeCalculationsExportMarksTheStoredWorkingsOrStopsOnAFailedStatement)
{
    auto s = openScreen(101, QStringLiteral("N"));
    const QString shown = s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text();
    const QRegularExpressionMatch per = QRegularExpression(QStringLiteral("^ABC Tin PAYE Calc Per (\\d+)- \\d{6}")).match(shown);
    ASSERT_TRUE(per.hasMatch()) << shown.toStdString();
    const int period = per.captured(1).toInt();
    QStringList worked;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select distinct p2number from qvpaye where p2comp = 'ABC' and p2taxyear = ? and p2period = ? "
                                                        "order by p2number"),
                                         {historyYear, period});
        while (q.next())
            worked << pscKey(q.value(0));
    }
    ASSERT_EQ(worked, (QStringList{kPscMember, kPscOther})) << "the run stored both workings of period " << period;
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    qvtest::press(s->findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F8);
    QStringList marked;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
        while (q.next())
            marked << pscKey(q.value(0));
    }
    EXPECT_EQ(marked, worked);
    const QFileInfo written(vars().outfilepath);
    EXPECT_TRUE(written.exists()) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(written.fileName().startsWith(shown.left(shown.lastIndexOf(QLatin1Char('.'))))) << written.fileName().toStdString();
    QFile::remove(vars().outfilepath);
    // The mark statement fails: nothing is exported.
    exec(QStringLiteral("create exception qvpsctestfail 'forced failure'"));
    exec(QStringLiteral("create trigger qvpsctestpm for qvpmaster before update as begin if (new.p5fmedaid = 'Y') then exception qvpsctestfail; end"));
    dm().ibquorin.commit();
    auto again = openScreen(101, QStringLiteral("N"));
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    qvtest::press(again->findChild<QWidget*>(QStringLiteral("edtcompanyname")), Qt::Key_F8);
    EXPECT_TRUE(dialogs->texts().join('|').contains(kYtdStdRunFailed)) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(QDir(QFileInfo(vars().outfilepath).absolutePath()).entryList({QStringLiteral("*PAYE Calc*")}).isEmpty());
}

} // namespace
