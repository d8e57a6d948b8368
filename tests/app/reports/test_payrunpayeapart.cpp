// The control lines of a period with the PAYE standing apart (the settings switch q1flag41 "Y",
// the percentage of the net below the lines) over what the pay run stored: a company made by the
// take-on run paying in the local currency, two pay points, at the first an employee with three
// allowances (so that the PAYE shares its control line with an allowance), at the second one with
// a salary and two sundry deductions (so that lines hold a deduction alone), made through their own
// routine, one period paid by pay generation and closed by the pay update and the next generated.
// The sheet by pay point and the spreadsheet leave out the PAYE amounts alone: every allowance
// line is printed, the total lines are the sums of the lines printed, a line without an allowance
// prints no allowance code.
#include "common/sharedvars.h"
#include "common/startup.h"
#include "reports/period/controlexcel.h"
#include "reports/period/controltotals.h"
#include "reports/engine/reportrender.h"
#include "screens/company/qvcurrencyscr.h"
#include "support/payruncompany.h"

#include "controlsheetfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace qv;

namespace {

// A stored control line's two sides, "" for a side without a code.
struct QmnLine {
    QString acode, dcode;
    long long aamt = 0, damt = 0;
};

class QmnPayeApart : public qvtest::PayRunCompany<> {
protected:
    const QString second = QStringLiteral("  2");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Bulawayo')"));
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 32500, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    1"), 1, 4, 1500, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("    1"), 2, 14, 2250, 0, QStringLiteral("N"));
        addEarning(QStringLiteral("    1"), 3, 20, 800, 0, QStringLiteral("N"));
        createEmployee(QStringLiteral("    2"), second, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 21000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addDeduction(QStringLiteral("    2"), 1, 4, 300, QStringLiteral("N"));
        addDeduction(QStringLiteral("    2"), 2, 6, 120, QStringLiteral("N"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        dialogs->clear();
    }
    void TearDown() override
    {
        ctx().q1flag41 = QStringLiteral("N");
        PayRunCompany::TearDown();
    }

    // The stored lines of `point` in `period` in their order (line 96 left out, as every sheet does).
    std::vector<QmnLine> stored(const QString& point, int period) const
    {
        std::vector<QmnLine> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6acode, c6aamt, c6dcode, c6damt from qvcontrol where c6comp = 'ABC' and c6ppt = ? "
                                                        "and c6taxyear = ? and c6period = ? and c6seq <> 96 order by c6seq"),
                                         {point, historyYear, period});
        while (q.next())
            out.push_back({q.value(0).isNull() ? QString() : q.value(0).toString(), q.value(2).isNull() ? QString() : q.value(2).toString(),
                           cents(q.value(1).toDouble()), cents(q.value(3).toDouble())});
        return out;
    }
    // The lines of the sheet by pay point's block of `point`, as its layout holds them to print.
    std::vector<QmnLine> printed(const QString& point, int period)
    {
        ctx().viewyear = historyYear;
        rep::LayoutPtr sheet = preparecontroltotals(historyYear, period, point);
        std::vector<QmnLine> out;
        auto* rows = sheet ? dynamic_cast<rep::MemoryRows*>(sheet->rows) : nullptr;
        EXPECT_NE(rows, nullptr);
        if (!rows)
            return out;
        for (int i = 0; i < rows->count(); ++i) {
            const QVariant a = rows->at(i, QStringLiteral("c6acode")), d = rows->at(i, QStringLiteral("c6dcode"));
            out.push_back({a.isNull() ? QString() : a.toString(), d.isNull() ? QString() : d.toString(),
                           cents(rows->at(i, QStringLiteral("c6aamt")).toDouble()), cents(rows->at(i, QStringLiteral("c6damt")).toDouble())});
        }
        return out;
    }
    // The spreadsheet of the control lines: by pay point (report 2) or the company's (report 1).
    QStringList sheetLines(int period, int reportno)
    {
        QStringList lines = qvtest::writeControlSheet(*dialogs, historyYear, period, reportno, QStringLiteral("qmn control.csv")).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }
    static QStringList qmnCells(const QString& line) { return line.mid(1, line.size() - 2).split(QStringLiteral("\",\"")); }
    static long long qmnCents(const QString& cell) { return std::llround(QString(cell).remove(QLatin1Char(',')).toDouble() * 100); }

