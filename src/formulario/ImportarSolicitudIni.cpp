/*
 * Fills a fresh editor model from an older INI application. LeerIniAntiguo loads the bytes and
 * refuses a present application before any state changes. ImportarSolicitudIni then holds the
 * editor's state with EstadoImportacion and runs Importador's steps in a fixed order, each reading
 * keys through the shared LectorIni and writing fields, cells and current rows through the shared
 * FormModel. Counts and list indices are checked before rows are read, and rows beyond a table's
 * limit are gathered in Importador::omitidas, which becomes one warning after the rules have run
 * their after-load adjustment.
 */
#include "ImportarSolicitudIni.h"

#include "FormModel.h"
#include "Pesetas.h"
#include "ReglasAnyos.h"
#include "ReglasCampos.h"
#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/LectorIni.h"
#include "common/Mensajes.h"
#include "document/FicheroSolicitud.h"
#include "validadores/Avisos.h"
#include "validadores/Numeros.h"

#include <QDir>

#include <algorithm>
#include <memory>

namespace {

// S turns a Latin-1 literal into a QString; N joins a prefix and a number through
// FormModel::Nombre, which builds the numbered keys and field names below.
QString S(const char *texto) { return QString::fromLatin1(texto); }
QString N(const char *prefijo, int n) { return FormModel::Nombre(QLatin1String(prefijo), n); }

const QString kEdit = QStringLiteral("edit");
const QString kCasillas = QStringLiteral("checkbox");
const QString kMemo = QStringLiteral("memo");
const QString kCombo = QStringLiteral("combo");
const QString kAltres = QStringLiteral("altres");

// The page whose edit boxes come from "altres" (the yearly works).
constexpr int kPaginaObras = 19;

// Tables filled row by row from "altres": the count key, the limit and the key of each column.
struct TablaAntigua {
    // tabla names the model's table and cuenta the "altres" key holding the file's row count; row
    // i of a column prefix p is read from the key N(p, i), counting from 1.
    const char *tabla, *cuenta;
    int maximo;
    const char *nombre; // for the message about the rows left out
    std::initializer_list<const char *> columnas;
};
// maximo is the editor's own row limit for each table; rows past it are counted by Recortar as
// left out.
const TablaAntigua kTablas[] = {
    {"Sescrituras", "escrituras", 26, "escrituras sociales", {"escritura", "inscripcion"}},
    {"Scadmin", "cadmin", 33, "administradores", {"apellidosad", "nombread", "cargoad", "nifad"}},
    {"Sapoderados",
     "apoderados",
     30,
     "apoderados",
     {"apellidosap", "nombreap", "cargoap", "nifap", "fescrit", "febastan"}},
    {"Sdireccion", "direccion", 11, "directores", {"apellidosdi", "nombredi", "cargodi", "nifdi"}},
};
// Row limit of the staff table Spadmin, applied after a leading empty row has been dropped.
constexpr int kMaximoPersonal = 15;

// A company's keys of the "edit" section and the fields they fill.
const char *const kClavesEmpresa[][2]
    = {{"Ecif", "Eanif"}, {"Ebncomercial", "Encomercial"}, {"Ebpais", "Eapais"}, {"EFechaini", "Einicio"}};

// Peseta flags of the "checkbox" section and the fields each converts, in the order applied.
struct BanderaPesetas {
    QString clave;
    QStringList campos;
};
// Eleven flags in all: C3pts1 to C3pts3 convert CamposFinancieros(n); the same names with a
// trailing 'b' convert Eingresos and Eobrassub of the same n; C5bpts1 to C5bpts5 each convert one
// Ealquiler field and a block of five Eimporte rows.
QList<BanderaPesetas> BanderasPesetas()
{
    QList<BanderaPesetas> b;
    for (int n = 1; n <= 3; ++n)
        b.append({N("C3pts", n), CamposFinancieros(n)});
    for (int n = 1; n <= 3; ++n)
        b.append({N("C3pts", n) + QLatin1Char('b'), {N("Eingresos", n), N("Eobrassub", n)}});
    for (int k = 1; k <= 5; ++k) {
        QStringList campos{N("Ealquiler", k)};
        // Example: k = 2 gives Ealquiler with 2 and Eimporte rows 6 to 10.
        for (int fila = 5 * k - 4; fila <= 5 * k; ++fila)
            campos.append(N("Eimporte", fila));
        b.append({N("C5bpts", k), campos});
    }
    return b;
}

// Experience: legacy key -> column of the present table. Amounts are rewritten as whole numbers.
struct ColumnaExperiencia {
    // clave is the key prefix numbered by row, columna the target column, and importe marks the
    // amounts passed through Entero rather than copied.
    const char *clave;
    int columna;
    bool importe;
};
// No key fills columns 6 to 8, so they keep the empty text each row starts with.
const ColumnaExperiencia kExperiencia[] = {
    {"cert", 0, false},        {"6agrupo", 1, false},  {"6asubgrupo", 2, false}, {"denomi", 3, false},
    {"contratante", 4, false}, {"contrato", 5, true},  {"importea", 9, true},    {"importeb", 10, true},
    {"importec", 11, true},    {"imported", 12, true}, {"importee", 13, true},
};
// Peseta flags of the experience: the contract amount and the five yearly amounts.
const std::pair<const char *, int> kPesetasExperiencia[] = {
    {"C6apts", 5}, {"C6apts1", 9}, {"C6apts2", 10}, {"C6apts3", 11}, {"C6apts4", 12}, {"C6apts5", 13},
};

// Page 18 (yearly works): legacy key -> field prefix of row n.
const char *const kAnual[][2]
    = {{"6bano", "E6bano"}, {"admonpts", "Eadmon"}, {"otraspts", "Eparticular"}, {"totalpts", "Etotal"}};

// Restores the program's state on every way out of the import.
class EstadoImportacion {
public:
    // An empty std::function is never called, so a load without a window may pass nothing. The
    // function is held by reference and must outlive this object.
    EstadoImportacion(ReglasFormulario &reglas, const std::function<void(bool)> &interactivo)
        : m_reglas(reglas), m_interactivo(interactivo)
    {
        if (m_interactivo)
            m_interactivo(false);
    }
    // Runs on a normal return and while any exception unwinds the import, so the loading flag is
    // cleared and interaction restored in both cases.
    ~EstadoImportacion()
    {
        m_reglas.FijarCargando(false);
        if (m_interactivo)
            m_interactivo(true);
    }
    EstadoImportacion(const EstadoImportacion &) = delete;
    EstadoImportacion &operator=(const EstadoImportacion &) = delete;

private:
    ReglasFormulario &m_reglas;
    const std::function<void(bool)> &m_interactivo;
};

class Importador {
public:
    // Both the reader and the model are held by reference; the caller keeps them alive for the
    // whole import.
    Importador(const LectorIni &lector, FormModel &modelo) : ini(lector), m(modelo) { }

