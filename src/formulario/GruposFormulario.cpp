/*
 * Implements the six group grids as one list read across rows, and the arrow keys and pair
 * deletion over that list. BorrarGrupo copies all six grids, shifts the later pairs back one place
 * in reading order in the copies, and writes every grid back through the model in one batch.
 */
#include "GruposFormulario.h"

#include "FormModel.h"
#include "InterfazUsuario.h"
#include "TablasFormulario.h"
#include "common/Error.h"

#include <QList>
#include <QStringList>

#include <array>

QString GridGrupos(int n) { return FormModel::Nombre(QStringLiteral("Sgrupos"), n); }

int NumeroGridGrupos(const QString &tabla)
{
    // The name must be "Sgrupos" plus exactly one character: "Sgrupos12" is too long, and a
    // non-digit gives digitValue -1, so both give 0, as does "Sgrupos7".
    if (!tabla.startsWith(QLatin1String("Sgrupos")) || tabla.size() != 8)
        return 0;
    const int n = tabla.back().digitValue();
    return n >= 1 && n <= kGridsGrupos ? n : 0;
}

std::optional<CeldaGrupo> MoverGrupo(const FormModel &modelo, CeldaGrupo desde, bool derecha)
{
    CeldaGrupo a = desde;
    if (derecha) {
        // Moving right from grid 6 row 2 gives grid 1 row 3; moving left from grid 1 row 0 gives
        // grid 6 row -1, which is refused below.
        if (++a.grid > kGridsGrupos) {
            a.grid = 1;
            ++a.fila;
        }
    } else if (--a.grid < 1) {
        a.grid = kGridsGrupos;
        --a.fila;
    }
    if (a.fila < 0 || a.fila >= modelo.Filas(GridGrupos(a.grid)))
        return std::nullopt;
    return a;
}

bool BorrarGrupo(FormModel &modelo, const QString &grid, InterfazUsuario &usuario)
{
    const int g = NumeroGridGrupos(grid);
    if (g == 0)
        throw ErrorVelmoran(QStringLiteral("«%1» no es una tabla de grupos.").arg(grid));
    const int fila = modelo.FilaActual(grid);
    // Column 0 holds the group; when it is empty, there is no pair to delete.
    if (modelo.Celda(grid, 0, fila).isEmpty()) {
        usuario.Informar(kNoHayDatos);
        return false;
    }
    if (!usuario.Confirmar(kPreguntaBorrar))
        return false;

    std::array<QList<QStringList>, kGridsGrupos> celdas;
    int filasMax = 0;
    for (int n = 1; n <= kGridsGrupos; ++n) {
        celdas[n - 1] = modelo.Celdas(GridGrupos(n));
        filasMax = std::max(filasMax, static_cast<int>(celdas[n - 1].size()));
    }
    // The list in reading order, over the places that exist.
    QList<CeldaGrupo> lugares;
    // Grids may have different row counts, so places past a grid's last row are left out of the
    // reading order.
    for (int f = 0; f < filasMax; ++f)
        for (int n = 1; n <= kGridsGrupos; ++n)
            if (f < celdas[n - 1].size())
                lugares.append({n, f});
    auto Par = [&](const CeldaGrupo &c) -> QStringList & { return celdas[c.grid - 1][c.fila]; };
    const qsizetype inicio = lugares.indexOf(CeldaGrupo{g, fila});
    qsizetype ultimo = -1; // the last place holding a pair
    // The last place holding a pair is the last one whose column 0 is not empty.
    for (qsizetype i = lugares.size() - 1; i >= 0 && ultimo < 0; --i)
        if (!Par(lugares[i]).value(0).isEmpty())
            ultimo = i;
    // With pairs A, B, C at places 0, 1, 2, deleting A copies B to 0 and C to 1, then frees place
    // 2.
    for (qsizetype i = inicio; i < ultimo; ++i)
        Par(lugares[i]) = Par(lugares[i + 1]);
    const CeldaGrupo libre = lugares[ultimo];
    QList<QStringList> &suyas = celdas[libre.grid - 1];
    // Row 0 is never removed, so each grid keeps at least one row.
    if (libre.fila > 0 && libre.fila == suyas.size() - 1)
        suyas.removeLast();
    else
        suyas[libre.fila] = QStringList(suyas[libre.fila].size(), QString());

    // EstablecerCeldas skips grids that did not change, and the batch sends the grids that did
    // change when the function returns.
    LoteCambios lote(modelo);
    for (int n = 1; n <= kGridsGrupos; ++n)
        modelo.EstablecerCeldas(GridGrupos(n), celdas[n - 1]);
    return true;
}
