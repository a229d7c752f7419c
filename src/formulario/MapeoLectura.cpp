// Reading direction of the document mapping: the form model from a document, checked first.
#include "MapeoComun.h"
#include "MapeoSolicitud.h"

#include "common/Error.h"
#include "common/IniCifrado.h"
#include "formulario/FormModel.h"
#include "validadores/Fechas.h"
#include "validadores/Numeros.h"

#include <tuple>

using namespace mapeo;

namespace {

// Scalars in the order the load sets them; names starting with '#' are steps without an element.
const char *const kOrdenLectura[] = {
    "codtipo",
    "nombre",
    "domicilio",
    "cp",
    "poblacion",
    "telf",
    "movil",
    "#fax",
    "correoe",
    "ab",
    "nif",
    "ncomercial",
    "inicio",
    "via",
    "pais",
    "#empresa",
    "prvez",
    "jsca",
    "age",
    "aca",
    "indicual",
    "provincia",
    "repnom",
    "repnif",
    "repcal",
    "clasif",
    "firma",
    "lugar",
    "fecha",
    "dni",
    "cescritura",
    "art20",
    "fart20",
    "ley53",
    "crecip",
    "represen",
    "apoder",
    "canuales",
    "cseguro",
    "certif",
    "faeat",
    "fss",
    "fconshda",
    "fccaa",
    "autorizajunta",
    "autorizajunta1",
    "autorizajunta2",
    "autorizajunta3",
    "cuan1",
    "is1",
    "ip1",
    "ip2",
    "ip3",
    "rnominal",
    "buenaej",
    "dnis",
    "opter",
    "declar",
    "autoriz",
    "cert2",
    "otrosdoc",
    "rindustrial",
    "hojas",
    "ahojas",
    "mhojas",
    "objsocial",
    "origen",
    "codorg",
    "importecobertura",
    "obs",
};
// These are the company-only scalars that the "#empresa" step sets through Simple().
// BuscarEscalar's result is dereferenced, so each name must be in the scalar table.
const char *const kEmpresa[]
    = {"registro", "regpob", "tomo", "sec", "libro", "hoja", "folio", "inscripcion", "csocial", "reservas"};

// Works only for a codtipo of exactly "O". Every other value, empty included, reads as services.
bool EsObras(const TXMLSoliType &soli) { return soli.Get_codtipo() == QLatin1String("O"); }

// For example, four finanzas rows against a limit of 3 throw "tiene 4 filas y admite como máximo
// 3".
void Maximo(const QString &seccion, int filas, int maximo)
{
    if (filas > maximo)
        throw ErrorVelmoran(QStringLiteral("La sección «%1» tiene %2 filas y admite como máximo %3.")
                                .arg(seccion)
                                .arg(filas)
                                .arg(maximo));
}

// Pads a one-character code: "3" becomes "03". Empty strings, longer codes and "-1" pass through
// unchanged.
QString ConCero(const QString &codigo) { return codigo.size() == 1 ? QLatin1Char('0') + codigo : codigo; }

// Loads the document into the form model. Every write goes through Texto, Marca or Indice. These
// skip a value equal to the current one and tell the rules only about real changes.
class Lector {
public:
    // InterruptoresDeVersion throws on a malformed version string. The caller validates the
    // document first, so that error normally surfaces there.
    Lector(const TXMLSolicitudType &doc, FormModel &modelo, ReglasCarga *reglasCarga, const LectorIni &catalogo)
        : soli(doc.Get_soli()), m(modelo), reglas(reglasCarga), maquinas(catalogo),
          v(InterruptoresDeVersion(doc.Get_version().Get_versionform()))
    {
    }

