/*
 * Holds the rules of the form's editable tables on the model. A static list ties each table to its
 * insert, modify and delete buttons and holds the row limits that InsertarRehusado and
 * ModificarRehusado apply. The amount helpers read cells strictly and raise ErrorVelmoran on
 * unreadable text. TrasCambiarTabla then recomputes the staff or machinery totals and widens or
 * narrows the long tables. BorrarFila removes the current row after the user confirms and keeps an
 * optional year cache in step with the table.
 */
#include "TablasFormulario.h"

#include "FormModel.h"
#include "InterfazUsuario.h"
#include "ReglasActividad.h"
#include "ReglasAnyos.h"
#include "common/Error.h"
#include "validadores/Numeros.h"

#include <QVariant>

namespace {

std::vector<DefinicionTabla> Definiciones()
{
    std::vector<DefinicionTabla> d;
    // The returned reference points into `d` and is invalidated by the next push_back, so each
    // table's settings must be made before the next call to Tabla.
    auto Tabla
        = [&](const char *tabla, const char *insertar, const char *modificar, const char *borrar) -> DefinicionTabla & {
        DefinicionTabla t;
        t.tabla = QString::fromLatin1(tabla);
        t.insertar = QString::fromLatin1(insertar);
        t.modificar = QString::fromLatin1(modificar);
        t.borrar = QString::fromLatin1(borrar);
        d.push_back(t);
        return d.back();
    };
    auto &grupos = Tabla("Sgrupos", "SpeedButton9", "BGrupoAn", "BgrupoEl");
    // Insert follows the modify rule here: refused once 12 rows exist and the selected row is 11
    // or later.
    grupos.insertarComoModificar = true;
    grupos.modificarFilas = 12;
    grupos.modificarFila = 11;
    grupos.mensajeLimite = QStringLiteral("No se pueden introducir más grupos-subgrupos");
    auto &escrituras = Tabla("Sescrituras", "SpeedButton2", "Button3", "Button4");
    // An insert is refused with more than 24 rows. Modify is refused with 26 or more rows while
    // row 25 or later is selected.
    escrituras.insertarMas = 24;
    escrituras.modificarFilas = 26;
    escrituras.modificarFila = 25;
    escrituras.mensajeLimite = QStringLiteral("No se pueden introducir más escrituras sociales");
    auto &capital = Tabla("Scapital", "SpeedButton1", "SpeedButton11", "SpeedButton10");
    capital.insertarMas = 32;
    capital.modificarFilas = 33;
    capital.modificarFila = 32;
    capital.mensajeLimite = QStringLiteral("No se pueden introducir más titulares");
    capital.teclas = false;
    capital.refrescarAlPulsar = false;
    capital.insertarEnMenu = false;
    auto &admin = Tabla("Scadmin", "SpeedButton3", "Button5", "Button6");
    admin.insertarMas = 32;
    admin.modificarFilas = 33;
    admin.modificarFila = 32;
    admin.mensajeLimite = QStringLiteral("No se pueden introducir más Administradores");
    admin.teclas = false;
    auto &apoderados = Tabla("Sapoderados", "SpeedButton4", "Button7", "Button8");
    apoderados.insertarMas = 28;
    apoderados.modificarFilas = 30;
    apoderados.modificarFila = 29;
    apoderados.mensajeLimite = QStringLiteral("No se pueden introducir más Apoderados");
    auto &direccion = Tabla("Sdireccion", "SpeedButton5", "Button9", "Button10");
    direccion.insertarMas = 9;
    direccion.modificarFilas = 11;
    direccion.modificarFila = 10;
    direccion.mensajeLimite = QStringLiteral("No se pueden introducir más directores");
    auto &personal = Tabla("Spadmin", "SpeedButton6", "Button13", "Button14");
    personal.insertarMas = 13;
    personal.modificarFilas = 15;
    personal.modificarFila = 14;
    personal.mensajeLimite = QStringLiteral("No se pueden introducir más efectivos personales");
    // These tables set only `largo`, the flag AjustarAnchoTabla needs before it acts on a table.
    Tabla("Smaquinaria", "SpeedButton7", "Button15", "Button16").largo = true;
    Tabla("Smateriales", "afegir_maquina", "editar_maquina", "eliminar_maquina").largo = true;
    Tabla("Sexperiencia", "SpeedButton8", "Button1", "Button2").largo = true;
    return d;
}

QString NombreTabla(const FormModel &modelo, const QString &tabla)
{
    const QString rotulo = modelo.Campo(tabla).definicion->rotulo;
    // The caption for messages, falling back to the table's own name when the definition has none.
    return rotulo.isEmpty() ? tabla : rotulo;
}

// A per-table property on the model object, recording whether that table's width is currently
// increased.
QByteArray PropiedadEnsanche(const QString &tabla) { return "velmoran_ensanchada_" + tabla.toLatin1(); }

} // namespace

