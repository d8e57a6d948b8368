#pragma once
// "Client Data Read" (Tqvinputclient): a client's personal-details or year-to-date export read into
// this company (input/clientimport.h). The option box chooses the file kind ("YTD" at opening; a
// double-click toggles it). One run per opening; the screen closes after it.
#include "screens/input/bankfilescr.h"

class QComboBox;

namespace qv {

class Tqvinputclient : public BankFileScreen {
public:
    explicit Tqvinputclient(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    QString defaultName() const override;
    QString question() const override;
    bool runFile(const QString& path) override;

private:
    QComboBox* cmbad;
    bool shown_ = false;
};

// Registers "Tqvinputclient" for the menu.
void installClientScreen();

} // namespace qv