    void Leer()
    {
        // obras and empresa must be set before the scalar steps, because "#empresa", "canuales"
        // and "cuan1" depend on them.
        obras = EsObras(soli);
        empresa = soli.Get_ab() == 1;
        for (const char *paso : kOrdenLectura)
            Escalar(QLatin1String(paso));
        Grupos();
        Tabla("capital", soli.Get_capital());
        Iae();
        Ctacotiza();
        Tabla("escritura", soli.Get_escritura());
        Tabla("administra", soli.Get_administra());
        const TXMLOrgadmonType org = soli.Get_orgadmon();
        // Eotroorg is always set. It is emptied when the document has no reg_orgadmon, so an
        // earlier value does not survive the load.
        Texto(QStringLiteral("Eotroorg"), org.Tiene(u"reg_orgadmon") ? org.Get_reg_orgadmon().Get_deorg() : QString());
        Tabla("apoderado", soli.Get_apoderado());
        Tabla("direccion", soli.Get_direccion());
        Finanzas();
        Finanzasb();
        const auto ptecnico = soli.Get_ptecnico().Filas();
        // Technical counts are placed by position into Enumtratc1..; the grupo and exper children
        // are not read. ComprobarSolicitudParaFormulario caps the rows at five.
        for (size_t i = 0; i < ptecnico.size(); ++i)
            Texto(FormModel::Nombre(QStringLiteral("Enumtratc"), static_cast<int>(i) + 1), ptecnico[i].Get_trabaj());
        Tabla("padmin", soli.Get_padmin());
        const TXMLPersonalType personal = soli.Get_personal();
        if (obras)
            Texto(QStringLiteral("Eencargados"), personal.Get_encargados());
        Texto(QStringLiteral("Eobreros"), DecimalXMLAFormulario(personal.Get_obreros()));
        if (obras)
            Texto(QStringLiteral("Enotecnicos"), personal.Get_notecnicos());
        Tabla("personal_anexo", soli.Get_personal_anexo());
        Tabla("astecni", soli.Get_astecni());
        Maquinaria();
        Tabla("maquinaria_anexo", soli.Get_maquinaria_anexo());
        Malquiler();
        Experiencia();
        Obras();
    }

private:
    void Avisar(const QString &campo)
    {
        if (reglas)
            reglas->Cambiado(campo);
    }
    // An equal value is a no-op and sends no notification, so reloading the same document triggers
    // no rules for unchanged fields.
    void Texto(const QString &campo, const QString &valor)
    {
        if (m.Texto(campo) == valor)
            return;
        m.EstablecerTexto(campo, valor);
        Avisar(campo);
    }
    void Texto(const char *prefijo, int n, const QString &valor)
    {
        Texto(FormModel::Nombre(QLatin1String(prefijo), n), valor);
    }
    void Marca(const QString &campo, bool valor)
    {
        if (m.Marcado(campo) == valor)
            return;
        m.EstablecerMarcado(campo, valor);
        Avisar(campo);
    }
    void Indice(const QString &campo, int indice)
    {
        if (m.Indice(campo) == indice)
            return;
        m.EstablecerIndice(campo, indice);
        Avisar(campo);
    }
    // A year field derived from another: set only when the source holds a whole number.
    void AnyoDerivado(const QString &campo, const QString &origen, int resta)
    {
        // An empty or non-numeric source leaves the target as it is. The subtraction is done in 64
        // bits, so no input can overflow. For example, "2023" with resta 4 gives "2019".
        if (const std::optional<int> a = Entero(m.Texto(origen)))
            Texto(campo, QString::number(static_cast<qint64>(*a) - resta));
    }

    // This is the inverse of the write-side conversion. Memo text also has "\r\n" and lone '\r'
    // folded to '\n', in that order.
    static QString Valor(const QString &texto, Clase clase)
    {
        switch (clase) {
        case Clase::Fecha: return FechaXMLAFormulario(texto);
        case Clase::Importe: return DecimalXMLAFormulario(texto);
        case Clase::Memo: {
            QString t = texto;
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            return t;
        }
        default: return texto;
        }
    }

    // A box is ticked only for exactly "S". Any other value, a missing element included, clears
    // it.
    void Simple(const Escalar &e)
    {
        const QString valor = soli.TextoDe(QString::fromLatin1(e.elemento));
        const QString control = QLatin1String(e.control);
        if (e.clase == Clase::Marca)
            Marca(control, valor == QLatin1String("S"));
        else
            Texto(control, Valor(valor, e.clase));
    }

