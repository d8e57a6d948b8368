// Three employees of a two-currency company (ZWG beside US$, cross rate 25, paid monthly, tax year
// 2025, period 1) taken through the real pay run, and every record the run writes for them checked
// to the cent against figures worked out by hand:
//   A 00001: ZWG salary 30,000.00 and a housing allowance of 2,500.00, paid in cash;
//   B 00002: US$ salary 800.00, paid by transfer;
//   C 00003: ZWG salary 10,000.00 and US$ 300.00, paid by transfer in both currencies, with a loan
//            repayment of 1,200.00 ZWG.
// A run of C alone afterwards must leave his payment and payslip rows as the full run left them.
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace qv;

namespace {

const QString kA = QStringLiteral("00001"), kB = QStringLiteral("00002"), kC = QStringLiteral("00003");

class PayRecordsByHand : public qvtest::PayRunCompany<> {
protected:
    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B', p7flag99 = 'Y' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        // A bank and branch of the take-on's own list, for the transfers.
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', '12345') "
                            "matching (b1comp, b1bank, b1branch)"));

        employee(kA, 30000, 0, QStringLiteral("m1pslip = 'B', m1pmethod = 'C', m1nstpmethod = 'C'"));
        earn(kA, 1, 14, 2500);
        employee(kB, 0, 800, QStringLiteral("m1pslip = 'M', m1pmethod = 'B', m1nstpmethod = 'B', m1bank = 7, m1branch = 1, m1acnt = '1002', "
                                            "m1nstbank = 7, m1nstbranch = 1, m1nstacnt = '2002'"));
        employee(kC, 10000, 300, QStringLiteral("m1pslip = 'T', m1pmethod = 'B', m1nstpmethod = 'B', m1bank = 7, m1branch = 1, m1acnt = '1003', "
                                                "m1nstbank = 7, m1nstbranch = 1, m1nstacnt = '2003'"));
        less(kC, 1, 4, 1200);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    void employee(const QString& number, double zwg, double usd, const QString& more)
    {
        createEmployee(number, ppt);
        setSalary(number, zwg, usd, more);
    }
    void earn(const QString& number, int seq, int code, double amt) { addEarning(number, seq, code, amt, 0, QStringLiteral("N")); }
    void less(const QString& number, int seq, int code, double amt) { addDeduction(number, seq, code, amt, QStringLiteral("N")); }

    PayGenOutcome run(const QString& only = QString())
    {
        const PayGenOutcome out = startRun(only);
        dm().ibquorin.commit();
        return out;
    }

    static int rows(const char* table, const char* prefix, const QString& number)
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = ?").arg(QLatin1String(table), QLatin1String(prefix)),
                      {number})
            .toInt();
    }

    // The employee's transfers, each as "account|cents|US$ flag|bank/branch", sorted. With net pay
    // to another employee allowed (p7flag99 "Y") a transfer with no receiving employee is linked to
    // "99999" and names the employee in B7EMPNO.
    static QStringList transfers(const QString& number)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7number, b7acnt, b7net, b7nst, b7bank, b7branch from qvbtransfer "
                                                        "where b7comp = 'ABC' and b7empno = ?"),
                                         {number});
        QStringList out;
        while (q.next()) {
            EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("99999"));
            out << QStringLiteral("%1|%2|%3|%4/%5")
                       .arg(q.value(1).toString().trimmed(), QString::number(cents(q.value(2).toDouble())), q.value(3).toString().trimmed(),
                            q.value(4).toString(), q.value(5).toString());
        }
        out.sort();
        return out;
    }
    static QString transfer(const QString& acnt, double amount, const char* usd)
    {
        return QStringLiteral("%1|%2|%3|7/1").arg(acnt, QString::number(cents(amount)), QLatin1String(usd));
    }

    // Each currency side of the employee's records: its gross less its deductions is its net, to the
    // cent, in the month-to-date record that the payslip prints.
    static void expectEachSideBalances(const QString& number, const std::string& at)
    {
        const auto m3 = [&](const char* f) { return money("QVMTD", "M3", number, f); };
        EXPECT_EQ(cents(m3("M3NET")), cents(m3("M3GROSS") - m3("M3TOTDEDNS"))) << at << ": local side";
        EXPECT_EQ(cents(m3("M3PRGROSS")), cents(m3("M3GROSS"))) << at << ": the payslip's local gross";
        EXPECT_EQ(cents(m3("M3NSTNET")), cents(m3("M3NSTGR") - m3("M3NSTTOTDEDNS"))) << at << ": US$ side";
        EXPECT_EQ(cents(m3("M3PRNSTGROSS")), cents(m3("M3NSTGR"))) << at << ": the payslip's US$ gross";
    }
};

// The notes 100, 50, 20, 10, 5, 2 and 1 of an amount, largest first (p7flag69 "A").
std::array<double, 7> notes(double amount)
{
    static const int kNotes[7] = {100, 50, 20, 10, 5, 2, 1};
    std::array<double, 7> out{};
    long long left = std::llround(amount * 100);
    for (int i = 0; i < 7; ++i) {
        const long long n = left / (kNotes[i] * 100LL);
        out[size_t(i)] = double(n * kNotes[i]);
        left -= n * kNotes[i] * 100LL;
    }
    return out;
}

