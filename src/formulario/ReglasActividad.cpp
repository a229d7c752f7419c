/*
 * Rules behind the activity row editors, kept apart from widgets: they read and write FormModel
 * tables by name, check and compute amount texts, look machine keys up in an INI catalogue and
 * keep the group-subgroup pairs as one list spread over six grids. The row helpers decide which
 * row an accept writes, then write it in one LoteCambios batch. The group functions always read
 * the pairs back in reading order, change that list and rewrite every grid, so pair n always sits
 * in grid n mod 6, row n div 6. Editor definitions are built once and found by class name.
 */
#include "ReglasActividad.h"

#include "FormModel.h"
#include "GruposFormulario.h"
#include "ReglasEditorFila.h"
#include "Totales.h"

#include "common/Error.h"
#include "common/LectorIni.h"
#include "validadores/Avisos.h"
#include "validadores/Cadenas.h"
#include "validadores/Numeros.h"
#include "validadores/Validadores.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// ---- Rows

bool FilaActividadVacia(const FormModel &modelo, const QString &tabla, int fila)
{
    // Only the first two columns decide emptiness; a row with text from column 2 onwards but none
    // in 0 or 1 still counts as empty.
    return modelo.Celda(tabla, 0, fila).isEmpty() && modelo.Celda(tabla, 1, fila).isEmpty();
}

bool TablaActividadVacia(const FormModel &modelo, const QString &tabla) { return FilaActividadVacia(modelo, tabla, 0); }

int FilasActividad(const FormModel &modelo, const QString &tabla)
{
    // An empty table counts 0 rows even though the model still holds its placeholder row 0.
    return TablaActividadVacia(modelo, tabla) ? 0 : modelo.Filas(tabla);
}

int FilaParaEscribir(const FormModel &modelo, const QString &tabla, int filaEdicion, bool modificar)
{
    if (modificar) {
        if (filaEdicion < 0 || filaEdicion >= modelo.Filas(tabla))
            throw ErrorVelmoran(QStringLiteral("La fila %1 no existe en «%2».").arg(filaEdicion + 1).arg(tabla));
        return filaEdicion;
    }
    // In insert mode an empty table reuses its placeholder row 0 instead of appending after it;
    // otherwise the answer equals the row count, one past the last row.
    return TablaActividadVacia(modelo, tabla) ? 0 : modelo.Filas(tabla);
}

void EscribirFilaActividad(FormModel &modelo, const QString &tabla, int fila, const QList<QPair<int, QString>> &celdas)
{
    // A row past the end starts from an empty list, so writing at index Filas appends it; an
    // existing row keeps the cells not named in `celdas`.
    QStringList valores = fila < modelo.Filas(tabla) ? modelo.Fila(tabla, fila) : QStringList();
    for (const auto &[columna, texto] : celdas) {
        // Pads with empty cells so a column beyond the row's size can be assigned: writing column
        // 4 into a two-cell row adds cells 2, 3 and 4.
        while (valores.size() <= columna)
            valores.append(QString());
        valores[columna] = texto;
    }
    // The batch covers both the row and the current-row change, so they reach the model together.
    LoteCambios lote(modelo);
    modelo.EstablecerFila(tabla, fila, valores);
    modelo.EstablecerFilaActual(tabla, fila);
}

// ---- Fields

bool ComprobarImporteEuros(QString &texto)
{
    if (texto.isEmpty())
        return true;
    // Points that are not thousands points are refused, never read as another number.
    if (!LeerImporte(texto)) {
        Avisar(kAvisoEuros);
        return false;
    }
    return ValidarEuros(texto);
}

