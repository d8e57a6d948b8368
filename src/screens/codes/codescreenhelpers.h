#pragma once
// Small helpers that several code-table screens share, one definition for all of them (a screen
// names the ones it uses: `using codescr::Busy;` in its file-local namespace).
#include "common/flagtexts.h"

#include <QString>

namespace qv::codescr {

// The currency box's word for US dollars.
inline const QString kUsd = QStringLiteral("US$");

// The Yes/No box text of a stored one-letter flag.
inline QString yesNo(const QString& flag) { return flag == flagtext::kY ? flagtext::kYes : flagtext::kNo; }

// Keeps `n` raised while it lives, so that the boxes' change handlers leave the screen's own
// changes alone.
struct Busy {
    explicit Busy(int& n) : n_(n) { ++n_; }
    ~Busy() { --n_; }
    int& n_;
};

} // namespace qv::codescr
