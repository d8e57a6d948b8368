// The leave allowance import from the "Leave Allow" choice of the allowance import screen, opened
// from its menu item, over a company made by the take-on run whose employee was paid in periods 1
// and 2 by pay generation and closed by the pay update, period 3 started through Start of Pay:
// the screen shows the last updated period with the pay date the runs stored, a click opens the
// period dialog, and the period chosen there is the one the import is for: a closed one, which
// keeps the allowance the pay update stored.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/input/importscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

using qv::ctx;

namespace {

const QString kQpcLeaver = QStringLiteral("   10");

class QpcLeaveAllowImport : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        createEmployee(kQpcLeaver, ppt);
        setSalary(kQpcLeaver, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(2);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
        ASSERT_TRUE(folder.isValid());
        ctx().csvfolder = folder.path();
        qv::installImportScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            opened << d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            if (d->isVisible()) d->reject();
            return d->result();
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        PayRunCompany::TearDown();
    }
    template <typename T = QLineEdit>
    static T* w(QDialog* d, const char* name)
    {
        T* x = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    static QString allowances()
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select t1period, t1lveallow from qvtran where t1comp = 'ABC' and t1number = ? "
                                                            "and t1period > 0 order by t1period"),
                                             {kQpcLeaver});
        while (q.next()) out << q.value(0).toString() + QLatin1Char('|') + QString::number(q.value(1).toDouble());
        return out.join(QLatin1Char(';'));
    }
    // The pay date the runs stored for the period, as the screen writes it out.
    static QString longPayDate(int period)
    {
        const QString stored = scalar(QStringLiteral("select trim(t1paydate) from qvtran where t1comp = 'ABC' and t1number = ? and "
                                                     "t1period = ?"),
                                      {kQpcLeaver, period})
                                   .toString();
        const QDate d = QDate::fromString(stored, QStringLiteral("dd/MM/yyyy"));
        EXPECT_TRUE(d.isValid()) << stored.toStdString();
        return QLocale(QLocale::English).toString(d, QStringLiteral("d MMMM yyyy"));
    }

    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QStringList opened;
    QTemporaryDir folder;
};

TEST_F(QpcLeaveAllowImport, ThePeriodChosenOnTheScreenIsTheOneImportedForAndAClosedOneKeepsItsAllowance)
{
    QFile f(folder.filePath(QStringLiteral("ABC bonus.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Leave allowances\nNo,Amount\n10,250.5,Moyo\n");
    f.close();
    // The leave each closed period allowed, as the pay update stored it.
    const QString stored = allowances();
    const QStringList periods = stored.split(QLatin1Char(';'));
    ASSERT_EQ(periods.size(), 2) << stored.toStdString();
    ASSERT_TRUE(periods[0].startsWith(QStringLiteral("1|")) && periods[1].startsWith(QStringLiteral("2|"))) << stored.toStdString();
    const QString first = longPayDate(1), second = longPayDate(2);
    ASSERT_NE(first, second);
    qv::RangeDialogs saved = qv::rangeDialogs();
    int asked = 0;
    qv::rangeDialogs().showperiodrange = [&asked] {
        ++asked;
        ctx().fromperiod = ctx().toperiod = 1;
        return true;
    };
    opened.clear();
    drive = [&](QDialog* d) {
        EXPECT_EQ(ctx().viewyear, historyYear);
        ctx().toperiod = 2;
        EXPECT_FALSE(w(d, "edttoperiod")->isVisible());
        QTest::mouseClick(w<QPushButton>(d, "btnoptions"), Qt::LeftButton);
        w<QComboBox>(d, "cmbad")->setCurrentText(QStringLiteral("Leave Allow"));
        ASSERT_TRUE(w(d, "edttoperiod")->isVisible());
        EXPECT_TRUE(w<QLabel>(d, "lbltoperiod")->isVisible());
        EXPECT_EQ(w<QLabel>(d, "lbltoperiod")->text(), QStringLiteral("Pay Period"));
        EXPECT_EQ(w(d, "edttoperiod")->text(), QStringLiteral("2"));
        EXPECT_EQ(w(d, "edttodate")->text(), second);
        QTest::mouseClick(w(d, "edttodate"), Qt::LeftButton);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(w(d, "edttoperiod")->text(), QStringLiteral("1"));
        EXPECT_EQ(w(d, "edttodate")->text(), first);
        ctx().toperiod = 2;   // whatever else moves the context's range, the box holds the choice
        w<QComboBox>(d, "cmbppt")->setCurrentText(QStringLiteral("No"));
        auto* list = w<QTreeWidget>(d, "ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        dialogs->answer(qv::Answer::Yes);
        QTest::mouseClick(w<QPushButton>(d, "btnread"), Qt::LeftButton);
        const QStringList confirms = dialogs->texts(qv::ScriptedDialogs::Kind::Confirm);
        ASSERT_EQ(confirms.size(), 1);
        EXPECT_EQ(confirms[0], QStringLiteral("You are about to  Import Leave Allowances from ") +
                                   QFileInfo(folder.filePath(QStringLiteral("ABC bonus.csv"))).absoluteFilePath());
    };
    dialogs->clear();
    menu->click(QStringLiteral("ReadExcelAllowance1"));
    drive = nullptr;
    qv::rangeDialogs() = saved;
    qv::dm().ibquorin.commit();
    ASSERT_FALSE(opened.isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(opened.first(), QStringLiteral("qvinput"));
    // Period 1 is closed: the file is refused, naming it, and both periods keep what the pay
    // update stored.
    EXPECT_EQ(allowances(), stored) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts().join('|').contains(QStringLiteral("period 1 of %1 is closed").arg(historyYear))) << dialogs->texts().join('|').toStdString();
}

} // namespace