    // Rows of the file that its table cannot hold: the table's name and how many.
    QList<std::pair<QString, int>> omitidas;

    // The first `maximo` rows of a table; the others are counted as left out.
    template <typename Fila>
    QList<Fila> Recortar(QList<Fila> filas, int maximo, const char *nombre)
    {
        // Example: 40 administrators against a maximo of 33 record ("administradores", 7) and keep
        // the first 33 rows; a list within the limit comes back unchanged.
        if (filas.size() > maximo) {
            omitidas.append({QString::fromUtf8(nombre), static_cast<int>(filas.size()) - maximo});
            filas.resize(maximo);
        }
        return filas;
    }

    // A count of "altres", refused outside 0..maximo.
    int Cuenta(const char *clave, int maximo) const
    {
        // Besides the range, a non-empty text whose integer reading is 0 is refused unless it
        // trims to "0", so a count that is not a number cannot pass as an empty table; an empty
        // text is not held to that test.
        const QString c = S(clave);
        const QString texto = ini.Valor(kAltres, c);
        const int n = ini.LeerEntero(kAltres, c, 0);
        if (n < 0 || n > maximo || (!texto.isEmpty() && n == 0 && texto.trimmed() != QLatin1String("0")))
            throw ErrorVelmoran(QStringLiteral("El fichero «%1» indica «%2» en la clave «%3» de la sección %4; se "
                                               "admite un número de 0 a %5.")
                                    .arg(ini.Ruta(), texto, c, kAltres)
                                    .arg(maximo));
        return n;
    }

