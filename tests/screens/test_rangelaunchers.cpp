// The launchers of the range and folder dialogs: each dialog is shown modally through the screen
// registry and freed afterwards, also when it ends with an error; the install function registers
// the dialogs and gives the screens' shared year box its dialog.
#include "screens/reports/reportscreens.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QTableWidget>
#include <stdexcept>

namespace {

using qv::ctx;

// Every test here starts with company ABC, its 2024 year in the context and twelve stored pay
// periods, so the range dialogs have rows to offer.
class RangeLaunchers : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase("ABC"));
        addCompany(QStringLiteral("ABC"), QStringLiteral("Abc Traders"), 2024, 5, QStringLiteral("25/05/2024"));
        addParam(QStringLiteral("ABC"));
        qv::Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2024;
        c.viewyear = 2024;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.c2paid = QStringLiteral("M");
        for (int p = 1; p <= 12; ++p) {
            // The period number doubles as the month, padded to two digits: p = 3 gives
            // 25/03/2024, used for both the pay day and the end day.
            const QString day = QStringLiteral("25/%1/2024").arg(p, 2, 10, QLatin1Char('0'));
            sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY) values ('ABC', 2024, ?, ?, ?)"),
                {p, day, day});
        }
    }
    void TearDown() override
    {
        // The runners set by the tests capture their locals by reference. They and the dialog
        // hooks are emptied here so that no later test calls into one that has finished.
        qv::screens().setModalRunner({});
        qv::rangeDialogs() = {};
        LoaderTest::TearDown();
    }
};

// ---- launchers ----------------------------------------------------------------------------------

TEST_F(RangeLaunchers, LaunchersShowEachDialogModallyAndFreeIt)
{
    struct Seen {
        QString name, title;
        // A QPointer turns null when its dialog is destroyed, which lets the test prove the
        // freeing without touching freed memory.
        QPointer<QDialog> dialog;
    } seen;
    bool choose = true;
    qv::screens().setModalRunner([&](QDialog* d) {
        // The runner ends the dialog itself, by a click on the first row or by a reject, so no
        // event loop waits for an operator.
        seen.name = d->objectName();
        d->show();
        seen.title = d->windowTitle();
        seen.dialog = d;
        if (auto* g = d->findChild<QTableWidget*>(QStringLiteral("dbgfromperiod")); g && choose && g->rowCount() > 0)
            emit g->cellClicked(0, 0);
        else
            d->reject();
        return d->result();
    });
    ctx().kindletter = QStringLiteral("F");
    // The range starts at 3 to 6, so the 1 expected below can only come from the click on the
    // first period.
    ctx().fromperiod = 3;
    ctx().toperiod = 6;
    EXPECT_TRUE(qv::showperiodrange());
    EXPECT_EQ(seen.name, "qvaperrange");
    EXPECT_EQ(seen.title, "Pay Period Range");
    EXPECT_TRUE(seen.dialog.isNull());
    EXPECT_EQ(ctx().fromperiod, 1);

    choose = false;
    EXPECT_FALSE(qv::showperiodrange());
    ctx().outfileext = QStringLiteral("pdf");
    EXPECT_FALSE(qv::showexfolder());
    EXPECT_EQ(seen.title, "Change PDF Folder");
    EXPECT_TRUE(seen.dialog.isNull());
    EXPECT_FALSE(qv::showcostrange());
    EXPECT_EQ(seen.title, "Cost Centre Range");
    EXPECT_FALSE(qv::showpprange());
    EXPECT_EQ(seen.title, "Pay Point / Employee Range");
    EXPECT_TRUE(seen.dialog.isNull());

    // an error inside the dialog frees it and reaches the caller unchanged
    qv::screens().setModalRunner([&](QDialog* d) -> int {
        // The pointer is taken before the throw, as nothing after it runs. The lambda names int as
        // its return type because a body without a return would give void.
        seen.dialog = d;
        throw std::runtime_error("inside the dialog");
    });
    EXPECT_THROW(qv::showcostrange(), std::runtime_error);
    EXPECT_TRUE(seen.dialog.isNull());
}

TEST_F(RangeLaunchers, InstalledForTheMenuAndTheSharedYearBox)
{
    qv::installReportScreens();
    for (const char* name : {"Tqvaperrange", "Tqvaprange", "Tqvacostrange", "Tqvexfolder"})
        EXPECT_TRUE(qv::screens().has(QString::fromLatin1(name))) << name;
    QString kind;
    qv::screens().setModalRunner([&](QDialog* d) {
        kind = ctx().kindletter;
        d->show();
        auto* years = d->findChild<QComboBox*>(QStringLiteral("cmbyear"));
        // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the signal
        // is emitted by hand on the next line.
        years->setCurrentIndex(years->findText(QStringLiteral("2023")));
        emit years->activated(years->currentIndex());
        return d->result();
    });
    qv::PlainTextField yearBox;
    qv::n25chgyear(yearBox);
    // The letter was copied while the dialog was open. The year started at 2024, so 2023 in both
    // the context and the box shows that the choice reached them.
    EXPECT_EQ(kind, "G");
    EXPECT_EQ(ctx().viewyear, 2023);
    EXPECT_EQ(yearBox.text(), "2023");
}

} // namespace