TEST_F(PayRecordsByHand, EveryRecordOfTheRunMatchesTheFiguresWorkedByHand)
{
    makeCompany();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    // The company as the take-on left it: rounding up to a rounding amount, notes from 100.
    const double roundamt = scalar(QStringLiteral("select p7roundamt from qvparam where p7comp = 'ABC'")).toDouble();
    ASSERT_GT(roundamt, 0);
    ASSERT_EQ(ctx().p7flag69, QStringLiteral("A"));   // an empty setting is read as "A"

    // NSSA of 2025 (from June 2024): 4.5 % each side, insurable earnings up to 700 x cross rate
    //   ceiling = 700 x 25 = 17,500.00; total = 9 % x 17,500 = 1,575.00.
    const double ceiling = 700.0 * 25;

    // ---- A: ZWG 30,000.00 salary + 2,500.00 housing, cash ----------------------------------------
    // NSSA-able: salary 30,000 (allowances 2,500 < salary, so not added) -> capped at 17,500.
    //   employee = 4.5 % x 17,500 = 787.50; employer = 1,575.00 - 787.50 = 787.50.
    // PAYE forecast: NSSA is pension-deductible, so the year's taxable income is
    //   12 x (32,500 - 787.50) = 12 x 31,712.50 = 380,550.00
    //   2025 ZWG bands x 12: 33,600 | 100,800 | 336,000 | 672,000 ...
    //   (100,800 - 33,600) x 20 % = 13,440.00; (336,000 - 100,800) x 25 % = 58,800.00;
    //   (380,550 - 336,000) x 30 % = 13,365.00; band tax = 85,605.00
    //   AIDS levy 3 % x 85,605.00 = 2,568.15; year's PAYE 88,173.15.
    // The period's PAYE by hand is 88,173.15 / 12 = 7,347.76 (a man of 40, neither blind nor
    // disabled: no credits).
    const double payeA = money("QVPAYE", "P2", kA, "P2PAYE");
    EXPECT_NEAR(payeA, 7347.76, 0.005);
    // Net before rounding = 32,500.00 - 787.50 - PAYE; rounded up to the rounding amount.
    const double unroundedA = std::round((32500.00 - 787.50 - payeA) * 100) / 100;
    const double netA = std::ceil(unroundedA / roundamt - 1e-9) * roundamt;
    const double roundA = std::round((netA - unroundedA) * 100) / 100;
    ASSERT_GE(roundA, 0);
    ASSERT_LT(roundA, roundamt);
    const double grossA = 32500.00 + roundA;
    // The AIDS part of the PAYE: PAYE x 3 / 103; the all-currency PAYE in US$: PAYE / 25.
    const double aidsA = std::round(payeA * 3 / 103 * 100) / 100;
    const double allpayeA = std::round(payeA / 25 * 100) / 100;
    expectMoney(kA, {
        {"QVMONEY", "M2", "M2NSSAI", ceiling}, {"QVMONEY", "M2", "M2RTNSSAI", ceiling},
        {"QVMONEY", "M2", "M2NSSAE", 787.50}, {"QVMONEY", "M2", "M2NSSAC", 787.50},
        {"QVMONEY", "M2", "M2RTNSSAE", 787.50}, {"QVMONEY", "M2", "M2RTNSSAC", 787.50},
        {"QVMONEY", "M2", "M2NSSAUE", 0}, {"QVMONEY", "M2", "M2NSSAUC", 0},
        {"QVMONEY", "M2", "M2CDEDNS", 787.50}, {"QVMONEY", "M2", "M2RTDEDNS", 787.50},
        {"QVMONEY", "M2", "M2RTSALARY", 30000.00}, {"QVMONEY", "M2", "M2RTGROSS", grossA}, {"QVMONEY", "M2", "M2RTEARN", 2500.00 + roundA},
        {"QVMONEY", "M2", "M2RTPAYE", payeA}, {"QVMONEY", "M2", "M2RTNET", netA},
        {"QVMONEY", "M2", "M2NSTGROSS", 0}, {"QVMONEY", "M2", "M2NSTNET", 0},
        {"QVMTD", "M3", "M3SALARY", 30000.00}, {"QVMTD", "M3", "M3NETSAL", 30000.00}, {"QVMTD", "M3", "M3REGZWLALLOW", 2500.00},
        {"QVMTD", "M3", "M3NSSAI", ceiling}, {"QVMTD", "M3", "M3NSSAE", 787.50}, {"QVMTD", "M3", "M3NSSAC", 787.50},
        {"QVMTD", "M3", "M3USDNSSAE", 0}, {"QVMTD", "M3", "M3DEDNS", 787.50}, {"QVMTD", "M3", "M3CDEDNS", 787.50},
        {"QVMTD", "M3", "M3GROSS", grossA}, {"QVMTD", "M3", "M3EARNINGS", 2500.00 + roundA}, {"QVMTD", "M3", "M3RTGSGROSS", grossA},
        {"QVMTD", "M3", "M3PAYE", payeA}, {"QVMTD", "M3", "M3RTGSPAYE", payeA}, {"QVMTD", "M3", "M3TOTDEDNS", 787.50 + payeA},
        {"QVMTD", "M3", "M3NET", netA}, {"QVMTD", "M3", "M3TAKEHOME", netA}, {"QVMTD", "M3", "M3ROUNDALL", roundA},
        {"QVMONEY", "M2", "M2ROUNDALL", roundA},
        {"QVMTD", "M3", "M3NSTGR", 0}, {"QVMTD", "M3", "M3NSTNET", 0},
        {"QVMTD", "M3", "M3AIDS", aidsA}, {"QVMTD", "M3", "M3RTAIDS", aidsA}, {"QVMTD", "M3", "M3NSTALLPAYE", allpayeA},
        {"QVMONEY", "M2", "M2NSTALLPAYE", allpayeA},
        {"QVPAYE", "P2", "P2SALARY", 30000.00}, {"QVPAYE", "P2", "P2REGALLOW", 2500.00}, {"QVPAYE", "P2", "P2REGGROSS", 32500.00},
        {"QVPAYE", "P2", "P2NSSA", 787.50}, {"QVPAYE", "P2", "P2PENSION", 787.50},
        {"QVPAYE", "P2", "P2EXTRAPENSION", 9450.00},   // 787.50 x 12
        {"QVPAYE", "P2", "P2ALLGROSS", 31712.50},       // 32,500.00 - 787.50
        {"QVPAYE", "P2", "P2EXPGROSS", 380550.00}, {"QVPAYE", "P2", "P2TAXABLE", 380550.00},
        {"QVPAYE", "P2", "P2PAYEBEFORE", 85605.00}, {"QVPAYE", "P2", "P2NAIDS", 2568.15}, {"QVPAYE", "P2", "P2EXPREGPAYE", 88173.15},
        {"QVPAYE", "P2", "P2GROSS", grossA}, {"QVPAYE", "P2", "P2NET", netA},
        {"QVMASTER", "M1", "M1SALARY", 30000.00}, {"QVMASTER", "M1", "M1NETSAL", 30000.00},
        {"QVMASTER", "M1", "M1GROSS", grossA}, {"QVMASTER", "M1", "M1DEDNS", 787.50}, {"QVMASTER", "M1", "M1PAYE", payeA},
        {"QVMASTER", "M1", "M1TOTDEDNS", 787.50 + payeA}, {"QVMASTER", "M1", "M1NET", netA},
        {"QVMASTER", "M1", "M1BANKAMT", 0},             // paid in cash: nothing banked
        {"QVPMASTER", "P5", "P5SALARY", 30000.00}, {"QVPMASTER", "P5", "P5NETSAL", 30000.00}, {"QVPMASTER", "P5", "P5GROSS", grossA},
        {"QVPMASTER", "P5", "P5DEDNS", 787.50}, {"QVPMASTER", "P5", "P5PAYE", payeA}, {"QVPMASTER", "P5", "P5TOTDEDNS", 787.50 + payeA},
        {"QVPMASTER", "P5", "P5NET", netA}, {"QVPMASTER", "P5", "P5MNET", netA},
        {"QVPAYALLOW", "P3", "P3AMT1", 2500.00}, {"QVPAYALLOW", "P3", "P3HOUSING", 2500.00}, {"QVPAYALLOW", "P3", "P3AMT2", 0},
    });
    EXPECT_EQ(text("QVMTD", "M3", kA, "M3MAXNSSA"), QStringLiteral("Y"));
    EXPECT_EQ(field("QVPAYALLOW", "P3", kA, "P3ALL1").toInt(), 14);
    EXPECT_EQ(text("QVPAYALLOW", "P3", kA, "P3DESC1"), QStringLiteral("Housing Allowance"));
    EXPECT_EQ(text("QVPAYALLOW", "P3", kA, "P3PAYMETHOD"), QStringLiteral("Cash"));
    // Kind "B": the deduction record, with no bank for a cash employee.
    ASSERT_EQ(rows("QVPAYDEDN", "P4", kA), 1);
    EXPECT_EQ(field("QVPAYDEDN", "P4", kA, "P4BANK").toInt(), 0);
    EXPECT_TRUE(text("QVPAYDEDN", "P4", kA, "P4ACNT").isEmpty());
    // The coinage of the rounded net, note by note, nothing left over.
    ASSERT_EQ(rows("QVCOIN", "C4", kA), 1);
    const std::array<double, 7> coinA = notes(netA);
    double coined = 0;
    for (int k = 1; k <= 7; ++k) {
        const QByteArray name = QByteArray("C4ZAMT") + QByteArray::number(k);
        coined += money("QVCOIN", "C4", kA, name.constData());
        EXPECT_EQ(cents(money("QVCOIN", "C4", kA, name.constData())), cents(coinA[size_t(k - 1)])) << name.constData();
    }
    EXPECT_EQ(cents(coined), cents(netA));
    EXPECT_EQ(cents(money("QVCOIN", "C4", kA, "C4REM")), 0);
    EXPECT_TRUE(transfers(kA).isEmpty());

    // ---- B: US$ 800.00 salary, by transfer ------------------------------------------------------
    // NSSA-able: 800 x 25 = 20,000.00 -> capped at 17,500.00, all of it US$ (share 1):
    //   US$ employee = 17,500 x 4.5 % / 25 = 31.50; US$ employer = 1,575.00 / 25 - 31.50 = 31.50;
    //   ZWG remainder = 1,575.00 - 63.00 x 25 = 0 -> no ZWG NSSA.
    // US$ PAYE (2025 US$ bands x 12: 1,200 at 0 % | to 3,600 at 20 % | to 12,000 at 25 % ...), his
    // NSSA off his taxable:
    //   regular gross 800.00 less the US$ NSSA 31.50 = 768.50 a month (P2ALLGROSS);
    //   taxable 12 x 768.50 = 9,222.00;
    //   band tax 2,400 x 20 % + (9,222 - 3,600) x 25 % = 480.00 + 1,405.50 = 1,885.50;
    //   AIDS levy 3 % x 1,885.50 = 56.565 -> 56.56 (a half cent goes down); year's PAYE 1,942.06;
    //   the period's PAYE 1,942.06 / 12 = 161.838 -> 161.84, all of it US$ (no local income: share 1).
    // The AIDS levy within that PAYE: 161.84 x 3 / 103 = 4.713 -> 4.71.
    const double usdpayeB = 161.84;
    const double usdnetB = 800.00 - 31.50 - usdpayeB;   // 606.66
    expectMoney(kB, {
        {"QVPAYE", "P2", "P2ZCONVPENCRED", 31.50}, {"QVPAYE", "P2", "P2ALLGROSS", 768.50},
        {"QVPAYE", "P2", "P2EXPGROSS", 9222.00}, {"QVPAYE", "P2", "P2TAXABLE", 9222.00},
        {"QVPAYE", "P2", "P2PAYEBEFORE", 1885.50}, {"QVPAYE", "P2", "P2NAIDS", 56.56}, {"QVPAYE", "P2", "P2EXPREGPAYE", 1942.06},
        {"QVPAYE", "P2", "P2UPENCRED", 378.00},          // 31.50 x 12
        {"QVPAYE", "P2", "P2TOTUSD", 9222.00},           // 12 x 800.00 - 378.00
        {"QVPAYE", "P2", "P2TOTRTGS", 0}, {"QVPAYE", "P2", "P2NSTPRATA", 100.00},
        {"QVPAYE", "P2", "P2NETPAYE", usdpayeB},
        {"QVPAYE", "P2", "P2NEXPREGPAYE", usdpayeB}, {"QVPAYE", "P2", "P2NREGPAYE", usdpayeB}, {"QVPAYE", "P2", "P2ZREGPAYE", 0},
        {"QVPAYE", "P2", "P2NPAYELEFT", usdpayeB}, {"QVPAYE", "P2", "P2ZIMPAYE", 0},
        {"QVPAYE", "P2", "P2NSTPAYE", usdpayeB}, {"QVPAYE", "P2", "P2ZPAYE", 0},
        // The working's PAYE under averaging is the year's, 1,942.06, its AIDS part x 3 / 103 = 56.56.
        {"QVPAYE", "P2", "P2PAYE", 1942.06}, {"QVPAYE", "P2", "P2AIDS", 56.56},
        {"QVMTD", "M3", "M3NSTPAYE", usdpayeB}, {"QVMTD", "M3", "M3NSTALLPAYE", usdpayeB}, {"QVMTD", "M3", "M3NSTAIDS", 4.71},
        {"QVMONEY", "M2", "M2NSTPAYE", usdpayeB}, {"QVMONEY", "M2", "M2NSTALLPAYE", usdpayeB},
    });
    expectMoney(kB, {
        {"QVMONEY", "M2", "M2NSSAI", ceiling}, {"QVMONEY", "M2", "M2NSSAE", 0}, {"QVMONEY", "M2", "M2NSSAC", 0},
        {"QVMONEY", "M2", "M2NSSAUE", 31.50}, {"QVMONEY", "M2", "M2NSSAUC", 31.50},
        {"QVMONEY", "M2", "M2NSTSALARY", 800.00}, {"QVMONEY", "M2", "M2NSTGROSS", 800.00}, {"QVMONEY", "M2", "M2NSTNET", usdnetB},
        {"QVMONEY", "M2", "M2RTNET", 0}, {"QVMONEY", "M2", "M2RTGROSS", 0},
        {"QVMTD", "M3", "M3NSSAI", ceiling}, {"QVMTD", "M3", "M3NSSAE", 0}, {"QVMTD", "M3", "M3USDNSSAE", 31.50}, {"QVMTD", "M3", "M3USDNSSAC", 31.50},
        {"QVMTD", "M3", "M3NSTSAL", 800.00}, {"QVMTD", "M3", "M3NSTGR", 800.00}, {"QVMTD", "M3", "M3NSTDEDNS", 31.50},
        {"QVMTD", "M3", "M3NSTTOTDEDNS", 31.50 + usdpayeB}, {"QVMTD", "M3", "M3NSTNET", usdnetB},
        {"QVMTD", "M3", "M3GROSS", 0}, {"QVMTD", "M3", "M3NET", 0}, {"QVMTD", "M3", "M3PAYE", 0},
        {"QVPAYE", "P2", "P2REGUGROSS", 800.00}, {"QVPAYE", "P2", "P2PENSION", 31.50},
        {"QVPAYE", "P2", "P2EXTRAPENSION", 378.00},     // 31.50 x 12
        {"QVPAYE", "P2", "P2NSTGR", 800.00}, {"QVPAYE", "P2", "P2NSTNET", usdnetB},
        {"QVMASTER", "M1", "M1GROSS", 0}, {"QVMASTER", "M1", "M1NET", 0},
        {"QVMASTER", "M1", "M1BANKAMT", 0},             // no ZWG net to bank
        {"QVMASTER", "M1", "M1CASHALLOW", 800.00},      // ZWG earnings 0 + US$ salary 800
        {"QVPMASTER", "P5", "P5GROSS", 0}, {"QVPMASTER", "P5", "P5NET", 0},
    });
    EXPECT_EQ(text("QVMTD", "M3", kB, "M3MAXNSSA"), QStringLiteral("Y"));
    EXPECT_EQ(text("QVPAYALLOW", "P3", kB, "P3PAYMETHOD"), QStringLiteral("Transfer"));
    EXPECT_EQ(text("QVPAYALLOW", "P3", kB, "P3USDPMETHOD"), QStringLiteral("Transfer"));
    // The company prints bordered payslips (p7flag68 "B"): the run's payslip kind is "B" whatever
    // kind his master row held ("M"); the run stores it there and on the pay-master row, and
    // writes his payslip's deduction record.
    EXPECT_EQ(text("QVMASTER", "M1", kB, "M1PSLIP"), QStringLiteral("B"));
    EXPECT_EQ(text("QVPMASTER", "P5", kB, "P5PSLIP"), QStringLiteral("B"));
    EXPECT_EQ(rows("QVPAYDEDN", "P4", kB), 1);
    EXPECT_EQ(rows("QVCOIN", "C4", kB), 0);
    // One transfer, the US$ net, into his US$ account: a US$ amount is credited to a US$ account
    // whenever he has one, the split-salary switch q1flag57 on or off.
    EXPECT_EQ(transfers(kB), QStringList{transfer(QStringLiteral("2002"), usdnetB, "Y")});

    // ---- C: ZWG 10,000.00 + US$ 300.00, both by transfer, loan 1,200.00 ZWG ---------------------
    // NSSA-able: 10,000 + 300 x 25 = 17,500.00 = the ceiling (capped, flag "Y"); US$ share
    //   7,500 / 17,500, so the US$ base is 7,500.00:
    //   US$ employee = 7,500 x 4.5 % / 25 = 13.50; US$ employer = 13.50;
    //   ZWG remainder = 1,575.00 - 27.00 x 25 = 900.00 -> employee 450.00, employer 450.00;
    //   the ZWG shares in US$: 450 / 25 = 18.00 each.
    // Pension-deductible: 450.00 + 13.50 = 463.50 a month; forecast 463.50 x 12 = 5,562.00.
    // His ZWG net by hand is 10,000.00 - 450.00 - 1,200.00 loan - ZWG PAYE: the loan is his other
    // deduction; the net is checked for agreement between the records below.
    // PAYE, worked in US$ (his basic has a US$ part) and split between the currencies:
    //   regular gross 300.00 + 10,000 / 25 = 700.00 a month (P2REGGROSS, in US$);
    //   the pension credits off it in US$: ZWG NSSA 450 / 25 = 18.00 + US$ NSSA 13.50 = 31.50
    //   (P2ZCONVPENCRED), so 668.50 a month (P2ALLGROSS); taxable 12 x 668.50 = 8,022.00;
    //   band tax 2,400 x 20 % + (8,022 - 3,600) x 25 % = 480.00 + 1,105.50 = 1,585.50;
    //   AIDS levy 3 % x 1,585.50 = 47.565 -> 47.56; year's PAYE 1,633.06;
    //   the period's PAYE 1,633.06 / 12 = 136.088 -> 136.09.
    // US$ share: US$ income 12 x 300 - 12 x 13.50 = 3,438.00; local income in US$ 12 x 400 - 12 x 18
    //   = 4,584.00; share 3,438 / 8,022 = 0.428571 (P2NSTPRATA 42.857...).
    //   US$ PAYE 136.09 x 0.428571 = 58.324 -> 58.32; the rest 136.09 - 58.32 = 77.77 US$,
    //   at the cross rate 77.77 x 25 = 1,944.25 ZWG.
    // Its AIDS parts: 58.32 x 3 / 103 = 1.699 -> 1.70 (US$); 1,944.25 x 3 / 103 = 56.629 -> 56.63 (ZWG).
    // The PAYE in US$ over both currencies: 58.32 + 1,944.25 / 25 = 58.32 + 77.77 = 136.09.
    // His ZWG net before rounding = 10,000.00 - 450.00 - 1,200.00 - 1,944.25 = 6,405.75, rounded up
    // to the rounding amount, the rounding going into his gross (and shown as his rounding).
    const double usdpayeC = 58.32, zwgpayeC = 1944.25;
    const double unroundedC = 6405.75;
    const double roundC = std::round((std::ceil(unroundedC / roundamt - 1e-9) * roundamt - unroundedC) * 100) / 100;
    ASSERT_GT(roundC, 0);   // 6,405.75 is a multiple of no whole rounding amount
    ASSERT_LT(roundC, roundamt);
    const double grossC = 10000.00 + roundC;
    const double usdnetC = 300.00 - 13.50 - usdpayeC;   // 228.18
    expectMoney(kC, {
        {"QVPAYE", "P2", "P2REGGROSS", 700.00}, {"QVPAYE", "P2", "P2ZCONVPENCRED", 31.50}, {"QVPAYE", "P2", "P2ALLGROSS", 668.50},
        {"QVPAYE", "P2", "P2EXPGROSS", 8022.00}, {"QVPAYE", "P2", "P2TAXABLE", 8022.00},
        {"QVPAYE", "P2", "P2PAYEBEFORE", 1585.50}, {"QVPAYE", "P2", "P2NAIDS", 47.56}, {"QVPAYE", "P2", "P2EXPREGPAYE", 1633.06},
        {"QVPAYE", "P2", "P2UPENCRED", 162.00}, {"QVPAYE", "P2", "P2ZPENCRED", 216.00},
        {"QVPAYE", "P2", "P2TOTUSD", 3438.00}, {"QVPAYE", "P2", "P2TOTRTGS", 4584.00},
        {"QVPAYE", "P2", "P2NEXPREGPAYE", usdpayeC}, {"QVPAYE", "P2", "P2ZPAYELEFT", 77.77},
        {"QVPAYE", "P2", "P2ZEXPREGPAYE", zwgpayeC},
        {"QVPAYE", "P2", "P2NREGPAYE", usdpayeC}, {"QVPAYE", "P2", "P2ZREGPAYE", zwgpayeC},
        {"QVPAYE", "P2", "P2NETPAYE", 136.09}, {"QVPAYE", "P2", "P2NPAYELEFT", usdpayeC}, {"QVPAYE", "P2", "P2ZIMPAYE", 77.77},
        {"QVPAYE", "P2", "P2NSTPAYE", usdpayeC}, {"QVPAYE", "P2", "P2ZPAYE", zwgpayeC},
        // The working's PAYE under averaging is the year's, 1,633.06, its AIDS part x 3 / 103 = 47.56.
        {"QVPAYE", "P2", "P2PAYE", 1633.06}, {"QVPAYE", "P2", "P2AIDS", 47.56},
        {"QVMTD", "M3", "M3PAYE", zwgpayeC}, {"QVMTD", "M3", "M3RTGSPAYE", zwgpayeC}, {"QVMTD", "M3", "M3NSTPAYE", usdpayeC},
        {"QVMTD", "M3", "M3NSTALLPAYE", 136.09}, {"QVMTD", "M3", "M3AIDS", 56.63}, {"QVMTD", "M3", "M3NSTAIDS", 1.70},
        {"QVMTD", "M3", "M3TOTDEDNS", 450.00 + 1200.00 + zwgpayeC},
        {"QVMTD", "M3", "M3ROUNDALL", roundC}, {"QVMONEY", "M2", "M2ROUNDALL", roundC},
        {"QVMONEY", "M2", "M2RTPAYE", zwgpayeC}, {"QVMONEY", "M2", "M2NSTPAYE", usdpayeC}, {"QVMONEY", "M2", "M2NSTALLPAYE", 136.09},
        {"QVMASTER", "M1", "M1PAYE", zwgpayeC}, {"QVPMASTER", "P5", "P5PAYE", zwgpayeC},
    });
    EXPECT_NEAR(money("QVPAYE", "P2", kC, "P2NSTPRATA"), 3438.0 / 8022.0 * 100, 0.0001);
    expectMoney(kC, {
        {"QVMONEY", "M2", "M2NSSAI", ceiling}, {"QVMONEY", "M2", "M2NSSAE", 450.00}, {"QVMONEY", "M2", "M2NSSAC", 450.00},
        {"QVMONEY", "M2", "M2NSSAUE", 13.50}, {"QVMONEY", "M2", "M2NSSAUC", 13.50},
        {"QVMONEY", "M2", "M2RTNSSAE", 18.00}, {"QVMONEY", "M2", "M2RTNSSAC", 18.00},
        {"QVMONEY", "M2", "M2RTSALARY", 10000.00}, {"QVMONEY", "M2", "M2RTGROSS", grossC},
        {"QVMONEY", "M2", "M2NSTSALARY", 300.00}, {"QVMONEY", "M2", "M2NSTGROSS", 300.00}, {"QVMONEY", "M2", "M2NSTNET", usdnetC},
        {"QVMTD", "M3", "M3SALARY", 10000.00}, {"QVMTD", "M3", "M3GROSS", grossC}, {"QVMTD", "M3", "M3NSSAI", ceiling},
        {"QVMTD", "M3", "M3NSSAE", 450.00}, {"QVMTD", "M3", "M3NSSAC", 450.00},
        {"QVMTD", "M3", "M3USDNSSAE", 13.50}, {"QVMTD", "M3", "M3USDNSSAC", 13.50},
        {"QVMTD", "M3", "M3NSTSAL", 300.00}, {"QVMTD", "M3", "M3NSTGR", 300.00}, {"QVMTD", "M3", "M3NSTDEDNS", 13.50},
        {"QVMTD", "M3", "M3NSTTOTDEDNS", 13.50 + usdpayeC}, {"QVMTD", "M3", "M3NSTNET", usdnetC},
        {"QVPAYE", "P2", "P2NSSA", 450.00}, {"QVPAYE", "P2", "P2PENSION", 463.50}, {"QVPAYE", "P2", "P2EXTRAPENSION", 5562.00},
        {"QVPAYE", "P2", "P2REGUGROSS", 300.00}, {"QVPAYE", "P2", "P2NSTGR", 300.00}, {"QVPAYE", "P2", "P2NSTNET", usdnetC},
        {"QVPAYE", "P2", "P2GROSS", grossC},
        {"QVMASTER", "M1", "M1SALARY", 10000.00}, {"QVMASTER", "M1", "M1GROSS", grossC},
        {"QVMASTER", "M1", "M1CASHALLOW", 300.00 + roundC},      // ZWG earnings (the rounding) + US$ salary 300
        {"QVPMASTER", "P5", "P5SALARY", 10000.00}, {"QVPMASTER", "P5", "P5GROSS", grossC},
    });
    EXPECT_EQ(text("QVMTD", "M3", kC, "M3MAXNSSA"), QStringLiteral("Y"));
    EXPECT_EQ(cents(money("QVMTD", "M3", kC, "M3ODEDNS")), cents(1200.00));
    // The ZWG net: the records agree with one another, the bank amount holds it.
    const double netC = money("QVMASTER", "M1", kC, "M1NET");
    EXPECT_EQ(cents(netC), cents(unroundedC + roundC));
    for (const auto& [t, p, f] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"QVMTD", "M3", "M3NET"}, {"QVPMASTER", "P5", "P5NET"}, {"QVMONEY", "M2", "M2RTNET"}, {"QVPAYE", "P2", "P2NET"},
             {"QVMASTER", "M1", "M1BANKAMT"}})
        EXPECT_EQ(cents(money(t, p, kC, f)), cents(netC)) << t << "." << f;
    EXPECT_EQ(text("QVPAYALLOW", "P3", kC, "P3PAYMETHOD"), QStringLiteral("Transfer"));
    EXPECT_EQ(text("QVPAYALLOW", "P3", kC, "P3USDPMETHOD"), QStringLiteral("Transfer"));
    // Kind "T": the deduction record carries both accounts.
    ASSERT_EQ(rows("QVPAYDEDN", "P4", kC), 1);
    EXPECT_EQ(field("QVPAYDEDN", "P4", kC, "P4BANK").toInt(), 7);
    EXPECT_EQ(field("QVPAYDEDN", "P4", kC, "P4BRANCH").toInt(), 1);
    EXPECT_EQ(text("QVPAYDEDN", "P4", kC, "P4ACNT"), QStringLiteral("1003"));
    EXPECT_EQ(field("QVPAYDEDN", "P4", kC, "P4USDBANK").toInt(), 7);
    EXPECT_EQ(field("QVPAYDEDN", "P4", kC, "P4USDBRANCH").toInt(), 1);
    EXPECT_EQ(text("QVPAYDEDN", "P4", kC, "P4USDACNT"), QStringLiteral("2003"));
    EXPECT_EQ(rows("QVCOIN", "C4", kC), 0);
    // Two transfers, one per currency, each into his account of that currency.
    QStringList twoC{transfer(QStringLiteral("1003"), netC, "N"), transfer(QStringLiteral("2003"), usdnetC, "Y")};
    twoC.sort();
    EXPECT_EQ(transfers(kC), twoC);
}

