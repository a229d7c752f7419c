/*
 * Compares dotted version texts as numbers, so "10.0" is newer than "9.9" even though a plain text
 * comparison would order them the other way.
 */
#include "Versiones.h"

#include <QStringList>

#include <array>

namespace {
std::array<qlonglong, 4> Partes(const QString &texto)
{
    const QStringList trozos = texto.split(QLatin1Char('.'));
    std::array<qlonglong, 4> partes{};
    for (qsizetype i = 0; i < 4 && i < trozos.size(); ++i) {
        // The fourth part keeps whatever follows it, so "1.2.3.4.5" has a fourth part "4.5" (0).
        const QString parte = i < 3 ? trozos.at(i) : trozos.mid(3).join(QLatin1Char('.'));
        bool ok = false;
        const qlonglong valor = parte.trimmed().toLongLong(&ok);
        // A part that does not parse becomes 0, so "1.x" equals "1.0".
        partes[static_cast<size_t>(i)] = ok ? valor : 0;
    }
    return partes;
}
} // namespace

int CompararVersiones(const QString &a, const QString &b)
{
    const auto pa = Partes(a);
    const auto pb = Partes(b);
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i] < pb[i])
            return -1;
        if (pa[i] > pb[i])
            return 1;
    }
    return 0;
}
