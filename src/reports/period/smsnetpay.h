#pragma once
// Report 60 of the Common Reports: the employees paid by the chosen method whose cell number is
// good are selected; in the SMS run (printmode "S") each is sent his net-pay message through the
// gateway and the message is logged (backup/smsgateway.h).
#include <QString>

namespace qv {

// The message of the current employee (the payee's or joint account's identity and account when
// he is paid through another).
QString smsNetPayText(double net, const QString& fullname, const QString& account, const QString& id, bool throughAnother);
// The record step of report 60 for the current employee.
void smsnetrecord();

} // namespace qv
