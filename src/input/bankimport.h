#pragma once
// The employees' bank particulars from CSV files, on the import frame:
//  - bank details: employee number, surname, bank number, branch number (one heading line); each
//    employee written gets his bank and branch and an empty account number (m1acno). A bank or
//    branch that is no whole number refuses the file; an employee not on file is offered for
//    creation after the check pass;
//  - account numbers: employee number, account number, surname, first name (the heading lines as
//    given); a non-empty account goes to m1acno and clears m1acnt; an employee not on file is
//    created with that number and no name. An account longer than 15 characters refuses the file.
#include "input/importrun.h"

#include <functional>

namespace qv {
class Progress;
}

namespace qv::import {

ImportResult runBankDetailsImport(const QString& path, Progress* progress = nullptr, std::function<void(int)> afterWrite = {});
ImportResult runAccountNumberImport(int headerLines, const QString& path, Progress* progress = nullptr,
                                    std::function<void(int)> afterWrite = {});

// "Employee <number> named <surname> ppt <pay point> not on file - Would you like to Create a Basic Employee Record? "
QString createQuestion(const QString& number, const QString& surname, const QString& ppt);

} // namespace qv::import
