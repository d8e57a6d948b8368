#pragma once
// The base of the tests that take a company made by the take-on run through the whole pay run with
// the program's own steps: a root folder, scripted dialogs and a session of the test's own, the
// company "ABC" (tax year 2025, cross rate 25) in the payment currency of its choice, employees with
// their dates, their earnings, deductions and medical aid, and the run itself: periods paid and
// closed, the next ones started and a last one generated. `Base` is ::testing::Test or a
// ::testing::TestWithParam<T>.
#include "app/paystepwiring.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "common/startup.h"
#include "company/currencyflags.h"
#include "company/takeon.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "periods/payupdate.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "screens/periods/qvcodatesscr.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include <QDate>
#include <QDir>
#include <QString>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace qvtest {

template <class Base = ::testing::Test>
class PayRunCompany : public Base {
protected:
    TempRoot root;
    ScriptedDialogsGuard dialogs;
    qv::ScopedSession session;
    QString ppt, cost;   // the take-on's own pay point and its first cost centre

    // The day the company is taken on and its periods started: pinned, so that a company of 2024
    // or 2025 stays within the years Start of Pay starts whatever the day the tests run on.
    static QDate fixtureToday() { return QDate(2026, 12, 14); }

    void SetUp() override
    {
        QDir().mkpath(qv::filesFolder());
        qv::progress().setProcessEvents(false);
        qv::pinToday(fixtureToday());
    }
    void TearDown() override
    {
        qv::pinToday(QDate());
        qv::dm().closeAll();
        if (qv::dm().ibquorin.isOpen())
            qv::dm().ibquorin.rollback();
        qv::dm().ibquorin.close();
    }

