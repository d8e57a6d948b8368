// The pay-run check listings opened from their items of the main menu over what the pay run
// stored, offscreen: a company made by the take-on run paying in both currencies, two employees
// made through their own routine with a local and a US$ salary, an allowance and a deduction, two
// periods paid by pay generation and closed by the pay update and a third generated.
// "YTD Transactions" opens on the tax year and the closed periods, No to its question leaves
// everything as it was, and its preview prints each employee's history rows as stored, his totals
// their sums and the company's the sums of every line; its PDF of a later range without the
// transactions totals that range alone. "BfwdCfwd Totals" prints, in either currency, each
// period's company-total row as the run stored it and totals them; its US$ spreadsheet is written
// into the folder chosen and closes the screen.
// Over the period generated: the seldom-used listings (the negative pay of an employee owing more
// than his pay listing him alone with his stored figures); "Current Standard Deductions", each
// employee's stored figures and their sums; "Pay Point Costs", refusing a period not yet generated
// and, once it is, printing the pay point's stored control lines; the overtime screens, in a
// company paying in the local currency only, each employee's stored overtime. No stored figure
// changes.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "reports/pdftext.h"
#include "reports/engine/reportlayout.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/engine/reportshared.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qvqacosthoursscr.h"
#include "screens/reports/qvqahoursscr.h"
#include "screens/reports/qvqhtranscr.h"
#include "screens/reports/reportscreens.h"
#include "support/widgetevents.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"
#include "app/previewviewers.h"
#include "app/widgetfinders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableWidget>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using apptest::Capture;
using apptest::child;

struct PappStaff {
    const char* number;
    const char* surname;
    double salary, usdSalary;
};
const PappStaff kPappStaff[] = {{"    1", "Moyo", 30000, 400}, {"    2", "Banda", 12000, 150}};

// The history columns the YTD Transaction Report prints on each line, in its order, each as the
// report reads it from the stored row; `pptSum` when the pay point and company totals sum it.
struct PappTranColumn {
    const char* sql;
    bool pptSum;
    bool benefit;
};
const PappTranColumn kPappTranColumns[] = {
    {"coalesce(t1netsal, 0)", false, false},
    {"coalesce(t1allows, 0)", true, false},
    {"coalesce(t1gross, 0)", true, false},
    {"coalesce(t1dedns, 0) + coalesce(t1odedns, 0)", true, false},
    {"coalesce(t1paye, 0)", true, false},
    {"coalesce(t1net, 0)", true, false},
    {"coalesce(t1ben, 0)", true, true},
    {"coalesce(t1nstsalary, 0)", true, false},
    {"coalesce(t1nstearn, 0)", true, false},
    {"coalesce(t1nstgross, 0)", true, false},
    {"coalesce(t1nstdedns, 0) + coalesce(t1nstodedns, 0)", true, false},
    {"coalesce(t1nstpaye, 0)", true, false},
    {"coalesce(t1nstnet, 0)", true, false},
    {"coalesce(t1nstben, 0)", true, true},
};

QString pappAmount(long double v, bool benefit)
{
    return formatFloat(v, benefit ? QStringLiteral("##,###,###,##0.##") : reportshared::kMoney);
}

class PappCheckScreens : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(payMode());
        if (HasFatalFailure()) return;
        const bool both = payMode() == QLatin1String("E");
        for (const PappStaff& s : kPappStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString(), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, both ? s.usdSalary : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        // An allowance in local currency and a sundry deduction for the first month, as the
        // earnings and deductions screens keep them (the pay update clears the deduction once
        // paid).
        addEarning(QStringLiteral("    1"), 1, 14, 1250, 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("    2"), 1, 6, 25.25, QStringLiteral("N"));
        payHistory(2, {}, [this](int closed) { monthInput(closed); });
        if (HasFatalFailure()) return;
        dm().ibquorin.commit();
        ctx().accesslevel = QStringLiteral("Y");
        saved = menuHooks();
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        installReportScreens();
        installPayRunCheckScreens();
        rep::setReportViewer(std::make_unique<Capture>(&previewed));
        // The pay generation's closing message is no part of what the screens show.
        dialogs->clear();
    }
    void TearDown() override
    {
        rangeDialogs().showperiodrange = savedRange;
        rep::setReportViewer({});
        screens().setModalRunner({});
        for (const QString& n : screens().names()) screens().unregisterScreen(n);
        menuHooks() = saved;
        PayRunCompany::TearDown();
    }
    // The company's payment currency: "E" both currencies, "N" local only.
    virtual QString payMode() const { return QStringLiteral("E"); }
    // The clerk's input for the period started after `closed` periods were closed, before it is paid.
    virtual void monthInput(int closed) { (void)closed; }

    static QStringList stored()
    {
        return qvtest::tableRows(QStringLiteral("qvmaster"), false) + qvtest::tableRows(QStringLiteral("qvtran"), false)
               + qvtest::tableRows(QStringLiteral("qvcotots"), false) + qvtest::tableRows(QStringLiteral("qvmtd"), false);
    }
    // Opens the screen of `item` from the menu and runs `body` on it while it is shown.
    template <class S = Tqvqhtran, class Body>
    void openFromMenu(const Body& body, const char* item = "YTDTransactions1")
    {
        shown = false;
        screens().setModalRunner([&](QDialog* d) {
            shown = true;
            d->show();
            QApplication::processEvents();
            if (auto* s = qobject_cast<S*>(d)) body(s);
            d->close();
            return 0;
        });
        Tqvmenu menu;
        menu.click(QString::fromLatin1(item));
    }

    // The stored history columns of the employee's period, as the report reads them.
    static std::vector<long double> tranFigures(const QString& number, int period)
    {
        QStringList cols;
        for (const PappTranColumn& c : kPappTranColumns) cols << QString::fromLatin1(c.sql);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + cols.join(QStringLiteral(", "))
                                             + QStringLiteral(" from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                                         {number, qv::ctx().c2taxyear, period});
        std::vector<long double> out;
        if (!q.next()) return out;
        for (int i = 0; i < int(std::size(kPappTranColumns)); ++i) out.push_back(q.value(i).toDouble());
        return out;
    }
    static QString amounts(const std::vector<long double>& v, bool pptOnly)
    {
        QStringList parts;
        for (size_t i = 0; i < v.size(); ++i)
            if (!pptOnly || kPappTranColumns[i].pptSum) parts << pappAmount(v[i], kPappTranColumns[i].benefit);
        return parts.join(QLatin1Char(' '));
    }
    static void add(std::vector<long double>& sum, const std::vector<long double>& v)
    {
        sum.resize(v.size(), 0);
        for (size_t i = 0; i < v.size(); ++i) sum[i] += v[i];
    }

    MenuHooks saved;
    std::function<bool()> savedRange = rangeDialogs().showperiodrange;
    QStringList previewed;
    bool shown = false;
};


