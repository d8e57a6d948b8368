// The current-period NEC screens over what the pay run stored: a company made by the take-on run
// paying in both currencies, its own council and a second saved as the Councils screen saves them,
// a grade on the list, an employee of each council (the levy typed on his money record, the first
// one's in both currencies), a period paid and closed and the next generated. The transport return
// is written as a PDF file and read back, the mining return previewed, each line the generated
// period's stored levies; with "Specific NEC" the council clicked in the grid is the one returned;
// a company whose period holds no NEC deductions is refused. Each request ends the screen.
#include "app/previewviewers.h"
#include "codes/councilsave.h"
#include "common/startup.h"
#include "reports/engine/reportoutput.h"
#include "screens/returns/qvqgengnecscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The employees: number, sex, whether of the second council, salary, the levy typed (employee's
// and company's, local and US$).
struct PexEngStaff {
    const char* number;
    const char* sex;
    bool otherCouncil;
    double salary, nece, necc, usdNece, usdNecc;
};
const PexEngStaff kPexEngStaff[] = {
    {"    1", "M", false, 8000, 8, 16, 1, 2},
    {"    2", "F", true, 5000, 5, 10, 0, 0},
};

QString pexEngAmount(double v) { return QString::number(v, 'f', 2); }

class PexEngNecRun : public qvtest::PayRunCompany<> {
protected:
    QString council, other = QStringLiteral("EN");
    virtual bool levied() const { return true; }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString().trimmed();
        ASSERT_FALSE(council.isEmpty());
        CouncilValues t;
        t.code = other;
        t.name = QStringLiteral("Engineering");
        writeCouncil(t, true);
        // The council's address as the Councils screen keeps it, the company's NEC number as
        // Company Details saves it, the levy typed, not worked out, as System Settings saves it.
        exec(QStringLiteral("update qvnec set n2addr1 = 'P O Box 1', n2addr2 = 'Harare' where n2nec = ?"), {council});
        exec(QStringLiteral("update qvcompany set c2necno = 'NEC-42', c2autonec = 'N', c2f7 = 'N' where c2comp = 'ABC'"));
        // The grade list as the Grades screen keeps it.
        exec(QStringLiteral("update or insert into qvgrade (g1comp, g1grade) values ('ABC', 'D1') matching (g1comp, g1grade)"));
        for (const PexEngStaff& s : kPexEngStaff) {
            const QString n = QString::fromLatin1(s.number);
            createEmployee(n, ppt, QString(), QString::fromLatin1(s.sex));
            // His grade and council as Financial Details saves them.
            setSalary(n, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1grade = 'D1', m1nec = '%1'").arg(s.otherCouncil ? other : council));
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
            if (levied())
                // The levy typed on the money record, as Monetary Details saves it.
                exec(QStringLiteral("update qvmoney set m2nece = ?, m2necc = ?, m2usdnece = ?, m2usdnecc = ? where m2comp = 'ABC' and m2number = ?"),
                     {s.nece, s.necc, s.usdNece, s.usdNecc, n});
        }
        payHistory(1);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    static double mtd(const QString& number, const char* column) { return money("qvmtd", "m3", number, column); }
};

class PexEngNecUnlevied : public PexEngNecRun {
protected:
    bool levied() const override { return false; }
};

// No one's levy in the generated period: the return is refused, the screen closes and the grade
// table stays empty.
TEST_F(PexEngNecUnlevied, RefusedWithoutNecDeductions)
{
    ASSERT_EQ(cents(num(QStringLiteral("select coalesce(sum(m3nece + m3necc), 0) from qvmtd where m3comp = 'ABC'"))), 0);
    ctx().callmode = QStringLiteral("N");
    auto s = std::make_unique<Tqvqgengnec>();
    s->show();
    QApplication::processEvents();
    dialogs->clear();
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("No NEC Deductions for this Current Pay Period"))) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvneceng")), 0);
}

// The transport return of the generated period as a PDF file after its question: the council's
// address, the company's NEC number and the stored levies of the period; the mining return's grade
// line the stored levies in both currencies, its members counted by sex.
TEST_F(PexEngNecRun, TransportPdfAndMiningPreviewOfTheStoredLevies)
{
    const QString one = QStringLiteral("    1");
    ASSERT_GT(cents(mtd(one, "m3nece")), 0) << "the levy typed reached the period";
    ctx().callmode = QStringLiteral("R");
    auto s = std::make_unique<Tqvqgengnec>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Current NEC Report for Transport Operating Industry"));
    EXPECT_EQ(ctx().c2period, openPeriod);
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    s->findChild<QPushButton*>("btnpdf")->click();
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Are you sure you want to Create this PDF"))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(s->lastFile().contains(QStringLiteral("ABC Current Engineering NEC"))) << s->lastFile().toStdString();
    EXPECT_FALSE(s->isVisible());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), s->lastFile(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Monthly Return of Dues to the Council"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("P O Box 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NEC-42"))) << text.toStdString();
    // Without "Specific NEC" every council's members are returned: the dues of both employees.
    double e = 0, c = 0, ue = 0, uc = 0;
    for (const PexEngStaff& st : kPexEngStaff) {
        const QString n = QString::fromLatin1(st.number);
        e += mtd(n, "m3nece");
        c += mtd(n, "m3necc");
        ue += mtd(n, "m3usdnece");
        uc += mtd(n, "m3usdnecc");
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Total Remittance to NEC")) && text.contains(pexEngAmount(e + c))) << text.toStdString();

    QStringList seen;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    auto m = std::make_unique<Tqvqgminenec>();
    m->show();
    QApplication::processEvents();
    m->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_GT(cents(ue), 0) << "the US$ levy typed reached the period";
    // One man and one woman of grade D1.
    const QString line = QStringLiteral("D1 1 1 2 %1 %2 %3 %4 %5 %6")
                             .arg(pexEngAmount(e), pexEngAmount(c), pexEngAmount(e + c), pexEngAmount(ue), pexEngAmount(uc), pexEngAmount(ue + uc));
    EXPECT_TRUE(seen.contains(line)) << line.toStdString() << "\n" << seen.join('\n').toStdString();
}

// "Specific NEC": the grid shows the councils, the company's chosen; the second council clicked is
// the one returned, with its member's stored levy and not the other's.
TEST_F(PexEngNecRun, CouncilClickedInTheGridIsTheOneReturned)
{
    ctx().callmode = QStringLiteral("N");
    QStringList seen;
    rep::setReportViewer(std::make_unique<apptest::Capture>(&seen));
    auto s = std::make_unique<Tqvqgengnec>();
    s->show();
    QApplication::processEvents();
    auto* grid = s->findChild<QTableWidget*>("dbgnec");
    EXPECT_FALSE(grid->isVisible());
    s->findChild<QComboBox*>("cmbnec")->setCurrentText(QStringLiteral("Yes"));
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), council);
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text().trimmed() == other)
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_NE(grid->currentRow(), row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), other);
    EXPECT_EQ(s->findChild<QLineEdit*>("edtdesc")->text(), QStringLiteral("Engineering"));
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString text = seen.join('\n');
    const QString two = QStringLiteral("    2"), one = QStringLiteral("    1");
    const double e = mtd(two, "m3nece"), c = mtd(two, "m3necc");
    ASSERT_GT(cents(e), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("%1 %2 %3").arg(pexEngAmount(e), pexEngAmount(c), pexEngAmount(e + c)))) << text.toStdString();
    EXPECT_FALSE(text.contains(pexEngAmount(mtd(one, "m3necc")))) << text.toStdString();
}

} // namespace