    // This runs one step of kOrdenLectura. Steps with special handling are matched by name, and
    // every other step must be a scalar of the table.
    void Escalar(const QString &paso)
    {
        const auto S = [&](const char *e) { return soli.TextoDe(QString::fromLatin1(e)); };
        if (paso == QLatin1String("#fax")) {
            // Efax is always cleared on load, whatever the document's fax holds.
            Texto(QStringLiteral("Efax"), QString());
        } else if (paso == QLatin1String("ab")) {
            // ab has already been checked to be 0 or 1.
            Indice(QStringLiteral("AB"), soli.Get_ab());
        } else if (paso == QLatin1String("inicio")) {
            // The start date always lands in Einicio. For a company, "#empresa" later copies the
            // same date into Efechaini too.
            Texto(QStringLiteral("Einicio"), FechaXMLAFormulario(S("inicio")));
        } else if (paso == QLatin1String("via")) {
            // A new application holds no street type: the list keeps its initial "Calle".
            if (!soli.Tiene(u"via"))
                return;
            const QString via = S("via");
            // The street type is matched without regard to case against the list's items, so
            // "CALLE" selects "Calle". With no match the index becomes -1.
            const QStringList &items = m.Campo(QStringLiteral("Ctvia")).definicion->elementos;
            int indice = -1;
            for (int i = 0; i < items.size() && indice < 0; ++i)
                if (items[i].compare(via, Qt::CaseInsensitive) == 0)
                    indice = i;
            Indice(QStringLiteral("Ctvia"), indice);
        } else if (paso == QLatin1String("#empresa")) {
            // The company block is set only when ab is 1. For other documents the company controls
            // keep their values.
            if (!empresa)
                return;
            Texto(QStringLiteral("Efechaini"), FechaXMLAFormulario(S("inicio")));
            for (const char *e : kEmpresa)
                Simple(*BuscarEscalar(QLatin1String(e)));
        } else if (paso == QLatin1String("prvez") || paso == QLatin1String("jsca") || paso == QLatin1String("age")
                   || paso == QLatin1String("aca")) {
            // The position in this list gives the box number: "age" is third, so it maps to Csoli3
            // and Csoli3N.
            static const QStringList kPreguntas{QStringLiteral("prvez"), QStringLiteral("jsca"), QStringLiteral("age"),
                                                QStringLiteral("aca")};
            const QString valor = soli.TextoDe(paso);
            // An empty or missing answer leaves both boxes untouched.
            if (valor.isEmpty())
                return;
            const QString si
                = FormModel::Nombre(QStringLiteral("Csoli"), static_cast<int>(kPreguntas.indexOf(paso)) + 1);
            Marca(si, valor == QLatin1String("S"));
            // The No box too, so an answer "No" is kept whatever rules tie the boxes.
            Marca(si + QLatin1Char('N'), !m.Marcado(si));
        } else if (paso == QLatin1String("clasif")) {
            Marca(QStringLiteral("Cclasi"), S("clasif") == QLatin1String("S"));
        } else if (paso == QLatin1String("canuales")) {
            // For a non-company, an "S" in canuales ticks Ccanuales2 instead. canuales2 is then
            // not read.
            if (S("canuales") == QLatin1String("S") && !empresa) {
                Marca(QStringLiteral("Ccanuales"), false);
                Marca(QStringLiteral("Ccanuales2"), true);
            } else {
                Marca(QStringLiteral("Ccanuales"), S("canuales") == QLatin1String("S"));
                Marca(QStringLiteral("Ccanuales2"), S("canuales2") == QLatin1String("S"));
            }
        } else if (paso.startsWith(QLatin1String("autorizajunta"))) {
            const bool si = soli.TextoDe(paso) == QLatin1String("S");
            // Older versions store these answers inverted, so an "S" unticks the box.
            Marca(QLatin1Char('C') + paso, v.autorizacionesInvertidas ? !si : si);
        } else if (paso == QLatin1String("cuan1")) {
            // A company uses Ecuan1 and Ecuan2; otherwise the same two elements go to Ecuan3 and
            // Ecuan4.
            Texto("Ecuan", empresa ? 1 : 3, S("cuan1"));
            Texto("Ecuan", empresa ? 2 : 4, S("cuan2"));
        } else if (paso == QLatin1String("codorg")) {
            const QString codorg = S("codorg");
            if (codorg.isEmpty())
                return;
            // The dereference relies on the earlier check that codorg is a whole number from 0 to
            // 5. "0" gives index -1 and leaves the organo boxes as they were. "3" gives index 2
            // and ticks organo3 while clearing the other four.
            const int indice = *Entero(codorg) - 1;
            Indice(QStringLiteral("Rorgano"), indice);
            if (indice < 0)
                return;
            for (int k = 1; k <= 5; ++k)
                Marca(FormModel::Nombre(QStringLiteral("organo"), k), k == indice + 1);
        } else {
            // Any step not handled above must name a scalar of the table, because a null result
            // would be dereferenced.
            Simple(*BuscarEscalar(paso));
        }
    }

    // Fills a grid with `filas` rows from its first row on; cells the caller does not set are
    // emptied, and the last row becomes current.
    void PrepararTabla(const QString &tabla, int filas)
    {
        // At least one row is kept, so an empty section leaves one blank row rather than none.
        m.EstablecerFilas(tabla, std::max(filas, 1));
        const int columnas = m.Columnas(tabla);
        for (int f = 0; f < std::max(filas, 1); ++f)
            for (int c = 0; c < columnas; ++c)
                m.EstablecerCelda(tabla, c, f, QString());
    }
    void CerrarTabla(const QString &tabla, int filas)
    {
        // The last filled row becomes current, or row 0 for an empty section. The rules are then
        // told about the grid once.
        m.EstablecerFilaActual(tabla, std::max(filas - 1, 0));
        Avisar(tabla);
    }