    // A list's item index from the file, refused when the list has no such item. A value that
    // is not a number reads as `porDefecto`.
    void Indice(const QString &seccion, const char *clave, const char *campo, int porDefecto) const
    {
        const QString c = S(clave), destino = S(campo);
        // An absent key returns before the list is checked, so only keys the file holds can fail.
        if (!ini.ExisteClave(seccion, c))
            return; // the new editor's choice stays
        const int k = ini.LeerEntero(seccion, c, porDefecto);
        const int elementos = static_cast<int>(m.Campo(destino).definicion->elementos.size());
        // Accepted indices run from -1 to the item count minus one, with -1 only when porDefecto
        // is -1. Example: with porDefecto 1, a list of 3 items accepts 0, 1 and 2.
        if (k < -1 || k >= elementos || (k == -1 && porDefecto != -1))
            throw ErrorVelmoran(QStringLiteral("El fichero «%1» indica el elemento «%2» en la clave «%3» de la "
                                               "sección %4, que no existe en la lista «%5».")
                                    .arg(ini.Ruta(), ini.Valor(seccion, c), c, seccion, destino));
        m.EstablecerIndice(destino, k);
    }

    // Any non-zero integer sets the flag; an absent key reads as the default 0.
    bool Bandera(const QString &clave) const { return ini.LeerEntero(kCasillas, clave, 0) != 0; }
    QString Altres(const QString &clave) const { return ini.Valor(kAltres, clave); }

    // A legacy amount written as a whole number after removing every '.'; empty stays empty.
    QString Entero(const QString &clave) const
    {
        // Example: "1.234.567" becomes "1234567" before being read as a number and written back
        // whole; the error repeats the file's original text and the key.
        QString t = Altres(clave);
        t.remove(QLatin1Char('.'));
        if (t.isEmpty())
            return t;
        try {
            return RealATextoEntero(TextoARealCodigo(t));
        } catch (const ErrorVelmoran &e) {
            throw ErrorVelmoran(QStringLiteral("%1: el importe «%2» de la clave «%3» no se puede leer.")
                                    .arg(e.mensaje(), Altres(clave), clave));
        }
    }

    // AB decides which street-type key is read: "btvia" when its index is 1, "tvia" otherwise,
    // both into Ctvia.
    void Listas()
    {
        Indice(kCombo, "AB", "AB", 1);
        Indice(kCombo, m.Indice(S("AB")) == 1 ? "btvia" : "tvia", "Ctvia", 1);
    }

    void Controles()
    {
        // Visits every field of the model once; kinds other than edit box, check box and memo are
        // filled by the later steps or not at all.
        for (const EstadoCampo &c : m.Campos()) {
            const DefinicionCampo &d = *c.definicion;
            switch (d.tipo) {
            case TipoCampo::Edicion:
                // Edit boxes of page kPaginaObras are left to Anual, which reads them from
                // "altres" with their dots removed.
                if (d.pagina != kPaginaObras && ini.ExisteClave(kEdit, d.nombre))
                    m.EstablecerTexto(d.nombre, ini.Valor(kEdit, d.nombre));
                break;
            case TipoCampo::Casilla:
                if (ini.ExisteClave(kCasillas, d.nombre))
                    m.EstablecerMarcado(d.nombre, ini.LeerEntero(kCasillas, d.nombre, 0) != 0);
                break;
            // Memo runs for every memo, whether or not the file mentions it.
            case TipoCampo::Memo: Memo(d.nombre); break;
            default: break;
            }
        }
    }

