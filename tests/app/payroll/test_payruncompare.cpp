// The same month through both pay runs, case by case: a company made by the take-on run in one
// currency mode, its employees made by their own routine with their salaries, lines, pensions,
// medical aid and credits; pay generation and the old pay generation each pay the month on their
// own copy of the company and the pay update closes it. Every figure of the month's rows, the
// history and the year to date is the same in both, but for the figures a case pins.
#include "app/payruncompare.h"
#include "company/currencyflags.h"
#include "app/pensionsettings.h"

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::afterRun;
using qvtest::afterUpdate;
using qvtest::Pinned;

namespace {

// An earnings or deduction line: its line number, code, amount, quantity and currency ("Y" US$).
struct QrcLine {
    int seq, code;
    double amt, qty;
    const char* curr;
};

// An employee of the case: number as stored, local and US$ salary, further master fields (SQL
// assignments, "" none) and money-record fields, his lines.
struct QrcEmployee {
    const char* number;
    double local, usd;
    const char* master;
    const char* money;
    std::vector<QrcLine> earnings, deductions;
    const char* birth = "01/06/1985";
};

struct QrcCase {
    const char* name;
    int year;
    const char* mode;      // "N", "A", "E", or "C" with the US$ share `percent`
    const char* percent;
    std::vector<QrcEmployee> staff;
    // SQL run on the company after the employees are made (codes made US$ codes as their screens
    // save them), "" none.
    const char* codes;
    std::vector<Pinned> pins;
    // The pension funds the run works out, saved on System Settings: the employee's percentage of
    // the first fund and of the second (0: none; the company pays nothing to either).
    double firstFund = 0, secondFund = 0;
    // The runs share the year's PAYE between the currencies by different rules on purpose (why),
    // nullptr: they share it alike. The case then pins each currency's PAYE; the year's PAYE of
    // each employee is the same in both runs to the US$ cent, and only the figures that follow the
    // share (qrcFollowsThePayeShare) may differ beside the pinned ones.
    const char* shareApart = nullptr;
    // The leave rate saved on Currency Flags ("Just ZWG", "Split ZWG/US$", "Just US$"), "" as the
    // take-on leaves it.
    const char* leaveRate = "";
    // The runs tax the month's income by different rules on purpose (why), nullptr: alike. The case
    // pins each currency's PAYE; only the figures that follow the PAYE (qrcFollowsThePayeShare) may
    // differ beside them, each currency's net differs by its PAYE alone, and each run's PAYE
    // working record holds the US$ PAYE it deducted.
    const char* taxedApart = nullptr;
    // The company's pay frequency as the take-on run makes it ("M" monthly, "W" weekly, "F"
    // fortnightly), and, paid weekly or fortnightly, the pension taken at the month end only (the
    // settings' switch saved "Y").
    const char* paid = "M";
    bool pensionAtMonthEnd = false;
};

// The figures that follow the PAYE of each currency: the PAYE itself, the nets and deduction
// totals, the rounding of the net (the rounding allowance in the earnings and the gross), the
// notes and coins or transfers it is paid by and the year's PAYE lines.
bool qrcFollowsThePayeShare(const qvtest::FigureKey& k)
{
    static const std::set<std::string> columns{
        "M3PAYE",     "M3NSTPAYE",     "M2NSTPAYE",   "P2NSTPAYE",   "M3NET",         "M3NSTNET",      "M2NSTNET",
        "M3TOTDEDNS", "M3NSTTOTDEDNS", "M3ROUNDALL",  "M3NSTROUNDALL", "M3UROUNDALL", "M2ROUNDALL",    "M2NSTROUNDALL",
        "M2UROUNDALL", "M3EARNINGS",   "M3GROSS",     "T1PAYE",      "T1NSTPAYE",     "T1NET",         "T1NSTNET",
        "T1ROUNDALL", "T1NSTROUNDALL", "T1UROUNDALL", "T1ALLOWS",    "T1GROSS",       "M3RTGSNET"};
    if (k.table == "QVCOIN" || k.table == "QVBTRANSFER")
        return true;
    if (k.table == "QVYTDLESS")
        return k.row.ends_with("/100") || k.row.ends_with("/111");
    return columns.count(k.column) > 0;
}

void PrintTo(const QrcCase& k, std::ostream* os) { *os << k.name; }

class QrcPayRunCompare : public qvtest::PayRunCompare<::testing::TestWithParam<QrcCase>> {
protected:
    // The leave rate chosen on Currency Flags and saved, the rest of the screen as it stands.
    void leaveRateSaved(const QString& text)
    {
        const QString stored = ctx().p7flag122;
        CurrencyTexts texts = currencyTextsFromContext();
        evaluateCurrency(texts);
        texts[QStringLiteral("cmbusdlrate")] = text;
        evaluateCurrency(texts);
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        ASSERT_EQ(saveCurrencyFlags(stored), CurrencySave::Written) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(currencyTextsFromContext()[QStringLiteral("cmbusdlrate")], text);
    }
    void makeCompany()
    {
        const QrcCase& k = GetParam();
        takeOnCompany(QString::fromLatin1(k.paid), k.year);
        if (HasFatalFailure())
            return;
        const QString mode = QString::fromLatin1(k.mode);
        if (mode == QLatin1String("C"))
            percentOfGross(QString::fromLatin1(k.percent));
        else
            setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        if (*k.leaveRate) {
            leaveRateSaved(QString::fromLatin1(k.leaveRate));
            if (HasFatalFailure())
                return;
        }
        if (k.firstFund > 0 || k.pensionAtMonthEnd) {
            qvtest::saveSettings(*dialogs, [&](qv::SystemSettings& s) {
                if (k.pensionAtMonthEnd)
                    s.f2 = QStringLiteral("Y");
                if (k.firstFund <= 0)
                    return;
                s.autopension = QStringLiteral("Y");
                s.pense = k.firstFund;
                s.pensc = 0;
                if (k.secondFund > 0) {
                    s.scalea = qv::thousandths(k.secondFund);
                    s.scaleb = 0;
                    s.flag72 = QStringLiteral("Y");
                }
            });
            if (HasFatalFailure())
                return;
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        for (const QrcEmployee& e : k.staff) {
            const QString n = QString::fromLatin1(e.number);
            createEmployee(n, ppt);
            QString more = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
            if (*e.master)
                more += QStringLiteral(", ") + QString::fromLatin1(e.master);
            setSalary(n, e.local, e.usd, more);
            exec(QStringLiteral("update qvdates set d3birth = ? where d3comp = 'ABC' and d3number = ?"), {QString::fromLatin1(e.birth), n});
            if (*e.money)
                exec(QStringLiteral("update qvmoney set ") + QString::fromLatin1(e.money) + QStringLiteral(" where m2comp = 'ABC' and m2number = ?"),
                     {n});
            for (const QrcLine& l : e.earnings) addEarning(n, l.seq, l.code, l.amt, l.qty, QString::fromLatin1(l.curr));
            for (const QrcLine& l : e.deductions) addDeduction(n, l.seq, l.code, l.amt, QString::fromLatin1(l.curr));
        }
        if (*k.codes)
            for (const QString& s : QString::fromLatin1(k.codes).split(QLatin1Char(';'), Qt::SkipEmptyParts)) exec(s);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(QrcPayRunCompare, BothRunsPayTheSameMoney)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    payByBothRuns();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(byGeneration.empty());
    // A case with the funds worked out by the run pays into them; taken at the month end only, the
    // fund takes nothing in this first week or fortnight of the month, though his pension is
    // worked out (and counts in his deductible pension of the year).
    if (GetParam().firstFund > 0 && !GetParam().pensionAtMonthEnd) {
        const qvtest::FigureKey local{"after the run", "QVMTD", "1", "M3PENSIONE"}, usd{"after the run", "QVMTD", "1", "M3PENUE"};
        ASSERT_GT(byGeneration[local] + byGeneration[usd], 0);
    }
    if (GetParam().firstFund > 0 && GetParam().pensionAtMonthEnd) {
        const qvtest::FigureKey taken{"after the run", "QVMTD", "1", "M3PENSIONE"}, worked{"after the run", "QVMONEY", "1", "M2PENSIONE"};
        ASSERT_GT(byGeneration[worked], 0);
        EXPECT_EQ(byGeneration[taken], 0);
        EXPECT_EQ(byOldRun[taken], 0);
    }
    // The year's allowance line of the net rounding (code 99 up, 101 down) follows the PAYE of each
    // currency as the rounding does.
    const auto follows = [&](const qvtest::FigureKey& k) {
        if (k.table == "QVYTDALLOW") {
            for (const qvtest::Figures* f : {&byGeneration, &byOldRun}) {
                const auto code = f->find({k.stage, k.table, k.row, "Y1ALLOW"});
                if (code != f->end() && (code->second == 9900 || code->second == 10100))
                    return true;
            }
        }
        return qrcFollowsThePayeShare(k);
    };
    if (GetParam().taxedApart) {
        const std::string found = differences(GetParam().pins, follows);
        EXPECT_TRUE(found.empty()) << found;
        for (const QrcEmployee& e : GetParam().staff) {
            const std::string row = QString::fromLatin1(e.number).trimmed().toStdString();
            const std::string history = row + "/" + std::to_string(GetParam().year) + "/1";
            const auto at = [&](const qvtest::Figures& f, const char* table, const std::string& r, const char* column) {
                const auto i = f.find(afterUpdate(table, r.c_str(), column));
                return i == f.end() ? 0LL : i->second;
            };
            // Net before its rounding, with the PAYE back: the same in both runs, in each currency.
            const auto localTerms = [&](const qvtest::Figures& f) {
                return at(f, "QVMTD", row, "M3NET") - at(f, "QVMTD", row, "M3ROUNDALL") + at(f, "QVMTD", row, "M3PAYE");
            };
            const auto usdTerms = [&](const qvtest::Figures& f) {
                return at(f, "QVMTD", row, "M3NSTNET") - at(f, "QVMTD", row, "M3NSTROUNDALL") - at(f, "QVMTD", row, "M3UROUNDALL")
                       + at(f, "QVMTD", row, "M3NSTPAYE");
            };
            EXPECT_EQ(localTerms(byGeneration), localTerms(byOldRun)) << "employee " << row << ": " << GetParam().taxedApart;
            EXPECT_EQ(usdTerms(byGeneration), usdTerms(byOldRun)) << "employee " << row << ": " << GetParam().taxedApart;
            for (const qvtest::Figures* f : {&byGeneration, &byOldRun})
                EXPECT_EQ(at(*f, "QVPAYE", history, "P2NSTPAYE"), at(*f, "QVMTD", row, "M3NSTPAYE"))
                    << "employee " << row << (f == &byGeneration ? ", pay generation" : ", the old run");
        }
        return;
    }
    if (!GetParam().shareApart) {
        const std::string found = differences(GetParam().pins);
        EXPECT_TRUE(found.empty()) << found;
        return;
    }
    const std::string found = differences(GetParam().pins, follows);
    EXPECT_TRUE(found.empty()) << found;
    // Shared apart, each employee's PAYE of the month in US$ is the same in both runs.
    // The month paid is the year's first.
    const double rate = qv::dm()
                            .ibquorin
                            .scalar(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 1"),
                                    {GetParam().year})
                            .toDouble();
    ASSERT_GT(rate, 0);
    for (const QrcEmployee& e : GetParam().staff) {
        const std::string row = QString::fromLatin1(e.number).trimmed().toStdString();
        const auto usdTerms = [&](const qvtest::Figures& f) {
            const auto at = [&](const char* column) {
                const auto i = f.find(afterUpdate("QVMTD", row.c_str(), column));
                return i == f.end() ? 0.0 : i->second / 100.0;
            };
            return at("M3NSTPAYE") + at("M3PAYE") / rate;
        };
        EXPECT_NEAR(usdTerms(byGeneration), usdTerms(byOldRun), 0.0101) << "employee " << row << ": " << GetParam().shareApart;
    }
}

const char* const kQrcMedicalAid = "m1paymedaid = 'A', m1medaid = 'CIM', m1mscheme = 'G', m1self = 'Y', m1medaidno = 'CIM1'";

// An employee past the NSSA age pays no NSSA, and neither run stores NSSA insurable earnings for
// him (the insurable gross of his net salary is kept apart, in the money record's M2WGROSS).
std::vector<Pinned> qrcNoInsurablePins()
{
    const char* why = "past the NSSA age: no insurable earnings in either run";
    return {{afterRun("QVMONEY", "1", "M2NSSAI"), 0, 0, why},
            {afterRun("QVMTD", "1", "M3NSSAI"), 0, 0, why},
            {afterUpdate("QVMONEY", "1", "M2NSSAI"), 0, 0, why},
            {afterUpdate("QVMTD", "1", "M3NSSAI"), 0, 0, why},
            {afterUpdate("QVTRAN", "1/2025/1", "T1NSSAI"), 0, 0, why}};
}

// Two days of short time of employee "    1", worked by hand (cents): the year's short-time line of
// the first period, code 96 of the short time (in the salary's currency), and with a US$ salary
// beside a local one, code 116 of the US$ short time and his US$ gross and history US$ salary
// after it (US$ 640.00 less 58.18).
std::vector<Pinned> qrcShortTimePins(long long shorttime, long long usdshorttime)
{
    const char* why = "two days of 22 off the salary";
    std::vector<Pinned> p{{afterUpdate("QVYTDLESS", "1/2025/96", "Y8AMT"), shorttime, shorttime, why},
                          {afterUpdate("QVYTDLESS", "1/2025/96", "Y8QTY"), 200, 200, why}};
    if (usdshorttime != 0) {
        p.push_back({afterUpdate("QVYTDLESS", "1/2025/116", "Y8AMT"), usdshorttime, usdshorttime, why});
        p.push_back({afterRun("QVMTD", "1", "M3NSTGR"), 64000 - usdshorttime, 64000 - usdshorttime, why});
        p.push_back({afterUpdate("QVTRAN", "1/2025/1", "T1NSTSALARY"), 64000 - usdshorttime, 64000 - usdshorttime, why});
    }
    return p;
}

// The month's PAYE of employee "    1" in US$ and in local currency (cents), worked by hand: both
// runs hold it.
std::vector<Pinned> qrcHandPins(long long usd, long long local, const char* why)
{
    return {{afterUpdate("QVMTD", "1", "M3NSTPAYE"), usd, usd, why}, {afterUpdate("QVMTD", "1", "M3PAYE"), local, local, why}};
}

const QrcCase kQrcCases[] = {
    // Local currency only: a salary and a housing line.
    {"LocalOnly", 2025, "N", "", {{"    1", 16000, 0, "", "", {{1, 14, 2000, 0, "N"}}, {}}, {"    2", 9000, 0, "", "", {}, {}}}, "", {}},
    // US$ only.
    {"UsdOnly", 2025, "A", "", {{"    1", 3000, 0, "", "", {{1, 14, 200, 0, "N"}}, {}}, {"    2", 800, 0, "", "", {}, {}}}, "", {}},
    // Both currencies, a US$ salary beside the local one.
    {"BothCurrencies", 2025, "E", "", {{"    1", 16000, 640, "", "", {}, {}}, {"    2", 12000, 300, "", "", {}, {}}}, "", {}},
    // Local only, both pension funds worked out by the run, above the cap.
    {"LocalPensionAboveCap", 2025, "N", "", {{"    1", 60000, 0, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "", {}, 25, 5},
    // US$ only, 30 per cent of US$ 3,000.00 to the fund, far above the year's cap (US$ 450 a
    // month from 2025).
    {"UsdPensionAboveCap", 2025, "A", "", {{"    1", 3000, 0, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "", {}, 30},
    // US$ only, both funds above the cap.
    {"UsdSecondFundAboveCap", 2025, "A", "", {{"    1", 3000, 0, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "", {}, 10, 12},
    // US$ only, a US$ 900.00 pension deduction line (code 90): in the deductible with the funds,
    // within the cap.
    {"UsdPensionLine", 2025, "A", "", {{"    1", 3000, 0, "m1penfl = 'Y'", "", {}, {{1, 90, 900, 0, "N"}}}}, "", {}},
    // NSSA above its ceiling.
    {"LocalNssaCeiling", 2025, "N", "", {{"    1", 250000, 0, "", "", {}, {}}}, "", {}},
    {"UsdNssaCeiling", 2025, "A", "", {{"    1", 9000, 0, "", "", {}, {}}}, "", {}},
    // Medical aid by amount: local, and US$ paid in US$ alone (off his pay as the local one is).
    {"LocalMedicalAid", 2025, "N", "", {{"    1", 16000, 0, kQrcMedicalAid, "m2medaide = 800, m2medaidc = 800", {}, {}}}, "", {}},
    {"UsdMedicalAid", 2025, "A", "", {{"    1", 2000, 0, kQrcMedicalAid, "m2nstmedaide = 100, m2nstmedaidc = 100", {}, {}}}, "", {}},
    // Both currencies, US$ medical aid: its credit comes off the year's PAYE once, before the share.
    {"BothUsdMedicalAid", 2025, "E", "", {{"    1", 16000, 640, kQrcMedicalAid, "m2nstmedaide = 100, m2nstmedaidc = 100", {}, {}}}, "", {}},
    // Both currencies, local medical aid of 800.00 (US$ 32.00 at 25): taxed in US$, his credit is
    // on the aid at the period's rate (US$ 16.00 a month), not on 800.00 taken as US$.
    {"BothLocalMedicalAid", 2025, "E", "", {{"    1", 16000, 640, kQrcMedicalAid, "m2medaide = 800, m2medaidc = 800", {}, {}}}, "", {}},
    // The credits of the aged, the blind and the disabled: the period's amount off each period.
    {"UsdElderly", 2025, "A", "", {{"    1", 3000, 0, "", "", {}, {}, "01/06/1950"}}, "", qrcNoInsurablePins()},
    {"UsdBlind", 2025, "A", "", {{"    1", 2000, 0, "m1blind = 'Y'", "", {}, {}}}, "", {}},
    {"UsdDisabled", 2025, "A", "", {{"    1", 2000, 0, "m1disabled = 'Y'", "", {}, {}}}, "", {}},
    {"LocalElderly", 2025, "N", "", {{"    1", 60000, 0, "", "", {}, {}, "01/06/1950"}}, "", qrcNoInsurablePins()},
    // Tax years 2023 and 2025 (both currencies in 2025: BothCurrencies).
    {"Local2023", 2023, "N", "", {{"    1", 160000, 0, "", "", {{1, 14, 2000, 0, "N"}}, {}}}, "", {}},
    // A local bonus of 5,000.00 to an employee taxed locally (in a local company, and paid his
    // salary locally alone in one paying both currencies): the year's tax-free bonus is the tax
    // table's US$ 700.00, at the period's rate far above the bonus, so none of it is taxed.
    {"LocalBonusTaxedLocally", 2025, "N", "", {{"    1", 16000, 0, "", "", {{1, 60, 5000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     {}},
    {"BothLocalBonusTaxedLocally", 2025, "E", "", {{"    2", 12000, 0, "", "", {{1, 60, 5000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     {}},
    // A local bonus of 10,000.00, above the 5,000.00 of the tax years from 2020 but below the tax
    // table's US$ 700.00 at the period's rate of 25 (17,500.00): none of it is taxed, in a local
    // company and to an employee paid locally alone in one paying both currencies.
    {"LocalBonusBetweenLimits", 2025, "N", "", {{"    1", 16000, 0, "", "", {{1, 60, 10000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     {}},
    {"BothLocalBonusBetweenLimits", 2025, "E", "", {{"    2", 12000, 0, "", "", {{1, 60, 10000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     {}},
    // US$ only: a bonus of US$ 300.00 beside his US$ 1,000.00, within the year's tax-free bonus of
    // US$ 700.00. His standards levy is half a per cent of his US$ 1,300.00, US$ 6.50 in his one
    // currency's levy.
    {"UsdBonus", 2025, "A", "", {{"    1", 1000, 0, "", "", {{1, 60, 300, 0, "Y"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'Y', 'N', 'N')",
     {{afterUpdate("QVMTD", "1", "M3STDS"), 650, 650, "half a per cent of US$ 1,300.00"}}},
    // 2023, a local company: a bonus of 400,000.00 within the year's local tax-free bonus of
    // 500,000.00 is not taxed.
    {"LocalBonus2023", 2023, "N", "", {{"    1", 160000, 0, "", "", {{1, 60, 400000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     {}},
    // 2024, a local company: a bonus of 10,000.00 (US$ 400.00 at 25) within the table's US$ 700.00.
    {"LocalBonus2024", 2024, "N", "", {{"    1", 16000, 0, "", "", {{1, 60, 10000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     {}},
    // Both currencies with the PAYE shared on the taxable income of each currency (the settings'
    // income ratio "Taxable Income"; the settings screen keeps that box hidden, so the switch is set
    // on the record): both runs share the year's PAYE net of the pension and NSSA of each currency.
    {"BothTaxableRatio2025", 2025, "E", "", {{"    1", 16000, 640, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "update qvquest set q1flag66 = 'Y'", {}, 5},
    {"BothTaxableRatioLocalLine", 2025, "E", "", {{"    1", 16000, 640, "", "", {{1, 14, 2000, 0, "N"}}, {}}}, "update qvquest set q1flag66 = 'Y'", {}},
    // Two days of short time of 22 (m1stime = 2), in one currency and in both: the year's
    // short-time line (code 96, and 116 for the US$ short time beside a local salary) and, in both
    // currencies, each salary less its own short time (US$ 640.00 less 58.18; 16,000.00 less
    // 1,454.55).
    {"LocalShortTime", 2025, "N", "", {{"    1", 16000, 0, "m1stime = 2", "", {}, {}}}, "", qrcShortTimePins(145455, 0)},
    {"UsdShortTime", 2025, "A", "", {{"    1", 1000, 0, "m1stime = 2", "", {}, {}}}, "", qrcShortTimePins(9091, 0)},
    {"BothShortTime", 2025, "E", "", {{"    1", 16000, 640, "m1stime = 2", "", {}, {}}}, "", qrcShortTimePins(145455, 5818)},
    // 40 per cent in US$: the short time off each part of the pay (US$ 363.64 of US$ 400.00;
    // 13,636.25 of 15,000.00 locally), the PAYE on the whole pay in US$ terms.
    {"PercentOfGrossShortTime", 2025, "C", "40", {{"    1", 1000, 0, "m1stime = 2", "", {}, {}}}, "", {}},
    // The same short time shown among the payslip's allowances ("Short Time" on Payslip
    // Allowances, the parameter switch as its screen saves it): a short-time line of its own, the
    // gross after it (16,000.00 less 1,454.55; US$ 1,000.00 less 90.91).
    {"LocalShortTimeLine", 2025, "N", "", {{"    1", 16000, 0, "m1stime = 2", "", {}, {}}}, "update qvparam set p7flag62 = 'Y'", qrcShortTimePins(145455, 0)},
    {"UsdShortTimeLine", 2025, "A", "", {{"    1", 1000, 0, "m1stime = 2", "", {}, {}}}, "update qvparam set p7flag62 = 'Y'", qrcShortTimePins(9091, 0)},
    // Paid by transfer without a bank account (Financial Details saves the method "Transfer" with
    // the account left empty): the run pays his net in cash, and his payslip says so.
    {"TransferWithoutAccount", 2025, "N", "", {{"    1", 16000, 0, "", "", {}, {}}, {"    2", 9000, 0, "", "", {}, {}}},
     "update qvmaster set m1pmethod = 'B', m1acnt = '', m1acno = '' where m1comp = 'ABC' and m1number = '    2'", {}},
    // Paid weekly and fortnightly in US$ only, 5 per cent of the pay to the first fund: every pay
    // takes the pension and NSSA, and the year's deductible pension holds them for each pay left.
    {"WeeklyUsdPension", 2025, "A", "", {{"    1", 750, 0, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "", {}, 5, 0, nullptr, "", nullptr, "W"},
    {"FortnightlyUsdPension", 2025, "A", "", {{"    1", 1500, 0, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "", {}, 5, 0, nullptr, "", nullptr, "F"},
    // The same with the pension taken at the month end only: the fund takes the pay's pension once
    // a month, so the year's deductible is the NSSA of each pay left and the pension of each month
    // left, not the pension of every pay. Worked by hand for the week: 51 pays of US$ 750.00 are
    // US$ 38,250.00, less 51 x 31.50 of NSSA and 12 x 37.50 of pension (2,056.50), 36,193.50
    // taxable; on the weekly bands made annual by the 51 pays, 10,534.71 with the levy 10,850.75,
    // US$ 212.76 a week.
    {"WeeklyUsdPensionMonthEnd", 2025, "A", "", {{"    1", 750, 0, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     {{afterUpdate("QVMTD", "1", "M3NSTPAYE"), 21276, 21276, "the pension of each month left and the NSSA of each week left off the year"}},
     5, 0, nullptr, "", nullptr, "W", true},
    {"FortnightlyUsdPensionMonthEnd", 2025, "A", "", {{"    1", 1500, 0, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "", {}, 5, 0, nullptr, "", nullptr, "F", true},
    // The days paid in lieu of leave: three days of leave pay (code 7), two of cash in lieu (code 8)
    // and a day on a line of its own amount ("CILL Override", type "I"), in local currency, the
    // codes regular as the code screen saves them (the pay then taxed alike by both runs). Only the
    // two days of cash in lieu are the period's cash-in-lieu days of the history; the leave-pay
    // days come off the leave due as the leave-pay transaction the leave due writes.
    {"LocalLeavePayAndCashInLieuDays", 2025, "N", "", {{"    1", 16000, 0, "", "", {{1, 7, 0, 3, "N"}, {2, 8, 0, 2, "N"}, {3, 22, 500, 1, "N"}}, {}}},
     "update qvallow set a1reg = 'Y' where a1comp = 'ABC' and a1allow in (7, 8);"
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 22, 'CILL Override', 'CILL Ovr', 'I', 'N', 'Y', 'N')",
     {{afterUpdate("QVTRAN", "1/2025/1", "T1CILL"), 200, 200, "the two days of cash in lieu alone"}}},
    // A percentage of the gross in US$ (40 per cent, the period's rate 25): his salary is his whole
    // pay in US$ terms, taxed as one in US$ and the period's PAYE shared as his pay is. Worked by
    // hand for "    1": US$ 1,000.00 less NSSA 31.50 (4.5 per cent of the ceiling of US$ 700.00)
    // at 25 per cent less 35.00, with the AIDS levy, is US$ 213.34 a month; 40 per cent of it is
    // US$ 85.34, the rest 128.00 at 25 is 3,200.00.
    {"PercentOfGross", 2025, "C", "40", {{"    1", 1000, 0, "", "", {}, {}}, {"    2", 800, 0, "", "", {}, {}}}, "",
     qrcHandPins(8534, 320000, "US$ 213.34 of PAYE on the whole pay, 40 per cent of it in US$")},
    // 2024 and 2023: NSSA 4.5 per cent of the whole US$ 1,000.00, US$ 209.86 a month, US$ 83.94 and
    // 125.92 at 25.
    {"PercentOfGross2024", 2024, "C", "40", {{"    1", 1000, 0, "", "", {}, {}}, {"    2", 800, 0, "", "", {}, {}}}, "",
     qrcHandPins(8394, 314800, "US$ 209.86 of PAYE on the whole pay, 40 per cent of it in US$")},
    {"PercentOfGross2023", 2023, "C", "40", {{"    1", 1000, 0, "", "", {}, {}}, {"    2", 800, 0, "", "", {}, {}}}, "",
     qrcHandPins(8394, 314800, "US$ 209.86 of PAYE on the whole pay, 40 per cent of it in US$")},
    // A housing line made a US$ code: split as the salary is, 40 per cent of US$ 200.00 in US$.
    {"PercentOfGrossUsdLine", 2025, "C", "40", {{"    1", 1000, 0, "", "", {{1, 14, 200, 0, "Y"}}, {}}},
     "update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 14", {}},
    // A local housing line of 2,000.00 (US$ 80.00), the PAYE shared on the taxable income of each
    // currency: US$ 1,048.50 taxable at 30 per cent less 85.00, with the levy, is US$ 236.44; the
    // US$ part of the taxable income is 387.40 (400.00 less its NSSA), US$ 87.36 of the PAYE, and
    // the rest 149.08 at 25 is 3,727.00.
    {"PercentOfGrossLocalLineTaxableRatio", 2025, "C", "40", {{"    1", 1000, 0, "", "", {{1, 14, 2000, 0, "N"}}, {}}},
     "update qvquest set q1flag66 = 'Y'", qrcHandPins(8736, 372700, "US$ 236.44 of PAYE shared on the taxable income of each currency")},
};

const char* const kQrcGrossRatio =
    "the old run shares the PAYE by each currency's actual gross, as the company's income ratio (\"Actual Gross\") "
    "has it; pay generation shares it by each currency's taxable income, less its pension and NSSA, whatever "
    "the ratio says";

const char* const kQrcFourDecimals =
    "the old run shares the year's PAYE by the US$ part of the taxable income to four decimals; pay generation by "
    "the part itself";

// The month's PAYE of employee "    1" in US$ and in local currency, as pay generation and as the
// old run deduct it (cents), pinned for the reason given.
std::vector<Pinned> qrcSharePins(long long usdG, long long usdO, long long localG, long long localO, const char* why)
{
    return {{afterUpdate("QVMTD", "1", "M3NSTPAYE"), usdG, usdO, why}, {afterUpdate("QVMTD", "1", "M3PAYE"), localG, localO, why}};
}

// Both currencies, the funds above the cap and beyond his local pay: pay generation puts the whole
// PAYE on the US$ pay, the local pay carrying only what its deductions exceed it by; the old run's
// local share of the PAYE adds to the local pay carried (cents).
std::vector<Pinned> qrcCarriedPins()
{
    std::vector<Pinned> p = qrcSharePins(43466, 30465, 0, 325025, kQrcGrossRatio);
    const char* why = "the local pay carried follows the local share of the PAYE";
    for (const char* stage : {"after the run", "after the pay update"}) {
        p.push_back({{stage, "QVMTD", "1", "M3DEDNS"}, 1600000, 1274975, why});
        p.push_back({{stage, "QVMTD", "1", "M3NEGALL"}, -28550, -353575, why});
    }
    p.push_back({afterRun("QVMONEY", "1", "M2NEGALL"), -28550, -353575, why});
    p.push_back({afterUpdate("QVTRAN", "1/2025/1", "T1DEDNS"), 1600000, 1274975, why});
    p.push_back({afterUpdate("QVYTDLESS", "1/2025/97", "Y8AMT"), -28550, -353575, why});
    return p;
}

const char* const kQrcCashInLieu =
    "cash in lieu of leave is irregular income: the old run taxes it at the margin on top of the year's "
    "regular income and deducts that tax in the month, in the currency the days are paid in; pay "
    "generation, forecasting the year as Currency Flags has it, takes the days into the year's income and "
    "spreads the year's PAYE over the pays left, shared by each currency's income of the year";

const char* const kQrcLeavePay =
    "leave pay under the take-on's code 7 is irregular income, as cash in lieu of leave is: the old run taxes "
    "the days at the margin on top of the year's regular income and deducts that tax in the month, shared by "
    "the days' US$ part; pay generation takes the days into the year's income and spreads the year's PAYE over "
    "the pays left, shared by each currency's income of the year";

const char* const kQrcBonus =
    "a bonus above the year's tax-free bonus is irregular income: the old run taxes its taxable part at the "
    "margin on top of the year's regular income and deducts that tax in the month, shared as the bonus is "
    "paid; pay generation takes the taxable part into the year's income and spreads the year's PAYE over "
    "the pays left, shared by each currency's income of the year";

// Two days of cash in lieu of leave typed at 1,000.00, at each leave rate: the month's PAYE of
// employee "    1" in US$ and in local currency by each run (cents). At the US$ leave rate the kept
// line, the year's earnings and his US$ gross beside his US$ 1,280.00 hold the days as priced
// (`usdLine`, cents), not as typed.
std::vector<Pinned> qrcCashInLieuPins(long long usdG, long long usdO, long long localG, long long localO, long long usdLine = 0)
{
    std::vector<Pinned> p = qrcSharePins(usdG, usdO, localG, localO, kQrcCashInLieu);
    if (usdLine == 0)
        return p;
    const char* why = "two days at the US$ leave rate, priced from his salaries at the period's rate";
    for (const char* column : {"E2AMT", "E2NTSAMT"}) p.push_back({afterRun("QVEARN", "1/1", column), usdLine, usdLine, why});
    for (const char* column : {"Y7AMT", "Y7NSTAMT"}) p.push_back({afterUpdate("QVYTDEARN", "1/2025/8", column), usdLine, usdLine, why});
    p.push_back({afterUpdate("QVTRAN", "1/2025/1", "T1NSTGROSS"), 128000 + usdLine, 128000 + usdLine, why});
    return p;
}

// Two days of cash in lieu of leave of employee "    1" paid a percentage of the gross in US$: the
// month's PAYE in US$ and in local currency by each run, and the days' local and US$ parts as both
// runs pay them, worked by hand (cents): in the kept line, the year's earnings (the local part under
// code 8, the US$ part under its US$ twin 228) and his US$ gross beside the US$ 400.00 of his
// salary.
std::vector<Pinned> qrcPercentCashInLieuPins(long long usdG, long long usdO, long long localG, long long localO, long long local,
                                             long long usd)
{
    std::vector<Pinned> p = qrcSharePins(usdG, usdO, localG, localO, kQrcCashInLieu);
    const char* why = "two days worth their share of each part of his pay, paid as the leave rate says";
    const long long line = local != 0 ? local : usd;
    p.push_back({afterRun("QVEARN", "1/1", "E2AMT"), line, line, why});
    p.push_back({afterRun("QVEARN", "1/1", "E2RTGSAMT"), local, local, why});
    p.push_back({afterRun("QVEARN", "1/1", "E2NTSAMT"), usd, usd, why});
    p.push_back({afterUpdate("QVYTDEARN", "1/2025/8", "Y7AMT"), local, local, why});
    p.push_back({afterUpdate("QVYTDEARN", "1/2025/228", "Y7AMT"), usd, usd, why});
    p.push_back({afterUpdate("QVTRAN", "1/2025/1", "T1NSTGROSS"), 40000 + usd, 40000 + usd, why});
    return p;
}

// Both currencies, the company's income ratio as the take-on leaves it ("Actual Gross"): the runs
// share the year's PAYE by different rules, each as its own rule says; the year's PAYE agrees.
const QrcCase kQrcShared[] = {
    // 25 and 5 per cent to the funds, above the cap and above his local pay: the local credits
    // exceed the local income, which has no share of the year's PAYE in pay generation.
    {"BothPensionsAboveCap", 2025, "E", "", {{"    1", 16000, 1500, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "", qrcCarriedPins(), 25, 5,
     kQrcGrossRatio},
    {"BothPensions2024", 2024, "E", "", {{"    1", 16000, 640, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     qrcSharePins(14267, 13520, 319325, 338000, kQrcGrossRatio), 5, 0, kQrcGrossRatio},
    {"Both2025", 2025, "E", "", {{"    1", 16000, 640, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     qrcSharePins(14675, 13923, 329275, 348075, kQrcGrossRatio), 5, 0, kQrcGrossRatio},
    // A local housing line of 2,000.00: the month's PAYE is US$ 322.96 in all in both runs (the old
    // run's local part is what its US$ part leaves of it: 170.98, not its own share rounded apart).
    {"BothLocalLine", 2025, "E", "", {{"    1", 16000, 640, "", "", {{1, 14, 2000, 0, "N"}}, {}}}, "",
     qrcSharePins(15176, 15198, 428000, 427450, kQrcGrossRatio), 0, 0, kQrcGrossRatio},
    // Above the NSSA ceiling in both currencies: the shares differ in the fifth decimal.
    {"BothNssaCeiling", 2025, "E", "", {{"    1", 120000, 5000, "", "", {}, {}}}, "",
     qrcSharePins(187733, 187732, 4505600, 4505625, kQrcGrossRatio), 0, 0, kQrcGrossRatio},
    // 2023, before the year taxed in US$ terms as a whole: his US$ NSSA is in the deductible with
    // the local NSSA and pension at the period's rate (US$ PAYE 270.40 in all, taxable 1,158.40).
    {"Both2023", 2023, "E", "", {{"    1", 16000, 640, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     qrcSharePins(14267, 13520, 319325, 337996, kQrcGrossRatio), 5, 0, kQrcGrossRatio},
    // The same on the taxable income: both share by it, the old run at its share to four decimals
    // (0.5276 of 0.52762...), so a US$ cent falls to the local part.
    {"BothTaxableRatio2023", 2023, "E", "", {{"    1", 16000, 640, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "update qvquest set q1flag66 = 'Y'",
     qrcSharePins(14267, 14266, 319325, 319337, kQrcFourDecimals), 5, 0, kQrcFourDecimals},
    // A local salary of 16,000.00 and a US$ housing line of 300.00 (code 14 made a US$ code), no US$
    // salary: the line is paid and taxed in US$. His pay in US$ terms is 640.00 + 300.00 = 940.00, his
    // NSSA 720.00 (28.80) all local; taxable 911.20 a month, 10,934.40 a year: 25 % less 420.00 is
    // 2,313.60, with the AIDS levy 2,383.01 a year, 198.58 this month in all, as both runs deduct it:
    // US$ 65.38 and 3,330.00 (133.20) by his taxable income in each currency (300.00 of 911.20),
    // US$ 63.37 and 3,380.25 (135.21) by his actual gross (300.00 of 940.00, 0.3191).
    {"BothUsdLineWithoutUsdSalary", 2025, "E", "", {{"    1", 16000, 0, "", "", {{1, 14, 300, 0, "Y"}}, {}}},
     "update qvallow set a1nstflag = 'Y' where a1comp = 'ABC' and a1allow = 14",
     qrcSharePins(6538, 6337, 333000, 338025, kQrcGrossRatio), 0, 0, kQrcGrossRatio},
    // 40 per cent of the gross in US$ with a local housing line of 2,000.00: the same US$ 236.44 of
    // PAYE; the old run's US$ part is by the actual gross, 400.00 of 1,080.00 (0.3704: US$ 87.58 and
    // 3,721.50), pay generation's by the taxable income (US$ 87.36 and 3,727.00).
    {"PercentOfGrossLocalLine", 2025, "C", "40", {{"    1", 1000, 0, "", "", {{1, 14, 2000, 0, "N"}}, {}}}, "",
     qrcSharePins(8736, 8758, 372700, 372150, kQrcGrossRatio), 0, 0, kQrcGrossRatio},
    // Both currencies, local salary 22,000.00 and US$ 1,280.00 at 25 (US$ 2,160.00 a month in all),
    // the days worth US$ 196.36 at every leave rate: 4,909.09 at the local rate, 2,000.00 and US$
    // 116.36 at the two rates, US$ 196.36 at the US$ rate. The year's NSSA of US$ 378.00 comes off.
    // The old run: the regular year 25,920.00 less 378.00 is taxed 6,719.70, with the levy 6,921.29,
    // a twelfth 576.77, 59.26 % in US$ (341.80) and the rest, 234.97, at 25 (5,874.25); the days at the margin
    // 68.73, with the levy 70.79, in the currency they are paid in (at the two rates by their US$ part,
    // 59.26 %: US$ 41.95 and 721.00). Pay generation: the year with the days, 25,738.36, taxed 6,788.43,
    // with the levy 6,992.08, a twelfth 582.67, shared by each currency's income of the year with them.
    // With no local salary the year is 15,360.00: the old run 298.24 and 35.96 at the margin, pay
    // generation a twelfth of 3,614.80, all in US$.
    {"BothCashInLieuOwnRate", 2025, "E", "", {{"    1", 22000, 1280, "", "", {{1, 8, 1000, 2, "Y"}}, {}}}, "",
     qrcCashInLieuPins(34265, 34180, 600050, 764400), 0, 0, nullptr, "Just ZWG", kQrcCashInLieu},
    {"BothCashInLieuSplitRate", 2025, "E", "", {{"    1", 22000, 1280, "", "", {{1, 8, 1000, 2, "Y"}}, {}}}, "",
     qrcCashInLieuPins(34528, 38375, 593475, 659525), 0, 0, nullptr, "Split ZWG/US$", kQrcCashInLieu},
    {"BothCashInLieuUsdRate", 2025, "E", "", {{"    1", 22000, 1280, "", "", {{1, 8, 1000, 2, "Y"}}, {}}}, "",
     qrcCashInLieuPins(34710, 41259, 588925, 587425, 19636), 0, 0, nullptr, "Just US$", kQrcCashInLieu},
    // Paid weekly and fortnightly in both currencies, 5 per cent of the whole pay to the first fund
    // (his local pension at the period's rate, taxed in US$). With the pension taken at the month
    // end only the year's deductible is, for the week, 51 x (7.20 of NSSA at 25 + 7.20 of US$ NSSA)
    // and 12 x 16.00 of pension, US$ 926.40; for the fortnight 25 x 28.80 and 12 x 32.00, US$
    // 1,104.00: the year's PAYE in US$ is the same in both runs. Pay generation's share by the
    // taxable income of each currency takes the pension off the local income once a month as
    // well: for the week, of the 51 pays left, US$ 8,160.00 less 51 x 7.20 of US$ NSSA in US$ and
    // 8,160.00 less 51 x 7.20 of NSSA and 12 x 16.00 of pension locally, 0.506236 of US$ 73.06 in
    // US$ (36.99, and 36.07 at 25); for the fortnight 7,640.00 and 7,256.00, 0.512889 of 143.71.
    {"WeeklyBothPension", 2025, "E", "", {{"    1", 4000, 160, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     qrcSharePins(3655, 3464, 81825, 86600, kQrcGrossRatio), 5, 0, kQrcGrossRatio, "", nullptr, "W"},
    {"FortnightlyBothPension", 2025, "E", "", {{"    1", 8000, 320, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     qrcSharePins(7311, 6928, 163650, 173225, kQrcGrossRatio), 5, 0, kQrcGrossRatio, "", nullptr, "F"},
    {"WeeklyBothPensionMonthEnd", 2025, "E", "", {{"    1", 4000, 160, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     qrcSharePins(3699, 3653, 90175, 91325, kQrcGrossRatio), 5, 0, kQrcGrossRatio, "", nullptr, "W", true},
    {"FortnightlyBothPensionMonthEnd", 2025, "E", "", {{"    1", 8000, 320, "m1penfl = 'Y', m1autopen = 'Y'", "", {}, {}}}, "",
     qrcSharePins(7371, 7185, 175000, 179650, kQrcGrossRatio), 5, 0, kQrcGrossRatio, "", nullptr, "F", true},
    // Two days of leave pay (code 7, of the take-on's codes, irregular) at the split leave rate, on
    // a local salary of 16,000.00 and US$ 640.00 at 25: the days are 1,454.55 and US$ 58.18, US$
    // 116.36 in all, and neither run counts them as cash-in-lieu days. The old run: the regular
    // year of US$ 15,360.00 less NSSA 378.00 is taxed 298.24 a month with the levy, half in US$ by
    // his actual gross (US$ 149.12 and 3,728.00); the days at the margin, 30 per cent, 34.91 with the
    // levy 35.96, half in US$ by their US$ part (US$ 17.98 and 449.50): US$ 167.10 and 4,177.50.
    // Pay generation: the year with the days, 15,098.36 taxable, taxed 3,509.51, with the levy
    // 3,614.80, a twelfth 301.23, shared by each currency's income of the year: US$ 150.61 and
    // 3,765.50. On 22,000.00 and US$ 1,280.00 the days are worth what the two days of cash in lieu
    // at the split rate are (BothCashInLieuSplitRate), and each run taxes them alike.
    {"BothLeavePaySplitRate", 2025, "E", "", {{"    1", 16000, 640, "", "", {{1, 7, 0, 2, "N"}}, {}}}, "",
     [] {
         std::vector<Pinned> p = qrcSharePins(15061, 16710, 376550, 417750, kQrcLeavePay);
         p.push_back({afterUpdate("QVTRAN", "1/2025/1", "T1CILL"), 0, 0, "leave pay is no cash in lieu of leave"});
         return p;
     }(),
     0, 0, nullptr, "Split ZWG/US$", kQrcLeavePay},
    {"BothLeavePaySplitRateHigherPay", 2025, "E", "", {{"    1", 22000, 1280, "", "", {{1, 7, 0, 2, "N"}}, {}}}, "",
     [] {
         std::vector<Pinned> p = qrcSharePins(34528, 38375, 593475, 659525, kQrcLeavePay);
         p.push_back({afterUpdate("QVTRAN", "1/2025/1", "T1CILL"), 0, 0, "leave pay is no cash in lieu of leave"});
         return p;
     }(),
     0, 0, nullptr, "Split ZWG/US$", kQrcLeavePay},
    {"UsdSalaryCashInLieuUsdRate", 2025, "E", "", {{"    1", 0, 1280, "", "", {{1, 8, 1000, 2, "Y"}}, {}}}, "",
     qrcCashInLieuPins(30123, 33420, 0, 0, 11636), 0, 0, nullptr, "Just US$", kQrcCashInLieu},
    // 40 per cent of the gross in US$ (US$ 1,000.00, the period's rate 25), two days of cash in lieu:
    // each day worth a day's share of each part of his pay, 681.8182 locally (600.00 at 25 over 22
    // days) and US$ 18.1818, US$ 90.91 in all. At the local leave rate all of it is paid locally
    // (1,363.64, and US$ 36.36 at 25 is 909.09: 2,272.73); split, as his pay is (1,363.64 and US$
    // 36.36); at the US$ rate all in US$ (US$ 90.91). The old run: the regular year as
    // PercentOfGross has it (US$ 213.34 a month, 85.34 and 3,200.00), the days at the margin 22.73,
    // with the levy 23.41, in the currency they are paid in (all local: 585.25; split by their US$
    // part, 40 per cent: US$ 9.36 and 351.25; all US$). Pay generation: the year with the days,
    // 11,712.91 taxable, 2,583.48 with the levy, a twelfth 215.29, shared by each currency's income
    // of the year with them. His local gross is 2,272.75 with the rounding beside it, whose levy
    // (M3STDS) follows it.
    {"PercentOfGrossCashInLieuOwnRate", 2025, "C", "40", {{"    1", 1000, 0, "", "", {{1, 8, 1000, 2, "Y"}}, {}}}, "",
     [] {
         std::vector<Pinned> p = qrcPercentCashInLieuPins(8545, 8534, 324600, 378525, 227273, 0);
         for (const char* stage : {"after the run", "after the pay update"})
             p.push_back({{stage, "QVMTD", "1", "M3STDS"}, 8637, 8636, "the levy on the gross follows the rounding of the net"});
         return p;
     }(),
     0, 0, nullptr, "Just ZWG", kQrcCashInLieu},
    {"PercentOfGrossCashInLieuSplitRate", 2025, "C", "40", {{"    1", 1000, 0, "", "", {{1, 8, 1000, 2, "Y"}}, {}}}, "",
     qrcPercentCashInLieuPins(8612, 9470, 322925, 355125, 136364, 3636), 0, 0, nullptr, "Split ZWG/US$", kQrcCashInLieu},
    {"PercentOfGrossCashInLieuUsdRate", 2025, "C", "40", {{"    1", 1000, 0, "", "", {{1, 8, 1000, 2, "Y"}}, {}}}, "",
     qrcPercentCashInLieuPins(8712, 10875, 320425, 320000, 0, 9091), 0, 0, nullptr, "Just US$", kQrcCashInLieu},
    // 40 per cent of the gross in US$ with a bonus of US$ 1,000.00 (a US$ code, split as the salary
    // is: US$ 400.00 and 15,000.00 at 25), US$ 300.00 of it above the year's tax-free bonus of
    // US$ 700.00, which comes off once in both runs. The regular year is US$ 12,000.00 less NSSA
    // 378.00, 11,622.00. The old run: the regular year taxed 2,485.50, with the levy 2,560.07, a
    // twelfth US$ 213.34 (40 per cent, US$ 85.34, and 128.00 at 25, 3,200.00); the US$ 300.00 at
    // the margin, 25 per cent, 75.00 with the levy 77.25, shared as the bonus is (US$ 120.00 of
    // 300.00 taxable in US$: US$ 30.90 and 46.35 at 25, 1,158.75): US$ 116.24 and 4,358.75. Pay
    // generation: the year with the bonus, 11,922.00, taxed 2,560.50, a twelfth 213.38 with the
    // levy 6.40, 219.78, shared by each currency's income of the year with the bonus in the part
    // paid there (5,048.80 of 12,622.00, 40 per cent): US$ 87.91 and 131.87 at 25, 3,296.75.
    {"PercentOfGrossBonus", 2025, "C", "40", {{"    1", 1000, 0, "", "", {{1, 60, 1000, 0, "Y"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'Y', 'N', 'N')",
     qrcSharePins(8791, 11624, 329675, 435875, kQrcBonus), 0, 0, nullptr, "", kQrcBonus},
    // A local bonus of 20,000.00 in a local company, 2,500.00 above the year's tax-free bonus of
    // 17,500.00 (the table's US$ 700.00 at 25), which both runs tax. His salary of 16,000.00 less
    // NSSA 720.00 is taxed 2,840.00 a month, with the AIDS levy 2,925.20. The old run: the 2,500.00
    // at his margin, 25 per cent, 625.00 with the levy 643.75, 3,568.95 in all. Pay generation: the
    // year of 183,360.00 with the 2,500.00, 185,860.00, taxed 34,705.00, a twelfth 2,892.08 with
    // the levy 2,978.84.
    {"LocalBonusAboveLimit", 2025, "N", "", {{"    1", 16000, 0, "", "", {{1, 60, 20000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     qrcSharePins(0, 0, 297884, 356895, kQrcBonus), 0, 0, nullptr, "", kQrcBonus},
    // 2023: a local bonus of 600,000.00, 100,000.00 above the year's local tax-free bonus of
    // 500,000.00. His salary of 160,000.00 less NSSA 7,200.00, 152,800.00, is taxed 12,226.67 a
    // month on the first semester's bands (20 per cent above 91,666.67), with the levy 12,593.47.
    // The old run: the 100,000.00 at his margin, 20 per cent, 20,600.00 with the levy, 33,193.47 in
    // all. Pay generation: the seven pays the semester's bands are made for, 1,069,600.00, and the
    // 100,000.00, 1,169,600.00, taxed 105,586.67, a seventh 15,083.81 with the levy 15,536.32.
    {"LocalBonusAboveLimit2023", 2023, "N", "", {{"    1", 160000, 0, "", "", {{1, 60, 600000, 0, "N"}}, {}}},
     "insert into qvallow (a1comp, a1allow, a1desc, a1short, a1type, a1nstflag, a1reg, a1allxmas) "
     "values ('ABC', 60, 'Bonus', 'Bonus', 'X', 'N', 'N', 'N')",
     qrcSharePins(0, 0, 1553632, 3319347, kQrcBonus), 0, 0, nullptr, "", kQrcBonus},
};

std::string qrcName(const ::testing::TestParamInfo<QrcCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, QrcPayRunCompare, ::testing::ValuesIn(kQrcCases), qrcName);
INSTANTIATE_TEST_SUITE_P(SharedApart, QrcPayRunCompare, ::testing::ValuesIn(kQrcShared), qrcName);

} // namespace
