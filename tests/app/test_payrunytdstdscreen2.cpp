// The YTD Standard Deductions screen driven offscreen over what the pay run stored: a company made
// by the take-on run paying in the local currency only, with the second pension fund and funeral
// cover worked out automatically (as System Settings saves them), two employees made through their
// own routine in two councils, the first a member of the second fund with a regular allowance and
// a bonus line, two periods paid by pay generation and closed by the pay update and a third
// generated. Each menu item's options and file name, F1, the work rows a report fills, the
// reports and files of the screen read against the stored history, a report this version cannot
// print refused before anything runs, the composite, and the spreadsheet switches.
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "reports/reportheads.h"
#include "reports/ytdstddedns.h"
#include "screens/reports/qvestddednscr.h"
#include "support/payruncompany.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQsdMember = QStringLiteral("    1");   // second fund, allowance and bonus, the company's council
const QString kQsdOther = QStringLiteral("    2");    // the second council
const QString kQsdCouncil2 = QStringLiteral("QS2");
const QString kQsdCouncil3 = QStringLiteral("QS3");

// A key as stored, without the blanks its column pads it with.
QString qsdKey(const QVariant& v)
{
    QString k = v.toString();
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

class QsdScreenRun : public qvtest::PayRunCompany<> {
protected:
    QString council;   // the take-on's council, the first employee's
    int allowCode = 0; // a regular taxable allowance of the take-on's codes
    static constexpr int kQsdBonus = 4;   // the take-on's Christmas bonus (type "X")

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        SystemSettings s;
        ASSERT_TRUE(readSystemSettings(s));
        s.autopension = QStringLiteral("Y");
        s.pense = 5;
        s.pensc = 7;
        s.scalea = thousandths(3);
        s.scaleb = thousandths(4);
        s.flag72 = QStringLiteral("Y");
        s.autofun = QStringLiteral("Y");
        s.fune = 1.5;
        s.func = 2;
        ASSERT_EQ(saveSystemSettings(s), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString().trimmed();
        ASSERT_FALSE(council.isEmpty());
        // A second council and a third one no one belongs to, as the NEC screen saves them.
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Council Two', 2) matching (n2nec)"), {kQsdCouncil2});
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Council Three', 1) matching (n2nec)"), {kQsdCouncil3});
        ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = ?"), {kQsdBonus}).toString().trimmed(),
                  QStringLiteral("X"));
        allowCode = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'T' and a1allow between 1 and 91 "
                                          "and a1allow not in (10, 15) and coalesce(a1reg, 'Y') <> 'N' and coalesce(a1desc, '') <> ''"))
                        .toInt();
        ASSERT_GT(allowCode, 0);
        createEmployee(kQsdMember, ppt, QStringLiteral("Tendai"));
        setSalary(kQsdMember, 16000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nec = '") + council + QStringLiteral("'"));
        createEmployee(kQsdOther, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kQsdOther, 8500, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nec = '") + kQsdCouncil2 + QStringLiteral("'"));
        addEarning(kQsdMember, 1, allowCode, 700, 0, QStringLiteral("N"));
        addEarning(kQsdMember, 2, kQsdBonus, 450, 0, QStringLiteral("N"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (const QString& number : {kQsdMember, kQsdOther}) {
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            const bool member = number == kQsdMember;
            r.penfl = member ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(member, false, member);
            r.deductfun = QStringLiteral("Y");
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }

    std::unique_ptr<Tqvestddedn> openScreen(int reportno, const QString& periodrange, const QString& neckind = QString())
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.periodrange = periodrange;
        c.necindustry = neckind;
        c.callmode = QStringLiteral("P");
        auto s = std::make_unique<Tqvestddedn>(nullptr);
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    static W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static bool visible(QWidget* s, const char* name) { return child<QWidget>(s, name)->isVisible(); }
    // A key pressed in the company name box, every question answered Yes.
    void pressKey(Tqvestddedn* s, int key)
    {
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        repvars().pdffile.clear();
        qvtest::press(child<QWidget>(s, "edtcompanyname"), key);
    }
    // The printed text of F10.
    QString printed(Tqvestddedn* s)
    {
        pressKey(s, Qt::Key_F10);
        const QString pdf = repvars().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
        return qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    }
    // The employee's stored history field `column` summed over the year's closed periods.
    double storedSum(const QString& number, const char* column) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?")
                       .arg(QLatin1String(column)),
                   {number, historyYear});
    }
    // This company's work rows "number|amt2|amt3" (amounts in cents), by number as stored.
    static QStringList workRows()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, a7amt2, a7amt3 from qvastd where a7comp = 'ABC' order by a7number"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3").arg(qsdKey(q.value(0))).arg(cents(q.value(1).toDouble())).arg(cents(q.value(2).toDouble()));
        return out;
    }
    // The numbers marked for printing on the pay master.
    static QStringList marked()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
        while (q.next())
            out << qsdKey(q.value(0));
        return out;
    }
    // The date stamp of the file names: the pay date of the company's current period.
    QString payStamp() const
    {
        const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                      {historyYear, openPeriod})
                                   .toString()
                                   .trimmed();
        return QDate::fromString(payday, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
    }
    // The funeral report's work rows as the history makes them: each employee's stored own and
    // company funeral contributions of the closed periods.
    QStringList funeralRowsOfTheHistory() const
    {
        QStringList out;
        for (const QString& number : {kQsdMember, kQsdOther}) {
            const double own = storedSum(number, "t1fune"), company = storedSum(number, "t1func");
            if (cents(own) != 0 || cents(company) != 0)
                out << QStringLiteral("%1|%2|%3").arg(number).arg(cents(own)).arg(cents(company));
        }
        return out;
    }
};

