// The allowance codes a company lacks are written once, as the code load keeps them: on a company
// made by the take-on run (which writes no US$ or brought-forward codes), paying in its own
// currency only or in US$ only, the Allowance Codes screen opened adds the built-in codes with the
// company's currency reading and a benefit's regular switch; Bulk Input opened and closed writes no
// code row; and a Bulk Input save, which loads the codes inside its own transaction, then finds
// nothing left to change. Without the Allowance Codes screen the first save adds them itself.
#include "input/bulkinput.h"
#include "screens/codes/qvearnscr.h"
#include "screens/input/qvbulkscr.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QApplication>

using qv::dm;

namespace {

struct Mode {
    const char* mode;
    const char* usd;   // the US$ switch codes 103, 106 and 107 are kept with
};

class AllowCodesInLine : public qvtest::PayRunCompany<::testing::TestWithParam<Mode>> {
protected:
    // The take-on company paying in `mode` ("N" its own currency, "A" US$), with one employee.
    void makeCompany(const char* mode)
    {
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        // The company's currency mode, as the company parameters screen keeps it.
        exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {QString::fromLatin1(mode)});
        createEmployee(QStringLiteral("  123"), ppt);
        setSalary(QStringLiteral("  123"), 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
    }
    static QString codes() { return qvtest::tableRows(QStringLiteral("QVALLOW"), false).join(QLatin1Char('\n')); }
    static QString allowField(int code, const char* column)
    {
        return scalar(QStringLiteral("select %1 from qvallow where a1comp = 'ABC' and a1allow = ?").arg(QLatin1String(column)), {code})
            .toString()
            .trimmed();
    }
    static int count(int code)
    {
        return scalar(QStringLiteral("select count(*) from qvallow where a1comp = 'ABC' and a1allow = ?"), {code}).toInt();
    }
    template <class Screen>
    static void openAndClose()
    {
        auto s = std::make_unique<Screen>();
        s->show();
        QApplication::processEvents();
        s->close();
        QApplication::processEvents();
        if (dm().ibquorin.isOpen()) dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
    }
    // A housing allowance of 50 keyed for the employee, as the screen's save keys it.
    void saveAllowance()
    {
        ASSERT_TRUE(qv::bulkSave({QStringLiteral("  123"), qv::BulkType::Allowance, 14, 0, 50, false, false}))
            << dialogs->texts().join('|').toStdString();
        ASSERT_TRUE(qv::a003startup());
    }
};

TEST_P(AllowCodesInLine, TheAllowanceCodesScreenWritesTheBuiltInCodesAsTheLoadKeepsThemAndBulkInputOpenedWritesNone)
{
    {
        const Mode& m = GetParam();
        makeCompany(m.mode);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(count(103), 0) << "the take-on writes no brought-forward codes";

        const QString taken = codes();
        openAndClose<qv::Tqvbulk>();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(codes(), taken) << "Bulk Input only opened and closed";

        openAndClose<qv::Tqvearn>();
        ASSERT_FALSE(HasFatalFailure());
        for (int code : {103, 106, 107}) {
            ASSERT_EQ(count(code), 1) << code;
            EXPECT_EQ(allowField(code, "a1nstflag"), QLatin1String(m.usd)) << code;
        }
        EXPECT_EQ(allowField(100, "a1nstflag"), QLatin1String("Y")) << "the US$ salary is US$ in every mode";
        EXPECT_EQ(allowField(104, "a1nstflag"), QLatin1String("N"));
        EXPECT_EQ(allowField(107, "a1reg"), QLatin1String("Y")) << "a benefit is regular";

        const QString written = codes();
        openAndClose<qv::Tqvbulk>();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(codes(), written) << "Bulk Input opened and closed after the Allowance Codes screen";
        saveAllowance();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(codes(), written) << "the save's load found the codes in line";
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2allow = 14 and e2amt = 50")).toInt(), 1);
    }
}

TEST_P(AllowCodesInLine, WithoutTheAllowanceCodesScreenTheFirstBulkSaveAddsTheCodesInLine)
{
    {
        const Mode& m = GetParam();
        makeCompany(m.mode);
        ASSERT_FALSE(HasFatalFailure());
        openAndClose<qv::Tqvbulk>();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(count(103), 0) << "opened and closed";
        saveAllowance();
        ASSERT_FALSE(HasFatalFailure());
        for (int code : {103, 106, 107}) {
            ASSERT_EQ(count(code), 1) << code;
            EXPECT_EQ(allowField(code, "a1nstflag"), QLatin1String(m.usd)) << code;
        }
        EXPECT_EQ(allowField(105, "a1reg"), QLatin1String("Y"));
    }
}

INSTANTIATE_TEST_SUITE_P(CurrencyMode, AllowCodesInLine, ::testing::Values(Mode{"N", "N"}, Mode{"A", "Y"}),
                         [](const ::testing::TestParamInfo<Mode>& i) { return std::string(i.param.mode[0] == 'N' ? "OwnCurrency" : "UsDollars"); });

} // namespace