// Tqvpaygen's one-employee mode for C after the full run: the banked amounts, the company's
// transfers and C's payslip rows stay exactly as the full run left them.
TEST_F(PayRecordsByHand, ARunOfOneEmployeeLeavesThePaymentAndPayslipRowsAsTheFullRunLeftThem)
{
    makeCompany();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const auto snapshot = [] {
        QStringList out;
        const auto add = [&out](const QString& sql, const QVariantList& binds) {
            QSqlQuery q = dm().ibquorin.exec(sql, binds);
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
                out << cols.join(QLatin1Char('|'));
            }
        };
        add(QStringLiteral("select m1number, m1bankamt from qvmaster where m1comp = 'ABC' order by m1number"), {});
        add(QStringLiteral("select * from qvbtransfer where b7comp = 'ABC' order by b7empno, b7nst"), {});
        for (const char* t : {"QVPAYALLOW", "QVPAYDEDN", "QVPAYLINE"}) {
            const QString prefix = QString::fromLatin1(t) == QLatin1String("QVPAYALLOW") ? QStringLiteral("p3")
                                   : QString::fromLatin1(t) == QLatin1String("QVPAYDEDN") ? QStringLiteral("p4") : QStringLiteral("p7");
            add(QStringLiteral("select * from %1 where %2comp = 'ABC' and %2number = ?").arg(QLatin1String(t), prefix), {kC});
        }
        return out;
    };
    const QStringList before = snapshot();
    // The three employees' bank amounts, three transfers, C's allowance and deduction rows.
    ASSERT_GE(before.size(), 8) << before.join('\n').toStdString();
    // His payslip rows taken away: the run of him alone must write them again, as they were.
    exec(QStringLiteral("delete from qvpayallow where p3comp = 'ABC' and p3number = ?"), {kC});
    exec(QStringLiteral("delete from qvpaydedn where p4comp = 'ABC' and p4number = ?"), {kC});
    dm().ibquorin.commit();
    ASSERT_EQ(run(kC), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const QStringList after = snapshot();
    ASSERT_EQ(after.size(), before.size()) << after.join('\n').toStdString();
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString());
}

} // namespace