    // Row k goes to grid k%6+1 at row k/6, which mirrors the writer. For example, with 8 rows,
    // grids 1 and 2 get two rows and grids 3 to 6 get one. The grid holding the last row,
    // (8-1)%6+1 = 2, gets the focus color and its last row made current. With no rows, no grid is
    // focused.
    void Grupos()
    {
        const auto filas = soli.Get_lsubgrupo().Filas();
        const int n = static_cast<int>(filas.size());
        for (int g = 1; g <= 6; ++g) {
            const QString tabla = FormModel::Nombre(QStringLiteral("Sgrupos"), g);
            const int recibidas = n / 6 + (n % 6 >= g ? 1 : 0);
            PrepararTabla(tabla, recibidas);
        }
        for (int k = 0; k < n; ++k) {
            const QString tabla = FormModel::Nombre(QStringLiteral("Sgrupos"), k % 6 + 1);
            m.EstablecerCelda(tabla, 0, k / 6, filas[static_cast<size_t>(k)].Get_codgrupo());
            m.EstablecerCelda(tabla, 1, k / 6, filas[static_cast<size_t>(k)].Get_codsubgr());
        }
        const int ultima = n > 0 ? (n - 1) % 6 + 1 : 0;
        for (int g = 1; g <= 6; ++g) {
            const QString tabla = FormModel::Nombre(QStringLiteral("Sgrupos"), g);
            m.EstablecerColor(tabla, g == ultima ? kColorFoco : kColorFilaPar);
            if (g == ultima)
                m.EstablecerFilaActual(tabla, m.Filas(tabla) - 1);
            Avisar(tabla);
        }
    }

    // Only mapped columns are filled; the rest stay as PrepararTabla cleared them. The contador
    // box, when present, shows the row count, "0" for an empty section.
    template <class Coleccion>
    void Tabla(const char *seccion, Coleccion coleccion)
    {
        const mapeo::Tabla *t = nullptr;
        for (const mapeo::Tabla &x : Tablas())
            if (qstrcmp(x.seccion, seccion) == 0)
                t = &x;
        const QString tabla = QLatin1String(t->tabla);
        const auto filas = coleccion.Filas();
        const int n = static_cast<int>(filas.size());
        PrepararTabla(tabla, n);
        for (int f = 0; f < n; ++f)
            for (const Columna &c : t->columnas)
                m.EstablecerCelda(
                    tabla, c.columna, f,
                    Valor(filas[static_cast<size_t>(f)].TextoDe(QString::fromLatin1(c.elemento)), c.clase));
        CerrarTabla(tabla, n);
        if (t->contador)
            Texto(QLatin1String(t->contador), QString::number(n));
    }

    void Iae()
    {
        const auto filas = soli.Get_iae().Filas();
        // The master box is ticked when rows exist and is never cleared otherwise.
        if (!filas.empty())
            Marca(QStringLiteral("Calta"), true);
        for (size_t i = 0; i < filas.size(); ++i) {
            const auto &f = filas[i];
            const int n = static_cast<int>(i) + 1;
            // A row without children keeps its number but sets nothing, so the next row still
            // lands in the next slot.
            if (f.Nodo().NumHijos() == 0)
                continue;
            Marca(FormModel::Nombre(QStringLiteral("Calta"), n), true);
            // Versions flagged epigrafeEnDescripcion carry the description in the epigrafe
            // element. Eepigrafe is then left untouched.
            if (!v.epigrafeEnDescripcion)
                Texto("Eepigrafe", n, f.Get_epigrafe());
            Texto("Efalta", n, FechaXMLAFormulario(f.Get_fecha()));
            Texto("Edescripcion", n, v.epigrafeEnDescripcion ? f.Get_epigrafe() : f.Get_descripcion());
        }
    }

    void Ctacotiza()
    {
        const auto filas = soli.Get_ctacotiza().Filas();
        if (!filas.empty())
            Marca(QStringLiteral("Cccotizacion"), true);
        for (size_t i = 0; i < filas.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            Texto("Encc", n, filas[i].Get_numcta());
            Texto("Efinf", n, FechaXMLAFormulario(filas[i].Get_del()));
            Texto(FormModel::Nombre(QStringLiteral("Efinf"), n) + QStringLiteral("fin"),
                  FechaXMLAFormulario(filas[i].Get_al()));
        }
    }

    template <class Fila>
    static QStringList Anyos(const std::vector<Fila> &filas)
    {
        QStringList anyos;
        for (const Fila &f : filas)
            anyos.append(f.Get_ano());
        return anyos;
    }

    void Finanzas()
    {
        const auto filas = soli.Get_finanzas().Filas();
        // Rows are placed by year into slots 1..3, which keeps a gap between non-consecutive
        // years.
        const std::vector<int> ranuras = RanurasPorAnyo(Anyos(filas), {1, 3});
        for (size_t i = 0; i < filas.size(); ++i) {
            const int n = ranuras[i];
            Texto("E3aano", n, filas[i].Get_ano());
            for (const FilaPatrimonio &f : FilasPatrimonio())
                Texto(f.control, n, DecimalXMLAFormulario(filas[i].TextoDe(QString::fromLatin1(f.elemento))));
        }
        // PBEdit1 copies the third year column after placement, even when no document row landed
        // there.
        Texto(QStringLiteral("PBEdit1"), m.Texto(QStringLiteral("E3aano3")));
    }

