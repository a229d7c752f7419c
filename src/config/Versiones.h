#pragma once
// Dotted version texts ("1.6", "10.0.2").
#include <QString>

// Compares two version texts part by part as numbers: each is cut at its '.' into at most
// four parts (the fourth keeps the rest), missing parts count as 0, a part that is not a whole
// number counts as 0. Answers -1, 0 or 1 (a older, equal, newer than b). Raises nothing.
int CompararVersiones(const QString &a, const QString &b);
