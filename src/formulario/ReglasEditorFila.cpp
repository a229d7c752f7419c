/*
 * Holds the five people-and-company row editors and runs their accept steps against the form
 * model. The definitions are built once into a static list that DefinicionEditor searches by
 * class, and each edit maps to a column of its editor's table. AceptarFila checks the required
 * edits in order, then the unique key through FilaDuplicada, then picks the target row. It writes
 * only the edits' columns into a copy of that row and stores the row and the current-row change in
 * one batch. ComprobarCampo is the check of a single edit, and ValoresDeFila reads a row back in
 * the order of d.campos, the same order AceptarFila expects in `valores`.
 */
#include "ReglasEditorFila.h"

#include "FormModel.h"
#include "common/Error.h"
#include "validadores/Validadores.h"

namespace {

using C = ComprobacionCampo;

// The administrators' edits, shared with the management.
std::vector<CampoEditorFila> CamposPersona()
{
    // Columns 0 to 3 of both the administrators' and the management's tables, so a change here
    // changes both editors.
    return {{"Eapellidos", "Apellidos:", 45, 0},
            {"Enombre", "Nombre:", 45, 1},
            {"Ecargo", "Cargo:", 45, 2},
            {"Enif", "NIF:", 9, 3, C::NifNie}};
}

std::vector<DefinicionEditorFila> Definiciones()
{
    std::vector<DefinicionEditorFila> d;
    // Each entry reads: class, caption, table, edits, required order, key edits, duplicate
    // message, limit, whether the limit is met at `limite` rows, limit message.
    d.push_back({"TFadministradores",
                 "Administradores",
                 "Scadmin",
                 CamposPersona(),
                 {"Eapellidos", "Enombre", "Ecargo", "Enif"},
                 {"Enif"},
                 "Ya existe un Adminisrador con ese NIF. Revise los datos.",
                 32,
                 true,
                 "Se ha alcanzado el límite de Administradores que se pueden introducir"});
    // This editor writes columns 0, 1, 3 and 4 only; column 2 of its rows keeps whatever it held.
    d.push_back({"TFapoderados",
                 "Apoderados",
                 "Sapoderados",
                 {{"Eapellidos", "Apellidos:", 45, 0},
                  {"Enombre", "Nombre:", 45, 1},
                  {"Enif", "NIF:", 9, 3, C::NifNie},
                  {"Efescrit", "Fecha escritura:", 10, 4, C::Fecha}},
                 {"Eapellidos", "Enombre", "Enif", "Efescrit"},
                 {"Enif"},
                 "Ya existe un apoderado con este NIF. Revise los datos.",
                 30,
                 false,
                 "Se ha alcanzado el límite de apoderados que se pueden introducir"});
    // Not included, so with a limit of 10 an insert is refused only once 11 rows exist.
    d.push_back({"TFDireccion",
                 "Direccion o Gerencia",
                 "Sdireccion",
                 CamposPersona(),
                 {"Eapellidos", "Enombre", "Ecargo", "Enif"},
                 {"Enif"},
                 "Ya existe un Director con ese NIF. Revise los datos.",
                 10,
                 false,
                 "Se ha alcanzado el límite de directores que se pueden introducir. La ventana se cerrará"});
    // The required order differs from the tab order: with both missing, the percentage takes the
    // focus before the NIF.
    d.push_back({"TFCapitalSocial",
                 "Titulares y distribución del capital social",
                 "Scapital",
                 {{"Enombre", "Apellidos y nombre /\nDenominación social:", 45, 0},
                  {"Enif", "NIF/CIF:", 9, 1, C::NifNieCif},
                  {"Epart", "Porcentaje de\nparticipación:", 45, 2, C::Porcentaje}},
                 {"Enombre", "Epart", "Enif"},
                 {"Enif"},
                 "Ya existe un titular con ese NIF. Revise los datos.",
                 32,
                 true,
                 "Se ha alcanzado el límite de titulares que se pueden introducir"});
    // The key is description and date together: a row is a duplicate only when both texts match.
    d.push_back({"TFCaracjuridicas",
                 "Características Jurídicas de la Empresa",
                 "Sescrituras",
                 {{"Edeescritura", "Descripción:", 39, 0}, {"Efeescritura", "Fecha:", 10, 1, C::Fecha}},
                 {"Edeescritura", "Efeescritura"},
                 {"Edeescritura", "Efeescritura"},
                 "Ya existe esta escritura. Revise los datos.",
                 24,
                 false,
                 "Se ha alcanzado el límite de escrituras sociales que se pueden introducir"});
    return d;
}

const std::vector<DefinicionEditorFila> &Todas()
{
    // Built on the first call; DefinicionEditor hands out references into this list, which stay
    // valid for the rest of the program.
    static const std::vector<DefinicionEditorFila> d = Definiciones();
    return d;
}

// A name in `requeridos` or `clave` that is not an edit raises ErrorVelmoran here instead of
// indexing past d.campos.
int Indice(const DefinicionEditorFila &d, const QString &campo)
{
    for (size_t i = 0; i < d.campos.size(); ++i)
        if (d.campos[i].nombre == campo)
            return static_cast<int>(i);
    throw ErrorVelmoran(QStringLiteral("El editor %1 no tiene el campo «%2».").arg(d.clase, campo));
}

// A `valores` list shorter than d.campos reads its missing entries as empty, so they fail a
// required check.
QString Valor(const QStringList &valores, int i) { return i < valores.size() ? valores[i] : QString(); }

} // namespace