    void Finanzasb()
    {
        const auto filas = soli.Get_finanzasb().Filas();
        const std::vector<int> ranuras = RanurasPorAnyo(Anyos(filas), {1, 3});
        for (size_t i = 0; i < filas.size(); ++i) {
            const int n = ranuras[i];
            Texto("E3bano", n, filas[i].Get_ano());
            Texto("Eingresos", n, DecimalXMLAFormulario(filas[i].Get_ingresos()));
            Texto("Eobrassub", n, DecimalXMLAFormulario(filas[i].Get_obrassub()));
        }
    }

    void Maquinaria()
    {
        const QString tabla = QStringLiteral("Smaquinaria");
        const auto filas = soli.Get_maquinaria().Filas();
        const int n = static_cast<int>(filas.size());
        PrepararTabla(tabla, n);
        for (int f = 0; f < n; ++f) {
            const TXMLReg_maquinariaType &fila = filas[static_cast<size_t>(f)];
            // Codes are padded to two characters before the catalogue lookup. For example, "3" and
            // "12" become "03.12." followed by the catalogue text.
            const QString tipo = ConCero(fila.Get_codstmaq()), subtipo = ConCero(fila.Get_codtimaq());
            QString descripcion = fila.Get_modelo();
            // A type of "-1" marks an uncoded machine, whose model text is used as the whole
            // description.
            if (tipo != QLatin1String("-1")) {
                // A code the catalogue does not hold keeps the stored text after the codes, so the
                // next save writes the row back unchanged.
                const QString texto = maquinas.Valor(tipo, subtipo);
                descripcion
                    = tipo + QLatin1Char('.') + subtipo + QLatin1Char('.') + (texto.isEmpty() ? descripcion : texto);
            }
            const QString unidades = fila.Get_unidades();
            m.EstablecerCelda(tabla, 0, f, descripcion);
            m.EstablecerCelda(tabla, 1, f, unidades);
            m.EstablecerCelda(tabla, 2, f, DecimalXMLAFormulario(fila.Get_adquisicion()));
            m.EstablecerCelda(tabla, 3, f, DecimalXMLAFormulario(fila.Get_actual()));
            // The products are computed from the raw document values, not the converted cells, in
            // 64 bits. For example, 2 units at 1500 give "3000". If any factor is not a whole
            // number, the cell stays empty.
            const std::optional<int> u = Entero(unidades);
            const std::optional<int> adq = Entero(fila.Get_adquisicion()), act = Entero(fila.Get_actual());
            if (u && adq)
                m.EstablecerCelda(tabla, 4, f, QString::number(static_cast<qint64>(*adq) * *u));
            if (u && act)
                m.EstablecerCelda(tabla, 5, f, QString::number(static_cast<qint64>(*act) * *u));
        }
        CerrarTabla(tabla, n);
    }

    void Malquiler()
    {
        const auto filas = soli.Get_malquiler().Filas();
        // With no rental rows, only E5bano1 is derived: the third finance year minus 4.
        if (filas.empty()) {
            AnyoDerivado(QStringLiteral("E5bano1"), QStringLiteral("E3aano3"), 4);
            return;
        }
        const QString tabla = QStringLiteral("Smateriales");
        int total = 0;
        // All detail rows are flattened into the materials grid in document order, with their
        // parent's year in column 0. This is the grouping the writer undoes by matching years.
        for (const auto &f : filas)
            total += f.Get_lmalquiler().Count();
        PrepararTabla(tabla, total);
        const std::vector<int> ranuras = RanurasPorAnyo(Anyos(filas), RanurasQuinquenio(obras));
        int g = 0;
        for (size_t i = 0; i < filas.size(); ++i) {
            const QString ano = filas[i].Get_ano();
            for (const TXMLReg_lmalquilerType &d : filas[i].Get_lmalquiler().Filas()) {
                m.EstablecerCelda(tabla, 0, g, ano);
                m.EstablecerCelda(tabla, 1, g, d.Get_empresa());
                m.EstablecerCelda(tabla, 2, g, DecimalXMLAFormulario(d.Get_importe()));
                m.EstablecerCelda(tabla, 3, g, d.Get_tipo());
                m.EstablecerCelda(tabla, 4, g, d.Get_unidades());
                ++g;
            }
            Texto("E5bano", ranuras[i], ano);
            Texto("Ealquiler", ranuras[i], DecimalXMLAFormulario(filas[i].Get_alquiler()));
        }
        CerrarTabla(tabla, total);
        // For services, the first two year boxes are derived from slot 5. For example, "2023"
        // gives "2019" and "2020".
        if (!obras) {
            AnyoDerivado(QStringLiteral("E5bano1"), QStringLiteral("E5bano5"), 4);
            AnyoDerivado(QStringLiteral("E5bano2"), QStringLiteral("E5bano5"), 3);
        }
    }