// The screen opens on the tax year and the periods the pay update closed; the PDF and spreadsheet
// keys do nothing, and No to the preview's question leaves the screen and every stored figure.
TEST_F(PappCheckScreens, YtdTransactionsOpensOnTheClosedPeriodsAndNoChangesNothing)
{
    if (HasFatalFailure()) return;
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
    const QStringList before = stored();
    openFromMenu([&](Tqvqhtran* s) {
        EXPECT_EQ(child<QLineEdit>(s, "edtscryear")->text(), QString::number(historyYear));
        EXPECT_EQ(child<QLineEdit>(s, "edtfromperiod")->text(), QString::number(closedPeriods.front()));
        EXPECT_EQ(child<QLineEdit>(s, "edttoperiod")->text(), QString::number(closedPeriods.back()));
        EXPECT_EQ(child<QLineEdit>(s, "edtfilename")->text(), QStringLiteral("ABC YTD Transactions  %1.pdf").arg(historyYear));
        EXPECT_EQ(child<QComboBox>(s, "cmbnewpage")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(child<QComboBox>(s, "cmbtrans")->currentText(), QStringLiteral("Yes"));
        EXPECT_FALSE(child<QLabel>(s, "imgexcel")->isVisible());
        qvtest::pressInFocus(s, Qt::Key_F10);
        qvtest::pressInFocus(s, Qt::Key_F8);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        dialogs->answer(Answer::No);
        qvtest::pressInFocus(s, Qt::Key_F5);
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this report?")});
        EXPECT_TRUE(previewed.isEmpty());
        EXPECT_TRUE(s->isVisible()) << "No leaves the screen open";
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(stored(), before);
}

// The preview prints each employee's stored history rows of the closed periods, one line each;
// his totals are their sums, the company's the sums of every line; it closes the screen, writes
// no stored figure, and the same run again prints the same text.
TEST_F(PappCheckScreens, YtdTransactionsPrintsTheStoredHistoryWithItsSums)
{
    if (HasFatalFailure()) return;
    const QStringList before = stored();
    auto preview = [&] {
        bool closed = false;
        openFromMenu([&](Tqvqhtran* s) {
            dialogs->answer(Answer::Yes);
            qvtest::pressInFocus(s, Qt::Key_F5);
            closed = !s->isVisible();
        });
        EXPECT_TRUE(closed) << "the screen closes after every run";
        return previewed;
    };
    const QStringList lines = preview();
    const QString text = lines.join(QLatin1Char('\n'));
    ASSERT_TRUE(text.contains(QStringLiteral("YTD Transaction Report"))) << text.toStdString();
    std::vector<long double> company;
    for (const PappStaff& st : kPappStaff) {
        const QString number = QString::fromLatin1(st.number);
        SCOPED_TRACE(st.number);
        EXPECT_TRUE(lines.contains(number.trimmed() + QLatin1Char(' ') + QString::fromLatin1(st.surname))) << text.toStdString();
        std::vector<long double> own;
        for (int period : closedPeriods) {
            const std::vector<long double> v = tranFigures(number, period);
            ASSERT_EQ(v.size(), std::size(kPappTranColumns)) << "the run stored period " << period;
            EXPECT_GT(v[2], 0) << "a gross paid in period " << period;
            EXPECT_GT(v[9], 0) << "a US$ gross paid in period " << period;
            const QString payday = scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                         "and t1period = ?"),
                                          {number, historyYear, period})
                                       .toString()
                                       .trimmed();
            const QString line = QString::number(period) + QLatin1Char(' ') + payday + QLatin1Char(' ') + amounts(v, false);
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << text.toStdString();
            add(own, v);
        }
        // The period still open is no history yet.
        EXPECT_FALSE(text.contains(QString::number(openPeriod) + QLatin1Char(' ')
                                   + scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                            {historyYear, openPeriod})
                                         .toString()
                                         .trimmed()))
            << text.toStdString();
        // His work row stays one, under his pay point.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = ? and p5ppt = ?"), {number, ppt}).toInt(), 1);
        const QString totals = QStringLiteral("Totals ") + amounts(own, false);
        EXPECT_TRUE(lines.contains(totals)) << totals.toStdString() << "\n" << text.toStdString();
        add(company, own);
    }
    // The deduction and the allowance are in the figures summed.
    EXPECT_GT(company[1], 0);
    EXPECT_GT(company[3], 0);
    const QString companyLine = QStringLiteral("Company Totals ") + amounts(company, true);
    EXPECT_TRUE(lines.contains(companyLine)) << companyLine.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Pay PointTotals ") + amounts(company, true))) << text.toStdString();
    // The company's gross is the run's own sum of the periods' gross.
    EXPECT_EQ(cents(double(company[2])),
              cents(num(QStringLiteral("select sum(t1gross) from qvtran where t1comp = 'ABC' and t1year = ? and t1period between ? and ?"),
                        {historyYear, closedPeriods.front(), closedPeriods.back()})));
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 2"))) << text.toStdString();
    EXPECT_EQ(stored(), before);
    // The page's run time aside, the same run prints the same text.
    auto steady = [](QStringList l) {
        for (QString& s : l)
            if (s.contains(QStringLiteral("Run on "))) s = s.section(QStringLiteral("Run on "), 0, 0);
        return l;
    };
    EXPECT_EQ(steady(preview()), steady(lines));
}

