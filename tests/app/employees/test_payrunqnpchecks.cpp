// Checks over a company made by the take-on run (its company-totals employee "99999" among its
// master rows), its employees made through their own routines and a period paid by pay generation
// and closed by the pay update:
// - the NSSA P4 return walks and counts the employees alone, never the company-totals row;
// - the Detailed Employee Takeon screen, driven offscreen by widget name, refuses a pay point the
//   company's pay-point table lacks (or its company-total row "999") with a message and saves
//   nothing, and saves an employee at one of the company's pay points.
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "employees/employeetakeon.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "platform/progress.h"
#include "returns/nssa/nssap4.h"
#include "screens/employees/qvmtmasterscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace qv;

namespace {

// Two employees paid for a period, the period closed and the next one generated.
class QnpChecks : public qvtest::PayRunCompany<> {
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
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N1'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(QStringLiteral("    2"), 15000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N2'"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        a126nssapcent();
        ctx().accesslevel = QStringLiteral("Y");
        dialogs->clear();
    }

    // The employees of the company as its master rows hold them, the company-totals row left out.
    std::set<QString> staff() const
    {
        std::set<QString> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number from qvmaster where m1comp = 'ABC' and m1number <> '99999'"));
        while (q.next())
            out.insert(nssa::nssaKey(q.value(0)));
        return out;
    }

    nssa::P4Options p4Options() const
    {
        nssa::P4Options o;
        o.comp = QStringLiteral("ABC");
        o.companyMode = ctx().p7flag122;
        o.year = historyYear;
        o.current = false;
        o.currentPeriod = ctx().c2period;
        o.currentPayDate = ctx().c2paydate;
        o.fromPeriod = o.toPeriod = closedPeriods.front();
        o.currency = QStringLiteral("Z");
        o.monthly = true;
        o.employeePercent = payrun().nssaepcent;
        o.employerPercent = payrun().nssacpcent;
        o.companyNssaNumber = QStringLiteral("12345678");
        o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC qnp NSSA P4.csv"));
        return o;
    }
};

// The return over the closed period: the run's progress counts the two employees and nothing
// else, the walk holds them alone, and each has his line with the contributions the period
// stored; the current return of the generated period likewise.
TEST_F(QnpChecks, NssaP4WalksAndCountsTheEmployeesAlone)
{
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '99999'")), 1.0)
        << "the take-on's company-totals row";
    const std::set<QString> employees = staff();
    ASSERT_EQ(employees, (std::set<QString>{QStringLiteral("    1"), QStringLiteral("    2")}));
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "current period" : "closed period");
        nssa::P4Options o = p4Options();
        o.current = current;
        Progress walkProgress;
        nssa::NssaWalk w;
        {
            // The walk reads inside a run's transaction, as the returns call it; nothing to keep.
            RunTransaction reading(dm().ibquorin);
            w = nssa::walkNssa(dm().ibquorin, o, &walkProgress);
        }
        std::set<QString> walked;
        for (const nssa::NssaEmployee& e : w.employees)
            walked.insert(e.line.number);
        EXPECT_EQ(walked, employees);
        EXPECT_EQ(walkProgress.total(), qint64(employees.size()));
        EXPECT_EQ(walkProgress.count(), qint64(employees.size()));

        Progress runProgress;
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, o, &runProgress);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(runProgress.total(), qint64(employees.size()));
        EXPECT_EQ(runProgress.count(), qint64(employees.size()));
        EXPECT_EQ(r.lines, int(employees.size())) << r.text.constData();
        // Each line's works number and the total NSSA the period stored for him.
        const QList<QByteArray> lines = r.text.split('\n');
        std::set<QString> printed;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            const QList<QByteArray> cells = lines[i].trimmed().split(',');
            ASSERT_GE(cells.size(), 14) << lines[i].constData();
            const QString number = QString::fromLatin1(cells[1]);
            printed.insert(number);
            const double stored =
                current ? num(QStringLiteral("select m3nssae + m3nssac from qvmtd where m3comp = 'ABC' and m3number = ?"), {number})
                        : num(QStringLiteral("select t1nssae + t1nssac from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                             "and t1period = ?"),
                              {number, historyYear, closedPeriods.front()});
            EXPECT_GT(stored, 0) << number.toStdString();
            EXPECT_EQ(QString::fromLatin1(cells[11]), nssa::p4Amount(stored)) << lines[i].constData();
        }
        EXPECT_EQ(printed, employees) << r.text.constData();
    }
}