    // Slot of each lexperiencia row of an experience row (0: not shown).
    std::vector<int> RanurasExperiencia(const std::vector<TXMLReg_lexperienciaType> &anyos) const
    {
        // The current layout places each row by its codlexp number. The old layout places rows by
        // position.
        const Ranuras r = RanurasQuinquenio(obras);
        if (!v.experienciaAntigua) {
            QStringList codigos;
            for (const auto &a : anyos)
                codigos.append(a.Get_codlexp());
            return RanurasPorCodigo(codigos, r);
        }
        // Old layout: works rows 6 to 10 hold the five years shown, services rows 3 to 5.
        const int desde = obras ? 6 : 3;
        std::vector<int> ranuras(anyos.size(), 0);
        for (size_t p = 1; p <= anyos.size(); ++p) {
            // For works, positions 6..10 map to slots 1..5. For services, positions 3..5 map to
            // slots 3..5. Earlier and later positions get 0 and are not shown.
            const int ranura = static_cast<int>(p) - desde + r.primera;
            if (static_cast<int>(p) >= desde && ranura <= r.ultima)
                ranuras[p - 1] = ranura;
        }
        return ranuras;
    }

    void Experiencia()
    {
        const auto filas = soli.Get_experiencia().Filas();
        // Year labels come from the first experience row only. Without rows, E6aano1 is derived
        // from the third finance year minus 4.
        if (filas.empty()) {
            AnyoDerivado(QStringLiteral("E6aano1"), QStringLiteral("E3aano3"), 4);
        } else {
            const auto anyos = filas.front().Get_lexperiencia().Filas();
            const std::vector<int> ranuras = RanurasExperiencia(anyos);
            for (size_t p = 0; p < anyos.size(); ++p)
                if (ranuras[p] > 0)
                    Texto("E6aano", ranuras[p], anyos[p].Get_ano());
            if (!obras) {
                AnyoDerivado(QStringLiteral("E6aano1"), QStringLiteral("E6aano5"), 4);
                AnyoDerivado(QStringLiteral("E6aano2"), QStringLiteral("E6aano5"), 3);
            }
        }
        const QString tabla = QStringLiteral("Sexperiencia");
        const int n = static_cast<int>(filas.size());
        PrepararTabla(tabla, n);
        for (int f = 0; f < n; ++f) {
            const TXMLReg_experienciaType &e = filas[static_cast<size_t>(f)];
            m.EstablecerCelda(tabla, 1, f, e.Get_codgrupo());
            m.EstablecerCelda(tabla, 2, f, e.Get_codsubgr());
            m.EstablecerCelda(tabla, 3, f, e.Get_obras());
            m.EstablecerCelda(tabla, 4, f, e.Get_entidad());
            m.EstablecerCelda(tabla, 5, f, DecimalXMLAFormulario(e.Get_importe()));
            m.EstablecerCelda(tabla, 0, f, e.Get_cert());
            m.EstablecerCelda(tabla, 6, f, e.Get_imp_trabajos());
            m.EstablecerCelda(tabla, 7, f, e.Get_dur_trabajos());
            m.EstablecerCelda(tabla, 8, f, e.Get_imp_anual());
            const auto anyos = e.Get_lexperiencia().Filas();
            const std::vector<int> ranuras = RanurasExperiencia(anyos);
            for (size_t p = 0; p < anyos.size(); ++p)
                if (ranuras[p] > 0)
                    m.EstablecerCelda(tabla, 8 + ranuras[p], f, DecimalXMLAFormulario(anyos[p].Get_importe()));
        }
        CerrarTabla(tabla, n);
    }

    void Obras()
    {
        const auto filas = soli.Get_obras().Filas();
        // For services without slot 5, slot 4 serves as the reference. For example, E6bano4 "2022"
        // gives E6bano1 "2019" and E6bano2 "2020".
        const std::vector<int> ranuras = RanurasPorAnyo(Anyos(filas), RanurasQuinquenio(obras));
        for (size_t i = 0; i < filas.size(); ++i) {
            const int n = ranuras[i];
            Texto("E6bano", n, filas[i].Get_ano());
            Texto("Eadmon", n, DecimalXMLAFormulario(filas[i].Get_admon()));
            Texto("Eparticular", n, DecimalXMLAFormulario(filas[i].Get_particular()));
            Texto("Etotal", n, DecimalXMLAFormulario(filas[i].Get_total()));
        }
        if (obras)
            return;
        if (!m.Texto(QStringLiteral("E6bano5")).isEmpty()) {
            AnyoDerivado(QStringLiteral("E6bano1"), QStringLiteral("E6bano5"), 4);
            AnyoDerivado(QStringLiteral("E6bano2"), QStringLiteral("E6bano5"), 3);
        } else if (!m.Texto(QStringLiteral("E6bano4")).isEmpty()) {
            AnyoDerivado(QStringLiteral("E6bano1"), QStringLiteral("E6bano4"), 3);
            AnyoDerivado(QStringLiteral("E6bano2"), QStringLiteral("E6bano4"), 2);
        }
    }