// The PDF of the last closed period alone, without the transaction lines: the company totals are
// those of that period's stored rows, and no line of the period before is printed.
TEST_F(PappCheckScreens, YtdTransactionsPdfOfALaterRangeTotalsThatRangeAlone)
{
    if (HasFatalFailure()) return;
    const int last = closedPeriods.back();
    rangeDialogs().showperiodrange = [last] {
        if (ctx().kindletter == QLatin1String("F"))
            ctx().fromperiod = last;
        return true;
    };
    QString pdf;
    openFromMenu([&](Tqvqhtran* s) {
        qvtest::leftPress(child<QLineEdit>(s, "edtfromperiod"));
        EXPECT_EQ(child<QLineEdit>(s, "edtfromperiod")->text(), QString::number(last));
        child<QComboBox>(s, "cmbtrans")->setCurrentText(QStringLiteral("No"));
        dialogs->answer(Answer::Yes);
        qvtest::leftPress(child<QLabel>(s, "imgpdf"));
        EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("Are you sure you want to Create this PDF?"));
        pdf = repvars().pdffile;
    });
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("ABC YTD Transactions  %1.pdf").arg(historyYear));
    const QString text = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    std::vector<long double> range, earlier;
    for (const PappStaff& st : kPappStaff) {
        add(range, tranFigures(QString::fromLatin1(st.number), last));
        add(earlier, tranFigures(QString::fromLatin1(st.number), closedPeriods.front()));
    }
    ASSERT_FALSE(range.empty());
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals ") + amounts(range, true))) << text.toStdString();
    std::vector<long double> both = range;
    add(both, earlier);
    EXPECT_FALSE(text.contains(QStringLiteral("Company Totals ") + amounts(both, true))) << "the earlier period left out";
    EXPECT_FALSE(text.contains(QStringLiteral("Totals ") + pappAmount(range[0], false) + QLatin1Char(' '))) << "no employee lines";
}

// The control totals brought and carried forward, in each of the screen's currencies: one line for
// each period of the year with stored company totals (the closed ones and the one generated), its
// stored company-total row (the version that paid it, the period, the pay day and the columns of
// the currency without cents), each period's brought-forward figures the carried-forward ones of
// the period before, the summary the sums of the current columns. The US$ spreadsheet is written
// into the folder chosen and closes the screen; the local one offers none. Nothing stored changes.
struct PappBfCfCase {
    const char* usd;       // the screen's US$ box
    const char* title;
    const char* cols[10];  // brought forward, current and carried forward gross, PAYE, allowances, std and sundry dedns, net bf, current, cf
};
const PappBfCfCase kPappBfCfCases[] = {
    {"No", "Control Totals Bfwd / Cfwd Totals",
     {"c7zwlbfgross", "c7zgross", "c7zwlcfgross", "c7rtpaye", "c7rtallows", "c7rtdedns", "c7rtodedns", "c7zwlbfnet", "c7znet", "c7zwlcfnet"}},
    {"Yes", "US$ Control Totals Bfwd / Cfwd Totals",
     {"c7nstbfgross", "c7nstgr", "c7nstcfgross", "c7nstpaye", "c7nstallow", "c7nstdedns", "c7nstodedns", "c7nstbfnet", "c7nstnet", "c7nstcfnet"}},
};