std::optional<qint64> EurosEnteros(const QString &texto)
{
    QString t = texto.trimmed();
    // A comma marks decimals, so any text with one is refused even when LeerImporte reads it; only
    // thousands points pass: "1.234" becomes 1234.
    if (!LeerImporte(t) || t.contains(QLatin1Char(',')))
        return std::nullopt;
    t.remove(QLatin1Char('.'));
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // toLongLong fails on text beyond the 64-bit range, so such text gives no value instead of a
    // wrapped number.
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString ProductoEuros(const QString &unidades, const QString &importe)
{
    const std::optional<qint64> u = EurosEnteros(unidades);
    const std::optional<qint64> i = EurosEnteros(importe);
    if (!u || !i)
        throw ErrorVelmoran(QStringLiteral("«%1» no es un número entero.").arg(!u ? unidades : importe));
    qint64 producto = 0;
    // __builtin_mul_overflow (GCC/Clang) answers true when the exact product does not fit in
    // qint64, so no division is needed to detect it.
    if (__builtin_mul_overflow(*u, *i, &producto))
        throw ErrorVelmoran(QStringLiteral("El producto de %1 por %2 es demasiado grande.").arg(unidades, importe));
    return QString::number(producto);
}

bool GrupoCotizacionValido(const QString &texto)
{
    // Exactly two digits: "1" and "1 " are refused, "01" passes; "00" and "12" pass this test and
    // fail the range below.
    if (texto.size() != 2 || !SoloCifras(texto))
        return false;
    const int n = texto.toInt();
    return n >= 1 && n <= 11;
}

QString ImporteTrabajos(const QStringList &anyos, bool obras)
{
    double suma = 0;
    // Works sum indices 0 to 4 (years 1 to 5); otherwise the loop starts at index 2 (years 3 to
    // 5). A shorter list is read only as far as it goes.
    for (int k = obras ? 0 : 2; k < 5 && k < anyos.size(); ++k) {
        const QString &t = anyos[k];
        // Blank years add nothing instead of failing.
        if (t.trimmed().isEmpty())
            continue;
        const std::optional<double> v = LeerImporte(t);
        if (!v)
            throw ErrorVelmoran(QStringLiteral("El importe «%1» del año %2 no es un número válido.").arg(t).arg(k + 1));
        suma += *v;
    }
    return RealATextoGeneral(suma);
}

QString ImporteAnualEjecutado(const QString &importeTrabajos, const QString &duracion)
{
    const QString meses = duracion.trimmed();
    // A blank duration answers "0" before the amount is read, so an unreadable amount raises
    // nothing then.
    if (meses.isEmpty())
        return QStringLiteral("0");
    // SoloCifras refuses commas, points and signs, so "12,5" raises.
    if (!SoloCifras(meses))
        throw ErrorVelmoran(
            QStringLiteral("La duración de los trabajos debe ser un número entero de meses, sin decimales."));
    const std::optional<double> importe = LeerImporte(importeTrabajos);
    if (!importe)
        throw ErrorVelmoran(
            QStringLiteral("El importe de los trabajos «%1» no es un número válido.").arg(importeTrabajos));
    const int n = meses.toInt();
    // Durations of 12 months or fewer, zero included, keep the amount as it is, so a zero duration
    // is never divided by.
    if (n <= 12)
        return RealATextoGeneral(*importe);
    // Scaled to a year: 30000 over 24 months gives 30000 / 24 × 12 = 15000; 5 over 24 months gives
    // 2.5, rounded to the even 2.
    return RealATextoGeneral(RedondearDecimales(*importe / n * 12, 0, ModoRedondeo::MitadesAlPar));
}

// For last year 2023: works 2019–2023, services 2021–2023.
VentanaAlquiler VentanaAnyosAlquiler(int ultimo, bool obras) { return {ultimo - (obras ? 4 : 2), ultimo}; }

QString MensajeAnyoAlquiler(bool obras)
{
    return obras ? QStringLiteral("El año tiene que estar dentro del quinquenio especificado")
                 : QStringLiteral("El año tiene que estar dentro del trienio especificado");
}

// ---- Lists

ListaClaves LeerListaClaves(const LectorIni &ini, const QString &seccion) { return ini.ValoresSeccion(seccion); }

TipoMaquina ComprobarTipoMaquina(const QString &texto, const LectorIni &catalogo)
{
    // "01.02.Grúa" splits into three parts and is looked up; "01.02" has two parts and stays a
    // free description.
    const QStringList partes = texto.split(QLatin1Char('.'));
    if (partes.size() < 3 || partes[0].size() != 2 || partes[1].size() != 2)
        return {TipoMaquina::Libre, texto};
    const QString &tipo = partes[0];
    const QString &subtipo = partes[1];
    // Type "-1" is never looked up and always counts as missing.
    if (tipo == QLatin1String("-1") || !catalogo.ExisteClave(tipo, subtipo))
        return {TipoMaquina::NoExiste, texto};
    // The typed keys are kept, but everything after the second point is replaced by the catalogue
    // text.
    return {TipoMaquina::Encontrado,
            tipo + QLatin1Char('.') + subtipo + QLatin1Char('.') + catalogo.Valor(tipo, subtipo)};
}

// ---- Groups

QString TablaGrupos(int indice) { return GridGrupos(indice + 1); }

int IndiceTablaGrupos(const QString &tabla) { return NumeroGridGrupos(tabla) - 1; }

QList<ParGrupo> ParesGrupos(const FormModel &modelo)
{
    // Each grid is read once; the longest grid fixes how many rows the interleaved walk visits.
    std::array<QList<QStringList>, kTablasGrupos> celdas;
    qsizetype filas = 0;
    for (int i = 0; i < kTablasGrupos; ++i) {
        celdas[i] = modelo.Celdas(TablaGrupos(i));
        filas = std::max(filas, celdas[i].size());
    }
    QList<ParGrupo> pares;
    // Row-major over the grids: row 0 of grids 0 to 5, then row 1, and so on, the same order
    // EscribirParesGrupos lays pairs out in.
    for (qsizetype f = 0; f < filas; ++f)
        for (int i = 0; i < kTablasGrupos; ++i) {
            if (f >= celdas[i].size())
                continue;
            const QStringList &fila = celdas[i][f];
            const QString grupo = fila.value(0);
            // A cell without a group is skipped, closing the gap; an empty subgroup is still kept.
            if (!grupo.isEmpty())
                pares.append({grupo, fila.value(1)});
        }
    return pares;
}

void EscribirParesGrupos(FormModel &modelo, const QList<ParGrupo> &pares)
{
    std::array<QList<QStringList>, kTablasGrupos> celdas;
    for (qsizetype n = 0; n < pares.size(); ++n)
        celdas[n % kTablasGrupos].append({pares[n].first, pares[n].second});
    LoteCambios lote(modelo);
    for (int i = 0; i < kTablasGrupos; ++i) {
        const QString tabla = TablaGrupos(i);
        modelo.EstablecerCeldas(tabla, celdas[i]);
        // A grid that shrank could leave its current row past its end; it is moved to the new last
        // row.
        if (modelo.FilaActual(tabla) >= modelo.Filas(tabla))
            modelo.EstablecerFilaActual(tabla, modelo.Filas(tabla) - 1);
    }
}

int ElegirTablaGrupos(const FormModel &modelo)
{
    const qsizetype n = ParesGrupos(modelo).size();
    // Below 66 pairs the next pair lands at index n, grid n mod 6 (7 pairs: grid 1); at 66 or more
    // the last grid is answered.
    return n >= kMaximoParesGrupos ? kTablasGrupos - 1 : static_cast<int>(n % kTablasGrupos);
}

ResultadoGrupos AceptarParGrupos(FormModel &modelo, const ParGrupo &par, bool modificar, int posicion)
{
    QList<ParGrupo> pares = ParesGrupos(modelo);
    // Modify mode with a position outside the list behaves as an insert.
    const bool cambio = modificar && posicion >= 0 && posicion < pares.size();
    // A duplicate is refused unless it is the very pair being modified, so a modify that changes
    // nothing is not Repetido.
    for (qsizetype n = 0; n < pares.size(); ++n)
        if (pares[n] == par && !(cambio && n == posicion))
            return {ResultadoGrupos::Repetido};
    qsizetype destino = posicion;
    if (cambio) {
        pares[posicion] = par;
    } else {
        // The full check applies only to inserts; a modify always replaces its pair.
        if (pares.size() >= kMaximoParesGrupos)
            return {ResultadoGrupos::Lleno};
        destino = pares.size();
        pares.append(par);
    }
    EscribirParesGrupos(modelo, pares);
    ResultadoGrupos r;
    // destino 13 gives indice 1 and fila 2, matching the layout EscribirParesGrupos wrote.
    r.indice = static_cast<int>(destino % kTablasGrupos);
    r.fila = static_cast<int>(destino / kTablasGrupos);
    // This current-row change comes after the batch inside EscribirParesGrupos has ended.
    modelo.EstablecerFilaActual(TablaGrupos(r.indice), r.fila);
    // Set only by an insert that reaches 66 pairs, so the caller can announce the limit.
    r.limite = !cambio && pares.size() >= kMaximoParesGrupos;
    return r;
}

// ---- Definitions

namespace {

CampoEditorFila Campo(const char *nombre, const char *rotulo, int maximo, int columna, bool digitos = false,
                      bool importe = false)
{
    // The first four members are filled in aggregate order; digitos and importe are set
    // afterwards.
    CampoEditorFila c{QString::fromUtf8(nombre), QString::fromUtf8(rotulo), maximo, columna};
    c.digitos = digitos;
    c.importe = importe;
    return c;
}

std::vector<DefinicionEditorFila> DefinicionesActividad()
{
    std::vector<DefinicionEditorFila> d;
    d.push_back(
        {"TFefectivos",
         "Efectivos personales medios de la empresa",
         "Spadmin",
         {Campo("Egrupo", "Grupo Cot. SS: ", 2, 0, true), Campo("Ecategoria", "Grupo o categoría\nprofesional:", 30, 1),
          Campo("Enum", "Num. de empleados:", 4, 2, true)},
         {"Egrupo", "Ecategoria", "Enum"},
         {"Egrupo", "Ecategoria"},
         "Ya existe la categoría introducida. Revise los datos.",
         13,
         false,
         "Se ha alcanzado el límite de efectivos que se pueden introducir"});
    d.push_back(
        {"TFmaquinaria",
         "Maquinaria, material y equipo técnico",
         "Smaquinaria",
         {Campo("Eunidades", "Unidades:", 3, 1, true), Campo("Ecoste", "Coste de adquisición:", 10, 2, false, true),
          Campo("Evalor", "Valor actual:", 10, 3, false, true), Campo("Etipo", "Tipo de máquina:", 64, -1)},
         {"Eunidades", "Ecoste", "Evalor"},
         {},
         {},
         0,
         true,
         {}});
    d.push_back({"TFmateriales",
                 "Materiales",
                 "Smateriales",
                 {Campo("Eanyo", "Anyo:", 9, 0, true),
                  Campo("Eempresas", "Empresas a las que se haya \nalquilado maquinaria o equipo:", 45, 1),
                  Campo("Eimportes", "Importes parciales por empresa:", 45, 2, false, true),
                  Campo("Emaquinas", "Principales tipos de máquinas:", 45, 3),
                  Campo("Enummaq", "Nº de uds. alquiladas:", 45, 4, true)},
                 {"Eanyo", "Eempresas", "Eimportes", "Emaquinas", "Enummaq"},
                 {},
                 {},
                 0,
                 true,
                 {}});
    // Columns are given explicitly, so this list's order is not the table's: Ecertif is column 0,
    // Etotal column 5.
    std::vector<CampoEditorFila> experiencia{
        Campo("Edenominacion", "Denominación:", 38, 3),
        Campo("Eentidad", "Entidad:", 39, 4),
        Campo("Etotal", "Importe total:", 10, 5, false, true),
        Campo("Ecertif", "Nº certificado:", 8, 0),
        Campo("Edur_trabajos", "Duración de\nlos trabajos\n(en meses):", 4, 7, false, true),
        Campo("Eimp_trabajos", "Importe de los trabajos del subgrupo:", 10, 6, false, true),
        Campo("Eimp_ejecutado", "Importe anual ejecutado:", 10, 8, false, true),
    };
    // Year fields Eanyo1 to Eanyo5 take columns 9 to 13; the qPrintable buffer lives until the end
    // of the full expression, long enough for Campo to turn it into a QString.
    for (int k = 1; k <= 5; ++k)
        experiencia.push_back(Campo(qPrintable(QStringLiteral("Eanyo%1").arg(k)), "Año:", 10, 8 + k, false, true));
    d.push_back({"TFexperiencia",
                 "Experiencia en la ejecución de obras",
                 "Sexperiencia",
                 experiencia,
                 {"Edenominacion", "Eentidad", "Ecertif", "Etotal", "Eimp_trabajos", "Edur_trabajos", "Eimp_ejecutado"},
                 {},
                 {},
                 1008,
                 true,
                 "Se ha alcanzado el límite de experiencia que se puede introducir"});
    return d;
}

} // namespace

const DefinicionEditorFila &DefinicionActividad(const QString &clase)
{
    // A static local, built on the first call only; the references answered stay valid for the
    // rest of the program.
    static const std::vector<DefinicionEditorFila> todas = DefinicionesActividad();
    for (const DefinicionEditorFila &d : todas)
        if (d.clase == clase)
            return d;
    throw ErrorVelmoran(QStringLiteral("No existe el editor de filas «%1».").arg(clase));
}