    const TXMLSoliType soli;
    FormModel &m;
    ReglasCarga *reglas;
    const LectorIni &maquinas;
    const InterruptoresVersion v;
    // obras and empresa are filled at the start of Leer(); before that they hold false.
    bool obras = false;
    bool empresa = false;
};

// Clears the loading flag on every way out.
class Cargando {
public:
    // The rules see the loading flag for exactly the lifetime of this object. The destructor
    // clears it even when Leer() throws.
    explicit Cargando(ReglasCarga *reglas) : r(reglas)
    {
        if (r)
            r->FijarCargando(true);
    }
    ~Cargando()
    {
        if (r)
            r->FijarCargando(false);
    }
    Cargando(const Cargando &) = delete;
    Cargando &operator=(const Cargando &) = delete;

private:
    ReglasCarga *r;
};

} // namespace

InterruptoresVersion InterruptoresDeVersion(const QString &versionform)
{
    // Reads n characters from position desde as a number. It gives nothing when the string is too
    // short or a character is not an ASCII digit. QChar::isDigit alone also accepts digits of
    // other scripts, which toInt would not parse.
    const auto Digitos = [&](qsizetype desde, qsizetype n) -> std::optional<int> {
        if (versionform.size() < desde + n)
            return std::nullopt;
        const QString parte = versionform.mid(desde, n);
        for (const QChar c : parte)
            if (!c.isDigit() || c.unicode() > 127)
                return std::nullopt;
        return parte.toInt();
    };
    // Characters 3-4 are taken as the month and 6-9 as the year, and both are required. A version
    // shorter than ten characters has no year and throws.
    const std::optional<int> mes = Digitos(3, 2), anyo = Digitos(6, 4);
    if (!mes || !anyo)
        throw ErrorVelmoran(
            QStringLiteral("La versión del formulario del fichero («%1») no es válida.").arg(versionform));
    InterruptoresVersion v;
    v.anyo = *anyo;
    v.mes = *mes;
    const bool actual = versionform == VersionFormulario;
    const bool v2015 = versionform == QLatin1String("04_08_2015");
    // The old switches are off for a version equal to VersionFormulario, the current form version.
    v.epigrafeEnDescripcion = v2015 || v.anyo < 2015;
    v.experienciaAntigua = !actual && !v2015 && (v.anyo < 2019 || versionform == QLatin1String("24_04_2019"));
    v.autorizacionesInvertidas = !actual && (v.anyo < 2019 || (v.anyo == 2019 && v.mes < 5));
    const int dia = Digitos(0, 2).value_or(0);
    // The tuples compare by year, then month, then day. A missing day counts as 0, so it sorts
    // before any real day of the same month.
    v.finanzasAntiguas = std::make_tuple(v.anyo, v.mes, dia) < std::make_tuple(2009, 11, 18);
    return v;
}