TEST_F(PappCheckScreens, BfwdCfwdTotalsPrintEachPeriodsStoredTotals)
{
    if (HasFatalFailure()) return;
    const QStringList before = stored();
    std::vector<int> periods = closedPeriods;
    periods.push_back(openPeriod);
    for (const PappBfCfCase& k : kPappBfCfCases) {
        SCOPED_TRACE(k.usd);
        const bool usd = QLatin1String(k.usd) == QLatin1String("Yes");
        const QString chosen = root.path() + QStringLiteral("/chosen") + QLatin1String(k.usd);
        QDir().mkpath(chosen);
        RangeDialogs held = rangeDialogs();
        rangeDialogs().showexfolder = [&] {
            ctx().csvfolder = chosen;
            return true;
        };
        bool open = true, offered = false;
        dialogs->clear();
        previewed.clear();
        openFromMenu<Tqvqcototgn>(
            [&](Tqvqcototgn* s) {
                EXPECT_TRUE(child<QComboBox>(s, "cmbnostra")->isVisible()) << "both currencies";
                child<QComboBox>(s, "cmbnostra")->setCurrentText(QLatin1String(k.usd));
                EXPECT_TRUE(child<QLineEdit>(s, "edtfilename")->text().startsWith(QStringLiteral("ABC  YTD Bfwd - Cfwd ")))
                    << child<QLineEdit>(s, "edtfilename")->text().toStdString();
                dialogs->answer(Answer::Yes);
                qvtest::pressInFocus(s, Qt::Key_F5);
                EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this report?")});
                qvtest::leftPress(child<QLineEdit>(s, "edtfolder"));
                EXPECT_EQ(child<QLineEdit>(s, "edtfolder")->text(), chosen);
                offered = child<QLabel>(s, "imgexcel")->isVisible();
                if (offered) qvtest::leftPress(child<QLabel>(s, "imgexcel"));
                open = s->isVisible();
            },
            "BfwdCfwdTotals1");
        rangeDialogs() = held;
        ASSERT_TRUE(shown);
        const QString text = previewed.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QLatin1String(k.title))) << text.toStdString();
        const int summed[] = {1, 3, 4, 5, 6, 8};
        std::vector<long double> sums(10, 0), carried(10, 0);
        for (size_t at = 0; at < periods.size(); ++at) {
            const int period = periods[at];
            SCOPED_TRACE(period);
            QStringList cols;
            for (const char* c : k.cols) cols << QStringLiteral("coalesce(%1, 0)").arg(QLatin1String(c));
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7rel, ") + cols.join(QStringLiteral(", "))
                                                 + QStringLiteral(" from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                                             {historyYear, period});
            ASSERT_TRUE(q.next()) << "the run stored the period's company totals";
            const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                          {historyYear, period})
                                       .toString()
                                       .trimmed();
            QString line = q.value(0).toString().trimmed() + QLatin1Char(' ') + QString::number(period) + QLatin1Char(' ') + payday;
            std::vector<long double> v;
            for (int i = 0; i < 10; ++i) {
                v.push_back(q.value(1 + i).toDouble());
                line += QLatin1Char(' ') + formatFloat(v.back(), QStringLiteral("###,##0"));
                sums[size_t(i)] += v.back();
            }
            EXPECT_GT(v[1], 0) << "the current gross of the period";
            // Brought forward what the period before carried; carried forward the two together.
            EXPECT_EQ(cents(double(v[0])), cents(double(carried[2])));
            EXPECT_EQ(cents(double(v[7])), cents(double(carried[9])));
            EXPECT_EQ(cents(double(v[2])), cents(double(v[0] + v[1])));
            EXPECT_EQ(cents(double(v[9])), cents(double(v[7] + v[8])));
            carried = v;
            EXPECT_TRUE(previewed.contains(line)) << line.toStdString() << "\n" << text.toStdString();
        }
        QStringList total;
        for (int i : summed) total << formatFloat(sums[size_t(i)], QStringLiteral("###,##0.00"));
        EXPECT_TRUE(previewed.contains(total.join(QLatin1Char(' ')))) << total.join(' ').toStdString() << "\n" << text.toStdString();
        const QStringList files = QDir(chosen).entryList(QDir::Files);
        EXPECT_EQ(offered, usd) << "the spreadsheet is offered in US$";
        if (usd) {
            EXPECT_FALSE(open) << "the file closes the screen";
            ASSERT_EQ(files.size(), 1) << files.join('|').toStdString();
            EXPECT_TRUE(files[0].startsWith(QStringLiteral("ABC  YTD Bfwd - Cfwd US$ "))) << files[0].toStdString();
            // The preview's question, then the one message naming the file the spreadsheet output wrote.
            EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Are you sure you want to Preview this report?"),
                                                     qv::writtenNotice(QDir(chosen).filePath(files[0]), true)}))
                << dialogs->texts().join('|').toStdString();
        } else {
            EXPECT_TRUE(files.isEmpty()) << files.join('|').toStdString();
        }
    }
    EXPECT_EQ(stored(), before);
}