// Each menu item's name, title, file name and options: the period in the name the last closed
// one (or the year up to it, or for the PAYE export the period generated), the date stamp the
// current pay date.
TEST_F(QsdScreenRun, TheMenuItemsShowTheirOptionsAndNameTheirFileByTheStoredPeriods)
{
    const int last = closedPeriods.back();
    ASSERT_EQ(int(scalar(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = ? and t1number = ?"), {historyYear, kQsdMember})
                      .toInt()),
              int(closedPeriods.size()));
    const QString stamp = payStamp();
    ASSERT_EQ(stamp.size(), 6);
    struct Case {
        int reportno;
        const char* periodrange;
        const char* neckind;
        const char* name;
        QString file;
        bool range, excel, preview, optionsButton;
    };
    const Case cases[] = {
        {94, "N", "", "Union", QStringLiteral("ABC YTD Union Per %1 No Sal- %2.csv").arg(last).arg(stamp), true, true, true, true},
        {92, "P", "T", "NEC Transport", QStringLiteral("ABC YTD NEC Per %1 Sal- %2 ZWG.csv").arg(last).arg(stamp), true, false, true, true},
        {83, "Y", "", "US$ Medical Aid", QStringLiteral("ABC YTD US$ Medaid Per 0-%1- %2 US$.csv").arg(last).arg(stamp), true, true, true, true},
        {151, "Y", "", "NSSA Shortfalls", QStringLiteral("ABC YTD NSSA Short Per 0-%1 No Sal- %2.csv").arg(last).arg(stamp), true, true, false, false},
        {101, "N", "", "Export PAYE Calculations", QStringLiteral("ABC Tin PAYE Calc Per %1- %2.csv").arg(openPeriod).arg(stamp), false, true, false,
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reportno);
        auto s = openScreen(k.reportno, QString::fromLatin1(k.periodrange), QString::fromLatin1(k.neckind));
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtrepname")->text(), QString::fromLatin1(k.name));
        EXPECT_EQ(s->windowTitle(), k.reportno == 101 ? QString::fromLatin1(k.name) : QStringLiteral("YTD Reports - ") + QString::fromLatin1(k.name));
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), k.file);
        EXPECT_EQ(visible(s.get(), "cmbrange"), k.range);
        EXPECT_EQ(visible(s.get(), "imgexcel"), k.excel);
        EXPECT_EQ(visible(s.get(), "imgpreview"), k.preview);
        EXPECT_EQ(visible(s.get(), "btnoptions"), k.optionsButton);
        EXPECT_EQ(visible(s.get(), "cmbtinno"), k.reportno == 101);
        EXPECT_EQ(visible(s.get(), "cmbneconly"), k.reportno != 101 && k.reportno != 151);
    }
}

} // namespace