// The Detailed Employee Takeon screen of the company, opened as the menu opens it.
class QnpTakeOnScreen : public QnpChecks {
protected:
    std::unique_ptr<Tqvmtmaster> open()
    {
        dm().ibquorin.commit();
        ctx().calledfrom = QStringLiteral("N");
        ctx().accesslevel = QStringLiteral("Y");
        auto s = std::make_unique<Tqvmtmaster>();
        s->show();
        QApplication::processEvents();
        ctx().accesslevel = QStringLiteral("Y");
        return s;
    }
    template <typename T>
    static T* qnpWidget(QWidget* screen, const char* name)
    {
        T* x = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    // The operator enters a field, types and leaves it.
    static void qnpType(QLineEdit* e, const QString& text)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(e, &in);
        e->setText(text);
        emit e->textEdited(text);
        emit e->editingFinished();
    }
    // The employee's rows in the tables a take-on writes.
    int rowsOf(const QString& number) const
    {
        int n = 0;
        for (const char* t : {"qvmaster m1", "qvpmaster p5", "qvpersonal p6", "qvdates d3", "qvmoney m2"}) {
            const QString table = QString::fromLatin1(t).section(QLatin1Char(' '), 0, 0);
            const QString p = QString::fromLatin1(t).section(QLatin1Char(' '), 1, 1);
            n += scalar(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = ?").arg(table, p), {number}).toInt();
        }
        return n;
    }
};

// A new employee typed with a pay point the company does not have ("9", or its company-total row
// "999") is refused with the message naming it, the focus on the pay point, and nothing of him is
// written; with the company's own pay point typed he is saved at it.
TEST_F(QnpTakeOnScreen, APayPointTheCompanyLacksIsRefusedAndNothingSaved)
{
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvppt where p1comp = 'ABC' and p1ppt = '  9'")), 0.0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvppt where p1comp = 'ABC' and p1ppt = '999'")), 1.0)
        << "the take-on's company-total pay point";
    const QString flagBefore = scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString();
    struct Case {
        const char* typed;
        const char* stored;   // the pay point as the box keeps it
        bool saved;
    };
    const Case cases[] = {{"9", "  9", false}, {"999", "999", false}, {"1", "  1", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        auto s = open();
        qnpWidget<QPushButton>(s.get(), "btntakeon")->click();
        qnpType(qnpWidget<QLineEdit>(s.get(), "edtnumber"), QStringLiteral("15"));
        ASSERT_EQ(qnpWidget<QLineEdit>(s.get(), "edtnumber")->text(), QStringLiteral("   15"));
        qnpType(qnpWidget<QLineEdit>(s.get(), "Edtfirst"), QStringLiteral("Chipo"));
        qnpType(qnpWidget<QLineEdit>(s.get(), "edtname"), QStringLiteral("Ncube"));
        qnpType(qnpWidget<QLineEdit>(s.get(), "edtsalary"), QStringLiteral("18000"));
        qnpType(qnpWidget<QLineEdit>(s.get(), "edtppt"), QString::fromLatin1(k.typed));
        ASSERT_EQ(qnpWidget<QLineEdit>(s.get(), "edtppt")->text().trimmed(), QString::fromLatin1(k.stored).trimmed());
        dialogs->clear();
        qnpWidget<QPushButton>(s.get(), "btnupdate")->click();
        if (!k.saved) {
            EXPECT_EQ(dialogs->texts(), QStringList{takeOnUnknownPayPoint(QString::fromLatin1(k.stored))});
            EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("Pay Point ") + QString::fromLatin1(k.stored).trimmed()
                                                     + QStringLiteral(" is not one of the company's Pay Points - please choose one from the list"));
            EXPECT_EQ(rowsOf(QStringLiteral("   15")), 0);
            EXPECT_TRUE(s->takingOn());
            EXPECT_EQ(QApplication::focusWidget(), qnpWidget<QLineEdit>(s.get(), "edtppt"));
            EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString(), flagBefore);
        } else {
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
            EXPECT_FALSE(s->takingOn());
            EXPECT_EQ(scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = '   15'")).toString(), ppt);
            EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = '   15' and p5ppt = ?"), {ppt}), 1.0);
        }
        s->close();
    }
}

// An employee on file moved on the screen to a pay point the company lacks keeps his own: the
// save is refused and his master and pay-master rows stay at his pay point.
TEST_F(QnpTakeOnScreen, MovingAnEmployeeToAPayPointTheCompanyLacksIsRefused)
{
    auto s = open();
    s->showEmployeeNumber(QStringLiteral("    2"));
    ASSERT_EQ(qnpWidget<QLineEdit>(s.get(), "edtname")->text(), QStringLiteral("Banda"));
    qnpType(qnpWidget<QLineEdit>(s.get(), "edtppt"), QStringLiteral("7"));
    dialogs->clear();
    qnpWidget<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{takeOnUnknownPayPoint(QStringLiteral("  7"))});
    EXPECT_EQ(scalar(QStringLiteral("select m1ppt from qvmaster where m1comp = 'ABC' and m1number = '    2'")).toString(), ppt);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = '    2' and p5ppt = ?"), {ppt}), 1.0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = '    2' and p5ppt = '  7'")), 0.0);
    ctx().changed = QStringLiteral("N");
    s->close();
}

} // namespace