const CampoEditorFila *DefinicionEditorFila::Campo(const QString &nombre) const
{
    for (const CampoEditorFila &c : campos)
        if (c.nombre == nombre)
            return &c;
    return nullptr;
}

const DefinicionEditorFila &DefinicionEditor(const QString &clase)
{
    for (const DefinicionEditorFila &d : Todas())
        if (d.clase == clase)
            return d;
    throw ErrorVelmoran(QStringLiteral("No existe el editor de filas «%1».").arg(clase));
}

// Only cell (0,0) decides emptiness; the other cells of row 0 are not looked at.
bool TablaVacia(const FormModel &modelo, const QString &tabla) { return modelo.Celda(tabla, 0, 0).isEmpty(); }

namespace {
// 0 for an empty table, else the number of rows.
int FilasOcupadas(const FormModel &modelo, const QString &tabla)
{
    // An empty table can still hold row 0 in the model, which must not count toward the limit.
    return TablaVacia(modelo, tabla) ? 0 : modelo.Filas(tabla);
}
} // namespace

bool LimiteAlcanzado(const DefinicionEditorFila &d, int filas)
{
    // Example: administrators (32, met at the limit) are full at 32 rows; apoderados (30, past it)
    // only at 31.
    return d.limiteIncluido ? filas >= d.limite : filas > d.limite;
}

QString ComprobarCampo(ComprobacionCampo comprobacion, QString &texto, const QDate &hoy)
{
    // Empty text returns before the switch, so no check ever refuses it.
    if (texto.isEmpty())
        return {};
    switch (comprobacion) {
    case C::Ninguna: return {};
    case C::NifNie: {
        // Works on a copy so that `texto` changes only when the check passes.
        QString t = texto;
        if (!ValidarNIFNIE(t))
            return QStringLiteral("Debe indicar un NIF o NIE válido.");
        texto = t;
        return {};
    }
    case C::NifNieCif: {
        QString t = texto;
        if (!ValidarNIFNIECIF(t))
            return QStringLiteral("Debe indicar un NIF o NIE o CIF válido.");
        texto = t;
        return {};
    }
    case C::Porcentaje: {
        const std::optional<double> v = LeerReal(texto);
        // Both the reading as a number and ValidarPorcentaje must pass; the accepted text is
        // rewritten with two decimals.
        if (!ValidarPorcentaje(texto) || !v)
            return QStringLiteral("Debe indicar un porcentaje válido.");
        texto = RealATextoDosDecimales(*v);
        return {};
    }
    case C::Fecha: {
        QString t = texto;
        // Validity is checked first, so a future date gets its own message only when it is
        // otherwise valid; on either failure `texto` stays as typed.
        if (!EsFechaValida(t, hoy))
            return QStringLiteral("Debe introducir una fecha válida (dd/mm/aaaa). Por ejemplo: 30/12/2000");
        if (TextoAFecha(t, hoy) > hoy)
            return QStringLiteral("La fecha no debe ser posterior a la fecha de hoy.");
        texto = t;
        return {};
    }
    }
    // Reached only for a value outside the enumerators.
    return {};
}