const std::vector<DefinicionTabla> &DefinicionesTablas()
{
    static const std::vector<DefinicionTabla> d = Definiciones();
    return d;
}

const DefinicionTabla *BuscarTabla(const QString &tabla)
{
    // Any table whose name starts with Sgrupos shares the Sgrupos definition.
    const QString clave = tabla.startsWith(QLatin1String("Sgrupos")) ? QStringLiteral("Sgrupos") : tabla;
    for (const DefinicionTabla &d : DefinicionesTablas())
        if (d.tabla == clave)
            return &d;
    return nullptr;
}

const DefinicionTabla *TablaDeBoton(const QString &boton)
{
    // The first definition owning the button as insert, modify or delete.
    for (const DefinicionTabla &d : DefinicionesTablas())
        if (d.insertar == boton || d.modificar == boton || d.borrar == boton)
            return &d;
    return nullptr;
}

bool ModificarRehusado(const DefinicionTabla &d, int filas, int seleccionada)
{
    // A negative `modificarFilas` disables the rule. Example for Scapital: 33 rows with row 32
    // selected is refused; row 31 is allowed.
    return d.modificarFilas >= 0 && filas >= d.modificarFilas && seleccionada >= d.modificarFila;
}

bool InsertarRehusado(const DefinicionTabla &d, int filas, int seleccionada)
{
    if (d.insertarComoModificar)
        return ModificarRehusado(d, filas, seleccionada);
    // Example for Scadmin: 32 rows still allow an insert, 33 refuse it.
    return d.insertarMas >= 0 && filas > d.insertarMas;
}

namespace {
double Importe(const FormModel &modelo, const QString &tabla, const QString &texto, int fila)
{
    // Blank cells count as 0; the message numbers rows from 1.
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<double> v = LeerReal(texto);
    if (!v)
        throw ErrorVelmoran(QStringLiteral("El importe «%1» de la fila %2 de la tabla «%3» no es válido.")
                                .arg(texto)
                                .arg(fila + 1)
                                .arg(NombreTabla(modelo, tabla)));
    return *v;
}
} // namespace

double ImporteCelda(const FormModel &modelo, const QString &tabla, int columna, int fila)
{
    return Importe(modelo, tabla, modelo.Celda(tabla, columna, fila), fila);
}

double SumaColumnaEstricta(const FormModel &modelo, const QString &tabla, const QList<QStringList> &filas, int columna)
{
    double suma = 0;
    for (int f = 0; f < filas.size(); ++f)
        suma += Importe(modelo, tabla, filas[f].value(columna), f);
    return suma;
}

double SumaColumnaEstricta(const FormModel &modelo, const QString &tabla, int columna)
{
    return SumaColumnaEstricta(modelo, tabla, modelo.Campo(tabla).celdas, columna);
}

