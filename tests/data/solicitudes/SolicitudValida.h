#pragma once
// An application without a single fault of the whole-application check: the realistic fixture of
// RellenoModelo.h with a CIF whose control character is right, only groups a services
// application may ask for, and every row of page 18 whose year is shown complete.
#include "RellenoModelo.h"

namespace relleno {

inline void RellenarValida(FormModel &m, bool obras)
{
    RellenarModelo(m, obras);
    m.EstablecerTexto(QStringLiteral("Eanif"), obras ? QStringLiteral("B45123452") : QStringLiteral("A45987658"));
    if (!obras)
        for (int t = 1; t <= 6; ++t)
            m.EstablecerCeldas(
                FormModel::Nombre(QStringLiteral("Sgrupos"), t),
                {{t <= 2 ? QStringLiteral("OP").mid(t - 1, 1) : QString(), t <= 2 ? QStringLiteral("1") : QString()}});
    for (int n = 1; n <= 5; ++n)
        if (!m.Texto(FormModel::Nombre(QStringLiteral("E6bano"), n)).isEmpty())
            for (const char *campo : {"Eadmon", "Eparticular"})
                if (m.Texto(FormModel::Nombre(QString::fromLatin1(campo), n)).isEmpty())
                    m.EstablecerTexto(FormModel::Nombre(QString::fromLatin1(campo), n), QStringLiteral("0"));
}

} // namespace relleno