    void Memo(const QString &memo)
    {
        // The line count sits under the memo's name plus '0' and the lines under 1 to n. Example:
        // a count of 2 for Mobjsocial reads Mobjsocial1 and Mobjsocial2 and joins them with one
        // newline; a count of 0 leaves the memo empty.
        const QString cuenta = memo + QLatin1Char('0');
        const int n = ini.LeerEntero(kMemo, cuenta, 0);
        // Bounding n keeps the reserve below and the key loop finite whatever count the file
        // claims.
        if (n < 0 || n > kMaximoLineasMemo)
            throw ErrorVelmoran(QStringLiteral("El fichero «%1» indica «%2» líneas en la clave «%3» de la sección %4; "
                                               "se admite un número de 0 a %5.")
                                    .arg(ini.Ruta(), ini.Valor(kMemo, cuenta), cuenta, kMemo)
                                    .arg(kMaximoLineasMemo));
        QStringList lineas;
        lineas.reserve(n);
        for (int i = 1; i <= n; ++i)
            lineas.append(ini.Valor(kMemo, memo + QString::number(i)));
        m.EstablecerTexto(memo, QString());
        m.EstablecerTexto(memo, lineas.join(QLatin1Char('\n')));
    }

    void Pesetas()
    {
        // Runs after Controles, so each set flag converts the texts the file has just put in its
        // fields; an unset flag leaves them as read.
        for (const BanderaPesetas &b : BanderasPesetas())
            if (Bandera(b.clave))
                ConvertirPesetas(m, b.campos);
    }

    void Empresa()
    {
        // Only for index 1 of AB are the legacy company keys copied, overwriting what Controles
        // wrote to the same fields; other types keep what Controles left.
        if (m.Indice(S("AB")) != 1)
            return;
        for (const auto &c : kClavesEmpresa)
            if (ini.ExisteClave(kEdit, S(c[0])))
                m.EstablecerTexto(S(c[1]), ini.Valor(kEdit, S(c[0])));
    }

    void Grupos()
    {
        // The count is checked against the general bound first and then cut to kMaximoGrupos, so
        // an excess is reported rather than refused.
        const int cuenta = Cuenta("grupos", kMaximoFilasLibres);
        const int n = std::min(cuenta, kMaximoGrupos);
        if (cuenta > n)
            omitidas.append({QStringLiteral("grupos y subgrupos"), cuenta - n});
        QList<QStringList> rejillas[6];
        for (int i = 0; i < n; ++i) {
            const QString subgrupo = Altres(N("subgrupo", i + 1));
            const qsizetype punto = subgrupo.indexOf(QLatin1Char('.'));
            // Pair i goes to grid i % 6 + 1, dealing the pairs round the six grids; the subgroup
            // keeps only the text before its first '.', and one with no '.' becomes empty.
            // Example: 14 pairs give grids 1 and 2 three rows each and grids 3 to 6 two.
            rejillas[i % 6].append({Altres(N("grupo", i + 1)), punto < 0 ? QString() : subgrupo.left(punto)});
        }
        for (int g = 0; g < 6; ++g) {
            // A grid that receives no pair is not touched and keeps the editor's cells.
            if (rejillas[g].isEmpty())
                continue;
            const QString rejilla = N("Sgrupos", g + 1);
            m.EstablecerCeldas(rejilla, rejillas[g]);
            m.EstablecerFilaActual(rejilla, static_cast<int>(rejillas[g].size()) - 1);
        }
        // The grid that takes the next pair selects the row it goes into (past the end: its last row).
        const QString siguiente = N("Sgrupos", n % 6 + 1);
        // Example: with 14 pairs this is Sgrupos3 at row 2, one past its last filled row; with 72
        // pairs it is Sgrupos1 at row 12.
        m.EstablecerFilaActual(siguiente, n / 6);
    }

    void Tablas()
    {
        for (const TablaAntigua &t : kTablas) {
            // Each count is checked against the general bound, not the table's own, so rows beyond
            // maximo are read and then counted by Recortar.
            const int n = Cuenta(t.cuenta, kMaximoFilasLibres);
            QList<QStringList> filas;
            filas.reserve(n);
            for (int i = 1; i <= n; ++i) {
                QStringList fila;
                for (const char *clave : t.columnas)
                    fila.append(Altres(N(clave, i)));
                filas.append(fila);
            }
            const QString tabla = S(t.tabla);
            m.EstablecerCeldas(tabla, Recortar(filas, t.maximo, t.nombre));
            // Selects the table's last row from the model's own row count; with no rows this
            // passes -1.
            m.EstablecerFilaActual(tabla, m.Filas(tabla) - 1);
        }
        // The staff keys count from 0; files that counted from 1 leave the first row empty.
        const int n = Cuenta("padmin", kMaximoFilasLibres);
        QList<QStringList> filas;
        filas.reserve(n);
        for (int i = 0; i < n; ++i)
            filas.append({Altres(N("categoria", i))});
        // The test is made before Recortar, so a dropped empty row does not count against
        // kMaximoPersonal; at most one row is dropped.
        if (!filas.isEmpty() && filas.first().first().isEmpty())
            filas.removeFirst();
        const QString tabla = S("Spadmin");
        m.EstablecerCeldas(tabla, Recortar(filas, kMaximoPersonal, "efectivos personales"));
        m.EstablecerFilaActual(tabla, m.Filas(tabla) - 1);
    }