// Negative pay carried from last period (his deductions were more than his pay) to employees paid
// by their salary alone this period: A with his housing line taken away (local currency) and C
// (both currencies, no earnings line). It comes off this period's local pay, to the cent, and is
// kept for a run of the period again.
TEST_F(PayRecordsByHand, NegativePayCarriedToASalaryAloneComesOffHisPay)
{
    makeCompany();
    exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = ?"), {kA});
    dm().ibquorin.commit();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const double roundamt = scalar(QStringLiteral("select p7roundamt from qvparam where p7comp = 'ABC'")).toDouble();
    const double carried = 150.00;
    // The net is rounded up to the rounding amount: a carried amount of whole rounding amounts
    // moves the rounded net by itself.
    ASSERT_GT(roundamt, 0);
    ASSERT_NEAR(std::fmod(carried, roundamt), 0, 1e-9);
    struct Before {
        QString number;
        double net, usdnet, dedns;
    };
    std::vector<Before> before;
    for (const QString& n : {kA, kC}) {
        before.push_back({n, money("QVMASTER", "M1", n, "M1NET"), money("QVMTD", "M3", n, "M3NSTNET"),
                          money("QVMTD", "M3", n, "M3DEDNS")});
        EXPECT_EQ(cents(money("QVMTD", "M3", n, "M3NEGBF")), 0);
    }
    ASSERT_GT(before[0].net, carried);
    ASSERT_GT(before[1].net, carried);

    exec(QStringLiteral("update qvmoney set m2negbf = ? where m2comp = 'ABC' and m2number in (?, ?)"), {carried, kA, kC});
    dm().ibquorin.commit();
    for (int pass = 1; pass <= 2; ++pass) {
        ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        for (const Before& b : before) {
            const std::string at = b.number.toStdString() + " run " + std::to_string(pass);
            EXPECT_EQ(cents(money("QVMASTER", "M1", b.number, "M1NET")), cents(b.net - carried)) << at;
            EXPECT_EQ(cents(money("QVMTD", "M3", b.number, "M3NET")), cents(b.net - carried)) << at;
            EXPECT_EQ(cents(money("QVMTD", "M3", b.number, "M3DEDNS")), cents(b.dedns + carried)) << at;
            EXPECT_EQ(cents(money("QVMTD", "M3", b.number, "M3NSTNET")), cents(b.usdnet)) << at;   // the US$ pay untouched
            EXPECT_EQ(cents(money("QVMTD", "M3", b.number, "M3NEGBF")), cents(carried)) << at;
            EXPECT_EQ(cents(money("QVMONEY", "M2", b.number, "M2NEGBF")), cents(carried)) << at;
        }
    }
}

