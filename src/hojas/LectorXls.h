#pragma once
// The .xls reader runs apart: FreeXL, the only reader of old binary workbooks at hand, is not
// safe with hostile files, so each read starts the helper velmoran-xls (tools/xls, installed
// beside the program) fenced in by EjecutarAcotado (memory, processor time, a wall-clock limit,
// no inherited files, bounded output) and reads its answer strictly. A helper that crashes,
// hangs, floods or answers nonsense is a failed read with a Spanish reason; the program goes on.
#include "LectorHojas.h"

#include "common/EjecutarYEsperar.h"

#include <QString>

#include <optional>

// The helper and its limits.
struct LectorXlsExterno {
    QString programa; // the helper's executable
    LimitesProceso limites;
};

// The fence of velmoran-xls. The largest workbook the import accepts, a sheet of 65,536 rows × 60
// columns just under the 64 MB limit (97 MB of answer), takes the helper 2.1 s of processor time
// and 4.7 to 6.2 s in all on a two-core machine busy with two builds; one of annex shape with
// every row a sheet holds (65,536 × 11 texts, 30 MB) 0.9 s and 2.5 to 3.2 s; the annex's
// templates, a few hundredths of a second. 20 s in all and 10 s of processor leave room for a
// machine several times slower, and a hostile file costs no more than that (or a "Cancelar").
// tests/data/hojas/crear_xls_grande.py makes those workbooks.
LimitesProceso LimitesXls();

// What LeerXls uses: the one set by LectorXlsTemporal, otherwise velmoran-xls beside this
// program or, failing that, in the bin/ folder of the installation (CarpetaInstalacion()/../../bin).
LectorXlsExterno LectorXlsActual();

// Points LeerXls at another helper (tests) while the guard lives; restores the previous one.
class LectorXlsTemporal {
public:
    explicit LectorXlsTemporal(LectorXlsExterno lector);
    ~LectorXlsTemporal();
    LectorXlsTemporal(const LectorXlsTemporal &) = delete;
    LectorXlsTemporal &operator=(const LectorXlsTemporal &) = delete;

private:
    std::optional<LectorXlsExterno> m_antes;
};

// The sheet in the helper's answer (its format is described in tools/xls/velmoran-xls.cpp).
// Raises ErrorVelmoran naming `ruta` when the answer reports a workbook it cannot read, or when it
// is not exactly in that format within the readers' limits (then nothing of it is used).
Hoja LeerRespuestaXls(const QByteArray &respuesta, const QString &ruta);
