// The year-end road after the roll to a new tax year, offscreen through the menu: a company made by
// the take-on run for December 2025 (pay point "  1", numbers "  123"), paid in ZWG by pay
// generation and closed by the pay update, then started on period 1 of 2026 by Start of Pay. With
// no pay update in 2026 yet, the Year End items open last year: Complete YTD Totals and the YTD
// TaRMS Export build 2025's returns over its updated periods (their figures those the runs stored),
// while the current-period TaRMS export stays in 2026 and, once January is paid, is January's;
// the printed totals give the ITF16 and the P6s their year, 2025; the year box chooses another year.
#include "common/outputnotices.h"
#include "support/payruncompany.h"

#include "app/qvmenuscr.h"
#include "common/text.h"
#include "periods/payupdate.h"
#include "platform/folders.h"
#include "platform/spreadsheet.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/periods/qvcodatesscr.h"
#include "screens/returns/qveytdreportscr.h"
#include "screens/returns/qvfdsdiscscr.h"
#include "screens/returns/qvqknssascr.h"
#include "screens/returns/qvqpp6scr.h"

#include "../reports/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kRoadElder = QStringLiteral("  123"), kRoadYounger = QStringLiteral("  124");

class YearEndRoad : public qvtest::PayRunCompany<> {
protected:
    MenuHooks savedHooks;
    RangeDialogs savedRanges;
    int december = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        TakeOnChoices base;
        base.code = QStringLiteral("ABC");
        base.paid = QStringLiteral("M");
        base.taxYear = 2025;
        base.name = QStringLiteral("Acme Trading");
        base.password = QStringLiteral("Se cret");
        const QDate today(2025, 12, 14);
        TakeOnChoices ch = setdefaults(base, takeOnPayDate(2025, base.paid, today));
        ch.paid = base.paid;
        ASSERT_TRUE(takeonrun(ch, today)) << dialogs->texts().join('|').toStdString();
        ctx().c2comp = QStringLiteral("ABC");
        ASSERT_TRUE(a003startup()) << dialogs->texts().join('|').toStdString();
        ppt = withoutTrailingBlanks(
            scalar(QStringLiteral("select min(p1ppt) from qvppt where p1comp = 'ABC' and p1ppt <> '999'")).toString());
        ASSERT_EQ(ppt, QStringLiteral("  1"));
        cost = scalar(QStringLiteral("select min(c1cost) from qvcost where c1comp = 'ABC'")).toString();
        exec(QStringLiteral("update qvcodates set c3crossrate = 25, c3usenostra = 'N' where c3comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
        // The contact that Start of Pay asks for, as the company details screen keeps it.
        exec(QStringLiteral("update qvcompany set c2contact = 'Tendai Moyo', c2cell = '0772123456', c2email = 'pay@acme.co.zw'"));
        createEmployee(kRoadElder, ppt);
        createEmployee(kRoadYounger, ppt);
        exec(QStringLiteral("update qvdates set d3birth = '01/06/1950' where d3comp = 'ABC' and d3number = ?"), {kRoadElder});
        for (const QString& n : {kRoadElder, kRoadYounger}) {
            setSalary(n, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
            exec(QStringLiteral("update qvmaster set m1tinno = ? where m1comp = 'ABC' and m1number = ?"),
                 {QStringLiteral("20001111") + n.trimmed().right(2), n});
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2taxyear, 2025);
        december = ctx().c2period;
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());

        // Start of Pay: period 1 of 2026 at the rate 25.
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        {
            auto start = std::make_unique<Tqvcodates>();
            start->show();
            QApplication::processEvents();
            ASSERT_EQ(start->viewyear(), 2026);
            start->edtcrossrateEnter();
            start->edtcrossrate->setText(QStringLiteral("25"));
            start->edtcrossrateExit();
            start->btnstartClick();
            ASSERT_FALSE(start->isVisible()) << dialogs->texts().join('\n').toStdString();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(ctx().c2taxyear, 2026);
        ASSERT_EQ(ctx().c2period, 1);
        ctx().accesslevel = QStringLiteral("Y");
        dialogs->clear();

        savedHooks = menuHooks();
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        savedRanges = rangeDialogs();
        installReturnScreens();
    }
    void TearDown() override
    {
        screens().setModalRunner({});
        for (const QString& n : screens().names())
            screens().unregisterScreen(n);
        menuHooks() = savedHooks;
        rangeDialogs() = savedRanges;
        PayRunCompany::TearDown();
    }

    // Opens the YTD Reports screen from `item` and hands it to `drive` while it is shown.
    void openFromMenu(const QString& item, const std::function<void(Tqveytdreport*)>& drive)
    {
        bool opened = false;
        screens().setModalRunner([&](QDialog* d) {
            auto* s = qobject_cast<Tqveytdreport*>(d);
            if (!s)
                return 0;
            opened = true;
            s->show();
            QApplication::processEvents();
            drive(s);
            return s->result();
        });
        auto menu = std::make_unique<Tqvmenu>();
        menu->click(item);
        EXPECT_TRUE(opened) << item.toStdString() << ": " << dialogs->texts().join('|').toStdString();
    }
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString box(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
};

TEST_F(YearEndRoad, CompleteYtdTotalsOfLastYearAfterTheRoll)
{
    const QString period = QString::number(december);
    openFromMenu(QStringLiteral("Ye&ar End|Complete YTD Totals"), [&](Tqveytdreport* s) {
        EXPECT_EQ(box(s, "edtscryear"), QStringLiteral("2025")) << "last year, while 2026 has no update";
        EXPECT_EQ(box(s, "edtupdates"), period);
        EXPECT_EQ(box(s, "edttoperiod"), period);
        EXPECT_TRUE(box(s, "edtfilename").contains(QStringLiteral(" 2025 Per "))) << box(s, "edtfilename").toStdString();
        // The report's three outputs are offered; nothing answers "not in this version".
        for (const char* b : {"btnpreview", "btnpdf", "btnexcel"})
            EXPECT_FALSE(child<QPushButton>(s, b)->isHidden()) << b;
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        child<QPushButton>(s, "btnexcel")->click();
    });
    EXPECT_FALSE(dialogs->texts().join('|').contains(QStringLiteral("not in this version"))) << dialogs->texts().join('|').toStdString();
    // 2025's figures: each employee's gross as the update stored it, less his non-taxable earnings
    // (the local net rounded up, code 101), which the totals list on a line of their own; his
    // credit as the pay run gave it.
    for (const QString& n : {kRoadElder, kRoadYounger}) {
        const double gross = num(QStringLiteral("select sum(t1gross) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025"), {n});
        const double nontaxable = num(QStringLiteral("select coalesce(sum(y.y1amt), 0) from qvytdallow y join qvallow a on a.a1comp = y.y1comp and "
                                                     "a.a1allow = y.y1allow where y.y1comp = 'ABC' and y.y1number = ? and y.y1year = 2025 and "
                                                     "a.a1type = 'N'"),
                                      {n});
        ASSERT_GT(gross, 0) << n.toStdString();
        EXPECT_EQ(cents(num(QStringLiteral("select y10a1amt from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = 103"), {n})),
                  cents(gross - nontaxable))
            << n.toStdString();
    }
    EXPECT_EQ(cents(num(QStringLiteral("select y10a1amt from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = 105"), {kRoadElder})),
              cents(num(QStringLiteral("select p2taxcredits from qvpaye where p2comp = 'ABC' and p2number = ? and p2taxyear = 2025"), {kRoadElder})));
}

TEST_F(YearEndRoad, TheYtdTarmsExportIsLastYearsAndTheCurrentOneStaysInTheNewYear)
{
    QString workbook, templ;
    openFromMenu(QStringLiteral("Ye&ar End|YTD TaRMS Export"), [&](Tqveytdreport* s) {
        EXPECT_EQ(box(s, "edtscryear"), QStringLiteral("2025"));
        EXPECT_EQ(box(s, "edttoperiod"), QString::number(december));
        child<QComboBox>(s, "cmbempno")->setCurrentText(QStringLiteral("No"));
        templ = child<QComboBox>(s, "cmbtemplate")->currentText() == QLatin1String("Yes") ? QStringLiteral("paye_template_3.xlsx")
                                                                                      : QStringLiteral("paye_template_2.xlsx");
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        child<QPushButton>(s, "btnexcel")->click();
        workbook = s->lastFile();
    });
    // No template of ZIMRA's is installed here: the operator is told the headings are the program's.
    templ = QDir::toNativeSeparators(QDir(progFolder()).filePath(templ));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Tarms Export Complete!\nThe template ") + templ +
                             QStringLiteral(" is not installed: the workbook has the program's own headings\n") + qv::writtenNotice(workbook)))
        << dialogs->texts().join('|').toStdString();
    Workbook book;
    ASSERT_TRUE(readXlsx(workbook, book)) << workbook.toStdString();
    const Worksheet& sheet = book.sheets.at(0);
    ASSERT_EQ(sheet.rowCount(), 3) << "the heading and 2025's two employees";
    for (int row = 2; row <= 3; ++row)
        EXPECT_TRUE(cellText(sheet.cell(row, 1)).startsWith(QStringLiteral("20001111"))) << row;

    // The Non-FDS return of 2025 holds no one (both were employed before February 2025): the
    // closing words say so.
    QString empty;
    openFromMenu(QStringLiteral("Ye&ar End|YTD TaRMS Export"), [&](Tqveytdreport* s) {
        child<QComboBox>(s, "cmbnonfds")->setCurrentText(QStringLiteral("Non-FDS"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        child<QPushButton>(s, "btnexcel")->click();
        empty = s->lastFile();
    });
    EXPECT_TRUE(QFile::exists(empty)) << "the empty return's workbook is still written";
    EXPECT_TRUE(dialogs->texts().join('|').contains(QStringLiteral(
        "Tarms Export Complete!\nThe return holds no employee: nobody employed from 01/02/2025 (Non-FDS) of the chosen pay points was "
        "paid in period")))
        << dialogs->texts().join('|').toStdString();

    openFromMenu(QStringLiteral("&Pay Run|TaRMS Earnings Export"), [&](Tqveytdreport* s) {
        EXPECT_EQ(box(s, "edtscryear"), QStringLiteral("2026")) << "the current period's export keeps the new year";
        s->reject();
    });

    // 2026's first period paid: its own TaRMS return from the month's figures.
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ctx().accesslevel = QStringLiteral("Y");
    QString current;
    openFromMenu(QStringLiteral("&Pay Run|TaRMS Earnings Export"), [&](Tqveytdreport* s) {
        EXPECT_EQ(box(s, "edtscryear"), QStringLiteral("2026"));
        EXPECT_EQ(box(s, "edtfromperiod"), QStringLiteral("1"));
        EXPECT_TRUE(box(s, "edtfilename").startsWith(QStringLiteral("ABC TaRMS 2026 Per 1 "))) << box(s, "edtfilename").toStdString();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        child<QPushButton>(s, "btnexcel")->click();
        current = s->lastFile();
    });
    Workbook now;
    ASSERT_TRUE(readXlsx(current, now)) << current.toStdString() << " " << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(now.sheets.at(0).rowCount(), 3) << "the heading and the two employees of January";
    // The elder's credit of the month: 75 US$ at January's rate 25, in a ZWG column.
    bool credit = false;
    for (int c = 1; c <= now.sheets.at(0).columnCount(); ++c)
        for (int row = 2; row <= 3; ++row)
            credit = credit || cents(now.sheets.at(0).cell(row, c).toDouble()) == 187500;
    EXPECT_TRUE(credit);
}

// The year box opens the year choice of the period-range dialog: another year shows its updates.
TEST_F(YearEndRoad, TheYearBoxChoosesAnotherYear)
{
    rangeDialogs().showperiodrange = [] {
        EXPECT_EQ(ctx().kindletter, QStringLiteral("G"));
        ctx().viewyear = 2026;
        return true;
    };
    openFromMenu(QStringLiteral("Ye&ar End|Complete YTD Totals"), [&](Tqveytdreport* s) {
        ASSERT_EQ(box(s, "edtscryear"), QStringLiteral("2025"));
        QLineEdit* year = child<QLineEdit>(s, "edtscryear");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(year, &press);
        EXPECT_EQ(box(s, "edtscryear"), QStringLiteral("2026"));
        EXPECT_EQ(box(s, "edtupdates"), QStringLiteral("0"));
        EXPECT_EQ(box(s, "edttoperiod"), QStringLiteral("0"));
        EXPECT_TRUE(box(s, "edtfilename").contains(QStringLiteral(" 2026 Per 0"))) << box(s, "edtfilename").toStdString();
        s->reject();
    });
}

// Last year's ITF16 and P6s after the roll: the printed Complete YTD Totals of 2025 set the
// return's year, the ITF16 screen builds 2025's return (a TAX record and a P6 row for each
// employee, the trailer's count theirs) and the P6 screen prints 2025's certificates.
TEST_F(YearEndRoad, LastYearsItf16AndP6sAfterTheRoll)
{
    installP6Screen();
    openFromMenu(QStringLiteral("Ye&ar End|Complete YTD Totals"), [&](Tqveytdreport* s) {
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        child<QPushButton>(s, "btnpdf")->click();
        EXPECT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
        s->reject();
    });
    EXPECT_EQ(scalar(QStringLiteral("select p7taxyear from qvparam where p7comp = 'ABC'")).toInt(), 2025);
    ASSERT_TRUE(a003startup());
    ctx().accesslevel = QStringLiteral("Y");
    ctx().p7flag89 = QStringLiteral("N");
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    QString folder;
    {
        Tqvfdsdisc itf16;
        itf16.show();
        QApplication::processEvents();
        EXPECT_EQ(box(&itf16, "edtscryear"), QStringLiteral("2025"));
        const std::pair<const char*, QString> details[] = {{"edttinnumber", QStringLiteral("2000123456")},
                                                           {"edtpaddr1", QStringLiteral("1 Main Road")},
                                                           {"edtcontact", QStringLiteral("T Moyo")},
                                                           {"edtcell", QStringLiteral("0772000000")},
                                                           {"Edtemail", QStringLiteral("pay@acme.co.zw")}};
        for (const auto& [name, text] : details) {
            QLineEdit* e = child<QLineEdit>(&itf16, name);
            e->setText(text);
            emit e->editingFinished();
        }
        child<QPushButton>(&itf16, "btnupdate")->click();
        folder = box(&itf16, "edtfolder");
        QDir(folder).removeRecursively();
        child<QPushButton>(&itf16, "btncreate")->click();
    }
    QList<QByteArray> records;
    QDirIterator it(folder, {QStringLiteral("*.fds")});
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                records << l.trimmed();
    }
    ASSERT_EQ(records.size(), 4) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(records[0].startsWith("HDR2025"));
    EXPECT_EQ(records[3].mid(3, 6), QByteArray("000002")) << "the trailer counts the TAX records";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC' and p8year = 2025")).toInt(), 2);

    Tqvqpp6 p6;
    p6.show();
    QApplication::processEvents();
    EXPECT_EQ(box(&p6, "edtscryear"), QStringLiteral("2025"));
    QDir(box(&p6, "edtpfolder")).removeRecursively();
    child<QPushButton>(&p6, "btnpdf")->click();
    EXPECT_EQ(qvtest::pdfPageCount(p6.lastFile()), 3) << "2025's two certificates and the totals";
    // The employer of a company's return is the company, whatever the pay point is called.
    const QString point = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    ASSERT_NE(point, QStringLiteral("Acme Trading"));
    for (int page : {0, 1}) {
        const QStringList lines = qvtest::pdfPageLines(p6.lastFile(), page);
        EXPECT_TRUE(lines.contains(QStringLiteral("Employer's Name Acme Trading"))) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains(point)) << point.toStdString();
    }
}

// Last year's NSSA P4 after the roll, from the Year End menu: the year box chooses 2025 and the
// return holds its insurable earnings and contributions as the update stored them.
TEST_F(YearEndRoad, LastYearsNssaP4FromTheYearBox)
{
    installNssaScreens();
    rangeDialogs().showperiodrange = [] {
        if (ctx().kindletter == QStringLiteral("G"))
            ctx().viewyear = 2025;
        return true;
    };
    QString workbook;
    bool opened = false;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = dynamic_cast<Tqvqknssa*>(d);
        if (!s)
            return 0;
        opened = true;
        s->show();
        QApplication::processEvents();
        QLineEdit* year = child<QLineEdit>(s, "edtscryear");
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(year, &release);
        EXPECT_EQ(year->text(), QStringLiteral("2025"));
        EXPECT_EQ(box(s, "edttoperiod"), QString::number(december));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(s, &f8);
        workbook = s->excelPath().chopped(4) + QStringLiteral(".xlsx");
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Ye&ar End|Year to Date Reports|NSSA P4"));
    ASSERT_TRUE(opened) << dialogs->texts().join('|').toStdString();
    Workbook book;
    ASSERT_TRUE(readXlsx(workbook, book)) << workbook.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const Worksheet& sheet = book.sheets.front();
    long long insurable = 0, contributions = 0;
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        insurable += cents(sheet.cell(row, 11).toDouble());
        contributions += cents(sheet.cell(row, 12).toDouble());
    }
    EXPECT_GT(insurable, 0);
    EXPECT_EQ(insurable, cents(num(QStringLiteral("select sum(t1nssai) from qvtran where t1comp = 'ABC' and t1year = 2025"))));
    EXPECT_EQ(contributions, cents(num(QStringLiteral("select sum(t1nssae + t1nssac) from qvtran where t1comp = 'ABC' and t1year = 2025"))));
}

} // namespace