// A severance of US$ 12,000.00 paid to C (code 82, a US$ line) counts once in his US$ income of
// the year that shares his PAYE between the currencies.
TEST_F(PayRecordsByHand, UsdSeveranceCountsOnceInTheUsdShare)
{
    makeCompany();
    exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 82"));
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty, e2curr, e2cost, e2ppt) "
                        "values ('ABC', ?, 1, 82, 12000, 0, 'Y', ?, ?)"),
         {kC, cost, ppt});
    dm().ibquorin.commit();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    // The severance of the year: 12,000.00; a third (4,000.00) is above the tax-free 3,200.00, so
    // 4,000.00 is tax free and 8,000.00 taxable.
    // US$ income of the year: 12 x 300.00 - 12 x 13.50 (NSSA) = 3,438.00, with the severance line
    // 12,000.00 once: 15,438.00 (its taxable 8,000.00 is not added again).
    // Local income 4,584.00 as without the severance. Share: 15,438 / 20,022 = 77.1052 %.
    expectMoney(kC, {
        {"QVPAYE", "P2", "P2YTDSEVER", 12000.00}, {"QVPAYE", "P2", "P2YTSEVER", 8000.00}, {"QVPAYE", "P2", "P2YTAXFREES", 4000.00},
        {"QVPAYE", "P2", "P2TOTUSD", 15438.00}, {"QVPAYE", "P2", "P2TOTRTGS", 4584.00}, {"QVPAYE", "P2", "P2NSTGR", 12300.00},
    });
    EXPECT_NEAR(money("QVPAYE", "P2", kC, "P2NSTPRATA"), 15438.0 / 20022.0 * 100, 0.0001);
}