// "Current Standard Deductions" over the generated period: F5 alone is bound, the preview's No
// closes the screen too; the spreadsheet keeps it open and the preview then closes it. Each
// employee's line is his salary, days and NSSA as the run stored them for the period, the company
// line their sums; nothing stored changes.
TEST_F(PappCheckScreens, StandardDeductionsListTheGeneratedPeriodsStoredFigures)
{
    if (HasFatalFailure()) return;
    ASSERT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"))
        << "the period is generated";
    const char* const item = "reports_currentdeductions_standarddeductions_employeestddeductions";
    const QStringList before = stored();
    bool open = false;
    openFromMenu<Tqvqkdedns>(
        [&](Tqvqkdedns* s) {
            EXPECT_TRUE(child<QLineEdit>(s, "edtfilename")->text().startsWith(QStringLiteral("ABC Current Std Dedns ")))
                << child<QLineEdit>(s, "edtfilename")->text().toStdString();
            qvtest::pressInFocus(s, Qt::Key_F10);
            qvtest::pressInFocus(s, Qt::Key_F8);
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
            dialogs->answer(Answer::No);
            qvtest::pressInFocus(s, Qt::Key_F5);
            open = s->isVisible();
        },
        item);
    ASSERT_TRUE(shown) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Preview this report?")});
    EXPECT_FALSE(open) << "the preview's No closes the screen too";
    EXPECT_TRUE(previewed.isEmpty());

    QString csv;
    openFromMenu<Tqvqkdedns>(
        [&](Tqvqkdedns* s) {
            dialogs->answer(Answer::Yes);
            QDir().mkpath(QFileInfo(vars().outfilepath).path());   // the company's csv folder
            qvtest::leftPress(child<QLabel>(s, "imgexcel"));
            EXPECT_TRUE(s->isVisible());
            csv = vars().outfilepath;
            qvtest::pressInFocus(s, Qt::Key_F5);
            open = s->isVisible();
        },
        item);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    EXPECT_TRUE(QFileInfo::exists(csv)) << csv.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(open);
    const QString text = previewed.join(QLatin1Char('\n'));
    const QString amt = ctx().amtmask.isEmpty() ? reportshared::kMoney : ctx().amtmask;
    long double netsal = 0, nssae = 0;
    for (const PappStaff& st : kPappStaff) {
        const QString number = QString::fromLatin1(st.number);
        const double own = money("qvmtd", "m3", number, "m3netsal"), nssa = money("qvmtd", "m3", number, "m3nssae");
        EXPECT_GT(own, 0) << st.number;
        EXPECT_GT(nssa, 0) << st.number;
        const QString line = number.trimmed() + QLatin1Char(' ') + QString::fromLatin1(st.surname) + QLatin1Char(' ')
                             + formatFloat(own, reportshared::kWhole) + QLatin1Char(' ') + formatFloat(money("qvmaster", "m1", number, "m1days"), amt)
                             + QLatin1Char(' ') + formatFloat(nssa, amt) + QLatin1Char(' ');
        bool found = false;
        for (const QString& l : previewed) found = found || l.startsWith(line);
        EXPECT_TRUE(found) << line.toStdString() << "\n" << text.toStdString();
        netsal += own;
        nssae += nssa;
    }
    const QString company = QStringLiteral("Company Totals ") + formatFloat(netsal, reportshared::kWhole) + QLatin1Char(' ') + formatFloat(nssae, amt)
                            + QLatin1Char(' ');
    bool found = false;
    for (const QString& l : previewed) found = found || l.startsWith(company);
    EXPECT_TRUE(found) << company.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(stored(), before);
}

// "Pay Point Costs": before the period's pay is generated the screen refuses it and stays open,
// the folder chosen naming its file; once generated it opens on its preview, each control line of
// the pay point as the run stored it (the sundry deduction and its amount), and closes.
TEST_F(PappCheckScreens, PayPointCostsRefuseTheUngeneratedPeriodThenPrintItsStoredLines)
{
    if (HasFatalFailure()) return;
    // The period generated in the set-up closed and the next one started: not yet generated.
    payAndClosePeriod();
    if (HasFatalFailure()) return;
    startNextPeriod();
    if (HasFatalFailure()) return;
    const int period = ctx().c2period;
    ASSERT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    // The month's sundry deduction, entered again for this period as the deductions screen keeps it.
    addDeduction(QStringLiteral("    2"),
                 scalar(QStringLiteral("select coalesce(max(l1seq), 0) + 1 from qvless where l1comp = 'ABC' and l1number = '    2'")).toInt(), 6, 25.25,
                 QStringLiteral("N"));
    dm().ibquorin.commit();
    dialogs->clear();
    bool open = false;
    const QString chosen = root.path() + QStringLiteral("/costs");
    QDir().mkpath(chosen);
    RangeDialogs held = rangeDialogs();
    rangeDialogs().showexfolder = [&] {
        ctx().csvfolder = chosen;
        return true;
    };
    auto runScreen = [&](const std::function<void(QDialog*)>& body) -> void {
        screens().setModalRunner([&](QDialog* d) {
            d->show();
            QApplication::processEvents();
            QApplication::processEvents();
            body(d);
            d->close();
            return 0;
        });
        std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvqcototp"), nullptr));
        ASSERT_TRUE(d);
        screens().runModal(d.get());
    };
    runScreen([&](QDialog* d) {
        open = d->isVisible();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please run Pay Generation first"))) << dialogs->texts().join('|').toStdString();
        qvtest::leftPress(child<QLineEdit>(d, "edtdirectto"));
        EXPECT_EQ(child<QLineEdit>(d, "edtfilename")->text(), chosen + QStringLiteral("/qvpaypoint.csv"));
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(previewed.isEmpty());
    generatePeriod();
    if (HasFatalFailure()) return;
    ASSERT_EQ(ctx().c2period, period);
    const QStringList before = stored();
    runScreen([&](QDialog* d) { open = d->isVisible(); });
    rangeDialogs() = held;
    EXPECT_FALSE(open);
    const QString text = previewed.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Pay Point Costs"))) << text.toStdString();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select k.c6dcode, coalesce(nullif(trim(k.c6dednname), ''), d.d1desc), k.c6damt from qvcontrol k "
                                                    "left join qvdedn d on d.d1comp = k.c6comp and d.d1dedn = k.c6dcode "
                                                    "where k.c6comp = 'ABC' and k.c6ppt = ? and k.c6taxyear = ? and k.c6period = ? and k.c6dcode = 6"),
                                     {ppt, ctx().c2taxyear, period});
    ASSERT_TRUE(q.next()) << "the run stored the deduction's control line\n" << text.toStdString();
    EXPECT_EQ(cents(q.value(2).toDouble()), cents(25.25));
    const QString code = q.value(0).toString().trimmed() + QLatin1Char(' ') + q.value(1).toString().trimmed();
    bool found = false;
    for (const QString& l : previewed)
        found = found || (l.contains(code) && l.contains(formatFloat(q.value(2).toDouble(), reportshared::kMoney)));
    EXPECT_TRUE(found) << code.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(stored(), before);
}

