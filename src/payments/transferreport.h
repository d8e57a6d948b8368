#pragma once
// The transfer file run of the Common Reports screen (report 55): the paying company bank chosen
// in its box, the run's options read from the screen's boxes, and the file written by
// qv::writepayfile with its outcome shown. The run is not one of the report engine's: it reads
// QVBTRANSFER only, and writes nothing but the file and the remembered notification method or
// Innbucks mark (in writepayfile's own run transaction).
#include "payments/transferfiles.h"
#include "reports/common/commonrun.h"

#include <QString>

namespace qv {

// The paying account set of the company-bank box: 1 to 5 for "First Bank" ... "Fifth Bank", 1 for
// any other text (the box turns any other text into "First Bank").
int payingSetOfBox(const QString& cmbbank);

// What the screen shows of the chosen paying set (choosecobank): its account, its bank number and
// name, its US$ flag ("Y"/"N") and the caption "US$ Acnt <bank>" or "ZWG Acnt <bank>". Reads the
// company bank row afresh; a company without one shows empty values.
struct PayingBankChoice {
    int set = 1;
    int bank = 0;
    QString payacnt, payusd, bankname, caption;
};
PayingBankChoice choosecobank(const QString& cmbbank);

// The transfer run of the current request (service letter, payment method, pay-point range) and
// the screen's boxes; the path is the request's output file path.
TransferRun commonTransferRun(const CommonRunBoxes& boxes);

// The currency ("Y" US$, "N" ZWG) the run of these boxes pays, read with the company bank row.
QString commonTransferCurrency(const CommonRunBoxes& boxes);

// The run itself: the file is written (or refused, with the reason shown: nothing else follows);
// the rows left out (0 or below) are named after "has been created". True when the file is in place.
bool runCommonTransferFile(const CommonRunBoxes& boxes);

} // namespace qv
