#pragma once
// Payslips one PDF per employee, and each PDF e-mailed to its employee (runpdfeach, called by
// b67preview when the request asks for individual PDFs).
//
// The run selects the employees of the request (this company only), writes each one's payslip
// alone to "<period folder>/Pdf/Payslips/<title>.pdf" and, when e-mailing, sends that file, and
// only a file written for that employee in this run, to the one address of his personal record
// over the built-in mail account. With e-mailing the operator first approves the layout on the
// first employee's preview. A failed send ends the run after that employee. At the end the run
// names every employee who got no e-mail and why.
#include <QString>

namespace qv {

// The names of one employee in the file name and the e-mail.
struct SlipNames {
    QString first, surname, inits, sex;
};

// "#" + pay point + "-" + number, blanks removed, then one blank.
QString slipFileTag(const QString& ppt, const QString& number);
// The name in the file: first name and surname when sorted by first name ("F") and there is a
// first name; else the surname alone without initials; else initials (blanks removed) and surname.
QString slipFileName(const SlipNames& n, const QString& sortLetter);
// The file title: code, letter, " Pay ", the file date, "(period) ", the tag, the name and the
// first 15 characters of the pay point's name (a fixed-width name's padding left out).
QString slipFileTitle(const QString& comp, const QString& letter, const QString& filedate, int period, const QString& tag,
                      const QString& name, const QString& pptDesc);

struct SlipMailText {
    QString greeting, name, subject, html;
};
struct SlipMailInputs {
    SlipNames names;
    QString fileName;                 // the name of the file name (slipFileName)
    QString paydate;                  // "dd/mm/yyyy"
    QString comments[4];
    QString contact, cell, companyemail, originator;
};
// The greeting, subject and HTML body of one payslip e-mail; every text put into the HTML is
// escaped.
SlipMailText slipMailText(const SlipMailInputs& in);

inline const QString kEmailsSent = QStringLiteral("Email(s) Sent");
inline const QString kSmtpFailed = QStringLiteral("SMTP server authentication failed");
inline const QString kEmailSentFor = QStringLiteral("Email Sent for Employee ");
inline const QString kLayoutUnhappy = QStringLiteral("Click No if you are unhappy with this layout?");
inline const QString kLayoutSure = QStringLiteral("Are you sure you happy with this layout?");
inline const QString kNoEmailTo = QStringLiteral("No e-mail was sent to:");

} // namespace qv
