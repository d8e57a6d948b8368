// The NSSA returns screen opened from its items of the main menu, offscreen: each item's caption,
// currency box and period boxes, the deductions list written as a PDF on F10 (read back by
// pdftotext), and a separate allowance run refused with its message.
#include "codescreenfixture.h"
#include "screens/returns/qvqknssascr.h"

#include "../reports/pdftext.h"

#include <QFile>
#include <QTest>

using qv::ctx;

namespace {

// Fixture with one employee of company ABC whose March 2025 figures are small enough to check by
// hand, plus the NSSA screens. Tests open a menu item through openItem, act on the dialog inside
// the body and copy out what they need, since the dialog is not used after openItem returns.
class NssaMenus : public CodeScreenTest {
protected:
    void SetUp() override
    {
        CodeScreenTest::SetUp();
        // c2f6 starts as N; the refusal test at the end switches it to Y before opening the
        // screen.
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025', c2paid = 'M', c2poweron = 'N', c2nssano = '12 345', "
                           "c2nec = 'E01', c2f6 = 'N' where c2comp = 'ABC'"));
        // The rate of 1.5 is what gives the deductions list its 15.00: 1.5 per cent of the 1,000
        // stored below.
        sql(QStringLiteral("insert into qvnec (n2nec, n2name, n2wcif) values ('E01', 'Engineering', 1.5)"));
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '001', 'Head Office')"));
        sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate) values "
                           "('ABC', 2025, 3, '31/03/2025', '31/03/2025', 1)"));
        sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('ABC', '999', 2025, 3, 'N')"));
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano, m1nec, m1current) values "
                           "('ABC', '00010', '001', 'Moyo', 'Tendai', 'N1', 'E01', 'Y')"));
        sql(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6etype) values ('ABC', '00010', 'P')"));
        sql(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start) values ('ABC', '00010', '05/03/1980', '01/01/2020')"));
        // The 45 of m3nssae and the 45 of m3nssac make up the 90.00 payable that the deductions
        // list must show.
        sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3nssae, m3nssac, m3nssai, m3salary, m3netsal) values "
                           "('ABC', '00010', 45, 45, 1000, 1000, 1000)"));
        // Period and pay date are repeated in the context, with the values of the stored rows.
        ctx().c2period = 3;
        ctx().c2paydate = QStringLiteral("31/03/2025");
        qv::installNssaScreens();
    }
};

TEST_F(NssaMenus, EachItemOpensTheScreenForItsReport)
{
    const struct {
        const char* item;
        const char* caption;
        bool years;     // the year and period boxes
        bool currency;  // the currency box
    } items[] = {
        {"nssareturns_currentperiod_currentwcifbreakdown", "Current WCIF Breakdown", false, false},
        {"nssareturns_ytdreturns_ytdnssap4", "YTD NSSA P4", true, false},
        {"nssareturns_ytdreturns_ytdwcifbreakdown", "YTD WCIF Breakdown", true, false},
        {"NSSAP42", "YTD NSSA P4", true, false},
    };
    for (const auto& k : items) {
        SCOPED_TRACE(k.item);
        QString caption;
        // Both start as the opposite of what is expected, so a body that was not run fails the
        // checks instead of passing them by chance.
        bool years = !k.years, currency = !k.currency;
        openItem(k.item, "qvqknssa", [&](QDialog* d) {
            caption = d->windowTitle();
            // isHidden reads the box's own state, so the answer does not hang on whether its
            // parents are on screen.
            years = !e(d, "edtfromperiod")->isHidden();
            currency = !c(d, "cmbzimd")->isHidden();
        });
        EXPECT_EQ(caption, QString::fromLatin1(k.caption));
        EXPECT_EQ(years, k.years);
        EXPECT_EQ(currency, k.currency);
    }
}

TEST_F(NssaMenus, CurrentWcifBreakdownPdfOnF10)
{
    // A default answer covers however many questions the F10 run puts, where a queued answer would
    // cover one.
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    QString path;
    openItem("nssareturns_currentperiod_currentwcifbreakdown", "qvqknssa", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvqknssa*>(d);
        QTest::keyClick(e(d, "edtfilename"), Qt::Key_F10);
        // The path is asked of the screen after F10 and kept outside the body, because the file is
        // read once the dialog has closed.
        path = s->pdfPath();
    });
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString() << " " << dialogs->texts().join('\n').toStdString();
    const QString text = qvtest::pdfPageLines(path, 1).join('\n');
    EXPECT_TRUE(text.contains("Current WCIF Breakdown")) << text.toStdString();
    EXPECT_TRUE(text.contains("An * Next to Salary indicates WCIF Includes Regular Earnings"));
    EXPECT_TRUE(text.contains("Tendai Moyo")) << text.toStdString();
}

// The current deductions: the item's pre-run check passes on a generated period; the PDF carries the
// list and its totals.
TEST_F(NssaMenus, CurrentDeductionsPdfOnF10)
{
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    QString path, caption;
    openItem("nssareturns_currentperiod_currentnssadeductions", "qvqknssa", [&](QDialog* d) {
        caption = d->windowTitle();
        QTest::keyClick(e(d, "edtfilename"), Qt::Key_F10);
        path = static_cast<qv::Tqvqknssa*>(d)->pdfPath();
    });
    // This item is not in the table of EachItemOpensTheScreenForItsReport, so its caption is
    // checked here.
    EXPECT_EQ(caption, "Current NSSA Deductions");
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString() << " " << dialogs->texts().join('\n').toStdString();
    const QStringList lines = qvtest::pdfPageLines(path, 1);
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("Company NSSA Number 12 345")) << text.toStdString();
    EXPECT_TRUE(text.contains("NSSA Payable 90.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Insurable NSSA 1,000.00")) << text.toStdString();
    // 105.00 is the 90.00 payable (45 + 45) plus 15.00, which is 1.5 per cent of 1,000.
    EXPECT_TRUE(text.contains("Total Due. 105.00")) << text.toStdString();
}

TEST_F(NssaMenus, SeparateAllowanceRunIsRefused)
{
    // The switch is stored before the screen is opened, so the refusal does not depend on a change
    // made while it is up.
    sql(QStringLiteral("update qvcompany set c2f6 = 'Y' where c2comp = 'ABC'"));
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    openItem("nssareturns_ytdreturns_ytdnssap4", "qvqknssa", [&](QDialog* d) { QTest::keyClick(e(d, "edtfilename"), Qt::Key_F5); });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No NSSA Deductions for a Separate Allowance Run"))) << dialogs->texts().join('\n').toStdString();
    // The refusal has to come before the preview question. With Yes as the default answer, a
    // question asked too early would let the report go on.
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Are you sure you want to Preview this report ")));
}

} // namespace