    static bool isPaye(const QString& code) { return code == QLatin1String("100") || code == QLatin1String("111"); }
    // A code of an ordinary line: not a total line (409 to 411) nor a short-time line (96, 116).
    static bool ordinary(const QString& code)
    {
        const int c = code.toInt();
        return !code.isEmpty() && c < 408 && c != 96 && c != 116;
    }
    static long long total(const std::vector<QmnLine>& lines, const char* code, bool deduction)
    {
        for (const QmnLine& l : lines)
            if ((deduction ? l.dcode : l.acode) == QLatin1String(code))
                return deduction ? l.damt : l.aamt;
        return -1;
    }
};

// By pay point with the PAYE apart, every block (each pay point's and the company's) prints every
// allowance line the run stored, the PAYE's among them, and every deduction line but the PAYE; its
// total allowances are the sum of the allowance lines printed and its total deductions the sum of
// the deduction lines printed, the stored total less the PAYE. Without the switch every stored line
// prints as stored.
TEST_F(QmnPayeApart, TheSheetByPayPointLeavesOutThePayeAmountsAlone)
{
    if (HasFatalFailure())
        return;
    bool shared = false;
    for (int period : {closedPeriods.front(), openPeriod}) {
        for (const QString& point : {ppt, second, QStringLiteral("999")}) {
            SCOPED_TRACE("period " + std::to_string(period) + " pay point " + point.toStdString());
            const std::vector<QmnLine> lines = stored(point, period);
            ASSERT_GT(lines.size(), 3u);
            ctx().q1flag41 = QStringLiteral("N");
            const std::vector<QmnLine> whole = printed(point, period);
            ASSERT_EQ(whole.size(), lines.size());
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(whole[i].acode, lines[i].acode);
                EXPECT_EQ(whole[i].dcode, lines[i].dcode);
                EXPECT_EQ(whole[i].aamt, lines[i].aamt);
                EXPECT_EQ(whole[i].damt, lines[i].damt);
            }
            ctx().q1flag41 = QStringLiteral("Y");
            const std::vector<QmnLine> split = printed(point, period);
            long long paye = 0;
            std::map<QString, long long> allowances;   // every stored allowance line, by code
            for (const QmnLine& l : lines) {
                if (!l.acode.isEmpty())
                    allowances[l.acode] += l.aamt;
                if (isPaye(l.dcode)) {
                    paye += l.damt;
                    shared = shared || ordinary(l.acode);
                }
            }
            EXPECT_GT(paye, 0) << "the run deducted PAYE";
            std::map<QString, long long> printedAllowances;
            long long allowanceLines = 0, deductionLines = 0;
            for (const QmnLine& l : split) {
                EXPECT_FALSE(isPaye(l.dcode)) << l.dcode.toStdString();
                if (!l.acode.isEmpty())
                    printedAllowances[l.acode] += l.aamt;
                if (ordinary(l.acode) && l.acode != QLatin1String("0") && l.acode != QLatin1String("100"))
                    allowanceLines += l.aamt;
                if (ordinary(l.dcode))
                    deductionLines += l.damt;
                // A line with neither side is not printed.
                EXPECT_FALSE(l.acode.isEmpty() && l.dcode.isEmpty());
            }
            EXPECT_EQ(printedAllowances, allowances);
            EXPECT_GT(allowanceLines, 0);
            EXPECT_EQ(total(split, "409", false), allowanceLines) << "total allowances";
            EXPECT_EQ(total(split, "409", true), deductionLines) << "total deductions";
            EXPECT_EQ(total(split, "409", true), total(lines, "409", true) - paye);
            // The gross and net lines as stored.
            for (const char* code : {"410", "411"}) {
                EXPECT_EQ(total(split, code, false), total(lines, code, false)) << code;
                EXPECT_EQ(total(split, code, true), total(lines, code, true)) << code;
            }
        }
    }
    EXPECT_TRUE(shared) << "a PAYE line shares its line with an allowance";
}

