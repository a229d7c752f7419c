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
