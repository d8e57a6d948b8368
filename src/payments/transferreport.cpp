/*
 * Turns the boxes of the report screen into a transfer run, has the file written and tells the
 * operator the outcome. The paying bank and the currency go through the shared cobank() record:
 * the service letter is put in, f17readcobank fills it and foundflag tells whether a row was
 * there. runCommonTransferFile checks the bank choice, holds the payment-method switch only while
 * writepayfile works, then shows either the refusal or the created file with the payees left out.
 */
#include "payments/transferreport.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "payments/cobank.h"
#include "platform/dialogs.h"
#include "reports/engine/reportrequest.h"

#include <QSqlQuery>

namespace qv {

namespace {

bool yes(const QString& s) { return s == QLatin1String("Yes"); }

// The company's P7FLAG83 is the run's payment-method switch while the run reads the rows: "A" for
// the payment method "All", else the run's own method; the company's value comes back after it.
struct MethodSwitch {
    Context& c = ctx();
    // Declared after c because its initial value is read through c; swapping the two members would
    // read an unset reference.
    QString kept = c.p7flag83;
    explicit MethodSwitch(const QString& caption)
    {
        c.p7flag83 = caption == QLatin1String("All") ? QStringLiteral("A") : c.m1pmethod;
        // An empty method of the run counts as all methods, so the switch is never blank while the
        // rows are read.
        if (c.p7flag83.isEmpty())
            c.p7flag83 = QStringLiteral("A");
    }
    // Done in the destructor so that the company's value comes back even when the writing throws.
    ~MethodSwitch() { c.p7flag83 = kept; }
};

} // namespace

int payingSetOfBox(const QString& cmbbank)
{
    static const char* const names[] = {"First Bank", "Second Bank", "Third Bank", "Fourth Bank", "Fifth Bank"};
    for (int i = 0; i < 5; ++i)
        if (cmbbank == QLatin1String(names[i]))
            return i + 1;
    return 1;
}

PayingBankChoice choosecobank(const QString& cmbbank)
{
    PayingBankChoice p;
    p.set = payingSetOfBox(cmbbank);
    cobank().tfrletter = request().serviceletter;
    f17readcobank();
    if (ctx().foundflag == QLatin1String("Y")) {
        // The sets are indexed by the box number itself, 1 to 5, without taking one off.
        const CompanyBank::PayingSet& s = cobank().sets[size_t(p.set)];
        p.bank = s.bank;
        p.payacnt = s.acnt.trimmed();
        p.payusd = s.usdflag == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b3name from qvbnk where b3comp = ? and b3bank = ?"),
                                         {ctx().c2comp, s.bank});
        if (q.next())
            p.bankname = q.value(0).toString().trimmed();
    } else {
        p.payusd = QStringLiteral("N");
    }
    p.caption = (p.payusd == QLatin1String("Y") ? QStringLiteral("US$ Acnt") : QStringLiteral("ZWG Acnt")) + QLatin1Char(' ') + p.bankname;
    return p;
}

TransferRun commonTransferRun(const CommonRunBoxes& b)
{
    const Context& c = ctx();
    TransferRun run;
    run.letter = request().serviceletter;
    run.pmethod = c.m1pmethod;
    run.fromppt = c.fromppt;
    run.toppt = c.toppt;
    run.early = QStringLiteral("A");
    run.onebank = yes(b.boxes.cmbnec);
    run.bank = b.specificbank;
    run.branch = b.specificbranch;
    run.pptorder = yes(b.boxes.cmbpptorder);
    run.payset = payingSetOfBox(b.cmbbank);
    run.reference = b.edtreference.left(20);
    run.quote = yes(b.boxes.cmballperiods);
    run.notify = b.cmbnotification == QLatin1String("SMS") ? QStringLiteral("S") : QStringLiteral("E");
    // The US$ box is service T's "Output Amts in Cents", every other service's "Export US$ Amounts".
    if (run.letter == QLatin1String("T"))
        run.cents = yes(b.boxes.cmbusd);
    else
        run.exportusd = yes(b.boxes.cmbusd) ? QStringLiteral("Y") : QStringLiteral("N");
    run.path = vars().outfilepath;
    return run;
}

QString commonTransferCurrency(const CommonRunBoxes& boxes)
{
    const TransferRun run = commonTransferRun(boxes);
    cobank().tfrletter = run.letter;
    f17readcobank();
    if (ctx().foundflag != QLatin1String("Y")) {
        // Without a company row the record is emptied, so that values of an earlier read cannot
        // decide the currency. That wipes the letter too, hence it is set again.
        cobank() = CompanyBank{};
        cobank().tfrletter = run.letter;
    }
    return transferRunCurrency(run);
}

bool runCommonTransferFile(const CommonRunBoxes& boxes)
{
    // A specific bank and branch asked for but not chosen would pay every bank.
    if (yes(boxes.boxes.cmbnec) && (boxes.specificbank <= 0 || boxes.specificbranch <= 0)) {
        dialogs().message(QStringLiteral("Choose the Bank and Branch of the Specific Bank and Branch"));
        return false;
    }
    TransferFileResult r;
    {
        // An empty box falls back on the caption of the request. The inner block ends the switch
        // before any message is shown.
        MethodSwitch method(boxes.cmbpmethod.isEmpty() ? request().pmethodcaption : boxes.cmbpmethod);
        r = writepayfile(commonTransferRun(boxes));
    }
    if (!r.written) {
        dialogs().message(r.message);
        return false;
    }
    QString text = QStringLiteral("The file ") + vars().outfilepath + QStringLiteral(" has been created");
    if (!r.leftout.isEmpty())
        text += QStringLiteral("\nLeft out, paid nothing: ") + r.leftout.join(QStringLiteral("; "));
    dialogs().message(text);
    return true;
}

} // namespace qv