namespace {
// The total of a column as text: exact in 64 bits while every amount is a whole number (as the
// row editors write them), else the strict sum of the amounts. Raises as ImporteCelda.
QString TextoTotal(const FormModel &modelo, const QString &tabla, int columna)
{
    // Sums exactly while every amount is whole. Example: "100" and "250" give "350". The first
    // text EurosEnteros cannot read as whole, or an overflow, stops the loop and falls back to the
    // strict double sum, which may raise.
    qint64 entera = 0;
    bool exacta = true;
    const QList<QStringList> &filas = modelo.Campo(tabla).celdas;
    for (int f = 0; f < filas.size() && exacta; ++f) {
        const QString texto = filas[f].value(columna);
        if (texto.trimmed().isEmpty())
            continue;
        const std::optional<qint64> v = EurosEnteros(texto);
        exacta = v && !qAddOverflow(entera, *v, &entera);
    }
    if (exacta)
        return QString::number(entera);
    return RealATextoGeneral(SumaColumnaEstricta(modelo, tabla, columna));
}
} // namespace

void TotalesPersonal(FormModel &modelo)
{
    // The staff total is column 2 of Spadmin.
    modelo.EstablecerTexto(QStringLiteral("totpersact"), TextoTotal(modelo, QStringLiteral("Spadmin"), 2));
}

void TotalesMaquinaria(FormModel &modelo)
{
    const QString tabla = QStringLiteral("Smaquinaria");
    // Both totals are worked out before the batch, so if either raises, neither text is written.
    const QString adquisicion = TextoTotal(modelo, tabla, 4);
    const QString actual = TextoTotal(modelo, tabla, 5);
    LoteCambios lote(modelo);
    modelo.EstablecerTexto(QStringLiteral("Etadquisicioneur"), adquisicion);
    modelo.EstablecerTexto(QStringLiteral("Etactualeur"), actual);
}

void AjustarAnchoTabla(FormModel &modelo, const QString &tabla)
{
    const DefinicionTabla *d = BuscarTabla(tabla);
    if (!d || !d->largo)
        return;
    QRect g = modelo.Geometria(tabla);
    // A table with no geometry yet is left alone.
    if (g.isEmpty())
        return;
    const QByteArray propiedad = PropiedadEnsanche(tabla);
    // An unset property reads as false, so a table starts as not widened.
    const bool ensanchada = modelo.property(propiedad.constData()).toBool();
    const bool larga = modelo.Filas(tabla) > kFilasVisibles;
    // The width changes only when the row count crosses kFilasVisibles, by kEnsanche once per
    // crossing; repeated calls on the same side do nothing.
    if (larga == ensanchada)
        return;
    g.setWidth(g.width() + (larga ? kEnsanche : -kEnsanche));
    modelo.setProperty(propiedad.constData(), larga);
    modelo.EstablecerGeometria(tabla, g);
}

void TrasCambiarTabla(FormModel &modelo, const QString &tabla)
{
    // Totals and width change in one batch.
    LoteCambios lote(modelo);
    if (tabla == QLatin1String("Spadmin"))
        TotalesPersonal(modelo);
    else if (tabla == QLatin1String("Smaquinaria"))
        TotalesMaquinaria(modelo);
    AjustarAnchoTabla(modelo, tabla);
}

bool BorrarFila(FormModel &modelo, const QString &tabla, InterfazUsuario &usuario, CacheAnyos *experiencia)
{
    const int fila = modelo.FilaActual(tabla);
    // For Spadmin, emptiness is judged on columns 0 and 1 of the current row; every other table is
    // judged on cell (0,0).
    const bool vacia = tabla == QLatin1String("Spadmin")
        ? modelo.Celda(tabla, 0, fila).isEmpty() && modelo.Celda(tabla, 1, fila).isEmpty()
        : modelo.Celda(tabla, 0, 0).isEmpty();
    if (vacia) {
        usuario.Informar(kNoHayDatos);
        return false;
    }
    if (!usuario.Confirmar(kPreguntaBorrar))
        return false;
    // Taken before the delete: for the only row the cache empties its value instead of removing
    // it.
    const bool unica = modelo.Filas(tabla) == 1;
    modelo.EliminarFila(tabla, fila); // one notification naming the row: views redraw only what moved
    if (experiencia) {
        if (unica)
            experiencia->VaciarValor(fila);
        else
            experiencia->QuitarValor(fila);
    }
    // True only when a row was deleted; no data or a declined confirmation returns false with the
    // model unchanged.
    return true;
}