    void Maquinaria()
    {
        const int n = Cuenta("maquinaria", kMaximoFilasLibres);
        QList<QStringList> filas;
        filas.reserve(n);
        for (int i = 1; i <= n; ++i) {
            // Columns: type, units, acquisition and current value in euros, then the two hidden
            // product columns, which start empty.
            QStringList fila{Altres(N("tipo", i)),
                             Altres(N("unidades", i)),
                             Altres(N("adquisicioneur", i)),
                             Altres(N("actualeur", i)),
                             QString(),
                             QString()};
            const std::pair<const char *, int> kPesetas[] = {{"adquisicionpts", 2}, {"actualpts", 3}};
            for (const auto &[clave, columna] : kPesetas) {
                const QString c = N(clave, i), pts = Altres(c);
                // An empty or "0" peseta amount leaves the file's euro text in place; any other
                // replaces it with its conversion.
                if (!pts.isEmpty() && pts != QLatin1String("0"))
                    fila[columna] = MilesPesetasAEuros(pts, c);
            }
            // The hidden columns (value × units) feed the machinery totals.
            const std::optional<double> unidades = LeerReal(fila[1]);
            for (int columna : {2, 3}) {
                const std::optional<double> valor = LeerReal(fila[columna]);
                // Both cells must be non-empty and read as numbers. Example: units "2" and
                // acquisition "1500" put RealATextoEntero(3000) in column 4; an empty units cell
                // leaves both hidden columns empty.
                if (unidades && valor && !fila[columna].isEmpty() && !fila[1].isEmpty())
                    fila[columna + 2] = RealATextoEntero(*valor * *unidades);
            }
            filas.append(fila);
        }
        // A count of 0 leaves the editor's machinery table as it was; the only row limit here is
        // the count's own bound, so Recortar is not used.
        if (n > 0)
            m.EstablecerCeldas(S("Smaquinaria"), filas);
    }

    void Experiencia()
    {
        const int n = Cuenta("experiencia", kMaximoFilasLibres);
        const QString tabla = S("Sexperiencia");
        // Rows are sized to the model's column count, so a key whose column lies past it is
        // skipped rather than written out of range.
        const int columnas = m.Columnas(tabla);
        QList<QStringList> filas;
        filas.reserve(n);
        for (int i = 1; i <= n; ++i) {
            QStringList fila(columnas);
            for (const ColumnaExperiencia &c : kExperiencia) {
                const QString clave = N(c.clave, i);
                if (c.columna < columnas)
                    fila[c.columna] = c.importe ? Entero(clave) : Altres(clave);
            }
            filas.append(fila);
        }
        // With no rows, the table and its peseta flags are left alone.
        if (n == 0)
            return;
        m.EstablecerCeldas(tabla, filas);
        // Conversion works on whole columns once the cells are in the model, one flag per column.
        for (const auto &[bandera, columna] : kPesetasExperiencia)
            if (Bandera(S(bandera)))
                ConvertirPesetas(m, tabla, columna);
    }