    static void exec(const QString& sql, const QVariantList& binds = {}) { qv::dm().ibquorin.exec(sql, binds); }
    static QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return qv::dm().ibquorin.scalar(sql, binds); }
    static double num(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }
    static long long cents(double v) { return std::llround(v * 100); }

    // The company "ABC" as the take-on run makes it for tax year `taxYear` (2025 unless said),
    // paid monthly unless `paid` says otherwise ("W" weekly, "F" fortnightly, working five or ten
    // days a period), opened, with the cross rate 25 and `ppt` and `cost` read from it. A failure
    // fails the test: the caller stops on HasFatalFailure().
    void takeOnCompany(const QString& paid = QStringLiteral("M"), int taxYear = 2025)
    {
        qv::TakeOnChoices base;
        base.code = QStringLiteral("ABC");
        base.paid = paid;
        base.taxYear = taxYear;
        base.name = QStringLiteral("Acme Trading");
        base.password = QStringLiteral("Se cret");
        const QDate today = fixtureToday();
        qv::TakeOnChoices ch = qv::setdefaults(base, qv::takeOnPayDate(taxYear, paid, today));
        // The defaults pay monthly.
        ch.paid = paid;
        if (paid != QLatin1String("M"))
            ch.normaltime = paid == QLatin1String("W") ? 5 : 10;
        ASSERT_TRUE(qv::takeonrun(ch, today)) << dialogs->texts().join('|').toStdString();
        qv::ctx().c2comp = QStringLiteral("ABC");
        ASSERT_TRUE(qv::a003startup()) << dialogs->texts().join('|').toStdString();
        // Opened as the log-in opens it: the company's export folder is there.
        qv::b60csvfolder();
        // "999" is the company-total row, no one's pay point.
        ppt = scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = 'ABC' and p1ppt <> '999'")).toString();
        cost = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvcodates set c3crossrate = 25 where c3comp = 'ABC'"));
    }

    // The company's payment currency saved as the Currency Flags screen saves it: "N" local currency
    // only, "A" US$ only, "E" both currencies, with an additional US$ salary beside the local one
    // when `usdSalary`. The question on amounts already entered is answered Yes; the save reads the
    // company context again. A failure fails the test: the caller stops on HasFatalFailure().
    void setCurrencyMode(const QString& mode, bool usdSalary = true)
    {
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        const QString stored = scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed();
        qv::CurrencyTexts texts = qv::currencyTextsFromContext();
        texts[QStringLiteral("cmbusd")] = qv::currencyModeText(mode, QStringLiteral("N"), QStringLiteral("N"));
        texts[QStringLiteral("cmbaddusdsal")] = usdSalary && mode == QLatin1String("E") ? QStringLiteral("Yes") : QStringLiteral("No");
        qv::evaluateCurrency(texts);
        dialogs->clear();
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        ASSERT_EQ(qv::saveCurrencyFlags(stored), qv::CurrencySave::Written) << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed(), mode);
        ASSERT_EQ(qv::ctx().p7flag122, mode);
    }

    // A current employee `surname` (first name `first`, "Tendai <number>" when empty) at `payPoint`
    // and `cost`, made as the employee screen makes one, born 1 June 1985 and started 1 January 2020.
    void createEmployee(const QString& number, const QString& payPoint, const QString& first = QString(),
                        const QString& sex = QStringLiteral("M"), const QString& surname = QStringLiteral("Moyo"))
    {
        qv::Context& c = qv::ctx();
        c.m1number = number;
        c.m1name = surname;
        c.m1first = first.isEmpty() ? QStringLiteral("Tendai ") + number : first;
        c.m1ppt = payPoint;
        c.c7ppt = payPoint;
        c.m1cost = cost;
        c.m1current = QStringLiteral("Y");
        c.m1absent = QStringLiteral("N");
        c.m1sex = sex;
        c.endyr = 0;
        c.enddm = 0;
        qv::f25createmaster();
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start) values ('ABC', ?, '01/06/1985', '01/01/2020')"),
             {number});
    }
    // The salaries, with the rates the take-on screen works out from them over 22 days: the leave
    // rate on both salaries, the US$ one at the cross rate; `more` sets further master fields.
    static void setSalary(const QString& number, double zwg, double usd, const QString& more)
    {
        exec(QStringLiteral("update qvmaster set m1salary = ?, m1nstsal = ?, m1idno = ?, m1rate = ?, m1lrate = ?, ") + more +
                 QStringLiteral(" where m1comp = 'ABC' and m1number = ?"),
             {zwg, usd, QStringLiteral("63-1234%1A11").arg(number), std::round(zwg / 22 * 10000) / 10000,
              std::round((zwg + usd * 25) / 22 * 10000) / 10000, number});
    }

    // An earning or a deduction of the employee at `ppt` and `cost`.
    void addEarning(const QString& number, int seq, int code, double amt, double qty, const QString& curr)
    {
        exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2curr, e2cost, e2ppt) "
                            "values ('ABC', ?, ?, ?, ?, ?, ?, ?, ?)"),
             {number, seq, code, amt, qty, curr, cost, ppt});
    }
    void addDeduction(const QString& number, int seq, int code, double amt, const QString& curr)
    {
        exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt, l1curr, l1cost, l1ppt) "
                            "values ('ABC', ?, ?, ?, ?, ?, ?, ?)"),
             {number, seq, code, amt, curr, cost, ppt});
    }

    // A medical aid paid in US$, entered by amount as Monetary Details keeps one: the take-on's
    // society Cimas, scheme General, the member himself, membership number "CIM" + his number, and
    // the US$ contributions of the employee and of the company each period.
    static void setUsdMedicalAid(const QString& number, double own, double company)
    {
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medaid = 'CIM', m1mscheme = 'G', m1self = 'Y', m1medaidno = ? "
                            "where m1comp = 'ABC' and m1number = ?"),
             {QStringLiteral("CIM") + number.trimmed(), number});
        exec(QStringLiteral("update qvmoney set m2nstmedaide = ?, m2nstmedaidc = ? where m2comp = 'ABC' and m2number = ?"),
             {own, company, number});
    }

    // The pay generation with the program's steps: of everyone, or of employee `only`; the run's
    // transaction is left as the run left it.
    qv::PayGenOutcome startRun(const QString& only = QString())
    {
        qv::installPaySteps();
        qv::resetPayGen();
        if (!only.isEmpty()) {
            qv::paygen().fullrun = false;
            qv::paygen().runempno = only;
        }
        dialogs->clear();
        return qv::startPayGeneration();
    }

    // The current period generated by pay generation and closed by the pay update, each committed
    // as its screen commits it, the company context read again after each. A failure fails the
    // test: the caller stops on HasFatalFailure().
    void payAndClosePeriod()
    {
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        qv::update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
    }

    // The period the pay update moved the company to, started through the Start of Pay screen at
    // the cross rate `rate`, its questions answered Yes. A failure fails the test: the caller
    // stops on HasFatalFailure(). The screen offers no start for a tax year three or more years
    // before today's: such a company's later periods cannot be started by the clerk, and the
    // test fails here, not at the refused pay generation after it.
    void startNextPeriod(const QString& rate = QStringLiteral("25"))
    {
        const int next = qv::ctx().c2period;
        dialogs->clear();
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        {
            auto start = std::make_unique<qv::Tqvcodates>();
            start->show();
            QApplication::processEvents();
            ASSERT_EQ(start->editperiod(), next) << dialogs->texts().join('\n').toStdString();
            ASSERT_TRUE(startOfPayOffersStart(*start))
                << "Start of Pay offers no start for tax year " << qv::ctx().c2taxyear << " in " << qv::today().year();
            start->edtcrossrateEnter();
            start->edtcrossrate->setText(rate);
            start->edtcrossrateExit();
            start->btnstartClick();
        }
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(qv::ctx().c2period, next) << dialogs->texts().join('\n').toStdString();
        // Started: the period is neither updated nor generated any more.
        ASSERT_EQ(scalar(QStringLiteral("select p7flag88 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"))
            << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(cents(num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                            {qv::ctx().c2taxyear, next})),
                  cents(rate.toDouble()))
            << dialogs->texts().join('\n').toStdString();
    }

    // The current period generated by pay generation and committed as its screen commits it, left
    // open. A failure fails the test: the caller stops on HasFatalFailure().
    void generatePeriod()
    {
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
    }

    // A pay-run history: `closed` periods each paid and closed, the next one started at the cross
    // rate of `rates` (25 past its end), then the last one generated and left open. The closed
    // periods' numbers in `closedPeriods`, the open one's in `openPeriod`, all of tax year
    // `historyYear`. `started`, when given, is called with the count of periods closed so far as
    // each next period has been started, before it is paid (the clerk's changes of the month).
    // A failure fails the test: the caller stops on HasFatalFailure().
    std::vector<int> closedPeriods;
    int openPeriod = 0, historyYear = 0;
    void payHistory(int closed = 2, const QStringList& rates = {}, const std::function<void(int)>& started = {})
    {
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        historyYear = qv::ctx().c2taxyear;
        closedPeriods.clear();
        for (int i = 0; i < closed; ++i) {
            closedPeriods.push_back(qv::ctx().c2period);
            payAndClosePeriod();
            if (::testing::Test::HasFatalFailure())
                return;
            startNextPeriod(i < rates.size() ? rates[i] : QStringLiteral("25"));
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_EQ(qv::ctx().c2taxyear, historyYear) << "the history runs past its tax year";
            if (started)
                started(i + 1);
        }
        openPeriod = qv::ctx().c2period;
        generatePeriod();
    }

    // ZWL to one ZWG, the fixed rate of the 2024 changeover.
    static constexpr double kZwlPerZwg = 2498.7242;

    // A company of tax year 2024 whose first periods were still paid in ZWL: "ABC" as the take-on
    // run makes it for 2024 (monthly), paying in the local currency only (saved through Currency
    // Flags), `staff` called once to make its employees, then `zwlPeriods` periods paid in ZWL and
    // `zwgPeriods` in ZWG, each paid by pay generation and closed by the pay update, each next one
    // started through Start of Pay at the cross rate 25. Before each is paid `month(factor)` sets
    // its figures: `factor` kZwlPerZwg for a ZWL period, 1 for a ZWG one. The periods closed in
    // `closedPeriods`, those paid in ZWL in `zwlClosed`; `historyYear` 2024. A failure fails the
    // test: the caller stops on HasFatalFailure().
    std::vector<int> zwlClosed;
    void zwlCompany2024(const std::function<void()>& staff, const std::function<void(double factor)>& month, int zwlPeriods = 1,
                        int zwgPeriods = 1)
    {
        takeOnCompany(QStringLiteral("M"), 2024);
        if (::testing::Test::HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (::testing::Test::HasFatalFailure())
            return;
        staff();
        historyYear = 2024;
        closedPeriods.clear();
        zwlClosed.clear();
        for (int i = 0; i < zwlPeriods + zwgPeriods; ++i) {
            if (i > 0) {
                startNextPeriod();
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            const bool zwl = i < zwlPeriods;
            month(zwl ? kZwlPerZwg : 1);
            const int period = qv::ctx().c2period;
            payAndClosePeriod();
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_EQ(qv::ctx().c2taxyear, 2024) << "the history runs past its tax year";
            closedPeriods.push_back(period);
            if (zwl) {
                // A period paid before ZiG came in carries on its company-total row the mark of the
                // release that paid it. This program marks every period it pays as paid with ZiG,
                // so no run of it can make this mark: it is the one value of the history written
                // here by hand.
                exec(QStringLiteral("update qvcotots set c7zigused = 'N' where c7comp = 'ABC' and c7taxyear = 2024 and c7period = ?"), {period});
                zwlClosed.push_back(period);
            }
        }
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
    }

    // A field of the employee's row of `table`, whose fields begin with `prefix`.
    static QVariant field(const char* table, const char* prefix, const QString& number, const char* name)
    {
        return scalar(QStringLiteral("select %3 from %1 where %2comp = 'ABC' and %2number = ?")
                          .arg(QLatin1String(table), QLatin1String(prefix), QLatin1String(name)),
                      {number});
    }
    static double money(const char* table, const char* prefix, const QString& number, const char* name)
    {
        return field(table, prefix, number, name).toDouble();
    }
    static QString text(const char* table, const char* prefix, const QString& number, const char* name)
    {
        return field(table, prefix, number, name).toString().trimmed();
    }

    // Money fields of the records against the hand figures.
    struct Expect {
        const char* table;
        const char* prefix;
        const char* name;
        double value;
    };
    static void expectMoney(const QString& number, const std::vector<Expect>& expected)
    {
        for (const Expect& x : expected)
            EXPECT_EQ(cents(money(x.table, x.prefix, number, x.name)), cents(x.value))
                << number.toStdString() << " " << x.table << "." << x.name << ": run " << money(x.table, x.prefix, number, x.name)
                << ", by hand " << x.value;
    }

    // Whether the Start of Pay screen shows its start button for the period it shows.
    static bool startOfPayOffersStart(QWidget& screen)
    {
        auto* button = screen.findChild<QWidget*>(QStringLiteral("btnstart"));
        return button && button->isVisible();
    }

    // A 2024 history as the changeover really ran: zwlCompany2024 with every period whose pay day
    // falls before 6 April 2024 (the start of the year's second semester, when ZiG came in) paid in
    // ZWL and `zwgPeriods` after them in ZWG. zwlCompany2024's own counts may put a ZWG period in
    // the first semester, where the year-to-date of PAYE adds the semester's stored ZWL amounts as
    // they stand (no 2024 period paid ZWG before April); this helper never does. Monthly: January
    // to March in ZWL. A failure fails the test: the caller stops on HasFatalFailure().
    void zwlChangeover2024(const std::function<void()>& staff, const std::function<void(double factor)>& month, int zwgPeriods = 1)
    {
        zwlCompany2024(staff, month, 3, zwgPeriods);
        if (::testing::Test::HasFatalFailure())
            return;
        const auto payday = [](int period) {
            return QDate::fromString(scalar(QStringLiteral("select c3endday from qvcodates where c3comp = 'ABC' and c3year = 2024 and c3period = ?"),
                                            {period})
                                         .toString()
                                         .trimmed(),
                                     QStringLiteral("dd/MM/yyyy"));
        };
        const QDate zig(2024, 4, 6);
        ASSERT_LT(payday(zwlClosed.back()), zig) << "the last ZWL period is paid after ZiG came in";
        if (zwgPeriods > 0) {
            ASSERT_GE(payday(zwlClosed.back() + 1), zig) << "a ZWG period is paid before ZiG came in";
        }
    }

    // After the last period of a tax year is closed: period 1 of the next tax year started through
    // the Start of Pay screen (which offers it once the year's last pay date is closed) at the cross
    // rate `rate`, its questions answered Yes. A failure fails the test: the caller stops on
    // HasFatalFailure().
    void startNextTaxYear(const QString& rate = QStringLiteral("25"))
    {
        const int year = qv::ctx().c2taxyear;
        dialogs->clear();
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        {
            auto start = std::make_unique<qv::Tqvcodates>();
            start->show();
            QApplication::processEvents();
            ASSERT_EQ(start->editperiod(), 1) << dialogs->texts().join('\n').toStdString();
            ASSERT_TRUE(startOfPayOffersStart(*start)) << "Start of Pay offers no start of tax year " << year + 1;
            start->edtcrossrateEnter();
            start->edtcrossrate->setText(rate);
            start->edtcrossrateExit();
            start->btnstartClick();
        }
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(qv::ctx().c2taxyear, year + 1) << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(qv::ctx().c2period, 1) << dialogs->texts().join('\n').toStdString();
        ASSERT_EQ(scalar(QStringLiteral("select p7flag88 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"))
            << dialogs->texts().join('\n').toStdString();
    }

    // Two companies in one file: company "ABC"'s rows of `table` copied by hand as company `to`'s,
    // the columns `scaled` times `factor`, so that a report straying into the other company
    // shows it. A failure fails the test.
    static void copyToSecondCompany(const char* table, const QStringList& scaled, double factor, const QString& to = QStringLiteral("XYZ"))
    {
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ? "
                                                            "order by rdb$field_position"),
                                             {QString::fromLatin1(table)});
        QStringList cols, values;
        while (q.next()) {
            const QString col = q.value(0).toString();
            cols << col;
            values << (values.isEmpty() ? QStringLiteral("cast(? as varchar(3))") : scaled.contains(col) ? QString::number(factor) + QStringLiteral(" * ") + col : col);
        }
        ASSERT_FALSE(cols.isEmpty()) << table;
        exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = 'ABC'")
                 .arg(QLatin1String(table), cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')), cols.first()),
             {to});
    }

    // The current month generated by the old pay run's full run, committed as its screen commits
    // it, the company context read again (a context that cannot be read is a failed run).
    qv::oldpay::Outcome generateByTheOldRun()
    {
        qv::dm().ibquorin.commit();
        if (!qv::a003startup())
            return qv::oldpay::Outcome::Failed;
        qv::installPaySteps();
        qv::resetPayGen();
        qv::oldpay::resetOldRun();
        qv::oldpay::oldrun().fullrun = true;
        dialogs->clear();
        const qv::oldpay::Outcome outcome = qv::oldpay::startOldPayGeneration();
        qv::dm().ibquorin.commit();
        return qv::a003startup() ? outcome : qv::oldpay::Outcome::Failed;
    }
};

} // namespace qvtest
