#pragma once
// The company bank context that every bank transfer writer reads: the company's QVCOBANK row
// (name, account prefix, file number, query e-mail and five paying account sets with their US$
// flags) copied into cobank() by f17readcobank.
#include <QString>
#include <array>

namespace qv {

struct CompanyBank {
    QString preacnt;           // account prefix put in front of mobile-money accounts (at most 8)
    QString bankname;          // B4NAME
    int fileid = 0;            // running number of the bank transfer disc
    QString qemail;            // query e-mail
    struct PayingSet {
        int bank = 0, branch = 0;
        QString sortcode, recid, senderid, acnt;
        QString usdflag;       // "Y" the set pays US$, "N" the local currency
    };
    std::array<PayingSet, 6> sets{};   // sets 1..5
    QString tfrletter;         // the transfer service being written (set by the transfer runs)
};

CompanyBank& cobank();

// Reads the company's QVCOBANK row: foundflag "Y" and every value above, or foundflag "N" with the
// values left as they were. A set's empty account falls back to the prefix followed by its older
// account column; an empty US$ flag becomes "Y" for currency mode "A" or the Stanbic US$ service
// ("J"), else "N". Set 1 also gives the company's bank number and account (companybank,
// companyacnt).
void f17readcobank();

} // namespace qv
