#pragma once
// The company's contact and registration details and its own outgoing-mail account ("Company
// Contacts"): read from the company, parameter, settings and mail (QVEMAIL) rows, and saved back
// whole. The mail password never sits in the database or on the screen: it is kept in the
// keyring (platform/keyring.h) under the company's key, a password still stored in the clear is
// moved there at the first save, and a save without a new password keeps the one there. The
// built-in mail account is never shown or copied: the details are the company's own.
#include <QString>

namespace qv {

struct CompanyDetails {
    QString addr1, addr2, addr3, paddr1, paddr2, paddr3, phone, email, contact, cell, zimraclientno, tinno, nssano, necno,
        pensionno, clifeno, wcifcode, farmer, farmname, district, aemail, memail;
    // The mail account: the password typed for a change (empty: the one kept stays).
    QString eserver, eusername, epassword, sslmethod, sslversion, port;
    QString companyName;   // shown when the company is not a farm
    bool passwordKept = false;   // a password is kept for the company (in the keyring or still in the row)
};

// The key under which the company's mail password is kept.
QString mailPasswordKey(const QString& comp);

// Reads the details of the current company; false when its company row is missing.
bool readCompanyDetails(CompanyDetails& d);
// The name the "Trading as" / "Farm Name" box shows for the farm switch shown.
QString shownTradingName(const QString& farmer, const QString& storedFarmName, const QString& companyName);
// The address split over C2EMAIL (the first 25 characters) and P7XEMAIL (the rest).
void splitEmail(const QString& email, QString& c2email, QString& p7xemail);

enum class DetailsSave { Written, Refused, Failed };
// Checks everything (widths of the e-mail address, mail server and user name; the life insurance
// code and the port as whole numbers; the rows there), keeps a new or old clear password in the
// keyring, then writes the four rows in one transaction. On success "Company Details have now
// been updated" is shown.
DetailsSave saveCompanyDetails(const CompanyDetails& d);

} // namespace qv