    void Anual()
    {
        const int cuenta = Cuenta("anual", kMaximoFilasLibres);
        // Rows past kMaximoAnual are counted as left out, not refused.
        const int n = std::min(cuenta, kMaximoAnual);
        if (cuenta > n)
            omitidas.append({QStringLiteral("obras ejecutadas por año"), cuenta - n});
        for (int i = 1; i <= n; ++i)
            for (const auto &c : kAnual) {
                // Only dots are removed here; unlike Entero the text is not read as a number, so
                // it is copied as it stands.
                QString t = Altres(N(c[0], i));
                t.remove(QLatin1Char('.'));
                m.EstablecerTexto(N(c[1], i), t);
            }
        // This loop covers all kMaximoAnual rows, whatever the count. Row i's Eadmon and
        // Eparticular are converted when Cx{i}pts is set, or when the file holds admoneur{i} with
        // an empty value; Etotal is never converted here.
        for (int i = 1; i <= kMaximoAnual; ++i) {
            const QString euros = N("admoneur", i);
            if (Bandera(QStringLiteral("Cx%1pts").arg(i))
                || (ini.ExisteClave(kAltres, euros) && ini.Valor(kAltres, euros).isEmpty()))
                ConvertirPesetas(m, QStringList{N("Eadmon", i), N("Eparticular", i)});
        }
    }

private:
    const LectorIni &ini;
    FormModel &m;
};

} // namespace

std::unique_ptr<LectorIni> LeerIniAntiguo(const QString &fichero)
{
    // The file is read and checked before any caller state changes, so a failure here leaves the
    // editor as it was.
    const QByteArray bytes = LeerArchivo(fichero);
    const QString nativa = QDir::toNativeSeparators(fichero);
    // An application of this program is opened, never read as an older file: its texts may hold a
    // line "[edit]", and the import would leave the form empty.
    if (EsSolicitudEnClaro(bytes))
        throw ErrorVelmoran(
            QStringLiteral("El fichero %1 es una solicitud de esta versión, no de una antigua: ábralo en lugar de "
                           "importarlo.")
                .arg(nativa));
    // The path goes to the reader, whose Ruta() the error messages quote.
    return std::make_unique<LectorIni>(bytes, fichero);
}

void ImportarSolicitudIni(const QString &fichero, FormModel &modelo, ReglasFormulario &reglas,
                          const std::function<void(bool)> &interactivo)
{
    // Read before EstadoImportacion exists, so an unreadable or present-version file raises with
    // interaction and the loading flag untouched.
    const std::unique_ptr<LectorIni> ini = LeerIniAntiguo(fichero);
    EstadoImportacion estado(reglas, interactivo);
    // Declared after estado, so it is destroyed first on every way out.
    MostrarAvisosTemporal avisos(false);
    MostrarMensaje(QString::fromUtf8(kAvisoVersionAntigua), kMensajeInformacion);
    Importador importar(*ini, modelo);
    // The company type comes first, so the check boxes meet the rules of the file's type.
    importar.Listas();
    importar.Controles();
    importar.Pesetas();
    importar.Empresa();
    // The organ list allows -1, so a file may leave that list without an item.
    importar.Indice(kAltres, "organo", "Rorgano", -1);
    importar.Grupos();
    importar.Tablas();
    importar.Maquinaria();
    importar.Experiencia();
    importar.Anual();
    // The flag is set only for the adjustment; EstadoImportacion clears it whether the function
    // returns or raises.
    reglas.FijarCargando(true);
    reglas.AjustarTrasCarga(QString());
    // The warning comes last, after the adjustment, and only when some table lost rows.
    if (!importar.omitidas.isEmpty())
        MostrarMensaje(MensajeFilasOmitidas(importar.omitidas), kMensajeAdvertencia);
}

// Example: ("administradores", 7) and ("grupos y subgrupos", 1) give the lines "- administradores:
// 7 filas" and "- grupos y subgrupos: 1 fila".
QString MensajeFilasOmitidas(const QList<std::pair<QString, int>> &omitidas)
{
    QString texto = QStringLiteral("Algunas tablas de la solicitud antigua tienen más filas de las que admite esta "
                                   "versión. Se han importado las que caben; no se han importado:");
    for (const auto &[tabla, filas] : omitidas)
        texto += QStringLiteral("\n- %1: %2 %3")
                     .arg(tabla)
                     .arg(filas)
                     .arg(filas == 1 ? QStringLiteral("fila") : QStringLiteral("filas"));
    return texto + QStringLiteral("\nEl fichero antiguo no se ha modificado.");
}