namespace {
// The row of the table (other than `excluida`) whose key cells equal the key edits of `valores`
// (texts in the order of d.campos), or -1.
int FilaDuplicada(const FormModel &modelo, const DefinicionEditorFila &d, const QStringList &valores, int excluida)
{
    // An empty table holds only its placeholder row, which is never a duplicate.
    if (TablaVacia(modelo, d.tabla))
        return -1;
    QList<QPair<int, QString>> clave; // column, text
    for (const QString &c : d.clave) {
        const int i = Indice(d, c);
        // Pairs each key edit's column with its text.
        clave.append({d.campos[static_cast<size_t>(i)].columna, Valor(valores, i)});
    }
    const QList<QStringList> &filas = modelo.Campo(d.tabla).celdas;
    for (int f = 0; f < filas.size(); ++f) {
        if (f == excluida)
            continue;
        bool igual = true;
        for (const auto &[columna, texto] : clave)
            igual = igual && columna < filas[f].size() && filas[f][columna] == texto;
        if (igual)
            return f;
    }
    return -1;
}
} // namespace

ResultadoAceptar AceptarFila(FormModel &modelo, const DefinicionEditorFila &d, const QStringList &valores,
                             int filaEdicion, bool modificar)
{
    ResultadoAceptar r;
    // The first missing required edit, in `requeridos` order, is the one reported.
    for (const QString &c : d.requeridos)
        if (Valor(valores, Indice(d, c)).isEmpty()) {
            r.estado = ResultadoAceptar::Falta;
            r.campo = c;
            return r;
        }
    // In insert mode every row is compared; in modify mode the edited row is skipped, so keeping
    // its own key passes. A duplicate is reported before the limit, even in a full table.
    if (FilaDuplicada(modelo, d, valores, modificar ? filaEdicion : -1) >= 0) {
        r.estado = ResultadoAceptar::Duplicado;
        // The focus goes to the first key edit, or an empty name if the key has none.
        r.campo = d.clave.value(0);
        return r;
    }
    const bool vacia = TablaVacia(modelo, d.tabla);
    // Insert into an empty table overwrites placeholder row 0 instead of appending.
    int fila = 0;
    if (modificar) {
        if (filaEdicion < 0 || filaEdicion >= modelo.Filas(d.tabla))
            throw ErrorVelmoran(QStringLiteral("La fila %1 no existe en «%2».").arg(filaEdicion).arg(d.tabla));
        fila = filaEdicion;
    } else if (!vacia) {
        // The limit applies only to inserts into a non-empty table.
        if (LimiteAlcanzado(d, modelo.Filas(d.tabla))) {
            r.estado = ResultadoAceptar::Limite;
            return r;
        }
        // One past the last row, so the new row is appended.
        fila = modelo.Filas(d.tabla);
    }
    QStringList celdas = modelo.Fila(d.tabla, fila);
    // Columns outside the copied row are skipped; every column not named by an edit keeps its old
    // text.
    for (size_t i = 0; i < d.campos.size(); ++i)
        if (d.campos[i].columna >= 0 && d.campos[i].columna < celdas.size())
            celdas[d.campos[i].columna] = Valor(valores, static_cast<int>(i));
    {
        // The row write and the current-row change share one batch, which ends at the closing
        // brace.
        LoteCambios lote(modelo);
        modelo.EstablecerFila(d.tabla, fila, celdas);
        modelo.EstablecerFilaActual(d.tabla, fila);
    }
    r.estado = ResultadoAceptar::Escrita;
    r.fila = fila;
    // Recounted after the write. Example: an administrators table with 31 rows takes a 32nd, and
    // 32 >= 32 reports the limit met.
    r.limiteAlcanzado = LimiteAlcanzado(d, FilasOcupadas(modelo, d.tabla));
    return r;
}

QStringList ValoresDeFila(const FormModel &modelo, const DefinicionEditorFila &d, int fila)
{
    QStringList v;
    for (const CampoEditorFila &c : d.campos)
        v << (c.columna >= 0 ? modelo.Celda(d.tabla, c.columna, fila) : QString());
    return v;
}