// The spreadsheet by pay point and the company's: with the PAYE apart no deduction cell names code
// 100 or 111, every allowance line is written and each pay point's total deductions are the sum
// of the deduction amounts written; a line without an allowance has no allowance code or name (not
// code 0, "Net Salary", the salary's own line), with or without the switch.
TEST_F(QmnPayeApart, TheSpreadsheetLeavesOutThePayeAmountsAloneAndNamesNoMissingCode)
{
    if (HasFatalFailure())
        return;
    const int period = closedPeriods.front();
    for (int reportno : {2, 1}) {
        for (const char* flag : {"N", "Y"}) {
            SCOPED_TRACE("report " + std::to_string(reportno) + " q1flag41 " + flag);
            ctx().q1flag41 = QString::fromLatin1(flag);
            const bool apart = ctx().q1flag41 == QLatin1String("Y");
            const QStringList lines = sheetLines(period, reportno);
            ASSERT_GT(lines.size(), 4);
            // The columns of the one-currency layouts: by pay point two more in front.
            const int at = reportno == 2 ? 2 : 0;
            const int acode = at, adesc = at + 1, aamt = at + 5, dcode = at + 6, damt = at + 11;
            std::map<QString, std::map<QString, long long>> allowances;   // by pay point and code
            std::map<QString, long long> deductions, totals;
            int written = 0, alone = 0;
            for (int i = 2; i < lines.size(); ++i) {
                const QStringList c = qmnCells(lines[i]);
                const QString point = reportno == 2 ? c[0] : QStringLiteral("999");
                ++written;
                if (apart)
                    EXPECT_FALSE(isPaye(c[dcode])) << lines[i].toStdString();
                if (c[acode].isEmpty()) {
                    ++alone;
                    EXPECT_EQ(c[adesc], QString()) << lines[i].toStdString();
                    EXPECT_EQ(qmnCents(c[aamt]), 0) << lines[i].toStdString();
                } else {
                    allowances[point][c[acode]] += qmnCents(c[aamt]);
                }
                if (c[acode] == QLatin1String("0"))
                    EXPECT_EQ(c[adesc], QStringLiteral("Net Salary")) << lines[i].toStdString();
                if (ordinary(c[dcode]))
                    deductions[point] += qmnCents(c[damt]);
                if (c[dcode] == QLatin1String("409"))
                    totals[point] = qmnCents(c[damt]);
            }
            EXPECT_GT(alone, 0) << "a deduction line alone on its line";
            const QStringList points = reportno == 2 ? QStringList{ppt.trimmed(), second.trimmed(), QStringLiteral("999")} : QStringList{"999"};
            int storedLines = 0;
            for (const QString& point : points) {
                const QString key = point == QLatin1String("999") ? point : point.rightJustified(3);
                std::map<QString, long long> mine;
                long long paye = 0;
                for (const QmnLine& l : stored(key, period)) {
                    ++storedLines;
                    if (!l.acode.isEmpty())
                        mine[l.acode] += l.aamt;
                    if (isPaye(l.dcode)) {
                        paye += l.damt;
                        if (apart && l.acode.isEmpty())
                            --storedLines;
                    }
                }
                EXPECT_EQ(allowances[point], mine) << point.toStdString();
                EXPECT_EQ(totals[point], deductions[point]) << point.toStdString();
                EXPECT_GT(paye, 0);
            }
            EXPECT_EQ(written, storedLines) << "every stored line but a PAYE line alone";
        }
    }
}