// C is paid a US$ car allowance of 150.00 (code 16 marked US$) beside his two salaries. The line is
// paid once, on the US$ side: his US$ gross holds it; his local gross, net, bank amount and local
// transfer are the local side's alone.
TEST_F(PayRecordsByHand, AUsdEarningsLineIsPaidOnceOnTheUsdSide)
{
    makeCompany();
    exec(QStringLiteral("update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 16"));
    addEarning(kC, 1, 16, 150, 0, QStringLiteral("Y"));
    dm().ibquorin.commit();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();

    // The local side: his ZWG salary and the rounding of his local net, nothing of the US$ line.
    const double roundC = money("QVMTD", "M3", kC, "M3ROUNDALL");
    const double gross = 10000.00 + roundC;
    const double dedns = money("QVMTD", "M3", kC, "M3TOTDEDNS");
    const double net = gross - dedns;
    EXPECT_EQ(cents(dedns), cents(450.00 + 1200.00 + money("QVMTD", "M3", kC, "M3PAYE")));
    expectMoney(kC, {
        {"QVMTD", "M3", "M3GROSS", gross}, {"QVMTD", "M3", "M3RTGSGROSS", gross}, {"QVMTD", "M3", "M3NET", net},
        {"QVMASTER", "M1", "M1GROSS", gross}, {"QVMASTER", "M1", "M1NET", net}, {"QVMASTER", "M1", "M1BANKAMT", net},
        {"QVPMASTER", "P5", "P5GROSS", gross}, {"QVPMASTER", "P5", "P5NET", net},
        {"QVPAYE", "P2", "P2GROSS", gross}, {"QVPAYE", "P2", "P2NET", net},
        {"QVMONEY", "M2", "M2RTGROSS", gross}, {"QVMONEY", "M2", "M2RTNET", net},
        // The US$ side: both salaries' US$ part and the line.
        {"QVMTD", "M3", "M3NSTGR", 450.00}, {"QVMTD", "M3", "M3NSTALLOW", 150.00}, {"QVMONEY", "M2", "M2NSTGROSS", 450.00},
    });
    expectEachSideBalances(kC, "C");
    // One transfer per currency, each of its own side's net into his account of that currency.
    QStringList twoC{transfer(QStringLiteral("1003"), net, "N"), transfer(QStringLiteral("2003"), money("QVMTD", "M3", kC, "M3NSTNET"), "Y")};
    twoC.sort();
    EXPECT_EQ(transfers(kC), twoC);
    // The company's gross of the period is the employees' local gross.
    EXPECT_EQ(cents(num(QStringLiteral("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                        {ctx().c2taxyear, ctx().c2period})),
              cents(num(QStringLiteral("select sum(m3gross) from qvmtd where m3comp = 'ABC'"))));
}

// The US$ net rounded to whole dollars (q1uroundamt 1), up and down: C's US$ net of 228.18 becomes
// 229.00 (0.82 up) or 228.00 (0.18 down). The rounding joins the US$ side, where it is paid: each
// side's gross less its deductions is its net, and his local figures are those of a run without
// US$ rounding.
TEST_F(PayRecordsByHand, UsdRoundingJoinsTheUsdSide)
{
    makeCompany();
    ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    const char* const local[] = {"M3GROSS", "M3NET", "M3TOTDEDNS", "M3PRGROSS"};
    std::map<std::string, double> before;
    for (const char* f : local)
        before[f] = money("QVMTD", "M3", kC, f);
    const double companyGross = num(QStringLiteral("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999'"));
    const double usdnet = money("QVMTD", "M3", kC, "M3NSTNET");
    ASSERT_EQ(cents(usdnet), cents(228.18));

    struct Case {
        const char* direction;   // q1flag43
        double rounding;
    };
    for (const Case& k : {Case{"Y", 0.82}, Case{"N", -0.18}}) {
        const std::string at = std::string("q1flag43 ") + k.direction;
        exec(QStringLiteral("update qvquest set q1uroundamt = 1, q1flag43 = ?"), {QString::fromLatin1(k.direction)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(run(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(cents(money("QVMTD", "M3", kC, "M3NSTNET")), cents(usdnet + k.rounding)) << at;
        EXPECT_EQ(cents(money("QVMTD", "M3", kC, "M3UROUNDALL")), cents(k.rounding)) << at;
        EXPECT_EQ(cents(money("QVMTD", "M3", kC, "M3NSTGR")), cents(300.00 + k.rounding)) << at;
        expectEachSideBalances(kC, at);
        for (const char* f : local)
            EXPECT_EQ(cents(money("QVMTD", "M3", kC, f)), cents(before[f])) << at << " " << f;
        EXPECT_EQ(cents(money("QVMASTER", "M1", kC, "M1GROSS")), cents(before["M3GROSS"])) << at;
        EXPECT_EQ(cents(num(QStringLiteral("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999'"))), cents(companyGross)) << at;
    }
}