// Runs before any model change, so a rejected document leaves the form as it was. The codorg range
// checked here is what lets the reader dereference Entero(codorg).
void ComprobarSolicitudParaFormulario(const TXMLSolicitudType &solicitud)
{
    const InterruptoresVersion v = InterruptoresDeVersion(solicitud.Get_version().Get_versionform());
    const TXMLSoliType soli = solicitud.Get_soli();
    if (!soli.Es_ab_valido() || (soli.Get_ab() != 0 && soli.Get_ab() != 1))
        throw ErrorVelmoran(
            QStringLiteral("El tipo de empresa del fichero («%1») no es válido.").arg(soli.TextoDe(u"ab")));
    const QString codorg = soli.Get_codorg();
    if (!codorg.isEmpty() && (!Entero(codorg) || *Entero(codorg) < 0 || *Entero(codorg) > 5))
        throw ErrorVelmoran(QStringLiteral("El órgano de administración del fichero («%1») no es válido.").arg(codorg));
    // The limit is five year rows for works and three for services.
    const int anyos = RanurasQuinquenio(EsObras(soli)).cuantas();
    Maximo(QStringLiteral("iae"), soli.Get_iae().Count(), 5);
    Maximo(QStringLiteral("ctacotiza"), soli.Get_ctacotiza().Count(), 5);
    Maximo(QStringLiteral("finanzas"), soli.Get_finanzas().Count(), 3);
    Maximo(QStringLiteral("finanzasb"), soli.Get_finanzasb().Count(), 3);
    Maximo(QStringLiteral("ptecnico"), soli.Get_ptecnico().Count(), 5);
    Maximo(QStringLiteral("malquiler"), soli.Get_malquiler().Count(), anyos);
    Maximo(QStringLiteral("obras"), soli.Get_obras().Count(), anyos);
    // Old-layout experience rows are placed by position and may hold more entries than are shown,
    // so they are not capped.
    if (!v.experienciaAntigua)
        for (const auto &e : soli.Get_experiencia().Filas())
            Maximo(QStringLiteral("lexperiencia"), e.Get_lexperiencia().Count(), anyos);
    int fila = 0;
    for (const auto &maquina : soli.Get_maquinaria().Filas()) {
        ++fila;
        // Empty values pass this check. Any other value must be a whole 32-bit number.
        for (const char *campo : {"unidades", "adquisicion", "actual"}) {
            const QString valor = maquina.TextoDe(QString::fromLatin1(campo));
            if (!valor.isEmpty() && !Entero(valor))
                throw ErrorVelmoran(
                    QStringLiteral("La máquina %1 del fichero tiene en «%2» un valor que no es un número entero: «%3».")
                        .arg(fila)
                        .arg(QLatin1String(campo), valor));
        }
    }
}

void SolicitudAFormulario(const TXMLSolicitudType &solicitud, FormModel &modelo, ReglasCarga *reglas,
                          const LectorIni *maquinas)
{
    ComprobarSolicitudParaFormulario(solicitud);
    std::unique_ptr<LectorIni> propio;
    if (!maquinas) {
        propio = CargarIni(QStringLiteral("maquinas"));
        maquinas = propio.get();
    }
    {
        // The loading flag covers both the read and AjustarTrasCarga, and it is cleared before the
        // catalogue is released.
        Cargando cargando(reglas);
        Lector(solicitud, modelo, reglas, *maquinas).Leer();
        if (reglas)
            reglas->AjustarTrasCarga(solicitud.Get_version().Get_versionform());
    }
    LiberarIni(propio);
}

// Lists control names the mapping reads or writes: fixed names, the table-driven controls and
// grids, and numbered series.
QStringList CamposDelMapeo()
{
    QStringList campos{QStringLiteral("AB"),           QStringLiteral("Efax"),        QStringLiteral("Einicio"),
                       QStringLiteral("Efechaini"),    QStringLiteral("Ctvia"),       QStringLiteral("Cclasi"),
                       QStringLiteral("Ccanuales"),    QStringLiteral("Ccanuales2"),  QStringLiteral("Cautorizajunta"),
                       QStringLiteral("Rorgano"),      QStringLiteral("Eotroorg"),    QStringLiteral("Calta"),
                       QStringLiteral("Cccotizacion"), QStringLiteral("PBEdit1"),     QStringLiteral("Eencargados"),
                       QStringLiteral("Eobreros"),     QStringLiteral("totpersact"),  QStringLiteral("Enotecnicos"),
                       QStringLiteral("Smaquinaria"),  QStringLiteral("Smateriales"), QStringLiteral("Sexperiencia"),
                       QStringLiteral("Stexperiencia")};
    for (const Escalar &e : Escalares())
        campos.append(QLatin1String(e.control));
    for (const mapeo::Tabla &t : Tablas())
        campos.append(QLatin1String(t.tabla));
    // Builds the names prefix + number + suffix, for example Serie("Efinf", 1, 5, "fin") gives
    // "Efinf1fin" through "Efinf5fin".
    const auto Serie = [&](const char *prefijo, int desde, int hasta, const char *sufijo = "") {
        for (int n = desde; n <= hasta; ++n)
            campos.append(QLatin1String(prefijo) + QString::number(n) + QLatin1String(sufijo));
    };
    Serie("Csoli", 1, 4);
    Serie("Csoli", 1, 4, "N");
    Serie("Cautorizajunta", 1, 3);
    Serie("Ecuan", 1, 4);
    Serie("organo", 1, 5);
    Serie("Sgrupos", 1, 6);
    for (const char *p : {"Calta", "Eepigrafe", "Efalta", "Edescripcion", "Encc", "Efinf", "Enumtratc", "E5bano",
                          "Ealquiler", "E6aano", "E6bano", "Eadmon", "Eparticular", "Etotal"})
        Serie(p, 1, 5);
    Serie("Efinf", 1, 5, "fin");
    for (const char *p : {"E3aano", "E3bano", "Eingresos", "Eobrassub"})
        Serie(p, 1, 3);
    for (const FilaPatrimonio &f : FilasPatrimonio())
        Serie(f.control, 1, 3);
    return campos;
}
