#pragma once
// Bank transfer layouts: rows of the user-report table QVREPORT numbered above 1000 that name, for
// one bank or mobile-money service, the fields of a transfer line in order (up to fifteen field
// kinds, each with a width). Twelve standard layouts 1001 to 1012 are the program's own; user
// layouts are numbered above 1020. Only the company's own rows are read and written.
//
// The writers post through the data module's QVREPORT component; the caller holds them in one
// qv::RunTransaction.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace qv {

inline constexpr int kHighestFieldKind = 29;
inline constexpr int kLayoutPositions = 15;
inline constexpr int kFirstStandardLayout = 1001;
inline constexpr int kLastStandardLayout = 1012;
inline constexpr int kFirstUserLayout = 1021;

// The names of the field kinds 0 to kHighestFieldKind ("Blank", "Account", ...).
const QStringList& transferFieldNames();

struct LayoutBank {
    QString name;
    QString letter;
};
// The banks of the layouts in their order ("AgriBank" F ... "Other" O).
const std::vector<LayoutBank>& layoutBanks();
// The letter of a bank name ("" for none) and the name of a letter ("" for none).
QString layoutBankLetter(const QString& name);
QString layoutBankName(const QString& letter);

struct TransferLayout {
    int number = 0;
    QString name;
    QString letter;                       // R2MY
    QString rdnames;                      // R2RDNAMES, kept as read
    std::array<int, kLayoutPositions> kinds{};
    std::array<int, kLayoutPositions> widths{};
};

// The standard layout of a number 1001 to 1012; none for any other number.
std::optional<TransferLayout> standardTransferLayout(int number);

// h117transfernames: the field-kind names and the layout banks (the lists above).
void h117transfernames();
// h130postlayout: the company's row of the layout's number edited, or inserted; a kind above the
// highest kind number gets width 0. R2RDNAMES is written only when the row is new. The layout then
// is the one in hand: exportno, located and loaded (h04locatereport).
void h130postlayout(const TransferLayout& layout);
// h121stdlayouts: posts the standard layout `number`; false (nothing written) for another number.
bool h121stdlayouts(int number);
// h120tfrlayouts: posts layout 1001, and each of 1002 to 1012 that the company does not have.
void h120tfrlayouts();

// The company's layout of a number; none when it has no such row.
std::optional<TransferLayout> readTransferLayout(int number);
// The company's layouts (numbers above 1000) in number order.
std::vector<TransferLayout> companyTransferLayouts();
// Deletes the company's layout of a number; false when there was none.
bool deleteTransferLayout(int number);

} // namespace qv