// The seldom-used listings of the period generated, in which "    2" is a day short, as Monetary
// Details keeps it, and owes a deduction beyond his pay.
class PappSeldomListings : public PappCheckScreens {
protected:
    void monthInput(int closed) override
    {
        if (closed != 2) return;
        exec(QStringLiteral("update qvmaster set m1stime = 1 where m1comp = 'ABC' and m1number = '    2'"));
        addDeduction(QStringLiteral("    2"),
                     scalar(QStringLiteral("select coalesce(max(l1seq), 0) + 1 from qvless where l1comp = 'ABC' and l1number = '    2'")).toInt(), 6,
                     60000, QStringLiteral("N"));
    }
};

TEST_F(PappSeldomListings, SeldomUsedListingsFromTheirItems)
{
    if (HasFatalFailure()) return;
    ASSERT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    // The run left "    2" short of his deductions: a negative allowance carried in his figures.
    ASSERT_LT(money("qvmtd", "m3", QStringLiteral("    2"), "m3negall"), 0);
    ASSERT_EQ(cents(money("qvmtd", "m3", QStringLiteral("    1"), "m3negall")), 0);
    const QStringList before = stored();
    bool open = true;
    // Rounding: No to the preview still closes; F10 writes the spreadsheet without a question.
    openFromMenu<Tqvqkrounding>(
        [&](Tqvqkrounding* s) {
            EXPECT_EQ(child<QLineEdit>(s, "edtfilename")->text(), QStringLiteral("ABCRoundBf.csv"));
            dialogs->answer(Answer::No);
            qvtest::pressInFocus(s, Qt::Key_F5);
            open = s->isVisible();
        },
        "reports_currentearnings_seldomused_roundingamounts");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(open);
    EXPECT_TRUE(previewed.isEmpty());
    dialogs->clear();
    QString csv;
    openFromMenu<Tqvqkrounding>(
        [&](Tqvqkrounding* s) {
            QDir().mkpath(ctx().csvfolder);
            qvtest::pressInFocus(s, Qt::Key_F10);
            csv = vars().outfilepath;
            open = s->isVisible();
        },
        "reports_currentearnings_seldomused_roundingamounts");
    // Only the message naming the file written.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::writtenNotice(csv, true)}) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(open);
    EXPECT_TRUE(QFileInfo::exists(csv)) << csv.toStdString();
    // Short time: the preview and the close.
    dialogs->answer(Answer::Yes);
    openFromMenu<Tqvqkstime>([&](Tqvqkstime* s) { qvtest::pressInFocus(s, Qt::Key_F5); open = s->isVisible(); }, "reports_currentdeductions_seldomused_shorttime");
    EXPECT_FALSE(open);
    EXPECT_TRUE(previewed.join('\n').contains(QStringLiteral("Current Short Time"))) << previewed.join('\n').toStdString();
    // Basic salary.
    previewed.clear();
    openFromMenu<Tqvqksalary>([&](Tqvqksalary* s) { qvtest::pressInFocus(s, Qt::Key_F5); open = s->isVisible(); }, "reports_currentearnings_basicsalary");
    EXPECT_FALSE(open);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Print this Report?")));
    EXPECT_TRUE(previewed.join('\n').contains(QStringLiteral("Current Basic Salary"))) << previewed.join('\n').toStdString();
    // Tax-free usage: the same screen as report 2.
    previewed.clear();
    openFromMenu<Tqvqksalary>([&](Tqvqksalary* s) {
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Tax Free Usage"));
        qvtest::pressInFocus(s, Qt::Key_F5);
        open = s->isVisible();
    }, "reports_currentearnings_seldomused_taxfreeusage");
    EXPECT_FALSE(open);
    EXPECT_TRUE(previewed.join('\n').contains(QStringLiteral("Tax Free Bonus Usage"))) << previewed.join('\n').toStdString();
    // Negative pay: the preview without a question.
    previewed.clear();
    dialogs->clear();
    openFromMenu<Tqvqcnegbf>([&](Tqvqcnegbf* s) { qvtest::pressInFocus(s, Qt::Key_F5); open = s->isVisible(); }, "reports_currentdeductions_seldomused_negativepay");
    EXPECT_FALSE(open);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    // Only "    2" is listed, with his stored figures; the company line their sums.
    const QString shown = previewed.join('\n');
    QStringList figures;
    for (const char* f : {"m3negbf", "m3negall", "m3nstnegbf", "m3nstnegall"})
        figures << formatFloat(money("qvmtd", "m3", QStringLiteral("    2"), f), reportshared::kMoney);
    const QString line = ppt.trimmed() + QStringLiteral(" 2 ") + text("qvmaster", "m1", QStringLiteral("    2"), "m1fullname") + QLatin1Char(' ')
                         + figures.join(QLatin1Char(' '));
    EXPECT_TRUE(previewed.contains(line)) << line.toStdString() << "\n" << shown.toStdString();
    EXPECT_TRUE(previewed.contains(QStringLiteral("Company Totals ") + figures.join(QLatin1Char(' ')))) << shown.toStdString();
    EXPECT_TRUE(previewed.contains(QStringLiteral("1 Employees Printed"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Moyo"))) << shown.toStdString();
    EXPECT_EQ(stored(), before) << "M1STAMT and M1FLAG1 stay as stored";
}

// The overtime listings from their three items over the period generated, in a company paying in
// the local currency only whose "    1" is paid overtime in it: the options they open on, the
// questions, No changing nothing, each output leaving the screen open, each line the employee's
// stored figures, the codes chosen in the grid saved by the run, and no stored figure of the pay
// run or the master file changed.
class PappOvertimeScreens : public PappCheckScreens {
protected:
    // In the local currency only.
    QString payMode() const override { return QStringLiteral("N"); }
    // The period generated in the set-up pays "    1" three hours of time and a half, an earnings
    // line of the first overtime code as the earnings screen keeps it.
    void monthInput(int closed) override
    {
        if (closed == 2)
            addEarning(QStringLiteral("    1"), 50, ctx().q1otime1, 120, 3, QStringLiteral("N"));
    }
    void SetUp() override
    {
        PappCheckScreens::SetUp();
        if (HasFatalFailure()) return;
        // Marks of the master file the overtime screens must leave as they find them.
        exec(QStringLiteral("update qvmaster set m1flag1 = 'Q', m1stamt = 7 where m1comp = 'ABC'"));
        dm().ibquorin.commit();
    }
    static QStringList runTables()
    {
        return stored() + qvtest::tableRows(QStringLiteral("qvmtd"), false) + qvtest::tableRows(QStringLiteral("qvpayallow"), false)
               + qvtest::tableRows(QStringLiteral("qvearn"), false);
    }
};

TEST_F(PappOvertimeScreens, TimeAndAHalfItemQuestionsOutputsAndTheScreenStaysOpen)
{
    if (HasFatalFailure()) return;
    const QStringList before = runTables();
    const QString workRows = qvtest::tableRows(QStringLiteral("qvpmaster"), false).join('\n');
    const char* const item = "reports_currentearnings_overtime_timehalfanddoubletime";
    bool open = false;
    QString csv, pdf;
    openFromMenu<Tqvqahours>(
        [&](Tqvqahours* s) {
            EXPECT_EQ(s->windowTitle(), QStringLiteral("Overtime Report"));
            EXPECT_EQ(child<QComboBox>(s, "cmbnewpage")->currentText(), QStringLiteral("Yes"));
            EXPECT_EQ(child<QComboBox>(s, "cmbjust")->currentText(), QStringLiteral("No"));
            EXPECT_EQ(child<QLineEdit>(s, "edtcode1")->text(), QString::number(ctx().q1otime1));
            const QString name = child<QLineEdit>(s, "edtfilename")->text();
            EXPECT_TRUE(name.startsWith(QStringLiteral("ABC Current Overtime ")) && !name.contains(QStringLiteral("Just"))) << name.toStdString();
            dialogs->answer(Answer::No);
            qvtest::pressInFocus(s, Qt::Key_F5);
            EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Print this Report?")});
            EXPECT_TRUE(previewed.isEmpty());
            EXPECT_EQ(qvtest::tableRows(QStringLiteral("qvpmaster"), false).join('\n'), workRows) << "No changes nothing";
            dialogs->answer(Answer::Yes);
            qvtest::pressInFocus(s, Qt::Key_F5);
            EXPECT_TRUE(s->isVisible()) << "the screen stays open after a preview";
            // Any text but "No" reads "Yes" once the box is left.
            auto* just = child<QComboBox>(s, "cmbjust");
            just->setCurrentText(QStringLiteral("y"));
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(just->lineEdit(), &out);
            EXPECT_EQ(just->currentText(), QStringLiteral("Yes"));
            EXPECT_TRUE(child<QLineEdit>(s, "edtfilename")->text().endsWith(QStringLiteral(" Just.csv")))
                << child<QLineEdit>(s, "edtfilename")->text().toStdString();
            QDir().mkpath(QFileInfo(vars().outfilepath).path());
            QDir().mkpath(ctx().pdffolder.isEmpty() ? QFileInfo(vars().outfilepath).path() : folderUnderRoot(ctx().pdffolder));
            qvtest::pressInFocus(s, Qt::Key_F8);
            csv = vars().outfilepath;
            qvtest::pressInFocus(s, Qt::Key_F10);
            pdf = repvars().pdffile;
            open = s->isVisible();
        },
        item);
    ASSERT_TRUE(shown) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(open);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this Excel File?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    const QString text = previewed.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Overtime Report"))) << text.toStdString();
    // Each line the employee's stored days, salary and overtime slots, his time the days with the
    // hours at the company's hours a day, his amount the salary with the overtime.
    ASSERT_GT(ctx().c2hpday, 0);
    for (const PappStaff& st : kPappStaff) {
        const QString number = QString::fromLatin1(st.number);
        const double days = money("qvmaster", "m1", number, "m1days"), salary = money("qvmaster", "m1", number, "m1salary");
        const double q1 = money("qvpayallow", "p3", number, "p3otimeq1"), a1 = money("qvpayallow", "p3", number, "p3otime1");
        EXPECT_EQ(cents(q1), cents(number == QLatin1String("    1") ? 3 : 0)) << st.number << ": the run filled the slot";
        QStringList cells{number.trimmed(), QString::fromLatin1(st.surname), rep::displayText(days, QStringLiteral("##,###,###,##0.##")),
                          rep::displayText(salary, reportshared::kWhole), rep::displayText(q1, QStringLiteral("##,###,###,###.##")),
                          rep::displayText(a1, QStringLiteral("##,###,###,###.##")),
                          rep::displayText(days + q1 / ctx().c2hpday, reportshared::kMoney), rep::displayText(salary + a1, reportshared::kMoney)};
        cells.removeAll(QString());
        EXPECT_TRUE(previewed.contains(cells.join(QLatin1Char(' ')))) << cells.join(' ').toStdString() << "\n" << text.toStdString();
    }
    ASSERT_TRUE(QFileInfo::exists(csv)) << csv.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString file = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(file.contains(QStringLiteral("\"Moyo\"")) && !file.contains(QStringLiteral("\"Banda\""))) << "just the overtime: " << file.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(qvtest::pdfPageLines(pdf, 1).join('\n').contains(QStringLiteral("Only Overtime"))) << qvtest::pdfPageLines(pdf, 1).join('\n').toStdString();
    EXPECT_EQ(runTables(), before) << "the master file (M1FLAG1, M1STAMT) and the pay run's tables stay";
}

TEST_F(PappOvertimeScreens, CodesChosenInTheGridAreSavedByTheRun)
{
    if (HasFatalFailure()) return;
    const int code = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1allow between 1 and 103 and a1allow <> ?"),
                            {ctx().q1otime1}).toInt();
    ASSERT_GT(code, 0);
    const QVariant held2 = scalar(QStringLiteral("select q1otime2 from qvquest where q1comp = 'ABC' and q1seq = '0'"));
    openFromMenu<Tqvqahours>(
        [&](Tqvqahours* s) {
            auto* grid = child<QTableWidget>(s, "dbgallow");
            EXPECT_FALSE(grid->isVisible());
            qvtest::leftPress(child<QLineEdit>(s, "edtdesc1"));
            EXPECT_TRUE(grid->isVisible());
            int row = 0;
            while (row < grid->rowCount() && grid->item(row, 0)->text().toInt() != code) ++row;
            ASSERT_LT(row, grid->rowCount());
            s->dbgallowCellClick(row);
            EXPECT_FALSE(grid->isVisible());
            EXPECT_EQ(child<QLineEdit>(s, "edtcode1")->text(), QString::number(code));
            EXPECT_FALSE(child<QLineEdit>(s, "edtdesc1")->text().isEmpty());
            EXPECT_EQ(scalar(QStringLiteral("select q1otime1 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toInt() == code, false)
                << "saved only by a run";
            dialogs->answer(Answer::Yes);
            qvtest::pressInFocus(s, Qt::Key_F5);
        },
        "reports_currentearnings_overtime_4ratesofovertime");
    ASSERT_TRUE(shown);
    EXPECT_EQ(scalar(QStringLiteral("select q1otime1 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toInt(), code);
    EXPECT_EQ(scalar(QStringLiteral("select q1otime2 from qvquest where q1comp = 'ABC' and q1seq = '0'")), held2);
    EXPECT_TRUE(previewed.join('\n').contains(QStringLiteral("Overtime Report 4 Rates"))) << previewed.join('\n').toStdString();
}

// Opening the overtime report leaves the shared connection's transaction as it found it: work in
// hand elsewhere is neither committed nor lost by the screen.
TEST_F(PappOvertimeScreens, OpeningTheScreenCommitsNothingItDidNotDo)
{
    exec(QStringLiteral("update qvcompany set c2name = 'Work In Hand' where c2comp = 'ABC'"));
    openFromMenu<Tqvqahours>(
        [&](Tqvqahours* s) {
            EXPECT_GT(child<QTableWidget>(s, "dbgallow")->rowCount(), 0);
            EXPECT_EQ(scalar(QStringLiteral("select c2name from qvcompany where c2comp = 'ABC'")).toString().trimmed(),
                      QStringLiteral("Work In Hand"));
        },
        "reports_currentearnings_overtime_timehalfanddoubletime");
    ASSERT_TRUE(shown);
    dm().ibquorin.rollback();
    EXPECT_EQ(scalar(QStringLiteral("select c2name from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("Acme Trading"));
}

TEST_F(PappOvertimeScreens, ByCostCentreItemPreviewsAndWritesItsFilesAndStaysOpen)
{
    if (HasFatalFailure()) return;
    const QStringList before = runTables();
    bool open = false;
    QString csv;
    openFromMenu<Tqvqacosthours>(
        [&](Tqvqacosthours* s) {
            EXPECT_EQ(child<QComboBox>(s, "cmbnewpage")->currentText(), QStringLiteral("No"));
            EXPECT_EQ(child<QComboBox>(s, "cmbjust")->currentText(), QStringLiteral("No"));
            EXPECT_FALSE(child<QLineEdit>(s, "edtfromppt")->isVisible());
            EXPECT_TRUE(child<QLineEdit>(s, "edtfilename")->text().startsWith(QStringLiteral("ABC Current Overtime by Cost  ")))
                << child<QLineEdit>(s, "edtfilename")->text().toStdString();
            dialogs->answer(Answer::No);
            qvtest::pressInFocus(s, Qt::Key_F8);
            EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Create this Excel File?")});
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC'")).toInt(), 0);
            dialogs->answer(Answer::Yes);
            qvtest::pressInFocus(s, Qt::Key_F5);
            QDir().mkpath(QFileInfo(vars().outfilepath).path());
            qvtest::pressInFocus(s, Qt::Key_F8);
            csv = vars().outfilepath;
            open = s->isVisible();
        },
        "reports_currentearnings_overtime_overtimebycostcentre");
    ASSERT_TRUE(shown) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(open);
    const QString text = previewed.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Overtime Report by Cost Centre"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Cost Centre Totals"))) << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(csv)) << csv.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvcmaster where e3comp = 'ABC'")).toInt(), 2);
    EXPECT_EQ(runTables(), before);
}

} // namespace