// Currency Flags saved over a company whose settings hold the PAYE apart keeps it: the payment
// currency shows "%age of Net", the save writes the switch back as it was and the sheet by pay
// point, prepared after the save from the context it reloaded, leaves the PAYE out. Choosing the
// local currency on the box and saving clears it, and the sheet prints the PAYE again.
TEST_F(QmnPayeApart, QnpCurrencyFlagsSaveKeepsThePayeApart)
{
    if (HasFatalFailure())
        return;
    const int period = closedPeriods.front();
    auto payeLines = [&](const std::vector<QmnLine>& lines) {
        int n = 0;
        for (const QmnLine& l : lines)
            n += isPaye(l.dcode) ? 1 : 0;
        return n;
    };
    ASSERT_GT(payeLines(stored(ppt, period)), 0) << "the run deducted PAYE";
    // The switch as a database of an earlier version holds it: no choice of this program's screens
    // turns it on (the payment currency shows "%age of Net" only from a stored switch).
    exec(QStringLiteral("update qvquest set q1flag41 = 'Y' where q1comp = 'ABC' and q1seq = '0'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(ctx().q1flag41, QStringLiteral("Y"));
    auto saveAs = [&](const QString& shown) {
        const QString storedMode = scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed();
        CurrencyTexts texts = currencyTextsFromContext();
        if (!shown.isEmpty())
            texts[QStringLiteral("cmbusd")] = shown;
        evaluateCurrency(texts);
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        EXPECT_EQ(saveCurrencyFlags(storedMode), CurrencySave::Written) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
    };
    const struct {
        const char* shown;   // the payment currency as the operator leaves it; "" as loaded
        const char* flag;
    } steps[] = {{"", "Y"}, {"%age of Net", "Y"}, {"ZWG", "N"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("shown \"") + step.shown + "\"");
        if (!*step.shown)
            EXPECT_EQ(currencyTextsFromContext().value(QStringLiteral("cmbusd")), QStringLiteral("%age of Net"));
        saveAs(QString::fromLatin1(step.shown));
        const QString flag = QString::fromLatin1(step.flag);
        EXPECT_EQ(scalar(QStringLiteral("select q1flag41 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(), flag);
        EXPECT_EQ(scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
        EXPECT_EQ(ctx().q1flag41, flag);
        const std::vector<QmnLine> sheet = printed(ppt, period);
        ASSERT_FALSE(sheet.empty());
        if (flag == QLatin1String("Y"))
            EXPECT_EQ(payeLines(sheet), 0) << "the PAYE left out";
        else
            EXPECT_EQ(payeLines(sheet), payeLines(stored(ppt, period))) << "every PAYE line printed";
    }
}

// On the Currency Flags screen of such a company another payment currency chosen and then kept
// off by the operator (the question on the employees' amounts answered No) puts the stored
// "%age of Net" back on the box, with the PAYE apart: nothing is written, and the next save keeps
// the switch.
TEST_F(QmnPayeApart, QnpCurrencyScreenKeepingTheStoredModeKeepsThePayeApart)
{
    if (HasFatalFailure())
        return;
    // The switch as a database of an earlier version holds it: no choice of this program's screens
    // turns it on (the payment currency shows "%age of Net" only from a stored switch).
    exec(QStringLiteral("update qvquest set q1flag41 = 'Y' where q1comp = 'ABC' and q1seq = '0'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    auto storedFlag = [] { return scalar(QStringLiteral("select q1flag41 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(); };
    auto storedMode = [] { return scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = 'ABC'")).toString().trimmed(); };
    auto s = std::make_unique<Tqvcurrency>();
    s->show();
    QApplication::processEvents();
    ctx().accesslevel = QStringLiteral("Y");
    QComboBox* box = s->findChild<QComboBox*>(QStringLiteral("cmbusd"));
    QPushButton* save = s->findChild<QPushButton*>(QStringLiteral("btnupdate"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("%age of Net"));
    EXPECT_EQ(ctx().q1flag41, QStringLiteral("Y"));
    box->setCurrentText(QStringLiteral("US$"));
    emit box->textActivated(QStringLiteral("US$"));
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("A"));
    EXPECT_EQ(ctx().q1flag41, QStringLiteral("N"));
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::No);
    save->click();
    ASSERT_EQ(dialogs->texts().size(), 1) << "the question on the employees' amounts";
    EXPECT_EQ(box->currentText(), QStringLiteral("%age of Net"));
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("N"));
    EXPECT_EQ(ctx().q1flag41, QStringLiteral("Y"));
    EXPECT_EQ(storedMode(), QStringLiteral("N"));
    EXPECT_EQ(storedFlag(), QStringLiteral("Y"));
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    save->click();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(storedMode(), QStringLiteral("N"));
    EXPECT_EQ(storedFlag(), QStringLiteral("Y"));
    EXPECT_EQ(box->currentText(), QStringLiteral("%age of Net"));
    ctx().changed = QStringLiteral("N");
    s->close();
}

} // namespace
